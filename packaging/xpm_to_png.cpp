// Writes the PNG form of one of the program's XPM icons, for the desktop's icon theme.
//
// Usage: xpm_to_png INPUT.xpm OUTPUT.png SIZE
//
// SIZE must be a whole multiple of the drawn image's size: each source pixel becomes a square
// block of identical pixels, so a larger icon stays as crisp as the drawn one instead of being
// blurred by interpolation. The XPM's transparent colour becomes a fully transparent pixel.
// Needs no application object: QImage reads XPM and writes PNG with its built-in handlers.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

int fail(const char* what, const char* arg) {
  std::fprintf(stderr, "xpm_to_png: %s: %s\n", what, arg);
  return 1;
}

// Each pixel of `source` repeated `factor` times across and down.
QImage enlarged(const QImage& source, int factor) {
  QImage result(source.width() * factor, source.height() * factor, QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    for (int x = 0; x < result.width(); ++x) {
      result.setPixel(x, y, source.pixel(x / factor, y / factor));
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xpm_to_png INPUT.xpm OUTPUT.png SIZE\n");
    return 2;
  }
  const char* input = argv[1];
  const char* output = argv[2];

  bool sizeOk = false;
  const int size = QByteArray(argv[3]).toInt(&sizeOk);
  if (!sizeOk || size <= 0) return fail("not a size", argv[3]);

  const QImage source = QImage(QString::fromLocal8Bit(input), "XPM");
  if (source.isNull()) return fail("cannot read as XPM", input);
  if (source.width() != source.height()) return fail("not a square image", input);
  if (size % source.width() != 0) return fail("size is not a whole multiple of the image", argv[3]);

  const QImage image =
      enlarged(source.convertToFormat(QImage::Format_ARGB32), size / source.width());
  if (!image.save(QString::fromLocal8Bit(output), "PNG")) return fail("cannot write", output);
  return 0;
}
