/*
 * Shared helpers for the table tests: Case holds one row, EXPECT_ROW runs a function on it, and
 * Utf8 makes both sides readable when they differ.
 */
#pragma once

#include <string>
#include <string_view>

namespace kasutama_test {

// UTF-8 for failure messages; gtest shows char16_t strings as escapes only.
inline std::string Utf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // The length test comes before s[i + 1] is read. A surrogate without its partner falls through
    // to the three-byte branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D842 DFB7 gives 0x10000 + 0x10800 + 0x3B7 = 0x20BB7.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // For example 十, U+5341, becomes E5 8D 81.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

struct Case {
  std::u16string_view input;
  std::u16string_view expected;
  // Defaults to an empty string because EXPECT_ROW streams it even for rows without a note.
  const char* note = "";
};

} // namespace kasutama_test

// Compares one table row and names it on failure.
#define EXPECT_ROW(fn, row)                                                                                  \
  EXPECT_EQ(kasutama_test::Utf8(fn(row.input)), kasutama_test::Utf8(row.expected))                           \
      << "input \"" << kasutama_test::Utf8(row.input) << "\" " << row.note
