/*
 * Turns a barcode's glyph line into an SVG, PDF or PNG file. RenderBarcode fixes the picture's
 * size in millimetres from the number of bars, then hands that layout to the function for the
 * format, which sets up its own Qt device and calls the shared Paint with its units per
 * millimetre. The formats thus differ only in scale and file set-up. Errors come back as text,
 * with an empty string for success. A RenderSession has to be alive while drawing.
 */
#include "cli/render.h"

#include "barcode/bars.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kasutama_cli {

namespace {

constexpr double kMmPerInch = 25.4;

// Everything is laid out in millimetres; each painter gets a scale to its own units.
struct Layout {
  double scale;    // size / 10
  double width_mm; // the whole picture, quiet zones included
  double height_mm;
  double text_mm; // height of one text line, 0 without text
};

Layout Measure(std::size_t bars, const RenderOptions& options) {
  Layout layout{};
  layout.scale = options.size_pt / 10;
  const double bars_width = bars == 0 ? 0 : ((bars - 1) * kBarPitchMm + kBarWidthMm) * layout.scale;
  layout.text_mm = options.text ? 3.0 : 0;
  layout.width_mm = bars_width + 2 * kQuietZoneMm;
  layout.height_mm = kLongBarMm * layout.scale + 2 * kQuietZoneMm + 2 * layout.text_mm;
  return layout;
}

// Top and height of a bar within the long-bar band, in millimetres at 10 pt.
void BarSpan(cu_main::Bar bar, double& top, double& height) {
  switch (bar) {
  case cu_main::Bar::Long: top = 0, height = kLongBarMm; return;
  case cu_main::Bar::Ascender: top = 0, height = kSemiLongBarMm; return;
  // Starts 3.6 - 2.4 = 1.2 mm down, so its foot is level with that of a long bar. The timing bar
  // runs from 1.2 to 2.4, the stretch that all four kinds cover.
  case cu_main::Bar::Descender: top = kLongBarMm - kSemiLongBarMm, height = kSemiLongBarMm; return;
  case cu_main::Bar::Timing: top = (kLongBarMm - kTimingBarMm) / 2, height = kTimingBarMm; return;
  }
  top = 0, height = 0;
}

// Paints with `units` device units to the millimetre. The painter is not
// scaled, so that fonts keep their size in device units.
void Paint(QPainter& painter, const cu_main::Barcode& barcode, const Layout& layout, double units) {
  auto mm = [units](double x, double y, double w, double h) {
    return QRectF(x * units, y * units, w * units, h * units);
  };
  painter.fillRect(mm(0, 0, layout.width_mm, layout.height_mm), Qt::white);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  double x = kQuietZoneMm;
  for (char16_t glyph : barcode.glyph_line) {
    const cu_main::GlyphBars* bars = cu_main::FindBars(glyph);
    // A glyph without bars in the table takes no room: x stays put. The width was measured from
    // BarString, so both must count the same bars or the right quiet zone comes out wrong.
    if (!bars) continue;
    for (cu_main::Bar bar : bars->Bars()) {
      double top = 0, height = 0;
      BarSpan(bar, top, height);
      painter.drawRect(
          mm(x, kQuietZoneMm + top * layout.scale, kBarWidthMm * layout.scale, height * layout.scale));
      x += kBarPitchMm * layout.scale;
    }
  }
  if (layout.text_mm > 0) {
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::Monospace);
    // At 600 dpi this is 3 * 0.7 * 23.6, about 50 pixels. Qt wants a pixel size above 0, hence the
    // floor of 1 for very low resolutions.
    font.setPixelSize(std::max(1, qRound(layout.text_mm * 0.7 * units)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // At 10 pt the text starts at 2 + 3.6 + 1 = 6.6 mm and its two lines end at 12.6, leaving 1 mm
    // in a picture 13.6 mm high.
    const double top = kQuietZoneMm + kLongBarMm * layout.scale + kQuietZoneMm / 2;
    const QRectF line1 = mm(kQuietZoneMm, top, layout.width_mm - 2 * kQuietZoneMm, layout.text_mm);
    const QRectF line2 =
        mm(kQuietZoneMm, top + layout.text_mm, layout.width_mm - 2 * kQuietZoneMm, layout.text_mm);
    painter.drawText(line1, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdU16String(barcode.glyph_line));
    painter.drawText(line2, Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdU16String(barcode.zip_code + u" " + barcode.address_number));
  }
}

std::string RenderSvg(const cu_main::Barcode& barcode, const QString& path, const Layout& layout) {
  // The SVG's user unit is 0.01 mm, so every length is exact in its numbers.
  constexpr double kUnitsPerMm = 100;
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setResolution(static_cast<int>(kMmPerInch * kUnitsPerMm)); // user units per inch
  // Size and resolution together give the physical size, and the view box maps user units onto it,
  // so all three have to use the same factor.
  svg.setSize(QSize(qRound(layout.width_mm * kUnitsPerMm), qRound(layout.height_mm * kUnitsPerMm)));
  svg.setViewBox(QRectF(0, 0, layout.width_mm * kUnitsPerMm, layout.height_mm * kUnitsPerMm));
  svg.setTitle(QStringLiteral("郵便カスタマバーコード"));
  QPainter painter;
  if (!painter.begin(&svg)) return "cannot write " + path.toStdString();
  Paint(painter, barcode, layout, kUnitsPerMm);
  return painter.end() ? "" : "cannot write " + path.toStdString();
}

std::string RenderPdf(const cu_main::Barcode& barcode, const QString& path, const Layout& layout) {
  QPdfWriter pdf(path);
  constexpr int kResolution = 7200; // fine enough for 0.01 mm steps
  pdf.setResolution(kResolution);
  // The page is exactly the picture. Portrait keeps width and height as given even when the
  // picture is wider than high; without margins the painter's origin is the page corner.
  pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(layout.width_mm, layout.height_mm), QPageSize::Millimeter),
                                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  pdf.setTitle(QStringLiteral("郵便カスタマバーコード"));
  QPainter painter;
  if (!painter.begin(&pdf)) return "cannot write " + path.toStdString();
  Paint(painter, barcode, layout, kResolution / kMmPerInch);
  return painter.end() ? "" : "cannot write " + path.toStdString();
}

std::string RenderPng(const cu_main::Barcode& barcode, const QString& path, const Layout& layout, int dpi) {
  const double pixels_per_mm = dpi / kMmPerInch;
  QImage image(qRound(layout.width_mm * pixels_per_mm), qRound(layout.height_mm * pixels_per_mm),
               QImage::Format_RGB32);
  if (image.isNull()) return "image too large";
  image.setDotsPerMeterX(qRound(pixels_per_mm * 1000));
  image.setDotsPerMeterY(qRound(pixels_per_mm * 1000));
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    Paint(painter, barcode, layout, pixels_per_mm);
  }
  return image.save(path, "PNG") ? "" : "cannot write " + path.toStdString();
}

} // namespace

