#include "portable/Utility/ResourceIcon.h"

#include <vector>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Utility/IconResourceFormat.h"

namespace format = IconResourceFormat;

namespace {

const std::vector<unsigned char>* FindIconResource(const char* type, int16_t id) {
  const int16_t file = NSRavlin::MacGetApplicationResFile();
  if (file < 0) return nullptr;
  return NSRavlin::MacFindResource(file, NSRavlin::PackStringToLong(type), id);
}

QImage ColorIconImage(const std::vector<unsigned char>& data) {
  QImage image(format::kIconSize, format::kIconSize, QImage::Format_ARGB32);
  const unsigned char* pixel = data.data();
  for (int y = 0; y < format::kIconSize; ++y) {
    for (int x = 0; x < format::kIconSize; ++x, pixel += 4) {
      const int alpha = pixel[0] == format::kMaskDrawn ? 255 : 0;
      image.setPixel(x, y, qRgba(pixel[1], pixel[2], pixel[3], alpha));
    }
  }
  return image;
}

QImage BlackAndWhiteIconImage(const std::vector<unsigned char>& data) {
  QImage image(format::kIconSize, format::kIconSize, QImage::Format_ARGB32);
  const unsigned char* bits = data.data();
  const unsigned char* mask = bits + format::kIconSize * format::kBlackAndWhiteRowBytes;
  for (int y = 0; y < format::kIconSize; ++y) {
    const unsigned rowBits = (bits[2 * y] << 8) | bits[2 * y + 1];
    const unsigned rowMask = (mask[2 * y] << 8) | mask[2 * y + 1];
    for (int x = 0; x < format::kIconSize; ++x) {
      const unsigned bit = 0x8000u >> x;
      const int value = (rowBits & bit) ? 0 : 255;
      image.setPixel(x, y, qRgba(value, value, value, (rowMask & bit) ? 255 : 0));
    }
  }
  return image;
}

}  // namespace

QImage CResourceIcon::LoadImage(int16_t resourceID) {
  // The resource file lies outside the program: an icon of the wrong size
  // is reported and not drawn.
  if (const auto* color = FindIconResource(format::kColorIconType, resourceID)) {
    if (color->size() == format::kColorIconBytes) return ColorIconImage(*color);
    _Assert(__FILE__, __LINE__);
  }
  if (const auto* blackAndWhite = FindIconResource(format::kBlackAndWhiteIconType, resourceID)) {
    if (blackAndWhite->size() == format::kBlackAndWhiteIconBytes)
      return BlackAndWhiteIconImage(*blackAndWhite);
    _Assert(__FILE__, __LINE__);
  }
  return QImage();
}

void CResourceIcon::DrawIcon(CCanvasEx& canvas, const NSRavlin::CLocalRect& rect, bool) const {
  const QImage image = LoadImage(fMacResourceID);
  if (!image.isNull()) canvas.DrawImage(rect, image);
}
