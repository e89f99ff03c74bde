#include "platform/backends/qt/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <array>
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

// A font's texts as they are laid out, in logical pixels: what every measure of a dialog's font
// reports alike.
class LaidOutMeasure : public seam::TextMeasure {
 public:
  int Width(std::string_view line) const override {
    return m_logical.horizontalAdvance(
        QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  }
  int AverageCharWidth() const override { return m_logical.averageCharWidth(); }

 protected:
  explicit LaidOutMeasure(const QFont& font) : m_logical(font) {}
  ~LaidOutMeasure() = default;
  const QFontMetrics& Logical() const { return m_logical; }

 private:
  QFontMetrics m_logical;
};

// The dialog's font as the window system measures it: in device pixels, the font at the screen's
// scale, for the average character width; the texts as they are laid out, in logical pixels. At a
// higher scale a shrunk font's units may then be fractions of a logical pixel, which whole logical
// pixels would round far up.
class FontMeasure : public LaidOutMeasure {
 public:
  FontMeasure(const QFont& font, qreal pixelRatio)
      : LaidOutMeasure(font),
        m_ratio(std::max<double>(1.0, pixelRatio)),
        m_device(DeviceFont(font)) {}

  double AlphabetWidth() const override { return m_device.horizontalAdvance(Alphabet()); }
  double Height() const override {
    return std::max(m_device.height() / m_ratio, static_cast<double>(Logical().height()));
  }
  double PixelRatio() const override { return m_ratio; }

 protected:
  static QString Alphabet() {
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  }
  const QFontMetrics& Device() const { return m_device; }

 private:
  QFont DeviceFont(const QFont& font) const {
    QFont device = font;
    device.setPointSizeF(font.pointSizeF() * m_ratio);
    return device;
  }

  double m_ratio;
  QFontMetrics m_device;
};

// More than the dialog's font measures, with no text laid out: a text no wider than its
// characters' own advances, each with half the font's height more, far more than a text font's
// kerning moves a pair, in logical pixels for a line and in device pixels for the alphabet; the
// average character width and the height are the font's own. The units fitted to it are at least
// those fitted to the font, so that a dialog that fits its screen in them fits it in its own, and
// its texts need not be measured to know that.
class UpperMeasure final : public FontMeasure {
 public:
  UpperMeasure(const QFont& font, qreal pixelRatio)
      : FontMeasure(font, pixelRatio), m_logical(Logical()), m_device(Device()) {}

  int Width(std::string_view line) const override {
    return m_logical.Width(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  }
  double AlphabetWidth() const override { return m_device.Width(Alphabet()); }

 private:
  // One font's characters' advances, each with half its height more; those of ASCII kept once
  // asked, as a dialog's texts ask for the same letters again.
  class Advances {
   public:
    explicit Advances(const QFontMetrics& metrics)
        : m_metrics(metrics), m_slack((metrics.height() + 1) / 2) {
      m_ascii.fill(kUnknown);
    }
    int Width(const QString& text) const {
      int width = 0;
      for (const QChar character : text) {
        width += Of(character) + m_slack;
      }
      return width;
    }

   private:
    static constexpr int kUnknown = -1;
    int Of(QChar character) const {
      if (character.unicode() >= m_ascii.size()) {
        return m_metrics.horizontalAdvance(character);
      }
      int& known = m_ascii[character.unicode()];
      if (known == kUnknown) {
        known = m_metrics.horizontalAdvance(character);
      }
      return known;
    }

    const QFontMetrics& m_metrics;
    int m_slack;
    mutable std::array<int, 128> m_ascii{};
  };

  Advances m_logical;
  Advances m_device;
};

// The measures of a dialog's font shrunk for the dialog to fit its screen, for fitting its units:
// the texts as they are laid out in the shrunk font; the base units to start from those of the
// full font made smaller alike, and never shorter than the shrunk font's line measured to a
// fraction of a pixel; and pixels of a sixty-fourth of a device pixel, so that the units widen by
// fractions of a pixel where a text needs it and the dialog's size follows the shrink smoothly,
// not in steps of a whole pixel per base unit.
class ShrunkMeasure final : public LaidOutMeasure {
 public:
  ShrunkMeasure(const QFont& shrunk, const DialogUnits& full, double shrink, qreal pixelRatio)
      : LaidOutMeasure(shrunk),
        m_ratio(std::max<double>(1.0, pixelRatio) * kFine),
        m_baseX(full.baseX * shrink),
        m_height(std::max(full.baseY * shrink, QFontMetricsF(shrunk).height())) {}

