#include "address/convert_kanji_numerals.h"

#include "address/char_classes.h"
#include "address/kanji_to_digits.h"

#include <algorithm>
#include <iterator>

namespace cu_main {

std::u16string ConvertKanjiNumerals(std::u16string_view text) {
  // The text is walked from its end and every piece belongs in front of what is
  // already there. Prepending would be quadratic, so the result is built
  // reversed (each piece appended back to front) and turned round once at the end.
  std::u16string reversed;
  reversed.reserve(text.size() + text.size() / 2 + 1);

  // The run buffer: the numerals collected since the last flush are the
  // characters text[run_begin, run_end), met backwards; `unit_closed` stands for
  // the "-" a unit character puts in front of them.
  std::size_t run_begin = text.size();
  std::size_t run_end = text.size();
  bool unit_closed = false;
  bool convert = true;

  const auto flush = [&] {
    if (unit_closed || run_begin != run_end) {
      const std::size_t start = reversed.size();
      AppendKanjiDigits(std::make_reverse_iterator(text.begin() + run_end),
                        std::make_reverse_iterator(text.begin() + run_begin), reversed);
      std::reverse(reversed.begin() + start, reversed.end());
    }
    unit_closed = false;
  };

  for (std::size_t i = text.size(); i-- > 0;) {
    const char16_t c = text[i];
    if (char_classes::Has(c, char_classes::kNumeral)) {
      if (convert) {
        run_begin = i; // the run grows towards the start of the text
      } else {
        reversed.push_back(c == u'0' ? u'0' : u'-');
      }
    } else if (char_classes::Has(c, char_classes::kUnit)) {
      if (convert) flush();
      unit_closed = true;
      run_begin = run_end = i;
      convert = true;
    } else {
      if (convert) {
        flush();
        convert = false;
      }
      reversed.push_back(c);
    }
  }
  if (convert) flush();

  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

} // namespace cu_main
