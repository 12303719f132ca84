/*
 * Carries one run from the input boxes through MakeBarcode to the result box, by way of a window
 * pointer that is borrowed, not owned. The two globals keep the last run's values.
 */
#include "barcode/generate.h"

#include "barcode/pipeline.h"

namespace cu_main {

std::u16string ZipCode;
std::u16string AddressPart;

namespace {
MainWindowOperations* g_main_window = nullptr;
}

void SetMainWindow(MainWindowOperations* window) {
  g_main_window = window;
}
MainWindowOperations* MainWindow() {
  return g_main_window;
}

void ClearBarcode() {
  if (g_main_window) g_main_window->SetResultText(u"");
}

void GenerateBarcode() {
  MainWindowOperations* window = g_main_window;
  if (!window) return;
  // The two halves of the postal code are joined as typed; nothing is trimmed.
  const std::u16string postal = window->InputText(InputBox::Text2) + window->InputText(InputBox::Text3);
  const std::u16string address = window->InputText(InputBox::Text4);
  Barcode barcode = MakeBarcode(postal, address);
  // Stored before the missing-code check, so a run that ends in the message replaces the previous
  // values too.
  ZipCode = barcode.zip_code;
  AddressPart = barcode.address_ignored ? std::u16string() : address;
  if (barcode.postal_code_missing) {
    // Cleared first because ShowMessage blocks until dismissed; no old barcode stays behind the
    // message.
    ClearBarcode();
    window->ShowMessage(kMissingPostalCodePrompt, MessageButtons::OkOnly, kMissingPostalCodeTitle);
    return;
  }
  window->SetResultText(barcode.glyph_line);
}

} // namespace cu_main
