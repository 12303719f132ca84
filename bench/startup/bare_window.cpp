// The yardstick for kasutama's start-up: a plain Qt window with the same
// widgets, captions and places, and nothing else (no fonts asked for, no icon,
// no driver behind the buttons).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(u"郵便カスタマバーコードの生成"_s);
  window.setFixedSize(394, 161);
  const auto box = [&](int x, int y, int w, int h) { (new QLineEdit(&window))->setGeometry(x, y, w, h); };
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
