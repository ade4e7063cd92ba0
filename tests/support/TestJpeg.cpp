/*
 * Encodes rows supplied by a callback into a JPEG in memory, one scanline at a time through
 * libjpeg's compressor.
 */
#include "support/TestJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace testsupport {

std::vector<unsigned char> EncodeJpeg(int width, int height, const SJpegForm& form, const JpegRowFiller& fillRow) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // Set before the compressor is created, because creating it can already report errors. The
  // standard handler ends the process on a fatal one.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = form.fGrey ? 1 : 3;
  cinfo.in_color_space = form.fGrey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the colour space set above and overwrite the coding parameters, so
  // quality, progression and restarts come after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, form.fQuality, TRUE);
  if (form.fProgressive) jpeg_simple_progression(&cinfo);
  if (form.fRestartEveryRow) cinfo.restart_in_rows = 1;
#ifdef C_ARITH_CODING_SUPPORTED
  if (form.fArithmetic) cinfo.arith_code = TRUE;
#endif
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
  // libjpeg allocated this buffer with malloc and destroying the compressor does not free it,
  // hence the copy first.
  free(out);
  return data;
}

}  // namespace testsupport
