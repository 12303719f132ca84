#include "cli/text.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <limits>

namespace kasutama_cli {

bool Utf8ToUtf16(std::string_view in, std::u16string& out) {
  if (in.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
  // UTF-8 never needs more UTF-16 code units than it has bytes.
  out.resize(in.size());
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, in.data(),
                static_cast<int32_t>(in.size()), &status);
  if (U_FAILURE(status)) return false;
  out.resize(static_cast<std::size_t>(length));
  return true;
}

void AppendUtf8(std::u16string_view in, std::string& out) {
  // Glyph lines and address numbers are ASCII: no need for the converter.
  if (std::all_of(in.begin(), in.end(), [](char16_t c) { return c < 0x80; })) {
    for (char16_t c : in)
      out.push_back(static_cast<char>(c));
    return;
  }
  const std::size_t start = out.size();
  // Three bytes per code unit is the worst case (a surrogate pair takes four for two units).
  out.resize(start + in.size() * 3);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data() + start, static_cast<int32_t>(in.size() * 3), &length, in.data(),
                     static_cast<int32_t>(in.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? start + static_cast<std::size_t>(length) : start);
}

std::string ToUtf8(std::u16string_view in) {
  std::string out;
  AppendUtf8(in, out);
  return out;
}

} // namespace kasutama_cli
