/*
 * Decodes the compiled-in XPM on each call; the QIcon form needs a QGuiApplication.
 */
#include "app/window_icon.h"

#include <QIcon>
#include <QPixmap>

#include "app/kasutama_icon.xpm"

QImage KasutamaIconImage() {
  return QImage(kasutama_xpm);
}

QIcon KasutamaIcon() {
  return QIcon(QPixmap::fromImage(KasutamaIconImage()));
}
