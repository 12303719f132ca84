#include "address/convert_kanji_numerals.h"

#include "address/kanji_to_digits.h"

#include <algorithm>

namespace cu_main {

namespace {

constexpr bool IsNumeral(char16_t c) {
  switch (c) {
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
  case u'０':
  case u'0':
  case u'〇': return true;
  default: return false;
  }
}

constexpr bool IsUnit(char16_t c) {
  switch (c) {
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

std::u16string ConvertKanjiNumerals(std::u16string_view text) {
  // The text is walked from its end and every piece belongs in front of what is
  // already there. Prepending would be quadratic, so the result is built
  // reversed (each piece appended back to front) and turned round once at the end.
  std::u16string reversed;
  reversed.reserve(text.size() + text.size() / 2 + 1);
  std::u16string run; // the numeral run as met, i.e. backwards
  bool convert = true;

  const auto flush = [&] {
    const std::u16string digits = KanjiToDigits(run);
    reversed.append(digits.rbegin(), digits.rend());
    run.clear();
  };

  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const char16_t c = *it;
    if (IsNumeral(c)) {
      if (convert) {
        run.push_back(c);
      } else {
        reversed.push_back(c == u'0' ? u'0' : u'-');
      }
    } else if (IsUnit(c)) {
      if (convert) flush();
      run.assign(1, u'-');
      convert = true;
    } else {
      if (convert) {
        flush();
        convert = false;
      }
      reversed.push_back(c);
    }
  }
  if (convert) flush();

  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

} // namespace cu_main
