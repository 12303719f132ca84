#include "address/fold_address_chars.h"

namespace cu_main {

namespace {

constexpr char16_t kDrop = 0; // marker: append nothing

constexpr char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
  if (c >= u'Ａ' && c <= u'Ｚ') return static_cast<char16_t>(c - u'Ａ' + u'A');
  if (c >= u'ａ' && c <= u'ｚ') return static_cast<char16_t>(c - u'ａ' + u'A');
  if (c >= u'０' && c <= u'９') return static_cast<char16_t>(c - u'０' + u'0');
  switch (c) {
  case u'－': return u'-';
  case u'&':
  case u'＆':
  case u'/':
  case u'／':
  case u'･':
  case u'・':
  case u'.':
  case u'．': return kDrop;
  default: return c;
  }
}

} // namespace

std::u16string FoldAddressChars(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    // U+0000 in the input is not a deleted mark: keep it as it is.
    if (c == 0) {
      result.push_back(c);
      continue;
    }
    const char16_t folded = Fold(c);
    if (folded != kDrop) result.push_back(folded);
  }
  return result;
}

} // namespace cu_main
