#include "tests/font/bar_image.h"

#include "barcode/symbols.h"
#include "font/barcode_font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kasutama_test {

namespace {

// A pixel counts as ink when it is more than half covered.
constexpr double kInk = 0.5;

class Coverage {
public:
  explicit Coverage(const QImage& image) : gray_(image.convertToFormat(QImage::Format_Grayscale8)) {}
  int Width() const { return gray_.width(); }
  int Height() const { return gray_.height(); }
  // 0 for paper, 1 for full ink; 0 outside the image.
  double At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return (255 - gray_.constScanLine(y)[x]) / 255.0;
  }

private:
  QImage gray_;
};

struct Span {
  double start = 0; // fractional edges
  double end = 0;
  double centre = 0;
};

// The inked run through `at(i)` that contains `seed`, widened by the partial
// coverage of the pixels on either side, so its length is the covered length.
template <typename At> Span MeasureRun(At at, int seed, int limit) {
  int first = seed;
  int last = seed;
  while (first > 0 && at(first - 1) > kInk)
    --first;
  while (last + 1 < limit && at(last + 1) > kInk)
    ++last;
  double sum = 0;
  double moment = 0;
  for (int i = first - 1; i <= last + 1; ++i) {
    sum += at(i);
    moment += at(i) * (i + 0.5);
  }
  const double centre = sum > 0 ? moment / sum : seed + 0.5;
  return {centre - sum / 2, centre + sum / 2, centre};
}

} // namespace

DecodedLine DecodeBars(const QImage& image) {
  const Coverage ink(image);
  DecodedLine line;

  // Bars are the runs of columns that hold ink anywhere.
  std::vector<double> column_peak(ink.Width(), 0.0);
  for (int x = 0; x < ink.Width(); ++x)
    for (int y = 0; y < ink.Height(); ++y)
      column_peak[x] = std::max(column_peak[x], ink.At(x, y));

  std::vector<int> middle_columns;
  for (int x = 0; x < ink.Width();) {
    if (column_peak[x] <= kInk) {
      ++x;
      continue;
    }
    int end = x;
    while (end < ink.Width() && column_peak[end] > kInk)
      ++end;
    // The column with the most ink is the bar's middle, clear of the edges.
    int best = x;
    double best_sum = -1;
    for (int c = x; c < end; ++c) {
      double sum = 0;
      for (int y = 0; y < ink.Height(); ++y)
        sum += ink.At(c, y);
      if (sum > best_sum) {
        best_sum = sum;
        best = c;
      }
    }
    middle_columns.push_back(best);
    x = end;
  }
  if (middle_columns.empty()) return line;

  for (int c : middle_columns) {
    int seed = 0;
    for (int y = 0; y < ink.Height(); ++y)
      if (ink.At(c, y) > ink.At(c, seed)) seed = y;
    const Span vertical = MeasureRun([&](int y) { return ink.At(c, y); }, seed, ink.Height());
    FoundBar bar;
    bar.top = vertical.start;
    bar.bottom = vertical.end;
    line.bars.push_back(bar);
  }

  // Every glyph line starts with a long bar, so the tallest extent is the
  // line's height and its middle third the timing band.
  double line_top = line.bars.front().top;
  double line_bottom = line.bars.front().bottom;
  for (const FoundBar& bar : line.bars) {
    line_top = std::min(line_top, bar.top);
    line_bottom = std::max(line_bottom, bar.bottom);
  }
  const double third = (line_bottom - line_top) / 3;
  line.band_top = line_top + third;
  line.band_bottom = line_bottom - third;

  const int band_row = static_cast<int>(std::lround((line.band_top + line.band_bottom) / 2));
  for (std::size_t i = 0; i < line.bars.size(); ++i) {
    FoundBar& bar = line.bars[i];
    const Span across =
        MeasureRun([&](int x) { return ink.At(x, band_row); }, middle_columns[i], ink.Width());
    bar.left = across.start;
    bar.right = across.end;
    bar.centre = across.centre;

    // Half a third is the decision line between an edge at the band and an
    // edge at the line's top or bottom.
    const bool crosses = bar.top < line.band_top + third / 2 && bar.bottom > line.band_bottom - third / 2;
    const bool above = bar.top < line.band_top - third / 2;
    const bool below = bar.bottom > line.band_bottom + third / 2;
    if (!crosses)
      line.kinds.push_back('?');
    else
      line.kinds.push_back(above ? (below ? '1' : '2') : (below ? '3' : '4'));
  }
  return line;
}

QImage RenderGlyphLine(const QString& line, double point_size, int dpi) {
  const int dots_per_metre = static_cast<int>(std::lround(dpi / 0.0254));
  QImage probe(1, 1, QImage::Format_Grayscale8);
  probe.setDotsPerMeterX(dots_per_metre);
  probe.setDotsPerMeterY(dots_per_metre);

  QFont font(QString::fromUtf16(kasutama::kBarcodeFontFamily));
  font.setPointSizeF(point_size);
  const QFontMetricsF metrics(font, &probe);
  const int margin = dpi / 10;
  QImage image(static_cast<int>(std::ceil(metrics.horizontalAdvance(line))) + 2 * margin,
               static_cast<int>(std::ceil(metrics.height())) + 2 * margin, QImage::Format_Grayscale8);
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(margin, margin + metrics.ascent()), line);
  return image;
}

std::vector<PeerRow> LoadPeerBars() {
  std::ifstream in(KASUTAMA_PEER_BARS);
  std::vector<PeerRow> rows;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    const auto tab = text.find('\t');
    if (tab == std::string::npos) continue;
    rows.push_back({text.substr(0, tab), text.substr(tab + 1), number});
  }
  return rows;
}

QString GlyphLineFor(const std::string& data_text) {
  const std::u16string data(data_text.begin(), data_text.end()); // the data texts are ASCII
  const std::u16string line = cu_main::AddCheckAndFrame(cu_main::EncodeSymbols(data));
  return QString::fromStdU16String(line);
}

} // namespace kasutama_test
