// The real frmMain, driven as the operator drives it: keys, clicks, the input
// method, the clipboard and the window's close.
#include "app/frm_main.h"
#include "app/start.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kWorkedExampleLine = u".12345673-2-10$$$$$$$0/"_s;

// Japanese reaches a line edit from the input method as a committed string.
void Commit(QWidget* box, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(box, &commit);
}

// Screenshots for people to look at, one set per pixel density.
QString ScreenshotPath(const QString& stem, qreal ratio) {
  const QString suffix = ratio == 1 ? QString() : u"@%1x"_s.arg(ratio);
  return QStringLiteral(KASUTAMA_SCREENSHOT_DIR "/") + stem + suffix + u".png"_s;
}

struct SeenMessage {
  bool shown = false;
  QString title, text, text1_when_shown;
  int buttons = 0;
  QMessageBox::StandardButton button = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::Critical;
  Qt::WindowModality modality = Qt::NonModal;
  QFont font;
};

// Runs `action`, which is expected to open a message box, and dismisses the
// box with its OK button once it is up, noting what it showed.
SeenMessage RunDismissingMessage(QLineEdit* text1, const std::function<void()>& action) {
  SeenMessage seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&seen, &poll, text1] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    seen.shown = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.text1_when_shown = text1->text();
    seen.buttons = static_cast<int>(box->buttons().size());
    seen.button = box->standardButton(box->buttons().value(0));
    seen.icon = box->icon();
    seen.modality = box->windowModality();
    seen.font = box->font();
    box->grab().save(ScreenshotPath(u"missing_postal_code"_s, box->devicePixelRatioF()));
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->reject();
  });
  poll.start();
  action();
  return seen;
}

} // namespace

class FrmMainTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<frmMain> form_;

  void TypeWorkedExample() {
    QTest::keyClicks(form_->Text2(), u"123"_s);
    QTest::keyClick(form_->Text2(), Qt::Key_Return);
    QTest::keyClicks(form_->Text3(), u"4567"_s);
    QTest::keyClick(form_->Text3(), Qt::Key_Return);
    Commit(form_->Text4(), u"３丁目２番１０号"_s);
    QTest::keyClick(form_->Text4(), Qt::Key_Return);
  }

