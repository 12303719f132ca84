#include "app/frm_main.h"

#include "app/window_icon.h"
#include "font/barcode_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Layout is kept in twips, as drawn; 15 twips are one device-independent
// pixel, and Qt scales those to the screen.
constexpr int Twips(int twips) {
  return (twips + 7) / 15;
}

void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

const QString kInputFontFamily = u"ＭＳ Ｐゴシック"_s;
const QString kBarcodeFontFamily = QString::fromUtf16(kasutama::kBarcodeFontFamily);

// The input boxes and the window ask for the Windows Japanese UI font; where it
// is missing, the nearest free equivalents stand in so that Japanese never
// falls back to a font without kana and kanji.
void InstallFontSubstitutes() {
  if (!QFont::substitutes(kInputFontFamily).isEmpty()) return;
  QFont::insertSubstitutions(kInputFontFamily, {u"MS PGothic"_s, u"IPAPGothic"_s, u"IPA Pゴシック"_s,
                                                u"Noto Sans CJK JP"_s, u"VL PGothic"_s, u"TakaoPGothic"_s});
}

QFont BoxFont(const QString& family) {
  QFont font(family);
  font.setPointSizeF(10.2);
  font.setWeight(QFont::Normal);
  return font;
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QFont& font) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFont(font);
  // Qt stops at 32767 characters by default; these boxes take any length.
  box->setMaxLength(std::numeric_limits<int>::max());
  return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, Qt::Alignment alignment) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Neither default nor cancel button: Enter in a box belongs to the Enter
  // chain. A focused button, though, takes Enter as well as Space, as buttons
  // do on Windows, so the operator can go on pressing Enter after the chain.
  button->setAutoDefault(true);
  button->setDefault(false);
  return button;
}

constexpr short kVkReturn = 13;

// The handlers speak virtual key codes; only Enter matters to them, and the
// letters and digits keep their own codes, which equal their ASCII values.
short VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return kVkReturn;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<short>(key);
  return 0xFF; // a key without a code of its own; never 0, which means "handled"
}

short ShiftState(Qt::KeyboardModifiers modifiers) {
  short state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  InstallFontSubstitutes();
  setObjectName(u"frmMain"_s);
  setWindowTitle(u"郵便カスタマバーコードの生成"_s);
  setWindowIcon(KasutamaIcon());
  // The window's default font, which labels and buttons use.
  QFont window_font(kInputFontFamily);
  window_font.setPointSize(9);
  setFont(window_font);
  // No code reacts to a change of size, so the size is fixed.
  setFixedSize(Twips(5904), Twips(2412));

  const QFont input_font = BoxFont(kInputFontFamily);
  // Created in tab-index order: Qt's focus chain follows creation order, and
  // the labels never take the focus.
  text2_ = MakeTextBox(this, u"Text2"_s, input_font);
  Place(text2_, 140, 432, 540, 300);
  text3_ = MakeTextBox(this, u"Text3"_s, input_font);
  Place(text3_, 920, 432, 700, 300);
  text4_ = MakeTextBox(this, u"Text4"_s, input_font);
  Place(text4_, 1720, 444, 4100, 300);
  text1_ = MakeTextBox(this, u"Text1"_s, BoxFont(kBarcodeFontFamily));
  Place(text1_, 100, 1572, 5720, 300);
  label1_ =
      MakeLabel(this, u"Label1"_s, u"Kasutama " KASUTAMA_VERSION u" © Kasutama 開発者"_s, Qt::AlignRight);
  Place(label1_, 2640, 2140, 3252, 252);
  label3_ = MakeLabel(this, u"Label3"_s, u"-"_s, Qt::AlignHCenter);
  Place(label3_, 680, 480, 252, 252);
  label4_[0] = MakeLabel(this, u"Label4"_s, u"７桁郵便番号"_s, Qt::AlignHCenter);
  Place(label4_[0], 120, 120, 1452, 252);
  label4_[1] = MakeLabel(this, u"Label4"_s, u"住所の町名以下、または大口先の整理番号"_s, Qt::AlignHCenter);
  Place(label4_[1], 1680, 120, 4092, 252);
  for (int index = 0; index < 2; ++index)
    label4_[static_cast<std::size_t>(index)]->setProperty("Index", index);
  command1_ = MakeButton(this, u"Command1"_s, u"バーコード生成"_s);
  Place(command1_, 3720, 960, 2052, 372);
  label5_ = MakeLabel(this, u"Label5"_s,
                      u"７桁郵便番号と住所の町名以下の丁目・番地を入力して右のボタンをクリックしてください"_s,
                      Qt::AlignLeft);
  Place(label5_, 120, 960, 3492, 492);
  command2_ = MakeButton(this, u"Command2"_s, u"終　了"_s);
  Place(command2_, 120, 2000, 1092, 372);
  command3_ = MakeButton(this, u"Command3"_s, u"クリア"_s);
  Place(command3_, 1320, 2000, 1092, 372);

  connect(command1_, &QPushButton::clicked, this, &frmMain::Command1_Click);
  connect(command2_, &QPushButton::clicked, this, &frmMain::Command2_Click);
  connect(command3_, &QPushButton::clicked, this, &frmMain::Command3_Click);
  for (QLineEdit* box : {text2_, text3_, text4_})
    box->installEventFilter(this);

  text2_->setFocus();
}

