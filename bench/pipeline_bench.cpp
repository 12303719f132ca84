// Speed of the whole pipeline on the kind of text operators type, and on one
// very large paste. Run by hand: cmake --preset bench && cmake --build --preset bench
// && build/bench/bench/pipeline_bench
#include "barcode/pipeline.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Address {
  std::u16string_view postal, address;
};

// 丁目・番地・号 in half-width, full-width and kanji, with building names and rooms.
const std::vector<Address>& RealisticAddresses() {
  static const std::vector<Address> addresses = {
      {u"1234567", u"３丁目２番１０号"},
      {u"1000013", u"霞が関1-3-1"},
      {u"0600041", u"北1条西2丁目1番地"},
      {u"5300001", u"梅田三丁目一番三号　大阪ステーションシティ２０Ｆ"},
      {u"1500002", u"渋谷２－２１－１　渋谷ヒカリエ３４階"},
      {u"9800811", u"一番町四丁目十一番一号"},
      {u"4600008", u"栄三丁目５番１２号ＡＢＣビル５Ｆ"},
      {u"8120011", u"博多駅前2-1-1 福岡朝日ビル101号室"},
      {u"2310023", u"山下町２７９番地の２５"},
      {u"7300011", u"基町10-52"},
      {u"1600023", u"西新宿二丁目８番１号　都庁第一本庁舎"},
      {u"0640804", u"南4条西10丁目1004-1 メゾンＡ棟 ３０２"},
      {u"3300063", u"高砂３－１５－１　Ｂ－１２０３"},
      {u"6008216", u"東塩小路町７２１－１"},
      {u"9000015", u"久茂地一丁目１番１号"},
      {u"1030027", u"日本橋１丁目４－１　日本橋一丁目三井ビルディング２Ｆ"},
  };
  return addresses;
}

void BM_RealisticAddresses(benchmark::State& state) {
  const auto& addresses = RealisticAddresses();
  std::size_t i = 0;
  for (auto _ : state) {
    const Address& a = addresses[i++ % addresses.size()];
    benchmark::DoNotOptimize(cu_main::MakeBarcode(a.postal, a.address));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealisticAddresses);

void BM_OneMebibyteAddress(benchmark::State& state) {
  // A paste of 1 MiB of UTF-16 made of the realistic addresses back to back.
  std::u16string text;
  while (text.size() * sizeof(char16_t) < (1u << 20)) {
    for (const auto& a : RealisticAddresses())
      text += a.address;
  }
  text.resize((1u << 20) / sizeof(char16_t));
  for (auto _ : state)
    benchmark::DoNotOptimize(cu_main::MakeBarcode(u"1234567", text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * sizeof(char16_t)));
  state.SetLabel("1 MiB");
}
BENCHMARK(BM_OneMebibyteAddress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
