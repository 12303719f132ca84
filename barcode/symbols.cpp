#include "barcode/symbols.h"

namespace cu_main {

int CheckValue(char16_t glyph) {
  if (glyph >= u'0' && glyph <= u'9') return glyph - u'0';
  for (int value = 10; value < static_cast<int>(kCheckValueGlyphs.size()); ++value)
    if (kCheckValueGlyphs[value] == glyph) return value;
  return 0;
}

bool IsGlyph(char16_t c) {
  if (c == kStartGlyph || c == kStopGlyph) return true;
  for (char16_t g : kCheckValueGlyphs)
    if (g == c) return true;
  return false;
}

std::u16string EncodeSymbols(std::u16string_view data_text) {
  std::u16string symbols;
  symbols.reserve(kDataSymbols + 1);
  // Symbols past the 20th are cut anyway, so there is no need to read further.
  for (std::size_t i = 0; i < data_text.size() && symbols.size() < kDataSymbols; ++i) {
    const char16_t c = data_text[i];
    if ((c >= u'0' && c <= u'9') || c == u'-') {
      symbols.push_back(c);
    } else if (c >= u'A' && c <= u'Z') {
      // A-J: CC1 + 0-9, K-T: CC2 + 0-9, U-Z: CC3 + 0-5.
      const int index = c - u'A';
      symbols.push_back(kCheckValueGlyphs[11 + index / 10]);
      symbols.push_back(static_cast<char16_t>(u'0' + index % 10));
    } else {
      symbols.push_back(kPadGlyph);
    }
  }
  // A cut inside a letter pair keeps the control symbol as symbol 20.
  symbols.resize(kDataSymbols, kPadGlyph);
  return symbols;
}

std::u16string AddCheckAndFrame(std::u16string_view data_symbols) {
  if (data_symbols.empty()) return {};
  unsigned remainder = 0; // kept reduced, so any length of input is fine
  for (char16_t c : data_symbols)
    remainder = (remainder + static_cast<unsigned>(CheckValue(c))) % 19;
  const unsigned check = 19 - remainder; // 1 to 19; 19 is written as "0"
  std::u16string line;
  line.reserve(data_symbols.size() + 3);
  line.push_back(kStartGlyph);
  line.append(data_symbols);
  line.push_back(kCheckValueGlyphs[check % 19]);
  line.push_back(kStopGlyph);
  return line;
}

} // namespace cu_main
