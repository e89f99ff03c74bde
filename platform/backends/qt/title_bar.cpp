#include "platform/backends/qt/title_bar.h"

#include "platform/backends/qt/dialog_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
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

DialogTitleBar::DialogTitleBar(DialogWindow* dialog, const res::DialogTemplate& dialogTemplate)
    : QWidget(dialog), m_dialog(dialog) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const int height = HeightFor(dialog->font());
  struct Box {
    bool shown;
    QStyle::StandardPixmap icon;
    const char* name;
    std::function<void()> action;
  };
  const Box boxes[] = {
      {(dialogTemplate.style & res::kSystemMenu) != 0, QStyle::SP_TitleBarCloseButton, "Close",
       [dialog] { dialog->Sink().Deliver(seam::message::kSysCommand, seam::kSystemClose, 0); }},
      {(dialogTemplate.style & res::kMaximizeBox) != 0, QStyle::SP_TitleBarMaxButton, "Maximise",
       [dialog] { dialog->isMaximized() ? dialog->showNormal() : dialog->showMaximized(); }},
      {(dialogTemplate.style & res::kMinimizeBox) != 0, QStyle::SP_TitleBarMinButton, "Minimise",
       [dialog] { dialog->showMinimized(); }},
  };
  int right = 0;  // from the right edge, in the order Windows puts them: close rightmost
  for (const Box& box : boxes) {
    if (!box.shown) {
      continue;
    }
    auto* button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(box.icon, nullptr, button));
    button->setAccessibleName(QString::fromLatin1(box.name));
    const int side = height - 2;
    right += side + 1;
    button->setGeometry(dialog->width() - right, 1, side, side);
    connect(button, &QToolButton::clicked, this, box.action);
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
  const QIcon icon = m_dialog->windowIcon();
  if (!icon.isNull()) {
    const int side = height() - 6;
    icon.paint(&painter, QRect(indent, 3, side, side));
    indent += side + indent;
  }
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(palette().color(m_dialog->isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                 QPalette::WindowText));
  painter.drawText(rect().adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_dialog->windowTitle());
}

void DialogTitleBar::mousePressEvent(QMouseEvent* event) {
  // A right-click goes on to the dialog as a context menu request, which opens the system menu.
  if (event->button() == Qt::LeftButton && m_dialog->windowHandle() != nullptr) {
    m_dialog->windowHandle()->startSystemMove();
  }
}