// Takes what follows the last dot, in any ASCII case: "a.b.PNG" is Png. In "out.d/label" that is
// "d/label", which matches nothing.
std::optional<ImageFormat> FormatOfPath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "svg") return ImageFormat::Svg;
  if (ext == "pdf") return ImageFormat::Pdf;
  if (ext == "png") return ImageFormat::Png;
  return std::nullopt;
}

const char* Extension(ImageFormat format) {
  switch (format) {
  case ImageFormat::Svg: return "svg";
  case ImageFormat::Pdf: return "pdf";
  case ImageFormat::Png: return "png";
  }
  return "";
}

namespace {

// Headless runs without XDG_RUNTIME_DIR get a notice from Qt on every start; it changes nothing here.
void DropRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR")) return;
  std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

// QGuiApplication keeps references to argc and argv, so they have to outlive it. Members are
// destroyed in reverse order, which is why app comes last.
struct RenderSession::Impl {
  int argc = 1;
  char name[16] = "kasutama-cli";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
};

RenderSession::RenderSession() : impl_(std::make_unique<Impl>()) {
  // With an application already there the session owns none and leaves platform and message
  // handler alone.
  if (QGuiApplication::instance()) return;
  // A command-line tool draws files, not windows: it needs no display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Handler and platform must be set before the application is constructed, which reads the
  // platform and may already log.
  qInstallMessageHandler(DropRuntimeDirNotice);
  impl_->app = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
}

RenderSession::~RenderSession() = default;

std::string RenderBarcode(const cu_main::Barcode& barcode, const std::string& path, ImageFormat format,
                          const RenderOptions& options) {
  const Layout layout = Measure(cu_main::BarString(barcode.glyph_line).size(), options);
  const QString file = QString::fromStdString(path);
  switch (format) {
  case ImageFormat::Svg: return RenderSvg(barcode, file, layout);
  case ImageFormat::Pdf: return RenderPdf(barcode, file, layout);
  case ImageFormat::Png: return RenderPng(barcode, file, layout, options.dpi);
  }
  return "unknown format";
}

} // namespace kasutama_cli
