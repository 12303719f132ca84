#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// One run of kanji numerals, given backwards (least significant character
// first, an optional leading "-" carrying no value), to its digits followed by
// one "-". The empty run gives the empty string.
std::u16string KanjiToDigits(std::u16string_view run);

} // namespace cu_main
