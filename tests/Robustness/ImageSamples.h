#pragma once
// Valid images for the image readers' robustness tests and the fuzz
// targets' seeds: a picture with some detail, and JPEG data of every form
// libjpeg's own encoder writes.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>  // after cstdio: it needs size_t and FILE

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
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  const bool grey = kind == EJpegKind::kGrey;
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  if (kind == EJpegKind::kProgressive) jpeg_simple_progression(&cinfo);
  if (kind == EJpegKind::kRestarts) cinfo.restart_in_rows = 1;
#ifdef C_ARITH_CODING_SUPPORTED
  if (kind == EJpegKind::kArithmetic) cinfo.arith_code = TRUE;
#endif
  jpeg_start_compress(&cinfo, TRUE);
  const QImage picture = TestPicture(width, height);
  std::vector<unsigned char> row(size_t(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < width; ++x) {
      const QRgb p = picture.pixel(x, int(cinfo.next_scanline));
      if (grey) {
        row[size_t(x)] = uint8_t(qGray(p));
      } else {
        row[3 * size_t(x)] = uint8_t(qRed(p));
        row[3 * size_t(x) + 1] = uint8_t(qGreen(p));
        row[3 * size_t(x) + 2] = uint8_t(qBlue(p));
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes data(out, out + size);
  free(out);
  return data;
}

}  // namespace samples
