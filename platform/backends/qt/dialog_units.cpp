#include "platform/backends/qt/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cmath>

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

namespace {

// What a window manager's frame may add around a dialog: the owner's when it has one, else a
// title bar and borders as the style draws them.
QMargins FrameAllowance(const QWidget* owner) {
  if (owner != nullptr && owner->windowHandle() != nullptr &&
      !owner->windowHandle()->frameMargins().isNull()) {
    return owner->windowHandle()->frameMargins();
  }
  const QStyle* style = QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

}  // namespace

QFont FontFittingScreen(const res::DialogTemplate& dialog, const QScreen* screen,
                        seam::MessageSink& sink) {
  QFont font = DialogFont(dialog);
  if (screen == nullptr) {
    return font;
  }
  // A dialog larger than the screen (a large font, a high scale on a small screen) would put
  // its buttons out of reach: the font, and with it every dialog unit, shrinks until the framed
  // dialog fits, down to half its size, or further at a high scale, down to the size its text
  // has at scale 1.
  const QSize available = screen->availableGeometry().size();
  const QMargins frame = FrameAllowance(nullptr);
  const double full = font.pointSizeF();
  const double smallest = std::min(0.5, 1.0 / std::max(1.0, screen->devicePixelRatio()));
  for (double factor = 1.0;; factor = std::max(smallest, factor - 0.025)) {  // 2.5% a step
    font.setPointSizeF(full * factor);
    const DialogUnits units = UnitsFor(dialog, font, screen->devicePixelRatio(), sink);
    const QSize framed = QSize(units.X(dialog.rect.cx), units.Y(dialog.rect.cy)).grownBy(frame);
    if ((framed.width() <= available.width() && framed.height() <= available.height()) ||
        factor <= smallest) {
      break;
    }
  }
  return font;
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

// The dialog's font as the window system measures it: in device pixels, the font at the screen's
// scale, for the average character width; the texts as they are laid out, in logical pixels. At a
// higher scale a shrunk font's units may then be fractions of a logical pixel, which whole logical
// pixels would round far up.
class FontMeasure final : public seam::TextMeasure {
 public:
  FontMeasure(const QFont& font, qreal pixelRatio)
      : m_ratio(std::max<double>(1.0, pixelRatio)), m_logical(font), m_device(DeviceFont(font)) {}

  double AlphabetWidth() const override {
    return m_device.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  }
  double Height() const override {
    return std::max(m_device.height() / m_ratio, static_cast<double>(m_logical.height()));
  }
  double PixelRatio() const override { return m_ratio; }
  int Width(std::string_view line) const override {
    return m_logical.horizontalAdvance(
        QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  }
  int AverageCharWidth() const override { return m_logical.averageCharWidth(); }

 private:
  QFont DeviceFont(const QFont& font) const {
    QFont device = font;
    device.setPointSizeF(font.pointSizeF() * m_ratio);
    return device;
  }

  double m_ratio;
  QFontMetrics m_logical;
  QFontMetrics m_device;
};

}  // namespace

DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio,
                     seam::MessageSink& sink) {
  const seam::BaseUnits base = sink.Units(dialog, FontMeasure(font, pixelRatio));
  return {base.x, base.y};
}
