// Drawing a barcode at Japan Post's dimensions into SVG, PDF or PNG, from the
// bar table. The only part of the tool that uses Qt.
#pragma once

#include "barcode/pipeline.h"

#include <memory>
#include <optional>
#include <string>

namespace kasutama_cli {

enum class ImageFormat { Svg, Pdf, Png };

struct RenderOptions {
  double size_pt = 10; // 8 to 11.5; 10 is the standard size
  int dpi = 600;       // PNG only
  bool text = false;   // the glyph line and the address number under the bars
};

inline constexpr double kMinSizePt = 8;
inline constexpr double kMaxSizePt = 11.5;

// Japan Post's dimensions at 10 pt, in millimetres; all scale with size / 10.
inline constexpr double kBarWidthMm = 0.6;
inline constexpr double kBarPitchMm = 1.2;
inline constexpr double kLongBarMm = 3.6;
inline constexpr double kSemiLongBarMm = 2.4;
inline constexpr double kTimingBarMm = 1.2;
// Clear space around the bars (at least 2 mm is customary); it does not scale.
inline constexpr double kQuietZoneMm = 2.0;

// The format named by the file's extension (.svg, .pdf, .png), if any.
std::optional<ImageFormat> FormatOfPath(const std::string& path);
const char* Extension(ImageFormat format);

// Qt's painters need an application object: keep one of these alive while drawing.
class RenderSession {
public:
  RenderSession();
  ~RenderSession();
  RenderSession(const RenderSession&) = delete;
  RenderSession& operator=(const RenderSession&) = delete;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes the barcode of `barcode.glyph_line` to `path`. Returns "" when done,
// else what went wrong.
std::string RenderBarcode(const cu_main::Barcode& barcode, const std::string& path, ImageFormat format,
                          const RenderOptions& options);

} // namespace kasutama_cli
