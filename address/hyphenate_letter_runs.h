#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Runs of two or more letters, and a lone F right after a digit (a floor mark), become hyphens; the length is
// kept.
std::u16string HyphenateLetterRuns(std::u16string_view text);

} // namespace cu_main
