// Writes the core's bar table as text for the font generator, so the font is
// drawn from the same table as everything else instead of a copy of it.
//
// One line per glyph: code point (hex), glyph name, bars as digits 1 to 4.
#include "barcode/bars.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  out << "# code point\tglyph name\tbars (1 long, 2 ascender, 3 descender, 4 timing)\n";
  for (const cu_main::GlyphBars& g : cu_main::BarTable()) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(g.glyph));
    out << code << '\t' << g.name << '\t';
    for (cu_main::Bar b : g.Bars())
      out << static_cast<int>(b);
    out << '\n';
  }
  out.close();
  if (!out) {
    std::cerr << argv[0] << ": cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
