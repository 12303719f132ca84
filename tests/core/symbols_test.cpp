/*
 * Exercises the path from data text to finished glyph line: EncodeSymbols cuts or fills to 20
 * symbols, then AddCheckAndFrame appends the check symbol and adds the start and stop glyphs. The
 * second step accepts any length, which the tests with one symbol and with a million rely on.
 */
#include "barcode/symbols.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using kasutama_test::Utf8;

TEST(Symbols, EncodeCheckAndFrame) {
  struct Row {
    std::u16string_view data, symbols, line;
    const char* note;
  };
  // In the first row the digits add up to 28 and the 13 fill symbols count 14 each, giving 210.
  // That leaves 1 modulo 19, so the check value is 18, written as the ( glyph.
  const Row rows[] = {
      {u"1234567", u"1234567$$$$$$$$$$$$$", u".1234567$$$$$$$$$$$$$(/", "postal code only: check 18"},
      {u"12345673-2-10", u"12345673-2-10$$$$$$$", u".12345673-2-10$$$$$$$0/",
       "worked example: check 19 written 0"},
      {u"0600041A1-5", u"0600041!01-5$$$$$$$$", u".0600041!01-5$$$$$$$$2/", "a letter pair"},
      {u"1234567ABCDEFG", u"1234567!0!1!2!3!4!5!", u".1234567!0!1!2!3!4!5!#/", "cut inside the pair for G"},
      {u"12345678901234567890", u"12345678901234567890", u".123456789012345678905/", "exactly 20"},
      {u"123456789012345678901", u"12345678901234567890", u".123456789012345678905/", "21st symbol dropped"},
      {u"1234567a", u"1234567$$$$$$$$$$$$$", u".1234567$$$$$$$$$$$$$(/", "small letter is CC4"},
      {u"1234567Ｚ", u"1234567$$$$$$$$$$$$$", u".1234567$$$$$$$$$$$$$(/", "full-width letter is CC4"},
      {u"1234567 1", u"1234567$1$$$$$$$$$$$", u".1234567$1$$$$$$$$$$$:/", "space is CC4"},
      {u"", u"$$$$$$$$$$$$$$$$$$$$", u".$$$$$$$$$$$$$$$$$$$$5/", "empty data"},
      {u"JKTUZ", u"!9:0:9#0#5$$$$$$$$$$", u".!9:0:9#0#5$$$$$$$$$$4/", "the ends of each letter group"},
  };
  for (const auto& row : rows) {
    const std::u16string symbols = cu_main::EncodeSymbols(row.data);
    EXPECT_EQ(Utf8(symbols), Utf8(row.symbols)) << row.note;
    EXPECT_EQ(Utf8(cu_main::AddCheckAndFrame(symbols)), Utf8(row.line)) << row.note;
  }
}

TEST(Symbols, CheckSymbolCompletesAMultipleOf19) {
  // One data symbol of every value: the check symbol must be the glyph of 19 - value (19 written as 0).
  for (int value = 0; value < 19; ++value) {
    const std::u16string data(1, cu_main::kCheckValueGlyphs[value]);
    const std::u16string line = cu_main::AddCheckAndFrame(data);
    // Start, data, check and stop: line[2] below is the check symbol.
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ((value + cu_main::CheckValue(line[2])) % 19, 0) << "value " << value;
  }
  // An empty symbol string stays empty, without check or frame, whereas empty data text is first
  // filled to 20 symbols by EncodeSymbols.
  EXPECT_EQ(cu_main::AddCheckAndFrame(u""), u"");
  // Letters and framing glyphs count nothing.
  EXPECT_EQ(cu_main::AddCheckAndFrame(u"A./"), u".A./0/");
}

TEST(Symbols, LongInputIsHandledWithoutOverflow) {
  // 1,000,000 CC8 glyphs: the sum is far beyond 16 bits.
  const std::u16string many(1'000'000, u'(');
  const std::u16string line = cu_main::AddCheckAndFrame(many);
  EXPECT_EQ((18ull * 1'000'000 + cu_main::CheckValue(line[line.size() - 2])) % 19, 0u);
  // The ( glyph is not valid data text, so each one is encoded as $ and the result is still cut at
  // 20.
  EXPECT_EQ(cu_main::EncodeSymbols(many), std::u16string(20, u'$'));
}

} // namespace
