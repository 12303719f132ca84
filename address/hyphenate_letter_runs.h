#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Runs of two or more letters, and a lone F right after a digit (a floor mark), become hyphens; the length is
// kept.
std::u16string HyphenateLetterRuns(std::u16string_view text);

// The same on a text the caller owns, so the pipeline can run without a copy
// per stage. Keeps the length.
void HyphenateLetterRunsInPlace(std::u16string& text);

} // namespace cu_main
