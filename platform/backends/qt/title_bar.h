// The title bar a window draws itself where Qt's own would show what the window does not have.
// Private to the Qt backend.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QToolButton;

// The title bar a window draws itself on Wayland, where the one Qt draws (when the compositor
// leaves decorations to the client) shows minimise and maximise buttons whatever the window's
// flags: the icon and caption, and only the buttons the window's style (res::Style) gives it.
// Dragging it moves the window, a right-click goes on to the window (a dialog opens its system
// menu), its close button runs the window's close action. The window places it at its top and
// keeps its own content below it.
class DialogTitleBar : public QWidget {
 public:
  DialogTitleBar(QWidget* window, std::uint32_t windowStyle, std::function<void()> close);
  static int HeightFor(const QFont& font);
  // Whether windows draw their own title bar on this platform.
  static bool Drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* m_window;
  std::vector<QToolButton*> m_buttons;  // from the right end leftwards
};
