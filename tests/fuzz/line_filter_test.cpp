// The stream form's fuzz check on its seed corpus, and on inputs too large for
// the fuzzer to try often: lines longer than the tool's 1 MiB read buffer.
#include "fuzz/batch_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LineFilterFuzzCorpus, EverySeedKeepsLinesInEqualLinesOut) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KASUTAMA_LINE_FILTER_CORPUS)) {
    EXPECT_EQ(kasutama_fuzz::CheckLineFilter(ReadFile(entry.path())), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GE(seeds, 3) << "the seed corpus is missing";
}

std::string Repeat(std::string_view piece, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes)
    out += piece;
  return out;
}

TEST(LineFilterLargeInput, KeepsLinesInEqualLinesOut) {
  constexpr std::size_t kMiB = 1 << 20;
  struct Row {
    const char* note;
    std::uint8_t show; // 0 glyph line, 1 data text, 2 address number
    std::string text;
  };
  const Row rows[] = {
      {"a 3 MiB address, then a short line", 0,
       "1234567\t" + Repeat("二十三番地の五", 3 * kMiB) + "\n1234567\t1\n"},
      {"a 3 MiB last line without its newline", 2, "1234567\t" + Repeat("Ａ－１ ", 3 * kMiB)},
      {"short lines across the end of the buffer", 1, Repeat("1234567\t5-3\r\n", kMiB + 7) + "12\t1"},
  };
  for (const Row& row : rows) {
    std::vector<std::uint8_t> bytes{row.show};
    bytes.insert(bytes.end(), row.text.begin(), row.text.end());
    EXPECT_EQ(kasutama_fuzz::CheckLineFilter(bytes), "") << row.note;
  }
}

} // namespace
