#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Latin letters to half-width capitals, full-width digits and hyphen to half-width, and the marks & / ・ .
// (both widths) deleted.
std::u16string FoldAddressChars(std::u16string_view text);

// The same on a text the caller owns, so the pipeline can run without a copy
// per stage. Never lengthens the text.
void FoldAddressCharsInPlace(std::u16string& text);

} // namespace cu_main
