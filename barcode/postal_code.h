#pragma once

#include <string>
#include <string_view>

namespace cu_main {

// What NormalizePostalCode gives when no usable postal code was typed.
inline constexpr std::u16string_view kNoPostalCode = u"0000000";

// Seven half-width digits from the joined text of both postal code boxes, or
// "0000000" when the text is not seven recognised digits.
std::u16string NormalizePostalCode(std::u16string_view text);

} // namespace cu_main
