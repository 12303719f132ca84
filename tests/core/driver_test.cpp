// The driver through a fake window: what it reads, writes and shows.
#include "barcode/generate.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kasutama_test::Utf8;

// Stands in for the main window: the driver reads the three input boxes from plain strings, and
// what it writes or shows is recorded for the tests to inspect afterwards.
class FakeWindow : public cu_main::MainWindowOperations {
public:
  // Starts non-empty so that a run which fails to clear the result is noticed.
  std::u16string text1 = u"previous barcode", text2, text3, text4;
  struct Message {
    std::u16string prompt, title;
    cu_main::MessageButtons buttons;
    // Snapshot of the result box at the moment of the call, which lets a test check the order of
    // clearing and showing, not just the final state.
    std::u16string text1_when_shown;
  };
  std::vector<Message> messages;
  int result_writes = 0;

  std::u16string InputText(cu_main::InputBox box) const override {
    switch (box) {
    case cu_main::InputBox::Text2: return text2;
    case cu_main::InputBox::Text3: return text3;
    case cu_main::InputBox::Text4: return text4;
    }
    // Reached only for a value outside the three cases; it also gives every path a return value.
    return {};
  }
  void SetResultText(std::u16string_view text) override {
    text1 = text;
    ++result_writes;
  }
  void ShowMessage(std::u16string_view prompt, cu_main::MessageButtons buttons,
                   std::u16string_view title) override {
    // The views are copied into owned strings because the message is examined after the call has
    // returned. The initialiser follows the member order of Message, with the title before the
    // buttons, unlike the parameter order.
    messages.push_back({std::u16string(prompt), std::u16string(title), buttons, text1});
  }
};

class Driver : public ::testing::Test {
protected:
  FakeWindow window;
  // The driver is handed a pointer to a member of this fixture, so TearDown has to reset it before
  // the window is destroyed.
  void SetUp() override { cu_main::SetMainWindow(&window); }
  void TearDown() override { cu_main::SetMainWindow(nullptr); }
  // Fills the boxes before any driver call, then clears and generates. GenerateBarcode takes no
  // arguments, so the boxes are its only input from the test.
  void Generate(std::u16string_view t2, std::u16string_view t3, std::u16string_view t4) {
    window.text2 = t2;
    window.text3 = t3;
    window.text4 = t4;
    cu_main::ClearBarcode();
    cu_main::GenerateBarcode();
  }
};

TEST_F(Driver, WritesTheGlyphLine) {
  struct Row {
    std::u16string_view t2, t3, t4, text1, zip, address_part;
    const char* note;
  };
  // In the worked example, seven postal digits and 3-2-10 make 13 symbols, seven $ fill up to 20,
  // and the check symbol 0 and the two framing glyphs bring the line to 23. In the last row the
  // letter A takes two symbols, !0, so only eight $ follow.
  const Row rows[] = {
      {u"123", u"4567", u"３丁目２番１０号", u".12345673-2-10$$$$$$$0/", u"1234567", u"３丁目２番１０号",
       "worked example"},
      {u"123", u"4500", u"３丁目２番１０号", u".1234500$$$$$$$$$$$$$:/", u"1234500", u"",
       "code ending in 00 drops the address"},
      {u"123", u"4567", u"", u".1234567$$$$$$$$$$$$$(/", u"1234567", u"", "no address"},
      {u"123", u"4567", u"３丁目", u".12345673$$$$$$$$$$$$-/", u"1234567", u"３丁目",
       "second tidying drops the end"},
      {u"1234567", u"", u"", u".1234567$$$$$$$$$$$$$(/", u"1234567", u"", "only the joined text counts"},
      {u"０６０", u"００４１", u"Ａ１－５", u".0600041!01-5$$$$$$$$2/", u"0600041", u"Ａ１－５",
       "full width"},
  };
  for (const auto& row : rows) {
    Generate(row.t2, row.t3, row.t4);
    EXPECT_EQ(Utf8(window.text1), Utf8(row.text1)) << row.note;
    EXPECT_EQ(Utf8(cu_main::ZipCode), Utf8(row.zip)) << row.note;
    EXPECT_EQ(Utf8(cu_main::AddressPart), Utf8(row.address_part)) << row.note;
    // The messages are not cleared between rows, so this also covers the rows before.
    EXPECT_TRUE(window.messages.empty()) << row.note;
    // The input boxes are never written.
    EXPECT_EQ(window.text2, row.t2);
    EXPECT_EQ(window.text3, row.t3);
    EXPECT_EQ(window.text4, row.t4);
  }
}

// The two boxes are judged as one joined text: 12 and 3456 give six characters, while 123 and -456
// give seven with one that is no digit. Both end as 0000000, the value that stands for no postal
// code, and the address is then ignored.
TEST_F(Driver, MissingPostalCodeShowsTheMessageWithAnEmptyResult) {
  struct Row {
    std::u16string_view t2, t3;
    const char* note;
  };
  const Row rows[] = {
      {u"", u"", "both boxes empty"},
      {u"000", u"0000", "all zeros"},
      {u"12", u"3456", "six characters"},
      {u"123", u"-456", "a stray character is not padded over"},
  };
  for (const auto& row : rows) {
    window.messages.clear();
    window.text1 = u"previous barcode";
    window.text2 = row.t2;
    window.text3 = row.t3;
    window.text4 = u"３丁目";
    cu_main::GenerateBarcode(); // without ClearBarcode first: the driver empties Text1 itself
    // Has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(window.messages.size(), 1u) << row.note;
    const auto& m = window.messages.front();
    EXPECT_EQ(Utf8(m.prompt), "７桁の郵便番号を入力してください");
    EXPECT_EQ(Utf8(m.title), "郵便番号未入力");
    EXPECT_EQ(m.buttons, cu_main::MessageButtons::OkOnly);
    EXPECT_EQ(m.text1_when_shown, u"") << "Text1 must be empty before the box appears";
    EXPECT_EQ(window.text1, u"") << row.note;
    EXPECT_EQ(cu_main::ZipCode, u"0000000") << row.note;
    EXPECT_EQ(window.text2, row.t2);
    EXPECT_EQ(window.text3, row.t3);
    EXPECT_EQ(window.text4, u"３丁目");
  }
}

TEST_F(Driver, RepeatedRunsGiveTheSameTextAndCarryNothingOver) {
  Generate(u"123", u"4567", u"３丁目２番１０号");
  const std::u16string first = window.text1;
  Generate(u"123", u"4567", u"３丁目２番１０号");
  EXPECT_EQ(window.text1, first);
  // A failed run after a good one leaves no stale barcode and a fresh ZipCode.
  Generate(u"", u"", u"３丁目２番１０号");
  EXPECT_EQ(window.text1, u"");
  EXPECT_EQ(cu_main::ZipCode, u"0000000");
  Generate(u"123", u"4567", u"３丁目２番１０号");
  EXPECT_EQ(window.text1, first);
}

} // namespace
