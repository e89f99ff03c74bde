// A QIcon engine over the drawn images of icon groups. It offers the drawn sizes only, and makes
// any other size when asked, by the resources' rule (res::DrawnImageFor): a drawn image at its
// size, the scalable drawing rendered at the sizes no image is drawn at (through Qt's SVG image
// plug-in, loaded on the first such size), and where a group has no drawing, a whole multiple of
// a drawn image pixel by pixel; else the largest image scaled smoothly. Nothing is made before a
// window asks for it, so a window icon on X11 carries the drawn sizes and no more, and the
// plug-in stays unloaded at start-up. Private to the Qt backend and to the icon theme's writer.
#pragma once

#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <map>
#include <string_view>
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

  // The icon at `side` pixels by the rule above, as an image: needs no application object.
  QImage ImageAt(int side);

 private:
  const QImage& Drawn(const res::IconImage& image);
  static QImage Rendered(std::string_view drawing, int side);

  std::vector<const res::IconGroup*> m_groups;
  std::map<const res::IconImage*, QImage> m_drawn;  // each XPM read once
  std::map<int, QPixmap> m_made;                    // by side, in the normal mode
};
