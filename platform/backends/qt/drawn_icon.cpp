#include "platform/backends/qt/drawn_icon.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <optional>
#include <vector>

#include "res/xpm_image.h"

DrawnIconEngine::DrawnIconEngine(std::vector<const res::IconGroup*> groups)
    : m_groups(std::move(groups)) {}

QSize DrawnIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
  const int side = std::min(size.width(), size.height());
  return {side, side};
}

const QImage& DrawnIconEngine::Drawn(const res::IconImage& image) {
  QImage& drawn = m_drawn[&image];
  if (drawn.isNull()) {
    // Decoded by the resources' reader; an image it refuses stays null, as an unreadable one does.
    if (const std::optional<res::IndexedImage> read = res::ReadXpm(image.xpm)) {
      const std::vector<std::uint8_t> rgba = res::Rgba(*read);
      drawn = QImage(rgba.data(), read->width, read->height, qsizetype{read->width} * 4,
                     QImage::Format_RGBA8888)
                  .convertToFormat(QImage::Format_ARGB32);
    }
  }
  return drawn;
}

QImage DrawnIconEngine::Rendered(std::string_view drawing, int side) {
  // Qt's SVG image plug-in, loaded only now: the first icon above the drawn sizes.
  QByteArray data = QByteArray::fromRawData(drawing.data(), static_cast<qsizetype>(drawing.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "svg");
  reader.setScaledSize(QSize(side, side));
  return reader.read().convertToFormat(QImage::Format_ARGB32);
}

QImage DrawnIconEngine::ImageAt(int side) {
  for (const res::IconGroup* group : m_groups) {
    if (const res::IconImage* image = res::DrawnImageFor(*group, side)) {
      const QImage& drawn = Drawn(*image);
      return drawn.width() == side
                 ? drawn
                 : drawn.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    if (!group->scalable.empty()) {
      QImage rendered = Rendered(group->scalable, side);
      if (!rendered.isNull()) {
        return rendered;
      }
    }
  }
  // No rule gave an image (no SVG plug-in, or no image divides the size): the largest, smoothed.
  const res::IconImage* largest = nullptr;
  for (const res::IconGroup* group : m_groups) {
    for (const res::IconImage& image : group->images) {
      if (largest == nullptr || image.width > largest->width) {
        largest = &image;
      }
    }
  }
  if (largest == nullptr) {
    return {};
  }
  return Drawn(*largest).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap DrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
  const int side = std::min(size.width(), size.height());
  if (side <= 0) {
    return {};
  }
  QPixmap& made = m_made[side];
  if (made.isNull()) {
    made = QPixmap::fromImage(ImageAt(side));
  }
  // Disabled and selected icons look as the style makes them from the normal one, as Qt's own
  // pixmap icons do.
  if ((mode == QIcon::Disabled || mode == QIcon::Selected) && QApplication::style() != nullptr) {
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, made, &option);
  }
  return made;
}

void DrawnIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  QPixmap shown = pixmap(rect.size() * ratio, mode, state);
  shown.setDevicePixelRatio(ratio);
  painter->drawPixmap(rect.topLeft(), shown);
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
  QList<QSize> sizes;
  for (const res::IconGroup* group : m_groups) {
    for (const res::IconImage& image : group->images) {
      const QSize size(image.width, image.height);
      if (!sizes.contains(size)) {
        sizes.append(size);
      }
    }
  }
  return sizes;
}

QIconEngine* DrawnIconEngine::clone() const {
  return new DrawnIconEngine(*this);
}

QString DrawnIconEngine::key() const {
  return QStringLiteral("DrawnIconEngine");
}
