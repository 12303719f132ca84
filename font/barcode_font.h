// The barcode font "Ruvo Customer Bar Code", built from the bar table and
// embedded in the program.
#pragma once

namespace kasutama {

// The family name the font registers under.
inline constexpr char16_t kBarcodeFontFamily[] = u"Ruvo Customer Bar Code";

// Makes the embedded font available to this process, so the barcode draws on a
// machine where the font was never installed. Call once the QGuiApplication
// exists; later calls do nothing more. False when the font could not be loaded.
bool RegisterBarcodeFont();

} // namespace kasutama
