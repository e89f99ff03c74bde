// The program's entry: sets up Qt, then hands over to the one application object. The program
// takes no command line; only the program's name is passed on to Qt.
#include <QApplication>

#include "framework.h"
#include "qt/environment.h"

int main(int argc, char* argv[]) {
  if (!DisplayLikelyReachable()) {
    return ReportNoDisplay();
  }
  // The identity desktops match the window to: WM_CLASS on X11, the desktop entry on Wayland.
  QCoreApplication::setApplicationName(QStringLiteral("quelmire"));
  QGuiApplication::setDesktopFileName(QStringLiteral("quelmire"));
  int qtArgc = argc > 0 ? 1 : 0;
  QtStartGuard guard;
  QApplication application(qtArgc, argv);
  guard.Release();

  CWinApp* app = AfxGetApp();
  if (app == nullptr || !app->InitInstance()) {
    return 0;
  }
  return QApplication::exec();
}
