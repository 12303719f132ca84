#include "barcode/symbols.h"

#include <cstdint>

namespace cu_main {

namespace {

// Check value plus one for every ASCII character that is a data glyph, 0 otherwise.
constexpr std::array<std::uint8_t, 128> kValuePlusOne = [] {
  std::array<std::uint8_t, 128> table{};
  for (std::size_t value = 0; value < kCheckValueGlyphs.size(); ++value)
    table[kCheckValueGlyphs[value]] = static_cast<std::uint8_t>(value + 1);
  return table;
}();

constexpr int ValuePlusOne(char16_t c) {
  return c < kValuePlusOne.size() ? kValuePlusOne[c] : 0;
}

} // namespace

int CheckValue(char16_t glyph) {
  const int v = ValuePlusOne(glyph);
  return v == 0 ? 0 : v - 1;
}

bool IsGlyph(char16_t c) {
  return c == kStartGlyph || c == kStopGlyph || ValuePlusOne(c) != 0;
}

std::u16string EncodeSymbols(std::u16string_view data_text) {
  // One spare slot: a letter pair may start at symbol 20 and its digit is then cut.
  std::array<char16_t, kDataSymbols + 1> symbols;
  symbols.fill(kPadGlyph);
  std::size_t n = 0;
  // Symbols past the 20th are cut anyway, so there is no need to read further.
  for (std::size_t i = 0; i < data_text.size() && n < kDataSymbols; ++i) {
    const char16_t c = data_text[i];
    if ((c >= u'0' && c <= u'9') || c == u'-') {
      symbols[n++] = c;
    } else if (c >= u'A' && c <= u'Z') {
      // A-J: CC1 + 0-9, K-T: CC2 + 0-9, U-Z: CC3 + 0-5.
      const int index = c - u'A';
      symbols[n++] = kCheckValueGlyphs[11 + index / 10];
      symbols[n++] = static_cast<char16_t>(u'0' + index % 10);
    } else {
      symbols[n++] = kPadGlyph;
    }
  }
  return std::u16string(symbols.data(), kDataSymbols);
}

std::u16string AddCheckAndFrame(std::u16string_view data_symbols) {
  if (data_symbols.empty()) return {};
  std::uint64_t sum = 0; // wide enough for any text that fits in memory
  for (char16_t c : data_symbols)
    sum += static_cast<std::uint64_t>(CheckValue(c));
  const std::uint64_t check = 19 - sum % 19; // 1 to 19; 19 is written as "0"
  std::u16string line;
  line.reserve(data_symbols.size() + 3);
  line.push_back(kStartGlyph);
  line.append(data_symbols);
  line.push_back(kCheckValueGlyphs[check % 19]);
  line.push_back(kStopGlyph);
  return line;
}

} // namespace cu_main
