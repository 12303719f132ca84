#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Drops hyphens at the start, doubled hyphens, hyphens after a letter, the one before a letter and one at the
// end. Applied twice, only single hyphens between digits remain.
std::u16string TidyHyphens(std::u16string_view text);

// The same on a text the caller owns, so the pipeline can run without a copy
// per stage. Never lengthens the text.
void TidyHyphensInPlace(std::u16string& text);

} // namespace cu_main
