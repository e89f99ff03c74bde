// Writes the program's icon as the desktop's icon theme images, one PNG a size, by the window
// icon's own rule (platform/backends/qt/drawn_icon.h): the drawn 16 and 32 pixel images as they
// are, the larger sizes rendered from the icon's scalable drawing; and the drawing itself as the
// theme's scalable icon.
//
// Usage: icon_theme OUTPUT_DIR NAME    writes OUTPUT_DIR/<size>x<size>/apps/NAME.png and
//                                      OUTPUT_DIR/scalable/apps/NAME.svg
//
// Needs no application object: QImage reads XPM and writes PNG with its built-in handlers, and
// Qt's SVG image plug-in renders the drawing. A size that cannot be rendered fails the build
// rather than fall back to an enlarged drawn image.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdio>

#include "platform/backends/qt/drawn_icon.h"
#include "res/resource.h"
#include "res/resource_format.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_theme OUTPUT_DIR NAME\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const res::IconGroup* group = res::Find(res::ProgramResources().icons, IDR_MAINFRAME);
  if (group == nullptr) {
    std::fprintf(stderr, "icon_theme: the resources have no program icon\n");
    return 1;
  }
  if (group->scalable.empty()) {
    std::fprintf(stderr, "icon_theme: the program icon has no scalable drawing\n");
    return 1;
  }
  DrawnIconEngine engine({group});
  for (const int size : res::kIconSizes) {
    if (res::DrawnImageFor(*group, size) == nullptr &&
        !QImageReader::supportedImageFormats().contains("svg")) {
      std::fprintf(stderr, "icon_theme: Qt has no SVG image plug-in to render %d pixels\n", size);
      return 1;
    }
    const QImage image = engine.ImageAt(size).convertToFormat(QImage::Format_ARGB32);
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
    if (image.size() != QSize(size, size) || !QDir().mkpath(folder) ||
        !image.save(folder + QLatin1Char('/') + name + ".png", "PNG")) {
      std::fprintf(stderr, "icon_theme: cannot make %d pixels into %s\n", size, qPrintable(folder));
      return 1;
    }
  }
  const QString folder = output + QStringLiteral("/scalable/apps");
  QFile drawing(folder + QLatin1Char('/') + name + ".svg");
  if (!QDir().mkpath(folder) || !drawing.open(QIODevice::WriteOnly) ||
      drawing.write(group->scalable.data(), static_cast<qint64>(group->scalable.size())) !=
          static_cast<qint64>(group->scalable.size())) {
    std::fprintf(stderr, "icon_theme: cannot write into %s\n", qPrintable(folder));
    return 1;
  }
  return 0;
}
