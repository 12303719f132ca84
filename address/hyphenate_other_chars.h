#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Every character outside the kept set (capitals, digits, hyphen, kanji numerals, unit characters) becomes a
// hyphen.
std::u16string HyphenateOtherChars(std::u16string_view text);

} // namespace cu_main
