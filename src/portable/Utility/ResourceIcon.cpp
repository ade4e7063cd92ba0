/*
 * Decodes 16 x 16 icon resources into 32-bit ARGB pixels and draws them. Loading tries the colour
 * kind first and the black-and-white kind second, and checks the byte count before a decoder runs,
 * because the decoders index the bytes without checks. No icon is kept here, so each draw finds
 * and decodes the resource again.
 */
#include "portable/Utility/ResourceIcon.h"

#include <cstdint>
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
  // A negative file number is treated like a missing resource: the caller gets null.
  if (file < 0) return nullptr;
  return NSRavlin::MacFindResource(file, NSRavlin::PackStringToLong(type), id);
}

uint32_t Argb(unsigned alpha, unsigned red, unsigned green, unsigned blue) {
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

NSRavlin::CIcon ColorIcon(const std::vector<unsigned char>& data) {
  std::vector<uint32_t> pixels(format::kIconSize * format::kIconSize);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const unsigned char* pixel = data.data() + 4 * i;
    // Only the exact drawn value makes a pixel opaque; a mask byte of 0x80 gives alpha 0.
    pixels[i] = Argb(pixel[0] == format::kMaskDrawn ? 255 : 0, pixel[1], pixel[2], pixel[3]);
  }
  return NSRavlin::CIcon(format::kIconSize, format::kIconSize, pixels.data());
}

NSRavlin::CIcon BlackAndWhiteIcon(const std::vector<unsigned char>& data) {
  std::vector<uint32_t> pixels;
  pixels.reserve(format::kIconSize * format::kIconSize);
  const unsigned char* bits = data.data();
  // The mask rows follow the 16 image rows of 2 bytes, so they start at byte 32.
  const unsigned char* mask = bits + format::kIconSize * format::kBlackAndWhiteRowBytes;
  for (int y = 0; y < format::kIconSize; ++y) {
    const unsigned rowBits = (bits[2 * y] << 8) | bits[2 * y + 1];
    const unsigned rowMask = (mask[2 * y] << 8) | mask[2 * y + 1];
    for (int x = 0; x < format::kIconSize; ++x) {
      // Column 0 tests 0x8000 and column 15 tests 0x0001.
      const unsigned bit = 0x8000u >> x;
      const unsigned value = (rowBits & bit) ? 0 : 255;
      pixels.push_back(Argb((rowMask & bit) ? 255 : 0, value, value, value));
    }
  }
  return NSRavlin::CIcon(format::kIconSize, format::kIconSize, pixels.data());
}

}  // namespace

NSRavlin::CIcon CResourceIcon::LoadIcon(int16_t resourceID) {
  // The resource file lies outside the program: an icon of the wrong size
  // is reported and not drawn.
  if (const auto* color = FindIconResource(format::kColorIconType, resourceID)) {
    if (color->size() == format::kColorIconBytes) return ColorIcon(*color);
    // After the report the search goes on, so a damaged colour icon can still be replaced by the
    // black-and-white icon of the same id.
    _Assert(__FILE__, __LINE__);
  }
  if (const auto* blackAndWhite = FindIconResource(format::kBlackAndWhiteIconType, resourceID)) {
    if (blackAndWhite->size() == format::kBlackAndWhiteIconBytes)
      return BlackAndWhiteIcon(*blackAndWhite);
    _Assert(__FILE__, __LINE__);
  }
  return NSRavlin::CIcon();
}

void CResourceIcon::DrawIcon(CCanvasEx& canvas, const NSRavlin::CLocalRect& rect, bool) const {
  const NSRavlin::CIcon icon = LoadIcon(fMacResourceID);
  if (!icon.IsNull()) canvas.DrawImage(rect, icon);
}
