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

// The dialog's units in its template's font shrunk by `shrink`: the full font's units made smaller
// alike, by fractions of a device pixel, so that the dialog's size follows the shrink smoothly
// instead of in steps of a whole pixel per base unit; widened again where a text in the shrunk
// font would not fit its control, and never shorter than the shrunk font's line, measured to a
// fraction of a pixel.
DialogUnits ShrunkUnits(const res::DialogTemplate& dialog, const DialogUnits& full,
                        const QFont& font, double shrink) {
  if (shrink >= 1.0) {
    return full;
  }
  DialogUnits units{full.baseX * shrink, full.baseY * shrink};
  const QFontMetrics logical(font);
  for (const res::ControlTemplate& control : dialog.controls) {
    const int needed = NeededWidth(control, logical);
    if (needed > 0 && control.rect.cx > 0) {
      units.baseX = std::max(units.baseX, needed * 4.0 / control.rect.cx);
    }
  }
  units.baseY = std::max(units.baseY, QFontMetricsF(font).height());
  return units;
}

QFont Shrunk(QFont font, double shrink) {
  font.setPointSizeF(font.pointSizeF() * shrink);
  return font;
}

// How much one dialog must shrink for its frame to fit the available area: not at all where it
// fits, else as little as fits (to a ten-thousandth), down to `smallest`.
double ShrinkToFit(const res::DialogTemplate& dialog, QSize available, qreal pixelRatio,
                   double smallest) {
  const QFont font = DialogFont(dialog);
  const DialogUnits full = UnitsFor(dialog, font, pixelRatio);
  const QSize room = available.shrunkBy(FrameAllowance(nullptr));
  const auto fits = [&](double shrink) {
    const DialogUnits units = ShrunkUnits(dialog, full, Shrunk(font, shrink), shrink);
    return units.X(dialog.rect.cx) <= room.width() && units.Y(dialog.rect.cy) <= room.height();
  };
  if (fits(1.0)) {
    return 1.0;
  }
  // The size grows with the font, if not in proportion where texts are widened: the largest
  // shrink that fits lies between one that does and one that does not.
  double low = smallest;
  double high = 1.0;
  while (high - low > 1e-4) {
    const double middle = (low + high) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace

ScreenLayout LayoutOnScreen(const res::ResourceModule& module, const res::DialogTemplate& dialog,
                            QSize available, qreal pixelRatio) {
  // A dialog larger than the screen (a large font, a high scale on a small screen) would put its
  // buttons out of reach: its font, and with it every dialog unit, shrinks until the framed
  // dialog fits, down to half its size, or further at a high scale, down to the size its text has
  // at scale 1. Every dialog of the module shrinks alike, as much as the one that needs it most,
  // so that the program shows one text size and a box is never larger than the window it opens
  // from merely for needing less shrinking.
  const double smallest = std::min(0.5, 1.0 / std::max(1.0, pixelRatio));
  double shrink = ShrinkToFit(dialog, available, pixelRatio, smallest);
  for (const res::DialogTemplate& each : module.dialogs) {
    shrink = std::min(shrink, ShrinkToFit(each, available, pixelRatio, smallest));
  }
  const QFont font = DialogFont(dialog);
  const QFont shrunk = Shrunk(font, shrink);
  return {shrunk, ShrunkUnits(dialog, UnitsFor(dialog, font, pixelRatio), shrunk, shrink), shrink};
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
