#include "address/fold_address_chars.h"

namespace cu_main {

namespace {

constexpr char32_t kDeleted = 0x110000; // no character: the mark is dropped

constexpr char32_t Fold(char16_t c) {
  // Most of an address is kanji and kana, which pass; test for them first.
  if (c >= 0x80 && c < 0xFF00 && c != u'・') return c;
  if (c >= u'a' && c <= u'z') return c - u'a' + u'A';
  if (c >= u'Ａ' && c <= u'Ｚ') return c - u'Ａ' + u'A';
  if (c >= u'ａ' && c <= u'ｚ') return c - u'ａ' + u'A';
  if (c >= u'０' && c <= u'９') return c - u'０' + u'0';
  switch (c) {
  case u'－': return u'-';
  case u'&':
  case u'＆':
  case u'/':
  case u'／':
  case u'･':
  case u'・':
  case u'.':
  case u'．': return kDeleted;
  default: return c;
  }
}

} // namespace

void FoldAddressCharsInPlace(std::u16string& text) {
  // The write position never passes the read position, so this works in place.
  std::size_t out = 0;
  for (char16_t c : text) {
    const char32_t folded = Fold(c);
    if (folded != kDeleted) text[out++] = static_cast<char16_t>(folded);
  }
  text.resize(out);
}

std::u16string FoldAddressChars(std::u16string_view text) {
  std::u16string result(text);
  FoldAddressCharsInPlace(result);
  return result;
}

} // namespace cu_main
