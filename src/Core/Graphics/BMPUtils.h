#pragma once
// Uncompressed 24-bit BMP data (54-byte header, little-endian fields, rows
// bottom first, blue-green-red, padded to 4 bytes): reading into a
// CBitmap32, writing from any bitmap, and colour icons.

#include <cstdint>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

class CMedia;
class CABCBitmap;
class CBitmap32;

class CBMPHeader {
 public:
  static constexpr int kSize = 54;

  void Unpack(const unsigned char* binary);
  void Pack(unsigned char* binary);

  char fIdentifier[3] = {};
  uint32_t fFileSize = 0;
  uint32_t fImageReserved = 0;
  uint32_t fBitmapDataOffset = 0;
  uint32_t fBitmapHeaderSize = 0;
  int16_t fWidth = 0;
  int16_t fHeight = 0;
  uint16_t fPlanes = 0;
  uint16_t fBitsPerPixel = 0;
  int32_t fCompression = 0;
  uint32_t fBitmapDataSize = 0;
  int32_t fHorisontalResolution = 0;
  int32_t fVerticalResolution = 0;
  int32_t fColors = 0;
  int32_t fImportantColors = 0;
};

// A colour icon: 8-bit colour data on a colour table and a 1-bit mask
// (set where the pixel differs from the bottom-left one).
struct CMacColorIcon {
  CPixelRect fBounds;
  int16_t fResolution = 72;
  CColorTable fColorTable;
  int16_t fColorRowBytes = 0;
  std::vector<unsigned char> fColorData;
  int16_t fMaskRowBytes = 0;
  std::vector<unsigned char> fMaskData;
};

class CBMPUtils {
 public:
  // A new bitmap owned by the caller, from BMP data at the stream's
  // position. Data that breaks the header's rules, or is cut short, throws
  // XBadFormat (after an assertion for rule breaks): no bitmap.
  static CBitmap32* UnpackBMPTo32Bit(CMedia* media);
  static void PackTo24BitBMP(CMedia* media, CABCBitmap* bitmap);
  static CMacColorIcon* MacLoadBMP32IntoCIcon(CMedia* media);
};

}  // namespace NSRavlin
