// The bars of every glyph of the glyph alphabet, after Japan Post's customer
// barcode table. This is the one table that the font, the image output and the
// tests draw from.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cu_main {

// Numbered as barcode tables usually number them.
enum class Bar : std::uint8_t {
  Long = 1,      // full height
  Ascender = 2,  // upper semi-long: top two thirds
  Descender = 3, // lower semi-long: bottom two thirds
  Timing = 4,    // middle third
};

struct GlyphBars {
  char16_t glyph;
  std::string_view name; // symbol name, also the glyph name in the font
  std::uint8_t count;    // 2 for start and stop, 3 otherwise
  std::array<Bar, 3> bars;

  std::span<const Bar> Bars() const { return {bars.data(), count}; }
};

std::span<const GlyphBars> BarTable();

// The bars of one glyph, or nullptr when the character is not a glyph.
const GlyphBars* FindBars(char16_t glyph);

// The bars of a glyph line as digits '1' to '4', one per bar; characters that
// are not glyphs contribute nothing.
std::string BarString(std::u16string_view glyph_line);

} // namespace cu_main