private slots:
  void init() {
    form_ = std::make_unique<frmMain>();
    cu_main::SetMainWindow(form_.get());
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    form_.reset();
    QCOMPARE(cu_main::MainWindow(), nullptr);
  }

  void startsEmptyWithFocusInText2() {
    for (QLineEdit* box : {form_->Text1(), form_->Text2(), form_->Text3(), form_->Text4()})
      QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(QApplication::focusWidget(), form_->Text2());
    QCOMPARE(form_->windowTitle(), u"郵便カスタマバーコードの生成"_s);
  }

  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // left, top, width, height as drawn
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("alignment");
    const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
    QTest::newRow("Text2") << u"Text2"_s << QRect(140, 432, 540, 300) << QString() << left;
    QTest::newRow("Text3") << u"Text3"_s << QRect(920, 432, 700, 300) << QString() << left;
    QTest::newRow("Text4") << u"Text4"_s << QRect(1720, 444, 4100, 300) << QString() << left;
    QTest::newRow("Text1") << u"Text1"_s << QRect(100, 1572, 5720, 300) << QString() << left;
    QTest::newRow("Label1") << u"Label1"_s << QRect(2640, 2140, 3252, 252) << QString()
                            << right; // the credit is ours
    QTest::newRow("Label3") << u"Label3"_s << QRect(680, 480, 252, 252) << u"-"_s << centre;
    QTest::newRow("Label4(0)") << u"Label4(0)"_s << QRect(120, 120, 1452, 252) << u"７桁郵便番号"_s << centre;
    QTest::newRow("Label4(1)") << u"Label4(1)"_s << QRect(1680, 120, 4092, 252)
                               << u"住所の町名以下、または大口先の整理番号"_s << centre;
    QTest::newRow("Command1") << u"Command1"_s << QRect(3720, 960, 2052, 372) << u"バーコード生成"_s << 0;
    QTest::newRow("Label5")
        << u"Label5"_s << QRect(120, 960, 3492, 492)
        << u"７桁郵便番号と住所の町名以下の丁目・番地を入力して右のボタンをクリックしてください"_s << left;
    // The space in the exit caption is the ideographic space U+3000.
    QTest::newRow("Command2") << u"Command2"_s << QRect(120, 2000, 1092, 372) << u"終\u3000了"_s << 0;
    QTest::newRow("Command3") << u"Command3"_s << QRect(1320, 2000, 1092, 372) << u"クリア"_s << 0;
  }

  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(int, alignment);
    const std::map<QString, QWidget*> controls = {
        {u"Text1"_s, form_->Text1()},       {u"Text2"_s, form_->Text2()},
        {u"Text3"_s, form_->Text3()},       {u"Text4"_s, form_->Text4()},
        {u"Label1"_s, form_->Label1()},     {u"Label3"_s, form_->Label3()},
        {u"Label4(0)"_s, form_->Label4(0)}, {u"Label4(1)"_s, form_->Label4(1)},
        {u"Label5"_s, form_->Label5()},     {u"Command1"_s, form_->Command1()},
        {u"Command2"_s, form_->Command2()}, {u"Command3"_s, form_->Command3()}};
    QWidget* control = controls.at(name);
    // 15 twips to the pixel, to the nearest pixel.
    const auto px = [](int t) { return qRound(t / 15.0); };
    QCOMPARE(control->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, alignment);
      QVERIFY(!box->isReadOnly());
      QCOMPARE(box->font().pointSizeF(), 10.2);
      QCOMPARE(box->font().weight(), QFont::Normal);
      QCOMPARE(box->font().family(), name == u"Text1"_s ? u"Ruvo Customer Bar Code"_s : u"ＭＳ Ｐゴシック"_s);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
      if (caption.isNull())
        QVERIFY(!label->text().isEmpty());
      else
        QCOMPARE(label->text(), caption);
      QCOMPARE(static_cast<int>(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
      QCOMPARE(label->font(), form_->font());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), caption);
      QVERIFY(!button->isDefault());
      QCOMPARE(button->font(), form_->font());
    }
  }

  void windowFrame() {
    // The client area is 5904 x 2412 twips.
    QCOMPARE(form_->size(), QSize(394, 161));
    QCOMPARE(form_->Label4(0)->objectName(), u"Label4"_s);
    QCOMPARE(form_->Label4(1)->objectName(), u"Label4"_s);
    QCOMPARE(form_->Label4(0)->property("Index").toInt(), 0);
    QCOMPARE(form_->Label4(1)->property("Index").toInt(), 1);
    QVERIFY(form_->Label1()->text().contains(u"Kasutama"_s));
  }

  // Every caption fits its box as drawn, so none is cut off; the credit line
  // stays on one line.
  void captionsFit() {
    const auto labels = form_->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 5);
    for (const QLabel* label : labels) {
      const QRect needed = label->fontMetrics().boundingRect(
          label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
      QVERIFY2(label->contentsRect().contains(needed), qPrintable(label->text()));
    }
    const QLabel* credit = form_->Label1();
    QVERIFY(credit->fontMetrics().horizontalAdvance(credit->text()) <= credit->contentsRect().width());
    for (const QPushButton* button : form_->findChildren<QPushButton*>())
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 8,
               qPrintable(button->text()));
  }

  // Four cyan bars read back from the icon's pixels: full, lower two thirds,
  // upper two thirds, middle third, on a transparent ground.
  void icon() {
    const QImage image =
        form_->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() <= 16);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(31, 31)), 0);
    struct Span {
      int top, bottom; // inclusive rows of the bar, as a share of its column
    };
    std::vector<Span> bars;
    for (int x = 0; x < 32; ++x) {
      int top = -1, bottom = -1;
      for (int y = 0; y < 32; ++y) {
        if (qAlpha(image.pixel(x, y)) == 0) continue;
        QCOMPARE(image.pixel(x, y), qRgb(0, 255, 255));
        if (top < 0) top = y;
        bottom = y;
      }
      const bool starts_bar = top >= 0 && (x == 0 || qAlpha(image.pixel(x - 1, top)) == 0);
      if (starts_bar) bars.push_back({top, bottom});
    }
    QCOMPARE(bars.size(), std::size_t{4});
    const int height = bars[0].bottom - bars[0].top + 1;
    const int third = height / 3;
    QVERIFY(height >= 24);
    QCOMPARE(bars[1].top, bars[0].top + third); // lower two thirds
    QCOMPARE(bars[1].bottom, bars[0].bottom);
    QCOMPARE(bars[2].top, bars[0].top); // upper two thirds
    QCOMPARE(bars[2].bottom, bars[0].bottom - third);
    QCOMPARE(bars[3].top, bars[0].top + third); // middle third
    QCOMPARE(bars[3].bottom, bars[0].bottom - third);
  }

  // Japanese must come out in a font that has it, on a machine without the
  // Windows fonts: the substitutes are what make that so.
  void fontsCoverJapanese() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{form_->Text2(), form_->Label5(), form_->Command1()}) {
      const QString family = QFontInfo(control->font()).family();
      QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese),
               qPrintable(control->objectName() + u" resolves to "_s + family));
    }
  }

  void tabOrder() {
    const std::vector<QWidget*> order = {form_->Text3(),    form_->Text4(),    form_->Text1(),
                                         form_->Command1(), form_->Command2(), form_->Command3(),
                                         form_->Text2()};
    QCOMPARE(QApplication::focusWidget(), form_->Text2());
    for (QWidget* expected : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), expected);
    }
  }

  void enterChain_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+Shift+keypad Enter")
        << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | keypad);
  }

  void enterChain() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto press = [&](QWidget* widget) {
      QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    // A box's own Enter handling would emit returnPressed; the handled key never gets there.
    QSignalSpy returns2(form_->Text2(), &QLineEdit::returnPressed);
    QSignalSpy returns4(form_->Text4(), &QLineEdit::returnPressed);
    // The content is not examined: two digits are enough to move on.
    QTest::keyClicks(form_->Text2(), u"12"_s);
    press(form_->Text2());
    QCOMPARE(QApplication::focusWidget(), form_->Text3());
    press(form_->Text3());
    QCOMPARE(QApplication::focusWidget(), form_->Text4());
    press(form_->Text4());
    QCOMPARE(QApplication::focusWidget(), form_->Command1());
    QCOMPARE(returns2.count(), 0);
    QCOMPARE(returns4.count(), 0);
    // Moving on does not generate.
    QVERIFY(form_->Text1()->text().isEmpty());
    QCOMPARE(form_->Text2()->text(), u"12"_s);
    QVERIFY(form_->Text3()->text().isEmpty());
  }

  void otherKeysReachTheBox() {
    QTest::keyClicks(form_->Text3(), u"45"_s);
    QTest::keyClick(form_->Text3(), Qt::Key_Backspace);
    QTest::keyClicks(form_->Text3(), u"Z"_s);
    QCOMPARE(form_->Text3()->text(), u"4Z"_s);
  }

  void generatesTheWorkedExample_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  }

  // From the keyboard alone: Enter three times, then a key on the focused button.
  void generatesTheWorkedExample() {
    QFETCH(int, key);
    TypeWorkedExample();
    QCOMPARE(QApplication::focusWidget(), form_->Command1());
    QTest::keyClick(form_->Command1(), Qt::Key(key));
    QCOMPARE(form_->Text1()->text(), kWorkedExampleLine);
    // A second run on the same inputs gives the same line.
    QTest::mouseClick(form_->Command1(), Qt::LeftButton);
    QCOMPARE(form_->Text1()->text(), kWorkedExampleLine);
    QCOMPARE(form_->Text4()->text(), u"３丁目２番１０号"_s);
  }

  void missingPostalCode_data() {
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("text4");
    QTest::newRow("both boxes empty") << QString() << QString() << u"３丁目"_s;
    QTest::newRow("all zeros") << u"000"_s << u"0000"_s << QString();
    QTest::newRow("six digits") << u"12"_s << u"3456"_s << u"１番地"_s;
  }

  void missingPostalCode() {
    QFETCH(QString, text2);
    QFETCH(QString, text3);
    QFETCH(QString, text4);
    form_->Text2()->setText(text2);
    form_->Text3()->setText(text3);
    form_->Text4()->setText(text4);
    // A barcode from an earlier run must not survive a failed one.
    form_->Text1()->setText(kWorkedExampleLine);
    const SeenMessage seen =
        RunDismissingMessage(form_->Text1(), [&] { QTest::mouseClick(form_->Command1(), Qt::LeftButton); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, u"郵便番号未入力"_s);
    QCOMPARE(seen.text, u"７桁の郵便番号を入力してください"_s);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.button, QMessageBox::Ok);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.font, form_->font()); // the Japanese window font, not a fallback
    QVERIFY(seen.text1_when_shown.isEmpty());
    QVERIFY(form_->Text1()->text().isEmpty());
    QCOMPARE(form_->Text2()->text(), text2);
    QCOMPARE(form_->Text3()->text(), text3);
    QCOMPARE(form_->Text4()->text(), text4);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void clearEmptiesAllFourAndProcessesPendingEvents() {
    TypeWorkedExample();
    QTest::mouseClick(form_->Command1(), Qt::LeftButton);
    QCOMPARE(form_->Text1()->text(), kWorkedExampleLine);
    form_->Command3()->setFocus();
    // A key queued before the clear is handled inside it, after the boxes are
    // empty and the focus is back in Text2: it lands in the emptied box.
    QApplication::postEvent(form_->Text2(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, u"7"_s));
    form_->Command3_Click();
    QCOMPARE(form_->Text2()->text(), u"7"_s);
    for (QLineEdit* box : {form_->Text1(), form_->Text3(), form_->Text4()})
      QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(QApplication::focusWidget(), form_->Text2());

    // The button itself, then generate on the emptied boxes: the message.
    QTest::mouseClick(form_->Command3(), Qt::LeftButton);
    QVERIFY(form_->Text2()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form_->Text2());
    const SeenMessage seen =
        RunDismissingMessage(form_->Text1(), [&] { QTest::mouseClick(form_->Command1(), Qt::LeftButton); });
    QCOMPARE(seen.text, u"７桁の郵便番号を入力してください"_s);
  }

  // Far past Qt's default 32767-character limit. Only the last character of
  // the address survives the stages, so a cut anywhere loses it.
  void pastedLongAddress() {
    const QString address = QString(99'999, u'ー') + u'５';
    QApplication::clipboard()->setText(address);
    form_->Text2()->setText(u"123"_s);
    form_->Text3()->setText(u"4567"_s);
    QTest::keyClick(form_->Text4(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form_->Text4()->text().size(), 100'000);
    QTest::mouseClick(form_->Command1(), Qt::LeftButton);
    QCOMPARE(form_->Text1()->text(), u".12345675$$$$$$$$$$$$8/"_s);
    // The result box takes long text as well.
    form_->Text1()->setText(address);
    QCOMPARE(form_->Text1()->text().size(), 100'000);
  }

  // The screenshot is looked at by people; it has to show every caption and
  // typed Japanese in real glyphs.
  void screenshot() {
    TypeWorkedExample();
    QTest::mouseClick(form_->Command1(), Qt::LeftButton);
    const QImage shot = form_->grab().toImage();
    // On a high-DPI screen Qt scales the whole window: same layout, more pixels.
    const qreal ratio = form_->devicePixelRatioF();
    QCOMPARE(shot.size(), (QSizeF(form_->size()) * ratio).toSize());
    QVERIFY(shot.save(ScreenshotPath(u"frmMain"_s, ratio)));
  }

  void mainKeepsTheOneReference() {
    form_.reset();
    cu_main::Main();
    QPointer<frmMain> form = cu_main::MainForm();
    QVERIFY(form);
    QCOMPARE(cu_main::MainWindow(), static_cast<cu_main::MainWindowOperations*>(form.data()));
    QVERIFY(form->isVisible());
    QVERIFY(!form->isModal());
    form->close();
    QTRY_VERIFY(!form);
    QCOMPARE(cu_main::MainForm(), nullptr);
    QCOMPARE(cu_main::MainWindow(), nullptr);
  }

  void closeEndsTheEventLoop_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("exit button") << 0;
    QTest::newRow("close box") << 1;
  }

  void closeEndsTheEventLoop() {
    QFETCH(int, how);
    form_.reset();
    cu_main::Main();
    QPointer<frmMain> form = cu_main::MainForm();
    QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    bool asked = false;
    QTimer::singleShot(0, form, [&] {
      if (how == 0)
        QTest::mouseClick(form->Command2(), Qt::LeftButton);
      else
        form->windowHandle()->close(); // what the window manager's close does
    });
    // Nothing may be asked on the way out; a question would show up as a modal box.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { asked = asked || QApplication::activeModalWidget(); });
    watch.start(5);
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!asked);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);
  }
};

QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
