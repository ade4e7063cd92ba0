#pragma once
// Valid images for the image readers' robustness tests and the fuzz
// targets' seeds: a picture with some detail, and JPEG data of every form
// libjpeg's own encoder writes.

#include <QImage>
#include <cstddef>
#include <algorithm>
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

// Headers that ask the decoder for more than the editor draws.

// Where the first marker `code` from `from` on starts; the data's size when
// there is none.
inline size_t FindMarker(const Bytes& jpeg, uint8_t code, size_t from = 0) {
  for (size_t i = from; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  return jpeg.size();
}

// An image's header of `kind` declaring `width` x `height`, cut after its
// first scan header and given `scanBytes` of scan data and an end marker.
inline Bytes CutHeader(EJpegKind kind, int width, int height, size_t scanBytes) {
  Bytes jpeg = EncodeJpeg(kind, 16, 16);
  size_t frame = jpeg.size();
  for (uint8_t code : {0xC0, 0xC1, 0xC2, 0xC9, 0xCA}) frame = std::min(frame, FindMarker(jpeg, code));
  jpeg[frame + 5] = uint8_t(height >> 8);
  jpeg[frame + 6] = uint8_t(height);
  jpeg[frame + 7] = uint8_t(width >> 8);
  jpeg[frame + 8] = uint8_t(width);
  const size_t scan = FindMarker(jpeg, 0xDA);
  jpeg.resize(scan + 2 + (size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]));
  jpeg.insert(jpeg.end(), scanBytes, 0x00);
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

inline Bytes ProgressiveHeader(int width, int height, size_t scanBytes) {
  return CutHeader(EJpegKind::kProgressive, width, height, scanBytes);
}

// A `side` x `side` grey progressive image of `scans` DC scans, each one
// bit of data a block.
inline Bytes ManyScans(int scans, int side = 8) {
  Bytes jpeg = {0xFF, 0xD8,
                0xFF, 0xDB, 0x00, 0x43, 0x00};  // one quantisation table of all ones
  jpeg.insert(jpeg.end(), 64, 0x01);
  const Bytes frame = {0xFF, 0xC2, 0x00, 0x0B, 0x08, uint8_t(side >> 8), uint8_t(side), uint8_t(side >> 8),
                       uint8_t(side), 0x01, 0x01, 0x11, 0x00};
  jpeg.insert(jpeg.end(), frame.begin(), frame.end());
  // A DC table of one code, '0', for a difference of category 0.
  const Bytes table = {0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
  jpeg.insert(jpeg.end(), table.begin(), table.end());
  Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00};
  const size_t blocks = size_t(side / 8) * size_t(side / 8);
  scan.insert(scan.end(), blocks / 8, 0x00);
  scan.push_back(uint8_t(0xFF >> (blocks % 8)));  // the last codes, padded with ones
  for (int i = 0; i < scans; ++i) jpeg.insert(jpeg.end(), scan.begin(), scan.end());
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

// A `side` x `side` flat colour image of `kind` (baseline or arithmetic
// coding), sequential with one scan a component, whose first scan is
// followed by `emptyScans` more headers of that scan without data, 10
// bytes each: every one another pass of the decoder over the frame.
inline Bytes EmptyScans(EJpegKind kind, int emptyScans, int side = 512) {
  testsupport::SJpegForm form;
  form.fQuality = 80;
  form.fArithmetic = kind == EJpegKind::kArithmetic;
  form.fScanPerComponent = true;
  Bytes jpeg = testsupport::EncodeJpeg(side, side, form, [](int, std::vector<unsigned char>& row) {
    std::fill(row.begin(), row.end(), uint8_t(0x80));
  });
  const size_t first = FindMarker(jpeg, 0xDA);
  const Bytes header(
      jpeg.begin() + std::ptrdiff_t(first),
      jpeg.begin() + std::ptrdiff_t(first + 2 + (size_t(jpeg[first + 2]) << 8 | jpeg[first + 3])));
  jpeg.resize(FindMarker(jpeg, 0xDA, first + 2));
  for (int i = 0; i < emptyScans; ++i) jpeg.insert(jpeg.end(), header.begin(), header.end());
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

}  // namespace samples
