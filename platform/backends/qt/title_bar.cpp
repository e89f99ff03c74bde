#include "platform/backends/qt/title_bar.h"

#include "res/resource_format.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

// ---- Title bar

DialogTitleBar::DialogTitleBar(QWidget* window, std::uint32_t windowStyle,
                               std::function<void()> close)
    : QWidget(window), m_window(window) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  struct Box {
    bool shown;
    QStyle::StandardPixmap icon;
    const char* name;
    std::function<void()> action;
  };
  const Box boxes[] = {
      {(windowStyle & res::kSystemMenu) != 0, QStyle::SP_TitleBarCloseButton, "Close",
       std::move(close)},
      {(windowStyle & res::kMaximizeBox) != 0, QStyle::SP_TitleBarMaxButton, "Maximise",
       [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); }},
      {(windowStyle & res::kMinimizeBox) != 0, QStyle::SP_TitleBarMinButton, "Minimise",
       [window] { window->showMinimized(); }},
  };
  // In the order Windows puts them: close rightmost.
  for (const Box& box : boxes) {
    if (!box.shown) {
      continue;
    }
    auto* button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(box.icon, nullptr, button));
    button->setAccessibleName(QString::fromLatin1(box.name));
    connect(button, &QToolButton::clicked, this, box.action);
    m_buttons.push_back(button);
  }
}

void DialogTitleBar::resizeEvent(QResizeEvent*) {
  const int side = height() - 2;
  int right = 0;
  for (QToolButton* button : m_buttons) {
    right += side + 1;
    button->setGeometry(width() - right, 1, side, side);
  }
}

int DialogTitleBar::HeightFor(const QFont& font) {
  return QFontMetrics(font).height() * 7 / 4;
}

bool DialogTitleBar::Drawn() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void DialogTitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
  const QFontMetrics metrics(font());
  int indent = metrics.averageCharWidth();
  // The window's icon at the left end, as Windows shows it before the caption.
  const QIcon icon = m_window->windowIcon();
  if (!icon.isNull()) {
    const int side = height() - 6;
    icon.paint(&painter, QRect(indent, 3, side, side));
    indent += side + indent;
  }
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(palette().color(m_window->isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                 QPalette::WindowText));
  painter.drawText(rect().adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_window->windowTitle());
}

void DialogTitleBar::mousePressEvent(QMouseEvent* event) {
  // A right-click goes on to the dialog as a context menu request, which opens the system menu.
  if (event->button() == Qt::LeftButton && m_window->windowHandle() != nullptr) {
    m_window->windowHandle()->startSystemMove();
  }
}