frmMain::~frmMain() {
  if (cu_main::MainWindow() == this) cu_main::SetMainWindow(nullptr);
}

std::u16string frmMain::InputText(cu_main::InputBox box) const {
  const QLineEdit* source = text2_;
  switch (box) {
  case cu_main::InputBox::Text2: source = text2_; break;
  case cu_main::InputBox::Text3: source = text3_; break;
  case cu_main::InputBox::Text4: source = text4_; break;
  }
  return source->text().toStdU16String();
}

void frmMain::SetResultText(std::u16string_view text) {
  text1_->setText(ToQString(text));
}

void frmMain::ShowMessage(std::u16string_view prompt, cu_main::MessageButtons buttons,
                          std::u16string_view title) {
  QMessageBox::StandardButtons standard_buttons = QMessageBox::Ok;
  switch (buttons) {
  case cu_main::MessageButtons::OkOnly: standard_buttons = QMessageBox::Ok; break;
  }
  QMessageBox box(QMessageBox::NoIcon, ToQString(title), ToQString(prompt), standard_buttons, this);
  // A separate window does not inherit the window's font; without it the
  // Japanese prompt would come out in whatever fallback the system picks.
  box.setFont(font());
  box.setDefaultButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void frmMain::Command1_Click() {
  cu_main::ClearBarcode();
  cu_main::GenerateBarcode();
}

void frmMain::Command2_Click() {
  hide();
  close(); // raises Form_Unload
}

void frmMain::Command3_Click() {
  text1_->setText(QString());
  text2_->setText(QString());
  text3_->setText(QString());
  text4_->setText(QString());
  text2_->setFocus();
  QApplication::processEvents();
}

void frmMain::Form_Unload(short& Cancel) {
  hide();
  // The unloading is already under way; Qt ignores a second close request.
  close();
  Cancel = 0;
}

void frmMain::Text2_KeyDown(short& KeyCode, short Shift) {
  (void)Shift;
  if (KeyCode == kVkReturn) {
    KeyCode = 0;
    text3_->setFocus();
  }
}

void frmMain::Text3_KeyDown(short& KeyCode, short Shift) {
  (void)Shift;
  if (KeyCode == kVkReturn) {
    KeyCode = 0;
    text4_->setFocus();
  }
}

void frmMain::Text4_KeyDown(short& KeyCode, short Shift) {
  (void)Shift;
  if (KeyCode == kVkReturn) {
    KeyCode = 0;
    command1_->setFocus();
  }
}

void frmMain::closeEvent(QCloseEvent* event) {
  short cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0) {
    event->ignore();
    return;
  }
  event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key_event = static_cast<const QKeyEvent*>(event);
  short key_code = VirtualKeyCode(*key_event);
  const short shift = ShiftState(key_event->modifiers());
  if (watched == text2_) {
    Text2_KeyDown(key_code, shift);
  } else if (watched == text3_) {
    Text3_KeyDown(key_code, shift);
  } else if (watched == text4_) {
    Text4_KeyDown(key_code, shift);
  } else {
    return QWidget::eventFilter(watched, event);
  }
  // A handled key goes no further; the box never sees it.
  return key_code == 0;
}
