#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cu_main {

// One run of kanji numerals, given backwards (least significant character
// first, an optional leading "-" carrying no value), to its digits followed by
// one "-". The empty run gives the empty string.
std::u16string KanjiToDigits(std::u16string_view run);

namespace kanji_detail {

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

} // namespace kanji_detail

// Appends the digits of a run and the closing "-" to `out`. The run is given as
// a range of characters already in least-significant-first order; it may be
// empty (a unit character with no number before it) and still gives the "-".
// The run converter walks its text backwards and hands over reverse iterators,
// so it needs no copy of the run.
template <class It> void AppendKanjiDigits(It first, It last, std::u16string& out) {
  constexpr int kPlaces = 16;
  constexpr int kUnset = -1;
  std::array<int, kPlaces + 1> places; // index 0 unused
  places.fill(kUnset);
  int pointer = 1;
  bool after_man = false;
  for (; first != last; ++first) {
    const char16_t c = *first;
    if (const int v = kanji_detail::DigitValue(c); v >= 0) {
      places[pointer] = v;
      ++pointer;
    } else if (const int place = kanji_detail::MultiplierPlace(c, after_man); place != 0) {
      pointer = place;
      places[pointer] = 1; // a multiplier with no factor written in front of it
    } else if (c == u'万') {
      pointer = 5;
      after_man = true;
    }
    // Past the top place every further digit overwrites it: the leftmost wins.
    if (pointer > kPlaces) pointer = kPlaces;
  }
  int top = kPlaces;
  while (top >= 1 && places[top] == kUnset)
    --top;
  for (int place = top; place >= 1; --place)
    out.push_back(static_cast<char16_t>(u'0' + (places[place] == kUnset ? 0 : places[place])));
  out.push_back(u'-');
}

} // namespace cu_main
