#pragma once
// JPEG images for tests, made by libjpeg's own encoder. Header-only, so
// that the fuzz seed writer can use it without the test support library.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>  // after cstdio: it needs size_t and FILE

namespace testsupport {

struct SJpegForm {
  int fQuality = 100;
  bool fGrey = false;  // one channel instead of three
  bool fProgressive = false;
  bool fRestartEveryRow = false;
  bool fArithmetic = false;  // only where this libjpeg can write it
  bool fScanPerComponent = false;  // sequential, one scan a component instead of one for all
};

// Fills the samples of row `y`: `row` holds three bytes a pixel, of which a
// grey image uses the first `width`. The row keeps what the last call left.
using JpegRowFiller = std::function<void(int y, std::vector<unsigned char>& row)>;

inline std::vector<unsigned char> EncodeJpeg(int width, int height, const SJpegForm& form,
                                             const JpegRowFiller& fillRow) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = form.fGrey ? 1 : 3;
  cinfo.in_color_space = form.fGrey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, form.fQuality, TRUE);
  if (form.fProgressive) jpeg_simple_progression(&cinfo);
  if (form.fRestartEveryRow) cinfo.restart_in_rows = 1;
#ifdef C_ARITH_CODING_SUPPORTED
  if (form.fArithmetic) cinfo.arith_code = TRUE;
#endif
  static const jpeg_scan_info kScanPerComponent[3] = {
      {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
  if (form.fScanPerComponent) {
    cinfo.scan_info = kScanPerComponent;
    cinfo.num_scans = cinfo.num_components;
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    fillRow(int(cinfo.next_scanline), row);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> data(out, out + size);
  free(out);
  return data;
}

}  // namespace testsupport
