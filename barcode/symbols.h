// The symbol layer: data text to 20 data symbols, then the check symbol and the
// start and stop symbols. Each symbol is written as one glyph character.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cu_main {

inline constexpr char16_t kStartGlyph = u'.';
inline constexpr char16_t kStopGlyph = u'/';
inline constexpr char16_t kPadGlyph = u'$'; // CC4
inline constexpr std::size_t kDataSymbols = 20;
inline constexpr std::size_t kGlyphLineLength = kDataSymbols + 3;

// The glyph of each check value 0 to 18: digits, hyphen, CC1 to CC8.
inline constexpr std::array<char16_t, 19> kCheckValueGlyphs = {u'0', u'1', u'2', u'3',  u'4', u'5', u'6',
                                                               u'7', u'8', u'9', u'-',  u'!', u':', u'#',
                                                               u'$', u'%', u'&', u'\'', u'('};

// What a glyph adds to the check sum; 0 for anything that is not a data glyph
// (the start and stop glyphs and all other characters).
int CheckValue(char16_t glyph);

// True for the 21 characters of the glyph alphabet, start and stop included.
bool IsGlyph(char16_t c);

std::u16string EncodeSymbols(std::u16string_view data_text);
std::u16string AddCheckAndFrame(std::u16string_view data_symbols);

} // namespace cu_main
