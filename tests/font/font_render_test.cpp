// The built barcode font, rendered with Qt and read back from the pixels.
#include "barcode/bars.h"
#include "font/barcode_font.h"
#include "tests/font/bar_image.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using kasutama_test::DecodeBars;
using kasutama_test::PixelsToMm;
using kasutama_test::RenderGlyphLine;

QString Family() {
  return QString::fromUtf16(kasutama::kBarcodeFontFamily);
}

TEST(BarcodeFont, RegistersUnderItsFamilyName) {
  ASSERT_TRUE(kasutama::RegisterBarcodeFont());
  QFont font(Family());
  font.setPointSizeF(10.2);
  const QFontInfo info(font);
  // Not exactMatch(): on screen Qt rounds 10.2 pt to whole pixels.
  EXPECT_EQ(info.family(), Family());
  EXPECT_EQ(info.styleName(), QStringLiteral("Regular"));
}

// Every glyph must come from our font, not from a fallback that happens to
// have the same character.
TEST(BarcodeFont, HasAGlyphForEveryGlyphCharacter) {
  const QRawFont raw = QRawFont::fromFont(QFont(Family()));
  ASSERT_TRUE(raw.isValid());
  for (const cu_main::GlyphBars& g : cu_main::BarTable())
    EXPECT_TRUE(raw.supportsCharacter(QChar(g.glyph))) << g.name;
}

struct Resolution {
  double point_size;
  int dpi;
};

// Japan Post accepts 8 to 11.5 pt; 10.2 pt is what Text1 uses.
constexpr Resolution kPrintResolutions[] = {
    {8.0, 600}, {9.0, 600}, {10.0, 600}, {10.2, 600}, {11.5, 600}, {8.0, 300}, {10.0, 300}, {11.5, 300},
};

TEST(BarcodeFont, RenderedLinesDecodeToThePeerLibrarysBars) {
  const auto rows = kasutama_test::LoadPeerBars();
  ASSERT_EQ(rows.size(), 80u) << "peer vectors not found at " << KASUTAMA_PEER_BARS;
  for (const Resolution& r : kPrintResolutions) {
    for (const auto& row : rows) {
      const QString line = kasutama_test::GlyphLineFor(row.data);
      const auto decoded = DecodeBars(RenderGlyphLine(line, r.point_size, r.dpi));
      EXPECT_EQ(decoded.kinds, row.bars)
          << "peer-bars.tsv line " << row.line << ", data text " << row.data << ", glyph line "
          << line.toStdString() << ", " << r.point_size << " pt at " << r.dpi << " dpi";
    }
  }
}

// Japan Post's tolerances at 10 pt, in mm; they scale with the point size.
struct Tolerance {
  double low;
  double high;
};
constexpr Tolerance kPitch{0.95, 1.30};
constexpr Tolerance kWidth{0.50, 0.70};
constexpr Tolerance kLongBar{3.40, 3.60};
constexpr Tolerance kTimingBar{1.05, 1.35};

// The glyph line of the worked example holds all four bar kinds.
const QString kWorkedExample = QStringLiteral(".12345673-2-10$$$$$$$0/");

