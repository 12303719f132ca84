// The barcode font in the real window: Text1 gets it without anything
// installed, and after the worked example it shows bars that read back as the
// glyph line's bars.
#include "app/frm_main.h"
#include "app/start.h"
#include "barcode/bars.h"
#include "font/barcode_font.h"
#include "tests/font/bar_image.h"

#include <QApplication>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

QString Family() {
  return QString::fromUtf16(kasutama::kBarcodeFontFamily);
}

class WindowFont : public testing::Test {
protected:
  void SetUp() override {
    cu_main::Main();
    form_ = cu_main::MainForm();
    ASSERT_NE(form_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  }
  void TearDown() override {
    if (form_) form_->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  frmMain* form_ = nullptr;
};

TEST_F(WindowFont, Text1UsesTheBarcodeFont) {
  EXPECT_EQ(form_->Text1()->fontInfo().family(), Family());
  // The input boxes keep their own font; only Text1 draws bars.
  EXPECT_NE(form_->Text2()->fontInfo().family(), Family());
}

TEST_F(WindowFont, WorkedExampleShowsItsBarsInText1) {
  // The Overview's worked example, typed and entered as the operator does.
  QTest::keyClicks(form_->Text2(), QStringLiteral("123"));
  QTest::keyClick(form_->Text2(), Qt::Key_Return);
  QTest::keyClicks(form_->Text3(), QStringLiteral("4567"));
  QTest::keyClick(form_->Text3(), Qt::Key_Return);
  // Japanese arrives from the input method as a committed string.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral(u"３丁目２番１０号"));
  QApplication::sendEvent(form_->Text4(), &commit);
  QTest::keyClick(form_->Text4(), Qt::Key_Return);
  QTest::mouseClick(form_->Command1(), Qt::LeftButton);
  const QString line = QStringLiteral(".12345673-2-10$$$$$$$0/");
  ASSERT_EQ(form_->Text1()->text(), line);

  const QImage window = form_->grab().toImage();
  ASSERT_TRUE(window.save(QStringLiteral(KASUTAMA_SCREENSHOT_DIR "/window_worked_example.png")));

  // Read the bars from the box as shown, inside its frame. Every bar must be
  // whole and clear of the frame: a clipped bar would read as a shorter kind.
  QLineEdit* text1 = form_->Text1();
  const int frame = text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, text1);
  const QRect inside =
      QRect(text1->mapTo(form_, QPoint(0, 0)), text1->size()).adjusted(frame, frame, -frame, -frame);
  const auto decoded = kasutama_test::DecodeBars(window.copy(inside));
  EXPECT_EQ(decoded.kinds, cu_main::BarString(line.toStdU16String()));
  ASSERT_FALSE(decoded.bars.empty());
  double top = inside.height(), bottom = 0;
  for (const auto& bar : decoded.bars)
    top = std::min(top, bar.top), bottom = std::max(bottom, bar.bottom);
  EXPECT_GT(top, 0.5) << "bars touch the top of the box";
  EXPECT_LT(bottom, inside.height() - 0.5) << "bars touch the bottom of the box";
  EXPECT_NEAR(top, inside.height() - bottom, 2.0) << "bars not centred in the box";
  RecordProperty("bars_in_text1", "top " + std::to_string(top) + " bottom " + std::to_string(bottom) +
                                      " of " + std::to_string(inside.height()));
}

} // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this without ctest's environment; no test needs a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
