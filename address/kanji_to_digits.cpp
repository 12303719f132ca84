#include "address/kanji_to_digits.h"

#include <array>

namespace cu_main {

namespace {

constexpr int kPlaces = 16;
constexpr int kUnset = -1;

// Digit value of a digit character, or -1.
constexpr int DigitValue(char16_t c) {
  switch (c) {
  case u'一':
  case u'壱': return 1;
  case u'二': return 2;
  case u'三': return 3;
  case u'四': return 4;
  case u'五': return 5;
  case u'六': return 6;
  case u'七': return 7;
  case u'八': return 8;
  case u'九': return 9;
  case u'０':
  case u'〇':
  case u'0': return 0;
  default: return -1;
  }
}

// Place (1-based) of a multiplier before and after 万 has been met, or 0.
constexpr int MultiplierPlace(char16_t c, bool after_man) {
  switch (c) {
  case u'十':
  case u'拾': return after_man ? 6 : 2;
  case u'百': return after_man ? 7 : 3;
  case u'千': return after_man ? 8 : 4;
  default: return 0;
  }
}

} // namespace

std::u16string KanjiToDigits(std::u16string_view run) {
  if (run.empty()) return {};
  std::array<int, kPlaces + 1> places; // index 0 unused
  places.fill(kUnset);
  int pointer = 1;
  bool after_man = false;
  for (char16_t c : run) {
    if (const int v = DigitValue(c); v >= 0) {
      places[pointer] = v;
      ++pointer;
    } else if (const int place = MultiplierPlace(c, after_man); place != 0) {
      pointer = place;
      places[pointer] = 1; // a multiplier with no factor written in front of it
    } else if (c == u'万') {
      pointer = 5;
      after_man = true;
    }
    // Past the top place every further digit overwrites it: the leftmost wins.
    if (pointer > kPlaces) pointer = kPlaces;
  }
  std::u16string digits;
  int top = kPlaces;
  while (top >= 1 && places[top] == kUnset)
    --top;
  for (int place = top; place >= 1; --place)
    digits.push_back(static_cast<char16_t>(u'0' + (places[place] == kUnset ? 0 : places[place])));
  digits.push_back(u'-');
  return digits;
}

} // namespace cu_main