TEST(BarcodeFont, BarsMeasureWithinJapanPostTolerances) {
  const std::string kinds = cu_main::BarString(kWorkedExample.toStdU16String());
  for (const double point_size : {8.0, 10.0, 10.2, 11.5}) {
    constexpr int kDpi = 600;
    const double scale = point_size / 10.0;
    const auto decoded = DecodeBars(RenderGlyphLine(kWorkedExample, point_size, kDpi));
    ASSERT_EQ(decoded.kinds, kinds) << point_size << " pt";
    const auto& bars = decoded.bars;
    const auto mm = [&](double pixels) { return PixelsToMm(pixels, kDpi); };
    const auto within = [&](double value, Tolerance t) {
      return value >= t.low * scale && value <= t.high * scale;
    };

    double long_top = 0, long_bottom = 0, timing_top = 0, timing_bottom = 0;
    int long_count = 0, timing_count = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const auto& bar = bars[i];
      SCOPED_TRACE(testing::Message() << point_size << " pt, bar " << i + 1 << " kind " << kinds[i]);
      EXPECT_TRUE(within(mm(bar.Width()), kWidth)) << "width " << mm(bar.Width()) << " mm";
      if (i > 0) {
        const double pitch = mm(bar.centre - bars[i - 1].centre);
        EXPECT_TRUE(within(pitch, kPitch)) << "pitch " << pitch << " mm";
      }
      if (kinds[i] == '1') {
        EXPECT_TRUE(within(mm(bar.Height()), kLongBar)) << "long bar " << mm(bar.Height()) << " mm";
        long_top += bar.top, long_bottom += bar.bottom, ++long_count;
      }
      if (kinds[i] == '4') {
        EXPECT_TRUE(within(mm(bar.Height()), kTimingBar)) << "timing bar " << mm(bar.Height()) << " mm";
        timing_top += bar.top, timing_bottom += bar.bottom, ++timing_count;
      }
    }
    ASSERT_GT(long_count, 0);
    ASSERT_GT(timing_count, 0);
    long_top /= long_count, long_bottom /= long_count;
    timing_top /= timing_count, timing_bottom /= timing_count;

    // A semi-long bar runs from one end of the long bars to the far side of
    // the timing band; a reader tells them apart by exactly these edges.
    const double slack = 0.05 * scale;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      SCOPED_TRACE(testing::Message() << point_size << " pt, bar " << i + 1 << " kind " << kinds[i]);
      if (kinds[i] == '2') {
        EXPECT_NEAR(mm(bars[i].top), mm(long_top), slack);
        EXPECT_NEAR(mm(bars[i].bottom), mm(timing_bottom), slack);
      }
      if (kinds[i] == '3') {
        EXPECT_NEAR(mm(bars[i].top), mm(timing_top), slack);
        EXPECT_NEAR(mm(bars[i].bottom), mm(long_bottom), slack);
      }
    }

    // 67 bars at 1.2 mm: the line is 80.4 mm long at 10 pt.
    const QImage probe = RenderGlyphLine(QString(), point_size, kDpi);
    QFont font(Family());
    font.setPointSizeF(point_size);
    EXPECT_NEAR(mm(QFontMetricsF(font, &probe).horizontalAdvance(kWorkedExample)), 80.4 * scale, 0.5 * scale);

    RecordProperty("measured_" + std::to_string(std::lround(point_size * 10)) + "dpt",
                   "pitch " +
                       std::to_string(mm(bars.back().centre - bars.front().centre) / (bars.size() - 1)) +
                       " width " + std::to_string(mm(bars[0].Width())) + " long " +
                       std::to_string(mm(long_bottom - long_top)) + " timing " +
                       std::to_string(mm(timing_bottom - timing_top)));
  }
}

// Text1 is 300 twips (20 pixels at 96 dpi) high and uses 10.2 pt. A text box
// centres the font's line box in what its frame leaves, so the line box has to
// fit that and the bars have to sit in the middle of it.
TEST(BarcodeFont, LineFitsText1AtTenPointTwo) {
  constexpr int kScreenDpi = 96;
  constexpr int kBoxHeight = 20;
  constexpr int kFrame = 2; // a generous frame and text margin on each side
  const QImage probe = RenderGlyphLine(QString(), 10.2, kScreenDpi);
  QFont font(Family());
  font.setPointSizeF(10.2);
  const QFontMetricsF metrics(font, &probe);
  EXPECT_LE(metrics.height(), kBoxHeight - 2 * kFrame);

  const QImage image = RenderGlyphLine(kWorkedExample, 10.2, kScreenDpi);
  const auto decoded = DecodeBars(image);
  ASSERT_FALSE(decoded.bars.empty());
  double top = image.height(), bottom = 0;
  for (const auto& bar : decoded.bars)
    top = std::min(top, bar.top), bottom = std::max(bottom, bar.bottom);
  // RenderGlyphLine puts the line box's top `margin` pixels down.
  const double box_top = kScreenDpi / 10;
  const double box_bottom = box_top + metrics.height();
  EXPECT_GE(top, box_top);
  EXPECT_LE(bottom, box_bottom);
  EXPECT_NEAR(top - box_top, box_bottom - bottom, 1.0) << "bars not centred in the line box";
}

} // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this without ctest's environment; no test needs a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!kasutama::RegisterBarcodeFont()) {
    std::fprintf(stderr, "the embedded barcode font could not be registered\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
