// Kanji numbers: the run converter and the place table behind it.
#include "address/convert_kanji_numerals.h"
#include "address/kanji_to_digits.h"
#include "address/tidy_hyphens.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using kasutama_test::Case;

// Inputs arrive backwards, as the run converter collects them.
TEST(KanjiToDigits, ReadsBothWaysOfWritingNumbers) {
  // Each result ends in a hyphen that takes the place of the unit character. 十 alone gives 10, but
  // a digit read after it, which stands before it in the address, overwrites that 1: 三十二 puts 3 in
  // the ones place, moves to the tens and writes 2 there, giving 23-. Places skipped on the way
  // are filled with 0, as in 305-.
  const Case cases[] = {
      {u"", u""},
      {u"-", u"-", "a unit character with no number"},
      {u"三", u"3-"},
      {u"-三", u"3-"},
      {u"三十二", u"23-", "二十三"},
      {u"-十", u"10-", "十 alone"},
      {u"一十", u"11-", "十一"},
      {u"拾壱", u"10-", "壱拾"},
      {u"五百三", u"305-", "三百五"},
      {u"百三", u"300-", "三百"},
      {u"十百", u"110-", "百十"},
      {u"十千", u"1010-", "千十"},
      {u"千三万二", u"23000-", "二万三千"},
      {u"万一", u"10000-", "一万"},
      {u"万十", u"100000-", "十万"},
      {u"万二十", u"120000-", "十二万"},
      {u"万千", u"10000000-", "千万"},
      {u"七十六百五千四万三十二", u"234567-", "二十三万四千五百六十七"},
      {u"〇一", u"10-", "一〇"},
      {u"〇一〇二", u"2010-", "二〇一〇"},
      {u"五〇", u"05-", "a written leading zero stays"},
      {u"00", u"00-"},
      {u"-0", u"0-"},
      {u"０四", u"40-", "full-width zero is a digit"},
      {u"十三二", u"230-", "二三十"},
      {u"万", u"-", "万 sets no place"},
      {u"七六五四三二一〇九八七六五四三二一", u"1345678901234567-",
       "17 digits: the leftmost overwrites place 16"},
      {u"三A-x", u"3-", "characters without effect are skipped"},
  };
  for (const auto& row : cases)
    EXPECT_ROW(cu_main::KanjiToDigits, row);
}

// A number is converted only when a unit character or the end of the text follows. In 三丁-二番十号 the
// parts become 3-, -, 2- and 10-, together 3--2-10-. Numerals in front of anything else turn into
// a hyphen, so 三A gives -A. In 二十番地 the 番 closes the number and 地 adds a hyphen of its own, giving
// 20--.
TEST(ConvertKanjiNumerals, ConvertsRunsBeforeUnitsAndAtTheEnd) {
  struct Row {
    std::u16string_view input, converted, tidied;
  };
  const Row rows[] = {
      {u"3丁-2番10号", u"3--2-10-", u"3-2-10"},
      {u"三丁-二番十号", u"3--2-10-", u"3-2-10"},
      {u"二十三", u"23-", u"23"},
      {u"二十三号", u"23-", u"23"},
      {u"三百五", u"305-", u"305"},
      {u"二万三千", u"23000-", u"23000"},
      {u"十", u"10-", u"10"},
      {u"一〇", u"10-", u"10"},
      {u"一二三", u"123-", u"123"},
      {u"〇〇七", u"007-", u"007"},
      {u"二0三番", u"203-", u"203"},
      {u"10号", u"10-", u"10"},
      {u"105号", u"105-", u"105"},
      {u"二十番地", u"20--", u"20"},
      {u"二十の三", u"20-3-", u"20-3"},
      {u"五の二", u"5-2-", u"5-2"},
      {u"三ノ5", u"3-5", u"3-5"},
      {u"三条", u"3-", u"3"},
      {u"-三条-四丁-", u"-3--4--", u"3-4"},
      {u"の二", u"-2-", u"2"},
      {u"番地", u"--", u""},
      {u"丁", u"-", u""},
      {u"三-2", u"--2", u"2"},
      {u"三丁-五-二", u"3----2-", u"3-2"},
      {u"三A", u"-A", u"A"},
      {u"A三", u"A3-", u"A3"},
      {u"〇1", u"-1", u"1"},
      {u"01", u"01", u"01"},
      {u"1二3", u"1-3", u"1-3"},
      {u"0", u"0-", u"0"},
      {u"万", u"-", u""},
      {u"", u"", u""},
      {u"０三-", u"---", u""}, // an unconverted full-width zero becomes a hyphen
  };
  for (const auto& row : rows) {
    const std::u16string converted = cu_main::ConvertKanjiNumerals(row.input);
    EXPECT_EQ(kasutama_test::Utf8(converted), kasutama_test::Utf8(row.converted))
        << "input \"" << kasutama_test::Utf8(row.input) << "\"";
    // Tidied twice because one pass can leave a hyphen at the end: 20-- becomes 20- and only then
    // 20.
    EXPECT_EQ(kasutama_test::Utf8(cu_main::TidyHyphens(cu_main::TidyHyphens(converted))),
              kasutama_test::Utf8(row.tidied))
        << "input \"" << kasutama_test::Utf8(row.input) << "\"";
  }
}

// Building right to left must not prepend: a long text has to come back intact
// and in order (a quadratic build would also show here as a very slow test).
TEST(ConvertKanjiNumerals, KeepsOrderOnLongText) {
  // The A after each 番 keeps the numbers apart, so every group converts by itself from five
  // characters to four, and 100,000 characters have to come back as exactly 80,000. The text ends
  // in A, so no closing hyphen is added.
  std::u16string text, expected;
  for (int i = 0; i < 20000; ++i) {
    text += u"二十三番A";
    expected += u"23-A";
  }
  EXPECT_EQ(cu_main::ConvertKanjiNumerals(text), expected);
}

} // namespace
