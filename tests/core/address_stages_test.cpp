// The first three address stages, row by row.
#include "address/fold_address_chars.h"
#include "address/hyphenate_letter_runs.h"
#include "address/hyphenate_other_chars.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using kasutama_test::Case;

// A deleted mark leaves nothing behind, so its neighbours join: 1/2 becomes 12, and Ｎｏ．５ becomes
// NO5. A separator that must survive is either the hyphen, which is narrowed, or a character that
// passes through here, such as the ideographic space, which HyphenateOtherChars later turns into a
// hyphen.
TEST(FoldAddressChars, FoldsWidthsAndCasesAndDeletesMarks) {
  const Case cases[] = {
      {u"", u""},
      {u"ａｂｃ", u"ABC", "full-width small letters"},
      {u"Ａｂc", u"ABC", "mixed widths and cases"},
      {u"ABC", u"ABC", "already folded"},
      {u"ｆＦfF", u"FFFF", "one letter in all four forms"},
      {u"abcdefghijklmnopqrstuvwxyz", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "every small letter"},
      {u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {u"０１２３４５６７８９", u"0123456789", "every full-width digit"},
      {u"３丁目２番１０号", u"3丁目2番10号", "the worked example"},
      {u"３－５－１２", u"3-5-12", "full-width hyphen"},
      {u"1－2-3", u"1-2-3"},
      {u"1.2.3", u"123"},
      {u"１．２", u"12"},
      {u"Ｎｏ．５", u"NO5"},
      {u"Ａ＆Ｂ", u"AB"},
      {u"1/2", u"12"},
      {u"Ｂ／Ｃ", u"BC"},
      {u"Ａ・Ｂ", u"AB"},
      {u"A･B", u"AB", "half-width middle dot"},
      {u"&/・.", u"", "only deleted marks"},
      {u"＆／･．", u""},
      {u"Ａ棟１０１号室", u"A棟101号室"},
      {u"５－３\u3000Ｂ棟", u"5-3\u3000B棟", "the ideographic space passes"},
      {u"１２－３４ＡＢＣビル５Ｆ", u"12-34ABCビル5F"},
      {u"ー‐―−〜", u"ー‐―−〜", "dash-like characters are not the hyphen"},
      {u"éΩ@[`{", u"éΩ@[`{", "neighbours of the folded ranges pass"},
      {u"Ａ\u0000ａ", u"A\u0000A", "NUL is not a deleted mark"},
  };
  for (const auto& row : cases)
    EXPECT_ROW(cu_main::FoldAddressChars, row);
}

// A run of two or more letters gives one hyphen per letter, and a lone F gives a hyphen only
// directly after a digit, so 3F2 becomes 3-2 while F3 and 3-F stay. In 12FA the F belongs to a
// run, which gives 12-- by the run rule. Each output is as long as its input. Small and full-width
// characters count as neither letters nor digits, so folding has to come first.
TEST(HyphenateLetterRuns, WordsAndFloorMarksBecomeHyphens) {
  // The row 12-34ABCビル5F is an output of the folding table, and its result 12-34---ビル5- is an
  // input of the HyphenateOtherChars table, so a change to one of these rows has to be followed
  // through the others.
  const Case cases[] = {
      {u"", u""},
      {u"A", u"A"},
      {u"F", u"F", "a lone F with nothing before it"},
      {u"A1", u"A1"},
      {u"1A", u"1A"},
      {u"1A2B3", u"1A2B3", "single letters stay"},
      {u"A-B", u"A-B"},
      {u"AB", u"--"},
      {u"AB1", u"--1"},
      {u"ABC2", u"---2"},
      {u"ABCD", u"----"},
      {u"3BA1", u"3--1"},
      {u"3F", u"3-", "floor mark at the end"},
      {u"10F", u"10-"},
      {u"3F2", u"3-2", "floor mark written by the digit after it"},
      {u"5F6", u"5-6"},
      {u"1F2F3", u"1-2-3"},
      {u"2F3F", u"2-3-"},
      {u"3F-2", u"3--2"},
      {u"3F丁", u"3-丁", "floor mark written by an other character"},
      {u"F3", u"F3"},
      {u"3-F", u"3-F", "F after a hyphen is no floor mark"},
      {u"B1F", u"B1-"},
      {u"12FA", u"12--"},
      {u"3FF", u"3--"},
      {u"3FA1", u"3--1"},
      {u"1AF", u"1--"},
      {u"3丁目2番10号", u"3丁目2番10号"},
      {u"12-34ABCビル5F", u"12-34---ビル5-"},
      {u"1fa", u"1fa", "small letters are other characters"},
      {u"３F", u"３F", "a full-width digit is not a digit here"},
  };
  for (const auto& row : cases)
    EXPECT_ROW(cu_main::HyphenateLetterRuns, row);
}

// Each character outside the kept set becomes exactly one hyphen and runs are not merged: in 3丁目
// the 丁 stays for the numeral stage and 目 turns into a hyphen, giving 3丁-. Small letters and
// full-width digits are not kept either, so text that skipped folding would lose them.
TEST(HyphenateOtherChars, KeepsOnlyTheKeptSet) {
  const Case cases[] = {
      {u"", u""},
      {u"3丁目2番10号", u"3丁-2番10号"},
      {u"2丁目5番地の3", u"2丁-5番地の3"},
      {u"二十三の五", u"二十三の五"},
      {u"十番地", u"十番地"},
      {u"壱拾", u"壱拾"},
      {u"北3条西4丁目", u"-3条-4丁-"},
      {u"三条", u"三条"},
      {u"A-1", u"A-1"},
      {u"3F", u"3F"},
      {u"12-34---ビル5-", u"12-34-----5-"},
      {u"5-3\u3000B棟", u"5-3-B-"},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-",
       "all of the ASCII part"},
      {u"一二三四五六七八九十百千万壱拾〇丁番地号線のノ条",
       u"一二三四五六七八九十百千万壱拾〇丁番地号線のノ条", "all kanji numerals and unit characters"},
      {u"目零弐アa３ －", u"--------", "one hyphen per character not kept"},
  };
  for (const auto& row : cases)
    EXPECT_ROW(cu_main::HyphenateOtherChars, row);
}

} // namespace
