// The pipeline fuzz target's decoding and rules, and its seed corpus replayed.
#include "barcode/pipeline.h"
#include "fuzz/pipeline_check.h"
#include "fuzz/pipeline_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using kasutama_fuzz::CheckBarcode;
using kasutama_fuzz::DecodePipelineInput;
using kasutama_fuzz::Describe;

// Reads the raw bytes of one seed; a file that cannot be opened gives an empty vector rather than
// an error.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The braces pick the iterator-range constructor, since stream iterators do not convert to a
  // byte.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PipelineFuzzCorpus, EverySeedKeepsTheRules) {
  // Counted because an empty directory would skip the loop and pass without checking anything.
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KASUTAMA_PIPELINE_CORPUS)) {
    const auto input = DecodePipelineInput(ReadFile(entry.path()));
    // An empty string means every rule held; otherwise the text says which one failed.
    EXPECT_EQ(kasutama_fuzz::CheckPipeline(input), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GE(seeds, 10) << "the seed corpus is missing";
}

// The rules must reject broken results, or the fuzzer could never report one.
TEST(PipelineFuzzRules, RejectBrokenResults) {
  const cu_main::Barcode good = cu_main::MakeBarcode(u"1234567", u"３丁目２番１０号");
  // Pins the line the rows below edit by position. Its symbols add up to a multiple of 19 with the
  // hyphen worth 10 and the padding 14: 28 for the postal code, 26 for 3-2-10, 98 for seven
  // paddings and 0 for the check glyph make 152, or 8 times 19.
  ASSERT_EQ(good.glyph_line, u".12345673-2-10$$$$$$$0/");
  // The unspoilt result must pass first, or a later rejection would prove nothing about the damage
  // done.
  ASSERT_EQ(CheckBarcode(u"1234567", good), "");

  struct Row {
    const char* note;
    // A plain function pointer, so the lambdas in the rows cannot capture anything.
    void (*spoil)(cu_main::Barcode&);
    const char* rule; // part of the failure text expected
    // Rows may leave this out; only the ..00 row needs another code, to match the zip code it
    // sets.
    std::u16string_view postal = u"1234567";
  };
  // In the good line index 0 is the start glyph, 1 to 20 the data, 21 the check glyph and 22 the
  // stop glyph. The line with early padding carries a valid check glyph, 28 + 13 * 14 + 18 = 228 =
  // 12 * 19, so the check sum cannot be what rejects it.
  const Row rows[] = {
      {"wrong check glyph", [](cu_main::Barcode& b) { b.glyph_line[21] = u'1'; }, "multiple of 19"},
      {"22 glyphs", [](cu_main::Barcode& b) { b.glyph_line.erase(5, 1); }, "23 characters"},
      {"start glyph inside", [](cu_main::Barcode& b) { b.glyph_line[3] = u'.'; }, "outside the data"},
      {"no stop glyph", [](cu_main::Barcode& b) { b.glyph_line.back() = u'$'; }, "framed"},
      // Swapping two data symbols keeps the check sum but not the data.
      {"symbols swapped", [](cu_main::Barcode& b) { std::swap(b.glyph_line[8], b.glyph_line[10]); },
       "read back"},
      {"padding too early", [](cu_main::Barcode& b) { b.glyph_line = u".1234567$$$$$$$$$$$$$(/"; },
       "padding before"},
      {"doubled hyphen", [](cu_main::Barcode& b) { b.address_number = u"3--2"; }, "doubled"},
      {"hyphen at the start", [](cu_main::Barcode& b) { b.address_number = u"-3"; }, "at an end"},
      {"hyphen at the end", [](cu_main::Barcode& b) { b.address_number = u"3-"; }, "at an end"},
      {"hyphen by a letter", [](cu_main::Barcode& b) { b.address_number = u"3-A"; }, "next to a letter"},
      {"small letter", [](cu_main::Barcode& b) { b.address_number = u"3a"; }, "outside 0-9"},
      {"data text not joined", [](cu_main::Barcode& b) { b.data_text = u"1234567-3-2-10"; },
       "data text is not"},
      {"address not ignored for ..00", [](cu_main::Barcode& b) { b.zip_code = u"1234500"; }, "ignored",
       u"1234500"},
      {"postal code with a letter", [](cu_main::Barcode& b) { b.zip_code = u"12345A7"; }, "digits"},
  };
  for (const Row& row : rows) {
    // A fresh copy for each row keeps one row's damage out of the next.
    cu_main::Barcode spoilt = good;
    row.spoil(spoilt);
    const std::string failure = CheckBarcode(row.postal, spoilt);
    // An accepted result gives an empty text, which contains no rule, so it fails here too.
    EXPECT_NE(failure.find(row.rule), std::string::npos) << row.note << ": got \"" << failure << "\"";
  }
  // A postal text of other than seven characters can never give a barcode.
  EXPECT_NE(CheckBarcode(u"123456", good), "");
}

TEST(PipelineFuzzInput, DecodingReachesEveryPath) {
  struct Row {
    const char* note;
    std::vector<std::uint8_t> bytes;
    std::u16string text2, text3, address;
  };
  // In the first byte, bits 2 to 4 hold how many postal characters go to the first box: 0x2C gives
  // 3, 0x1D gives 7. A digit byte is three times the digit plus its form, so 7 is a full-width 2
  // and 11 a kanji 3. Raw text is read as 16-bit units, low byte first: 0x01, 0x4E is U+4E01.
  const Row rows[] = {
      {"seven digits in three forms, split after 3, raw address",
       {0x0C | 0x20, 3, 7, 11, 12, 16, 20, 21, '3', 0, 0x01, 0x4E},
       u"1２三",
       u"4５六7",
       u"3\u4E01"},
      {"ending in 00, all in the first box", {0x01 | 0x1C, 3, 6, 9, 12, 16, 1, 2}, u"1234５０〇", u"", u""},
      {"raw postal text, one palette token", {0x02, 2, 'a', 0, 0, 0xD8, 0}, u"", u"a\xd800", u"0"},
      {"a long run, capped", {0x02, 0, 0xC0, 0, 0xFF, 0xFF}, u"", u"", std::u16string(40000, u'0')},
      {"repeat of the last two units",
       {0x02, 0, 0xF0, 'A', 0, 0xF0, '1', 0, 0xE0, 1, 2, 0},
       u"",
       u"",
       u"A1A1A1A1"},
  };
  for (const Row& row : rows) {
    const auto input = DecodePipelineInput(row.bytes);
    // Both sides go through Describe, so even the lone surrogate in the raw postal row is compared
    // as descriptive text.
    EXPECT_EQ(Describe(input.text2), Describe(row.text2)) << row.note;
    EXPECT_EQ(Describe(input.text3), Describe(row.text3)) << row.note;
    EXPECT_EQ(Describe(input.address), Describe(row.address)) << row.note;
  }
}

} // namespace
