// Writes the program's icon as the desktop's icon theme images, one PNG a size, from the drawn
// images of the icon group in the resources: the same sizes and the same whole-multiple
// enlargement as the window icon, so that both come from one rule.
//
// Usage: icon_theme OUTPUT_DIR NAME    writes OUTPUT_DIR/<size>x<size>/apps/NAME.png
//
// Each drawn pixel becomes a square block of identical pixels, so a larger icon stays as crisp as
// the drawn one instead of being blurred by interpolation; the XPM's transparent colour becomes a
// fully transparent pixel. Needs no application object: QImage reads XPM and writes PNG with its
// built-in handlers.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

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
  for (const int size : res::kIconSizes) {
    const res::IconImage* drawn = res::DrawnImageFor(*group, size);
    if (drawn == nullptr) {
      std::fprintf(stderr, "icon_theme: no drawn image divides %d\n", size);
      return 1;
    }
    const QImage image = QImage(drawn->xpm)
                             .convertToFormat(QImage::Format_ARGB32)
                             .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
    if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name + ".png", "PNG")) {
      std::fprintf(stderr, "icon_theme: cannot write into %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
