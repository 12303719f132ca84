#include "address/tidy_hyphens.h"

namespace cu_main {

namespace {

// Dropped positions are marked with "." while marking; a "." already in the
// text therefore disappears too.
constexpr char16_t kDropMark = u'.';
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

constexpr bool IsLetter(char16_t c) {
  return c >= u'A' && c <= u'Z';
}

} // namespace

// Marking and copying in one pass: a position is kept unless it is marked, and
// the only mark that reaches back is the one a letter puts on a kept hyphen
// directly before it, which is still the last kept character then. The write
// position never passes the read position, so this works in place.
void TidyHyphensInPlace(std::u16string& text) {
  const std::size_t n = text.size();
  std::size_t out = 0;
  std::size_t kept_hyphen_at = kNone; // input position of a kept hyphen that is the last character written
  bool drop = true;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c == u'-' && drop) {
      continue;
    }
    if (IsLetter(c)) {
      drop = true;
      if (i > 0 && kept_hyphen_at == i - 1) --out;
      text[out++] = c;
      kept_hyphen_at = kNone;
    } else if (c == u'-') {
      drop = true;
      kept_hyphen_at = i;
      text[out++] = c;
    } else {
      drop = false;
      kept_hyphen_at = kNone;
      if (c != kDropMark) text[out++] = c;
    }
  }
  // A hyphen kept in the very last position goes as well.
  if (n > 0 && kept_hyphen_at == n - 1) --out;
  text.resize(out);
}

std::u16string TidyHyphens(std::u16string_view text) {
  std::u16string result(text);
  TidyHyphensInPlace(result);
  return result;
}

} // namespace cu_main
