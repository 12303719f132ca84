#include "address/hyphenate_letter_runs.h"

namespace cu_main {

namespace {

enum class RunState {
  None,      // the previous character was not a letter
  Letters,   // inside a run of letters that did not begin as a floor mark
  FloorMark, // inside a run that began with an "F" right after a digit
};

constexpr bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
constexpr bool IsLetter(char16_t c) {
  return c >= u'A' && c <= u'Z';
}

} // namespace

void HyphenateLetterRunsInPlace(std::u16string& text) {
  // Positions are only written at or behind the one being read, and a class is
  // read before its position can be written, so reading classes from the same
  // string is reading them from the argument.
  std::u16string& result = text;
  RunState run = RunState::None;
  bool after_digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsLetter(c)) {
      if (run != RunState::None) {
        // A second or later letter: the run is a word, so it all goes.
        result[i - 1] = u'-';
        result[i] = u'-';
      } else if (c == u'F' && after_digit) {
        run = RunState::FloorMark;
      } else {
        run = RunState::Letters;
      }
      after_digit = false;
    } else {
      // The run has ended; a lone floor "F" is written out by what follows it.
      if (run == RunState::FloorMark) result[i - 1] = u'-';
      run = RunState::None;
      after_digit = IsDigit(c);
    }
  }
  if (!text.empty() && text.back() == u'F' && run == RunState::FloorMark) result.back() = u'-';
}

std::u16string HyphenateLetterRuns(std::u16string_view text) {
  std::u16string result(text);
  HyphenateLetterRunsInPlace(result);
  return result;
}

} // namespace cu_main
