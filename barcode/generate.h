// The generation driver: reads the main window's input boxes, runs the pipeline
// and writes the glyph line (or shows the missing-postal-code message).
#pragma once

#include <string>
#include <string_view>

namespace cu_main {

enum class InputBox { Text2, Text3, Text4 };

// The only button set the driver ever asks for.
enum class MessageButtons { OkOnly };

// What the driver needs of the main window, and nothing more. The window
// implements it; tests fake it. Keeping the driver on this interface is what
// keeps the core free of the toolkit.
class MainWindowOperations {
public:
  virtual ~MainWindowOperations() = default;
  // Text of Text2, Text3 or Text4, as typed.
  virtual std::u16string InputText(InputBox box) const = 0;
  // Replace the whole text of Text1 in one assignment.
  virtual void SetResultText(std::u16string_view text) = 0;
  // A message box modal to the application: no icon, the buttons given, and it
  // returns only once the operator has dismissed it.
  virtual void ShowMessage(std::u16string_view prompt, MessageButtons buttons, std::u16string_view title) = 0;
};

// The program-wide reference to the one window; set by Main. The driver and
// ClearBarcode do nothing while it is unset.
void SetMainWindow(MainWindowOperations* window);
MainWindowOperations* MainWindow();

inline constexpr std::u16string_view kMissingPostalCodePrompt = u"７桁の郵便番号を入力してください";
inline constexpr std::u16string_view kMissingPostalCodeTitle = u"郵便番号未入力";

// The latest run's normalised postal code and address text (empty when the
// address was ignored). Every run rewrites both before it reads them.
extern std::u16string ZipCode;
extern std::u16string AddressPart;

void GenerateBarcode();
void ClearBarcode();

} // namespace cu_main
