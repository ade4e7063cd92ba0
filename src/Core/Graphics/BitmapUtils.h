#pragma once
// Creating bitmaps for a destination, pixel operations on them, and the
// JPEG decoders.
//
// JPEG and BMP decoding share one row buffer of 12288 bytes (4096 pixels x
// 3): main thread only, not re-entrant.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"
#include "Core/Graphics/RGBColor.h"

namespace NSRavlin {

class CABCBitmap;
class CBitmap1;
class CBitmap8;
class CBitmap32;
class CBitmapDest;
class CMedia;
struct CMacColorIcon;

class CBitmapUtils {
 public:
  static constexpr int kRowBufferSize = 12288;
  static constexpr int kErrorRowOffset = 6144;
  static constexpr int kMaxDecodeWidth = 4096;
  static constexpr int kMax16BitDecodeWidth = 2048;

  static CABCBitmap* CreateBitmap(int16_t width, int16_t height, const CBitmapDest* bitmapDest);
  // 32 or 16; 24 raises an assertion and answers null.
  static CABCBitmap* CreateDirectPixelBitmap(int16_t width, int16_t height, uint8_t bitDepth);
  static int16_t CalcRowBytes(int16_t bitmapWidth, uint8_t depth, int32_t alignment);
  static CBitmap1* BuildMask(const CBitmap32* bitmap32, int16_t inX, int16_t inY, int16_t width,
                             int16_t height, CRGBColor transparentColor);
  static void GrayOutBitmap(CBitmap32* bitmap, CRGBColor transparentColor,
                            CRGBColor backgroundColor);
  static void SearchAndReplace32Bit(CBitmap32* bitmap, CRGBColor newColor, CRGBColor oldColor);
  static void ChangeBitmapBackground(CBitmap32* bitmap, CRGBColor newBackground);
  static void DrawPaletteInBitmap(CBitmap8* bitmap);

  // --- JPEG. A damaged image throws XBadFormat (nothing is kept), and so
  // does a frame larger than any image the editor draws or than its data
  // can describe, before anything is allocated for it; an image of more
  // scans than its size allows (sequential or progressive, counted in the
  // data before decoding) throws as well. An image cut short
  // in its scan data decodes (unless too little is left to describe its
  // frame): the memory source ends it with an end marker, and the rows
  // the data does not reach come out grey. A missing
  // resource fails as the resource file's Read does.
  static CABCBitmap* LoadBitmapFromJPEGResource(const CBitmapDest* bitmapDest, TBitmapID bitmapID);
  // `media` must be a CMemoryMedia.
  static CABCBitmap* UnpackJPEG(const CBitmapDest* bitmapDest, CMedia* media);
  static CABCBitmap* UnpackJPEGTo8Bit(const CBitmapDest* bitmapDest, const unsigned char* data,
                                      int32_t size);
  static CABCBitmap* UnpackJPEGToDirectPixel(const CBitmapDest* bitmapDest,
                                             const unsigned char* data, int32_t size);

  // The 16-bit error diffusion of one decoded row (3 bytes per pixel) into
  // big-endian 5-5-5 words; `error` is the error row, `carry` the three
  // running carries (kept from row to row).
  static void DitherRowTo16Bit(const unsigned char* row, int width, unsigned char* error,
                               int carry[3], unsigned char* target);

  // A platform colour icon of the bitmap (owned by the caller).
  static CMacColorIcon* MacBuildCIcon(const CBitmap32* bitmap32);

  // The shared row buffer of the decoders.
  static unsigned char* GetSharedRowBuffer();
};

}  // namespace NSRavlin
