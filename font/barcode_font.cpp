#include "font/barcode_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

// The resource lives in a static library; naming its initialiser keeps the
// linker from dropping it. Q_INIT_RESOURCE declares a global function, so this
// must stay outside every namespace.
static void InitBarcodeFontResource() {
  Q_INIT_RESOURCE(barcode_font);
}

namespace {

bool LoadBarcodeFont() {
  InitBarcodeFontResource();
  const int id =
      QFontDatabase::addApplicationFont(QStringLiteral(":/kasutama/fonts/RuvoCustomerBarCode.ttf"));
  return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(
                        QString::fromUtf16(kasutama::kBarcodeFontFamily));
}

} // namespace

namespace kasutama {

bool RegisterBarcodeFont() {
  static const bool loaded = LoadBarcodeFont();
  return loaded;
}

} // namespace kasutama
