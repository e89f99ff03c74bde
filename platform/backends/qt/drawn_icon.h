// A QIcon engine over the drawn images of icon groups. It offers the drawn sizes only, and makes
// any other size when asked: a whole multiple of a drawn image pixel by pixel (which image, the
// resources decide), else the largest image scaled smoothly. Nothing is enlarged before a window
// asks for it, so a window icon on X11 carries the drawn sizes and no more. Private to the Qt
// backend.
#pragma once

#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <map>
#include <vector>

#include "res/resource_format.h"

class DrawnIconEngine : public QIconEngine {
 public:
  // The groups are searched in order for an image; they outlive the engine (resources are static).
  explicit DrawnIconEngine(std::vector<const res::IconGroup*> groups);

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override;

 private:
  const QImage& Drawn(const res::IconImage& image);
  QPixmap Make(int side);

  std::vector<const res::IconGroup*> m_groups;
  std::map<const res::IconImage*, QImage> m_drawn;  // each XPM read once
  std::map<int, QPixmap> m_made;                    // by side, in the normal mode
};
