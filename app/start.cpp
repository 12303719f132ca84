#include "app/start.h"

#include "app/frm_main.h"

#include "font/barcode_font.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtGlobal>

namespace cu_main {

namespace {
// Follows the window to its deletion, so it never dangles.
QPointer<frmMain> g_form;
} // namespace

void Main() {
  // Text1 asks for the barcode font by name, so it has to be known first.
  if (!kasutama::RegisterBarcodeFont()) qWarning("The embedded barcode font could not be loaded.");
  g_form = new frmMain;
  // Unloading is closing: the window deletes itself, and with the only window
  // gone the program ends. Qt's own last-window rule misses a window that was
  // hidden before it closed, which is what the exit button does.
  g_form->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(g_form, &QObject::destroyed, QCoreApplication::instance(), [] {
    SetMainWindow(nullptr);
    QCoreApplication::quit();
  });
  SetMainWindow(g_form);
  g_form->show();
}

frmMain* MainForm() {
  return g_form;
}

} // namespace cu_main
