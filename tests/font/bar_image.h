// Renders glyph lines in the barcode font and reads the bars back from the
// pixels, the way a scanner would: no knowledge of the font's outlines.
#pragma once

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace kasutama_test {

// One bar found in an image, in pixels. Edges and centre are fractional, taken
// from the anti-aliased coverage.
struct FoundBar {
  double left = 0;   // left edge, along the row through the timing band
  double right = 0;  // right edge, same row
  double centre = 0; // coverage-weighted centre, same row
  double top = 0;    // top edge, along the bar's middle column
  double bottom = 0; // bottom edge, same column
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

struct DecodedLine {
  std::vector<FoundBar> bars;
  // One digit per bar as the bar tables write them: '1' long, '2' upper
  // semi-long, '3' lower semi-long, '4' timing, '?' for a bar that does not
  // cross the timing band.
  std::string kinds;
  double band_top = 0; // the timing band, the middle third of the line's height
  double band_bottom = 0;
};

// Dark on light, any format. Reads the bars from left to right.
DecodedLine DecodeBars(const QImage& image);

// Draws `line` in the barcode font at `point_size` on an image of `dpi`
// (black on white, with a margin), the way a printer driver would lay it out.
QImage RenderGlyphLine(const QString& line, double point_size, int dpi);

inline double PixelsToMm(double pixels, int dpi) {
  return pixels * 25.4 / dpi;
}

struct PeerRow {
  std::string data; // data text
  std::string bars; // 67 digits 1 to 4
  int line = 0;     // line in the file, for failure messages
};

// The independent library's bars, read from KASUTAMA_PEER_BARS.
std::vector<PeerRow> LoadPeerBars();

// The glyph line the core makes for an ASCII data text.
QString GlyphLineFor(const std::string& data_text);

} // namespace kasutama_test
