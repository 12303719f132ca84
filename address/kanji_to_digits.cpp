#include "address/kanji_to_digits.h"

namespace cu_main {

std::u16string KanjiToDigits(std::u16string_view run) {
  if (run.empty()) return {};
  std::u16string digits;
  AppendKanjiDigits(run.begin(), run.end(), digits); // a "-" in the run has no effect
  return digits;
}

} // namespace cu_main
