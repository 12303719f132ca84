// The main window: the input boxes, the result box, the labels and the three
// buttons, with the seven event handlers. It is also the driver's view of the
// window, so the driver itself never sees Qt.
#pragma once

#include "barcode/generate.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmMain : public QWidget, public cu_main::MainWindowOperations {
  Q_OBJECT

public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The controls, under the names the handlers use.
  QLineEdit* Text1() const { return text1_; }
  QLineEdit* Text2() const { return text2_; }
  QLineEdit* Text3() const { return text3_; }
  QLineEdit* Text4() const { return text4_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Label3() const { return label3_; }
  QLabel* Label4(int index) const { return label4_.at(static_cast<std::size_t>(index)); }
  QLabel* Label5() const { return label5_; }

  // What the driver reads and writes.
  std::u16string InputText(cu_main::InputBox box) const override;
  void SetResultText(std::u16string_view text) override;
  void ShowMessage(std::u16string_view prompt, cu_main::MessageButtons buttons,
                   std::u16string_view title) override;

  // The handlers. KeyCode is the virtual key code (13 for Enter); setting it to
  // 0 marks the key as handled. Shift holds the Shift, Ctrl and Alt bits.
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Form_Unload(short& Cancel);
  void Text2_KeyDown(short& KeyCode, short Shift);
  void Text3_KeyDown(short& KeyCode, short Shift);
  void Text4_KeyDown(short& KeyCode, short Shift);

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* text1_;
  QLineEdit* text2_;
  QLineEdit* text3_;
  QLineEdit* text4_;
  QLabel* label1_;
  QLabel* label3_;
  std::array<QLabel*, 2> label4_;
  QPushButton* command1_;
  QLabel* label5_;
  QPushButton* command2_;
  QPushButton* command3_;
};
