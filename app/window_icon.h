// The program's icon, drawn once in a small palette and shared by the window
// and the installed icon file.
#pragma once

#include <QImage>

// 32 x 32 pixels, transparent, four cyan bars: the four bar kinds of the barcode.
QImage KasutamaIconImage();
// The same picture as a window icon.
class QIcon;
QIcon KasutamaIcon();
