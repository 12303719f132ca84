// The yardstick for kasutama's start-up: a plain Qt window with the same
// widgets, captions and places, and nothing else (no icon, no driver behind
// the buttons). Built twice: with Qt's default font, and with SAME_FONTS the
// fonts kasutama's window asks for, which tells the cost of the fonts apart
// from the cost of our own code.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#ifdef SAME_FONTS
#include "font/barcode_font.h"
#include <QFont>
#endif

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
#ifdef SAME_FONTS
  kasutama::RegisterBarcodeFont();
  const QString gothic = u"ＭＳ Ｐゴシック"_s;
  QFont::insertSubstitutions(gothic, {u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
  QFont box_font(gothic), barcode_font(u"Ruvo Customer Bar Code"_s);
  box_font.setPointSizeF(10.2);
  barcode_font.setPointSizeF(10.2);
#endif
  QWidget window;
#ifdef SAME_FONTS
  window.setFont(QFont(gothic, 9));
#endif
  window.setWindowTitle(u"郵便カスタマバーコードの生成"_s);
  window.setFixedSize(394, 161);
  [[maybe_unused]] int boxes = 0;
  const auto box = [&](int x, int y, int w, int h) {
    auto* edit = new QLineEdit(&window);
#ifdef SAME_FONTS
    edit->setFont(++boxes == 4 ? barcode_font : box_font);
#endif
    edit->setGeometry(x, y, w, h);
  };
  const auto label = [&](const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, &window);
    l->setWordWrap(true);
    l->setGeometry(x, y, w, h);
  };
  const auto button = [&](const QString& text, int x, int y, int w, int h) {
    (new QPushButton(text, &window))->setGeometry(x, y, w, h);
  };
  box(9, 29, 36, 20);
  box(61, 29, 47, 20);
  box(115, 30, 273, 20);
  box(7, 105, 381, 20);
  label(u"Kasutama 0.1.0 © Kasutama 開発者"_s, 176, 143, 217, 17);
  label(u"-"_s, 45, 32, 17, 17);
  label(u"７桁郵便番号"_s, 8, 8, 97, 17);
  label(u"住所の町名以下、または大口先の整理番号"_s, 112, 8, 273, 17);
  button(u"バーコード生成"_s, 248, 64, 137, 25);
  label(u"７桁郵便番号と住所の町名以下の丁目・番地を入力して右のボタンをクリックしてください"_s, 8, 64, 233,
        33);
  button(u"終　了"_s, 8, 133, 73, 25);
  button(u"クリア"_s, 88, 133, 73, 25);
  window.show();
  return QApplication::exec();
}
