/*
 * Checks that a postal code is accepted only as exactly seven characters, each a recognised digit,
 * and that every other input gives the single value 0000000. Callers therefore need just one
 * comparison to detect a missing code.
 */
#include "barcode/postal_code.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using kasutama_test::Case;

// Half-width, full-width and kanji digits may be mixed, since each character is converted
// separately.
TEST(NormalizePostalCode, AcceptsSevenDigitsOfAnyWidth) {
  const Case cases[] = {
      {u"1234567", u"1234567"},
      {u"１２３４５６７", u"1234567", "full-width"},
      {u"一二三四五六七", u"1234567", "kanji"},
      {u"１2三4五6七", u"1234567", "mixed"},
      {u"〇八九０9８0", u"0890980", "every form of zero, eight and nine"},
      {u"0600041", u"0600041"},
  };
  for (const auto& row : cases)
    EXPECT_ROW(cu_main::NormalizePostalCode, row);
}

// Separators are not stripped, so 123-4567 counts as eight characters and is refused. Seven
// genuine zeros cannot be told apart from a missing code.
TEST(NormalizePostalCode, AnythingButSevenRecognisedDigitsIsNoCode) {
  const Case cases[] = {
      {u"", u"0000000"},
      {u"123456", u"0000000", "six characters"},
      {u"12345678", u"0000000", "eight characters"},
      {u"123-4567", u"0000000", "a typed hyphen makes eight"},
      {u"abcdefg", u"0000000"},
      {u"〇〇〇〇〇〇〇", u"0000000", "all zeros is no code"},
      // Seven characters with a stray one: no padding with zeros, which would make
      // a barcode for a postal code nobody typed.
      {u"123-456", u"0000000", "hyphen inside"},
      {u"12 4567", u"0000000", "space inside"},
      {u"12a4567", u"0000000", "letter inside"},
      {u"壱２３４５６７", u"0000000", "壱 is only known to the address stages"},
      {u"十２３４５６７", u"0000000"},
      {u"123456\u3000", u"0000000", "trailing ideographic space"},
      {u"１２３４５６７８", u"0000000", "eight full-width digits"},
  };
  for (const auto& row : cases)
    EXPECT_ROW(cu_main::NormalizePostalCode, row);
}

} // namespace
