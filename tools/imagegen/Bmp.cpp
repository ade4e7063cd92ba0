/*
 * Builds a BMP in memory and writes it out in one go. Put16 and Put32 append the header fields low
 * byte first. Their order is the file's layout: a 14-byte file header, then 40 bytes of image
 * information, then the pixel rows.
 */
#include "Bmp.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace imagegen {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

bool WriteBmp24(const std::string& path, const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const uint32_t width = uint32_t(rgb.width()), height = uint32_t(rgb.height());
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to 16.
  const uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * height;
  std::vector<uint8_t> file;
  file.reserve(54 + dataSize);
  file.push_back('B');
  file.push_back('M');
  Put32(file, 54 + dataSize);
  Put32(file, 0);
  Put32(file, 54);
  Put32(file, 40);  // the information header
  Put32(file, width);
  Put32(file, height);  // positive: rows bottom first
  Put16(file, 1);
  Put16(file, 24);
  Put32(file, 0);  // no compression
  Put32(file, dataSize);
  Put32(file, 2835);  // 72 pixels per inch
  Put32(file, 2835);
  Put32(file, 0);
  Put32(file, 0);
  // Testing before the decrement lets the unsigned counter reach row 0 and still stop.
  for (uint32_t row = height; row-- > 0;) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(row)));
    for (uint32_t x = 0; x < width; ++x) {
      file.push_back(uint8_t(qBlue(line[x])));
      file.push_back(uint8_t(qGreen(line[x])));
      file.push_back(uint8_t(qRed(line[x])));
    }
    for (uint32_t pad = width * 3; pad < rowBytes; ++pad) file.push_back(0);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // After a failed open this writes nothing and good() returns false.
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  return out.good();
}

}  // namespace imagegen
