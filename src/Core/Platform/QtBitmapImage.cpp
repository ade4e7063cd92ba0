// The platform half of bitmaps: colours taken from a platform image.
#include <QImage>
#include <algorithm>

#include "Core/Graphics/Bitmap.h"

namespace NSRavlin {

// Copies the colours of a Qt image, pixel by pixel, into the bitmap's own 32-bit pixels between
// OpenEdit and CloseEdit, over the top left area that both share; bitmap pixels outside that area
// are not written here.
void CBitmap32::CopyFromImage(const QImage& image) {
  const QImage source = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
  const int width = std::min(source.width(), static_cast<int>(GetWidth()));
  const int height = std::min(source.height(), static_cast<int>(GetHeight()));
  unsigned char* pixels = OpenEdit();
  // Rows are stepped by the bitmap's own row length, which need not equal width times pixel size.
  const int32_t rowBytes = GetRowBytes();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<CPixel32*>(pixels + y * rowBytes);
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      row[x] = CPixel32{0, static_cast<uint8_t>(qRed(in[x])), static_cast<uint8_t>(qGreen(in[x])),
                        static_cast<uint8_t>(qBlue(in[x]))};
    }
  }
  CloseEdit(&pixels);
}

}  // namespace NSRavlin
