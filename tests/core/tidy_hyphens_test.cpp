/*
 * Pins down what one and two passes of TidyHyphens do and that a third changes nothing. One pass
 * may leave a hyphen that only the next can remove.
 */
#include "address/tidy_hyphens.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using kasutama_test::Utf8;

// In 1--A the first pass shortens the run to 1-A, and only then does the remaining hyphen touch
// the letter and go, giving 1A. In the same way 3-- needs two passes to reach 3.
TEST(TidyHyphens, OneAndTwoApplications) {
  struct Row {
    std::u16string_view input, once, twice;
  };
  const Row rows[] = {
      {u"", u"", u""},
      {u"-", u"", u""},
      {u"--12", u"12", u"12"},
      {u"3--2-10-", u"3-2-10", u"3-2-10"},
      {u"5-2-", u"5-2", u"5-2"},
      {u"3--", u"3-", u"3"},
      {u"20--", u"20-", u"20"},
      {u"1--2--", u"1-2-", u"1-2"},
      {u"---1---2---", u"1-2-", u"1-2"},
      {u"1-A-2", u"1A2", u"1A2"},
      {u"12-A", u"12A", u"12A"},
      {u"1--A", u"1-A", u"1A"},
      {u"A--B", u"AB", u"AB"},
      {u"A--1", u"A1", u"A1"},
      {u"-A-", u"A", u"A"},
      {u"05", u"05", u"05"},
      {u"5-3-B-", u"5-3B", u"5-3B"},
      {u"12-34-----5-", u"12-34-5", u"12-34-5"},
      {u"-------301", u"301", u"301"},
      {u"1.2", u"12", u"12"}, // the drop mark itself is dropped
  };
  for (const auto& row : rows) {
    const std::u16string once = cu_main::TidyHyphens(row.input);
    EXPECT_EQ(Utf8(once), Utf8(row.once)) << "input \"" << Utf8(row.input) << "\"";
    const std::u16string twice = cu_main::TidyHyphens(once);
    EXPECT_EQ(Utf8(twice), Utf8(row.twice)) << "input \"" << Utf8(row.input) << "\"";
    EXPECT_EQ(Utf8(cu_main::TidyHyphens(twice)), Utf8(twice))
        << "a third application changed \"" << Utf8(row.input) << "\"";
  }
}

} // namespace
