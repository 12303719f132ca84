#include "address/tidy_hyphens.h"

namespace cu_main {

namespace {

constexpr char16_t kDropMark = u'.';

constexpr bool IsLetter(char16_t c) {
  return c >= u'A' && c <= u'Z';
}

} // namespace

std::u16string TidyHyphens(std::u16string_view text) {
  if (text.empty()) return {};
  const std::size_t n = text.size();

  // Marking pass: positions never move, so the working copy lines up with the input.
  std::u16string work(text);
  bool drop = true;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c == u'-' && drop) {
      work[i] = kDropMark;
    } else if (IsLetter(c)) {
      drop = true;
      if (i > 0 && work[i - 1] == u'-') work[i - 1] = kDropMark;
    } else if (c == u'-') {
      drop = true;
    } else {
      drop = false;
    }
  }

  // Copying pass.
  std::u16string result;
  result.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = work[i];
    if (c == kDropMark) continue;
    if (i == n - 1 && c == u'-') continue;
    result.push_back(c);
  }
  return result;
}

} // namespace cu_main
