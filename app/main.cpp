// The program: one window, and the end of the program when it is closed.
#include "app/start.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kasutama"));
  QApplication::setDesktopFileName(QStringLiteral("kasutama"));
  cu_main::Main();
  const int status = QApplication::exec();
  // The window deletes itself on close; let that happen before Qt goes away.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}
