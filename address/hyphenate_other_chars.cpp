/*
 * Overwrites in place each UTF-16 unit that the shared class table does not mark kept, so a
 * surrogate pair becomes two hyphens.
 */
#include "address/hyphenate_other_chars.h"

#include "address/char_classes.h"

namespace cu_main {

void HyphenateOtherCharsInPlace(std::u16string& text) {
  for (char16_t& c : text) {
    if (!char_classes::Has(c, char_classes::kKept)) c = u'-';
  }
}

std::u16string HyphenateOtherChars(std::u16string_view text) {
  std::u16string result(text);
  HyphenateOtherCharsInPlace(result);
  return result;
}

} // namespace cu_main
