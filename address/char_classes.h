// Classes of the characters the address stages test for, as one table indexed
// by the UTF-16 code unit: a lookup instead of a chain of comparisons per character.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace cu_main::char_classes {

enum : std::uint8_t {
  kKept = 1 << 0,    // survives the other-characters stage
  kNumeral = 1 << 1, // part of a kanji number for the run converter
  kUnit = 1 << 2,    // 丁 番 地 号 線 の ノ 条
};

inline constexpr std::u16string_view kKanjiNumerals = u"一二三四五六七八九十百千万壱拾〇";
inline constexpr std::u16string_view kUnitChars = u"丁番地号線のノ条";

inline constexpr std::array<std::uint8_t, 0x10000> kTable = [] {
  std::array<std::uint8_t, 0x10000> table{};
  for (char16_t c = u'A'; c <= u'Z'; ++c)
    table[c] = kKept;
  for (char16_t c = u'0'; c <= u'9'; ++c)
    table[c] = kKept;
  table[u'-'] = kKept;
  for (char16_t c : kKanjiNumerals)
    table[c] = kKept | kNumeral;
  for (char16_t c : kUnitChars)
    table[c] = kKept | kUnit;
  // Zeros the run converter reads as numerals: the digit zero (also kept) and
  // the full-width zero (not kept; folded earlier in the pipeline).
  table[u'0'] |= kNumeral;
  table[u'０'] = kNumeral;
  return table;
}();

constexpr bool Has(char16_t c, std::uint8_t cls) {
  return (kTable[c] & cls) != 0;
}

} // namespace cu_main::char_classes
