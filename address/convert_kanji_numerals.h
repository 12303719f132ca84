#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Kanji numbers before a unit character or at the end become digits; unit characters become hyphens; other
// numeral runs become hyphens (a digit zero stays).
std::u16string ConvertKanjiNumerals(std::u16string_view text);

} // namespace cu_main
