/*
 * Keeps the glyph-to-bar table in static storage and serves it whole, by single glyph or as a
 * digit string. BarString looks up each character through FindBars, so the table alone decides
 * what counts as a glyph.
 */
#include "barcode/bars.h"

#include <algorithm>

namespace cu_main {

namespace {

constexpr Bar L = Bar::Long;
constexpr Bar A = Bar::Ascender;
constexpr Bar D = Bar::Descender;
constexpr Bar T = Bar::Timing;

// Japan Post customer barcode symbol table.
constexpr GlyphBars kTable[] = {
    {u'.', "start", 2, {L, D, T}},  {u'/', "stop", 2, {D, L, T}},  {u'0', "zero", 3, {L, T, T}},
    {u'1', "one", 3, {L, L, T}},    {u'2', "two", 3, {L, D, A}},   {u'3', "three", 3, {D, L, A}},
    {u'4', "four", 3, {L, A, D}},   {u'5', "five", 3, {L, T, L}},  {u'6', "six", 3, {D, A, L}},
    {u'7', "seven", 3, {A, L, D}},  {u'8', "eight", 3, {A, D, L}}, {u'9', "nine", 3, {T, L, L}},
    {u'-', "hyphen", 3, {T, L, T}}, {u'!', "cc1", 3, {D, A, T}},   {u':', "cc2", 3, {D, T, A}},
    {u'#', "cc3", 3, {A, D, T}},    {u'$', "cc4", 3, {T, D, A}},   {u'%', "cc5", 3, {A, T, D}},
    {u'&', "cc6", 3, {T, A, D}},    {u'\'', "cc7", 3, {T, T, L}},  {u'(', "cc8", 3, {L, L, L}},
};

} // namespace

std::span<const GlyphBars> BarTable() {
  return kTable;
}

const GlyphBars* FindBars(char16_t glyph) {
  // A linear scan; the returned pointer refers to the static table, so callers must not free it.
  const auto* it = std::find_if(std::begin(kTable), std::end(kTable),
                                [glyph](const GlyphBars& g) { return g.glyph == glyph; });
  return it == std::end(kTable) ? nullptr : it;
}

std::string BarString(std::u16string_view glyph_line) {
  std::string bars;
  bars.reserve(glyph_line.size() * 3);
  for (char16_t c : glyph_line) {
    if (const GlyphBars* g = FindBars(c)) {
      // Bars() stops at count, so the filler T of start and stop is left out: ".0/" gives "13",
      // "144" and "31".
      for (Bar b : g->Bars())
        bars.push_back(static_cast<char>('0' + static_cast<int>(b)));
    }
  }
  return bars;
}

} // namespace cu_main
