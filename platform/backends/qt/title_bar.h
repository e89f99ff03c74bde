// The title bar a dialog draws itself where Qt's own would show what the window does not have.
// Private to the Qt backend.
#pragma once

#include <QWidget>

#include "res/resource_format.h"

class DialogWindow;

// The title bar a dialog draws itself on Wayland, where the one Qt draws (when the compositor
// leaves decorations to the client) shows minimise and maximise buttons whatever the window's
// flags: the icon and caption, and only the buttons the window's style gives it. Dragging it moves
// the window, a right-click opens the system menu (as on the dialog's background), its close button
// is the close command.
class DialogTitleBar : public QWidget {
 public:
  DialogTitleBar(DialogWindow* dialog, const res::DialogTemplate& dialogTemplate);
  static int HeightFor(const QFont& font);
  // Whether dialogs draw their own title bar on this platform.
  static bool Drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  DialogWindow* m_dialog;
};
