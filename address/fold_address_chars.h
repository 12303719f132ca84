#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// Latin letters to half-width capitals, full-width digits and hyphen to half-width, and the marks & / ・ .
// (both widths) deleted.
std::u16string FoldAddressChars(std::u16string_view text);

} // namespace cu_main
