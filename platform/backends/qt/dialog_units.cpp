#include "platform/backends/qt/dialog_units.h"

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

// ---- Dialog units

int DialogUnits::X(int units) const {
  return static_cast<int>(std::lround(units * baseX / 4.0));
}
int DialogUnits::Y(int units) const {
  return static_cast<int>(std::lround(units * baseY / 8.0));
}
QRect DialogUnits::Rect(const res::Rect& r) const {
  return {X(r.x), Y(r.y), X(r.x + r.cx) - X(r.x), Y(r.y + r.cy) - Y(r.y)};
}

QFont DialogFont(const res::DialogTemplate& dialog) {
  // The template's face is a Windows font; the desktop's own sans-serif stands in for it at the
  // template's size, grown with the desktop's font where that is larger than the usual 10 points.
  QFont font = QApplication::font();
  const double desktopScale = std::max(1.0, font.pointSizeF() / 10.0);
  font.setPointSizeF(dialog.font.pointSize * desktopScale);
  return font;
}

QMargins FrameAllowance(const QWidget* owner) {
  if (owner != nullptr && owner->windowHandle() != nullptr &&
      !owner->windowHandle()->frameMargins().isNull()) {
    return owner->windowHandle()->frameMargins();
  }
  const QStyle* style = QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

ScreenLayout LayoutOnScreen(const res::ResourceModule&, const res::DialogTemplate& dialog,
                            QSize available, qreal pixelRatio) {
  QFont font = DialogFont(dialog);
  // A dialog larger than the screen (a large font, a high scale on a small screen) would put
  // its buttons out of reach: the font, and with it every dialog unit, shrinks until the framed
  // dialog fits, down to half its size, or further at a high scale, down to the size its text
  // has at scale 1.
  const QMargins frame = FrameAllowance(nullptr);
  const double full = font.pointSizeF();
  const double smallest = std::min(0.5, 1.0 / std::max(1.0, pixelRatio));
  for (double factor = 1.0;; factor = std::max(smallest, factor - 0.025)) {  // 2.5% a step
    font.setPointSizeF(full * factor);
    const DialogUnits units = UnitsFor(dialog, font, pixelRatio);
    const QSize framed = QSize(units.X(dialog.rect.cx), units.Y(dialog.rect.cy)).grownBy(frame);
    if ((framed.width() <= available.width() && framed.height() <= available.height()) ||
        factor <= smallest) {
      return {font, units, factor};
    }
  }
}

namespace {

seam::Rect SeamRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

void PlaceWindow(QWidget* window, seam::MessageSink& sink) {
  QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  const QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
  if (screen == nullptr) {
    return;
  }
  const QMargins frame = window->windowHandle() != nullptr && window->isVisible()
                             ? window->windowHandle()->frameMargins()
                             : FrameAllowance(owner);
  seam::PlacementQuery query;
  query.frame = SeamRect(QRect(window->frameGeometry().topLeft(), window->size().grownBy(frame)));
  if (owner != nullptr) {
    query.ownerFrame = SeamRect(owner->frameGeometry());
  }
  query.workArea = SeamRect(screen->availableGeometry());
  const seam::Point place = sink.Place(query);
  window->move(place.x, place.y);
}

namespace {

// The width a control needs for its text, in pixels, beside what its frame takes.
int NeededWidth(const res::ControlTemplate& control, const QFontMetrics& metrics) {
  QString text = QString::fromUtf8(control.text);
  if ((control.style & res::kNoPrefix) == 0) {
    text.remove(QLatin1Char('&'));
  }
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  switch (control.kind) {
    case res::ControlKind::StaticText:
      return widest;
    case res::ControlKind::PushButton:
    case res::ControlKind::DefaultPushButton:
      return widest + 2 * metrics.averageCharWidth();
    case res::ControlKind::GroupBox:
      return widest + 4 * metrics.averageCharWidth();
    default:
      return 0;
  }
}

}  // namespace

DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio) {
  // Measured in device pixels, as the window system measures a dialog's font: the font at the
  // screen's scale. At scale 1 these are the logical pixels; at a higher scale a shrunk font's
  // units may be fractions of a logical pixel, which whole logical pixels would round far up.
  const double ratio = std::max<double>(1.0, pixelRatio);
  QFont deviceFont = font;
  deviceFont.setPointSizeF(font.pointSizeF() * ratio);
  const QFontMetrics metrics(deviceFont);
  // The horizontal base unit is the font's average character width, rounded: the 52 letters'
  // width divided by 26 is twice the average, and (2 x average + 1) / 2 rounds it to the nearest
  // pixel. The vertical one is the font's height. A dialog unit is a quarter of the first and an
  // eighth of the second.
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  // The desktop's font is not the one the layout was drawn for: widen the units, a device pixel
  // at a time, until every text fits its control as the text is laid out, in logical pixels.
  const QFontMetrics logical(font);
  for (const res::ControlTemplate& control : dialog.controls) {
    const int needed = NeededWidth(control, logical);
    if (needed > 0 && control.rect.cx > 0) {
      while (DialogUnits{baseX / ratio, 1}.X(control.rect.cx) < needed) {
        ++baseX;
      }
    }
  }
  return {baseX / ratio, std::max(metrics.height() / ratio, static_cast<double>(logical.height()))};
}
