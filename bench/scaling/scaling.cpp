// kasutama-scaling STAGE SHAPE MIB
//
// Makes MIB MiB of UTF-16 text of the given shape, runs one stage on it once
// and prints "STAGE SHAPE MIB UNITS SECONDS OUT_UNITS", the seconds being
// those of the stage alone. bench/scaling.py runs it under /usr/bin/time for
// the peak memory.
#include "address/convert_kanji_numerals.h"
#include "address/fold_address_chars.h"
#include "address/hyphenate_letter_runs.h"
#include "address/hyphenate_other_chars.h"
#include "address/kanji_to_digits.h"
#include "address/tidy_hyphens.h"
#include "barcode/pipeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace {

// Each shape repeats one pattern; the adversarial ones aim at one stage's
// slowest path or largest output.
const std::map<std::string_view, std::u16string_view> kShapes = {
    // what operators type, one address after another
    {"realistic", u"３丁目２番１０号 北3条西4丁目 １２－３４ＡＢＣビル５Ｆ 二十三番地の五 Ａ棟１０１号室 "},
    {"kanji-run", u"一二三四五六七八九〇十百千万壱拾"}, // one run of numerals, as long as the text
    {"numeral-unit", u"三丁"},                          // a numeral run closed every second character
    {"letter-digit", u"A1"},                            // lone letters, none in a run
    {"letters", u"AB"},                                 // one run of letters
    {"hyphens", u"-"},                                  // nothing but hyphens to tidy
    {"full-width", u"Ａｂ１－"},                        // every character folded
    {"marks", u"&/・."},                                // every character deleted
};

using Stage = std::function<std::size_t(std::u16string_view)>;

const std::map<std::string_view, Stage> kStages = {
    {"fold", [](std::u16string_view t) { return cu_main::FoldAddressChars(t).size(); }},
    {"letters", [](std::u16string_view t) { return cu_main::HyphenateLetterRuns(t).size(); }},
    {"others", [](std::u16string_view t) { return cu_main::HyphenateOtherChars(t).size(); }},
    {"kanji", [](std::u16string_view t) { return cu_main::ConvertKanjiNumerals(t).size(); }},
    {"digits", [](std::u16string_view t) { return cu_main::KanjiToDigits(t).size(); }},
    {"tidy", [](std::u16string_view t) { return cu_main::TidyHyphens(t).size(); }},
    {"address", [](std::u16string_view t) { return cu_main::DeriveAddressNumber(t).size(); }},
    {"pipeline", [](std::u16string_view t) { return cu_main::MakeBarcode(u"1234567", t).glyph_line.size(); }},
};

int Usage() {
  std::fputs("usage: kasutama-scaling STAGE SHAPE MIB\n  stages:", stderr);
  for (const auto& [name, stage] : kStages)
    std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
  std::fputs("\n  shapes:", stderr);
  for (const auto& [name, shape] : kShapes)
    std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
  std::fputs("\n", stderr);
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const auto stage = kStages.find(argv[1]);
  const auto shape = kShapes.find(argv[2]);
  const double mib = std::atof(argv[3]);
  if (stage == kStages.end() || shape == kShapes.end() || mib <= 0) return Usage();

  const auto units = static_cast<std::size_t>(mib * 1024 * 1024 / sizeof(char16_t));
  std::u16string text;
  text.reserve(units);
  while (text.size() < units)
    text.append(shape->second.substr(0, units - text.size()));

  const auto start = std::chrono::steady_clock::now();
  const std::size_t out = stage->second(text);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%s %s %g %zu %.6f %zu\n", argv[1], argv[2], mib, text.size(), seconds.count(), out);
  return 0;
}
