/*
 * Converts an image to packed RGB and feeds it row by row to libjpeg, returning false when the
 * file can't be opened, flushed or closed.
 */
#include "Jpeg.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace imagegen {

bool WriteJpeg444(const std::string& path, const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(rgb.width());
  info.image_height = JDIMENSION(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // Has to follow jpeg_set_defaults, which gives the luma component factors of 2 and so halves the
  // chroma planes.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  const bool ok = std::fflush(file) == 0;
  // fclose stands first so that the file is closed even when the flush failed.
  return std::fclose(file) == 0 && ok;
}

}  // namespace imagegen
