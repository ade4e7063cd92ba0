#pragma once
// Valid images for the image readers' robustness tests and the fuzz
// targets' seeds: a picture with some detail, and JPEG data of every form
// libjpeg's own encoder writes.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/TestJpeg.h"

namespace samples {

using Bytes = std::vector<unsigned char>;

// A picture with some detail, so that the image data is not all alike.
inline QImage TestPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 59) & 0xFF, ((x ^ y) * 23) & 0xFF));
  return image;
}

enum class EJpegKind { kBaseline, kProgressive, kGrey, kRestarts, kArithmetic };

// Libjpeg's own encoder, so the decoder sees the forms other programs write.
inline Bytes EncodeJpeg(EJpegKind kind, int width, int height) {
  testsupport::SJpegForm form;
  form.fQuality = 80;
  form.fGrey = kind == EJpegKind::kGrey;
  form.fProgressive = kind == EJpegKind::kProgressive;
  form.fRestartEveryRow = kind == EJpegKind::kRestarts;
  form.fArithmetic = kind == EJpegKind::kArithmetic;
  const QImage picture = TestPicture(width, height);
  return testsupport::EncodeJpeg(width, height, form, [&](int y, std::vector<unsigned char>& row) {
    for (int x = 0; x < width; ++x) {
      const QRgb p = picture.pixel(x, y);
      if (form.fGrey) {
        row[size_t(x)] = uint8_t(qGray(p));
      } else {
        row[3 * size_t(x)] = uint8_t(qRed(p));
        row[3 * size_t(x) + 1] = uint8_t(qGreen(p));
        row[3 * size_t(x) + 2] = uint8_t(qBlue(p));
      }
    }
  });
}

}  // namespace samples
