#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Every character outside the kept set (capitals, digits, hyphen, kanji numerals, unit characters) becomes a
// hyphen.
std::u16string HyphenateOtherChars(std::u16string_view text);

// The same on a text the caller owns, so the pipeline can run without a copy
// per stage. Keeps the length.
void HyphenateOtherCharsInPlace(std::u16string& text);

} // namespace cu_main