  double AlphabetWidth() const override { return m_baseX * m_ratio * 52; }
  double Height() const override { return m_height; }
  double PixelRatio() const override { return m_ratio; }

 private:
  static constexpr double kFine = 64;
  double m_ratio;
  double m_baseX;
  double m_height;
};

QFont Shrunk(QFont font, double shrink) {
  font.setPointSizeF(font.pointSizeF() * shrink);
  return font;
}

// The dialog's units in its template's font shrunk by `shrink`, given those in the full font.
DialogUnits ShrunkUnits(const res::DialogTemplate& dialog, const DialogUnits& full, double shrink,
                        qreal pixelRatio, seam::MessageSink& sink) {
  if (shrink >= 1.0) {
    return full;
  }
  const seam::BaseUnits base = sink.Units(
      dialog, ShrunkMeasure(Shrunk(DialogFont(dialog), shrink), full, shrink, pixelRatio));
  return {base.x, base.y};
}

// Whether a dialog in the given units fits the available area with its frame.
bool Fits(const res::DialogTemplate& dialog, const DialogUnits& units, QSize available) {
  const QSize room = available.shrunkBy(FrameAllowance(nullptr));
  return units.X(dialog.rect.cx) <= room.width() && units.Y(dialog.rect.cy) <= room.height();
}

// How much one dialog, whose units in its full font are given, must shrink for its frame to fit
// the available area: not at all where it fits, else as little as fits (to a ten-thousandth), down
// to `smallest`.
double ShrinkToFit(const res::DialogTemplate& dialog, const DialogUnits& full, QSize available,
                   qreal pixelRatio, double smallest, seam::MessageSink& sink) {
  const auto fits = [&](double shrink) {
    return Fits(dialog, ShrunkUnits(dialog, full, shrink, pixelRatio, sink), available);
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
                            QSize available, qreal pixelRatio, seam::MessageSink& sink) {
  // A dialog larger than the screen (a large font, a high scale on a small screen) would put its
  // buttons out of reach: its font, and with it every dialog unit, shrinks until the framed
  // dialog fits, down to half its size, or further at a high scale, down to the size its text has
  // at scale 1. Every dialog of the module shrinks alike, as much as the one that needs it most,
  // so that the program shows one text size and a box is never larger than the window it opens
  // from merely for needing less shrinking.
  const double smallest = std::min(0.5, 1.0 / std::max(1.0, pixelRatio));
  // Each dialog's texts are measured once, in its full font.
  const auto fullUnits = [&](const res::DialogTemplate& each) {
    return UnitsFor(each, DialogFont(each), pixelRatio, sink);
  };
  const DialogUnits full = fullUnits(dialog);
  double shrink = ShrinkToFit(dialog, full, available, pixelRatio, smallest, sink);
  for (const res::DialogTemplate& each : module.dialogs) {
    // Another dialog that fits unshrunk in units above its own asks no shrinking: its texts are
    // measured only where the screen may be too small for it.
    if (&each != &dialog &&
        !Fits(each, UpperUnitsFor(each, DialogFont(each), pixelRatio, sink), available)) {
      shrink = std::min(shrink,
                        ShrinkToFit(each, fullUnits(each), available, pixelRatio, smallest, sink));
    }
  }
  return {Shrunk(DialogFont(dialog), shrink), ShrunkUnits(dialog, full, shrink, pixelRatio, sink),
          shrink};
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

DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio,
                     seam::MessageSink& sink) {
  const seam::BaseUnits base = sink.Units(dialog, FontMeasure(font, pixelRatio));
  return {base.x, base.y};
}

DialogUnits UpperUnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio,
                          seam::MessageSink& sink) {
  const seam::BaseUnits base = sink.Units(dialog, UpperMeasure(font, pixelRatio));
  return {base.x, base.y};
}
