#include "barcode/postal_code.h"

namespace cu_main {

namespace {

constexpr std::size_t kPostalCodeLength = 7;

// The half-width digit for a half-width, full-width or kanji digit, or 0.
constexpr char16_t RecognisedDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c;
  if (c >= u'０' && c <= u'９') return static_cast<char16_t>(c - u'０' + u'0');
  switch (c) {
  case u'〇': return u'0';
  case u'一': return u'1';
  case u'二': return u'2';
  case u'三': return u'3';
  case u'四': return u'4';
  case u'五': return u'5';
  case u'六': return u'6';
  case u'七': return u'7';
  case u'八': return u'8';
  case u'九': return u'9';
  default: return 0;
  }
}

} // namespace

std::u16string NormalizePostalCode(std::u16string_view text) {
  // The length is that of the text as typed, before any mapping.
  if (text.size() != kPostalCodeLength) return std::u16string(kNoPostalCode);
  std::u16string code;
  code.reserve(kPostalCodeLength);
  for (char16_t c : text) {
    const char16_t digit = RecognisedDigit(c);
    // One stray character would shift the digits after it and pad the end with
    // zeros, making a barcode for a code nobody typed: treat it as no code.
    if (digit == 0) return std::u16string(kNoPostalCode);
    code.push_back(digit);
  }
  return code;
}

} // namespace cu_main
