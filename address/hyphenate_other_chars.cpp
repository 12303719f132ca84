#include "address/hyphenate_other_chars.h"

namespace cu_main {

namespace {

constexpr bool IsKept(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-') return true;
  switch (c) {
  // kanji numerals
  case u'一':
  case u'二':
  case u'三':
  case u'四':
  case u'五':
  case u'六':
  case u'七':
  case u'八':
  case u'九':
  case u'十':
  case u'百':
  case u'千':
  case u'万':
  case u'壱':
  case u'拾':
  case u'〇':
  // unit characters
  case u'丁':
  case u'番':
  case u'地':
  case u'号':
  case u'線':
  case u'の':
  case u'ノ':
  case u'条': return true;
  default: return false;
  }
}

} // namespace

std::u16string HyphenateOtherChars(std::u16string_view text) {
  std::u16string result(text.size(), u'-');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsKept(text[i])) result[i] = text[i];
  }
  return result;
}

} // namespace cu_main
