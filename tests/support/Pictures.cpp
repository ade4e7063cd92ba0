/*
 * Saves drawn pictures as PNG files, loads the reference ones in one fixed pixel format, and
 * measures how far two pictures differ within an area.
 */
#include "support/Pictures.h"

#include <QRect>
#include <cstdlib>
#include <cstring>

namespace testsupport {

bool SavePicture(const QImage& image, const std::filesystem::path& path) {
  // Quality 0 asks Qt's PNG writer for its strongest compression; PNG is lossless, so no pixel
  // changes.
  return image.save(QString::fromStdString(path.string()), "PNG", 0);
}

std::filesystem::path ReferencePicturePath(const std::string& name) {
  return std::filesystem::path(QUORVEX_TEST_PICTURES_DIR) / name;
}

QImage LoadReferencePicture(const std::string& name) {
  QImage image;
  if (!image.load(QString::fromStdString(ReferencePicturePath(name).string()), "PNG")) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

bool RefreshingReferencePictures() {
  const char* value = std::getenv("QUORVEX_REFRESH_PICTURES");
  return value != nullptr && *value != 0 && std::strcmp(value, "0") != 0;
}

double DifferingFraction(const QImage& a, const QImage& b, const QRegion& area, int tolerance) {
  long all = 0, differing = 0;
  for (const QRect& rect : area) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        ++all;
        if (!a.valid(x, y) || !b.valid(x, y)) {
          ++differing;
          continue;
        }
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        // A pixel counts once, however many of its channels differ: with a tolerance of 8, red 100
        // against 108 still matches and 100 against 109 does not.
        if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
            std::abs(qBlue(p) - qBlue(q)) > tolerance)
          ++differing;
      }
  }
  return all == 0 ? 0.0 : double(differing) / double(all);
}

}  // namespace testsupport
