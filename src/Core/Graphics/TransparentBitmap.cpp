/*
 * Keeps a private 32-bit copy of a picture together with a one-bit mask of the pixels to draw. The
 * mask is either copied from the caller or worked out by comparing each pixel with the bitmap's
 * transparent colour. The 8-bit version is derived from the 32-bit copy when first asked for and
 * then cached. The object owns all three bitmaps and frees them through one routine, which failed
 * constructions use as well.
 */
#include "Core/Graphics/TransparentBitmap.h"

#include <cstring>
#include <memory>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicResources.h"
#include "Core/Foundation/Media.h"
#include "Core/Graphics/Palette.h"

namespace NSRavlin {

CTransparentBitmap::CTransparentBitmap(const CBitmap32* sourceBitmap, int16_t sourceX,
                                       int16_t sourceY, int16_t width, int16_t height) {
  GRAPHIC_REQUIRE(sourceBitmap != nullptr);
  try {
    fBitmap = new CBitmap32(width, height);
    if (sourceBitmap != nullptr) fBitmap->DrawBitmap(0, 0, sourceBitmap, sourceX, sourceY, width, height);
    fMask = new CBitmap1(width, height);
    PrepareAndBuildMask();
  } catch (...) {
    // A destructor never runs for a half-built object: free what was made.
    Dispose();
    throw;
  }
}

CTransparentBitmap::CTransparentBitmap(const CBitmap32* sourceBitmap, const CBitmap1* sourceMask,
                                       int16_t sourceX, int16_t sourceY, int16_t width,
                                       int16_t height) {
  // Both copies use the same source offset and size, so the mask must line up with the bitmap
  // pixel for pixel.
  GRAPHIC_REQUIRE(sourceBitmap != nullptr && sourceMask != nullptr);
  try {
    fBitmap = new CBitmap32(width, height);
    if (sourceBitmap != nullptr) fBitmap->DrawBitmap(0, 0, sourceBitmap, sourceX, sourceY, width, height);
    fMask = new CBitmap1(width, height);
    if (sourceMask != nullptr) fMask->DrawBitmap(0, 0, sourceMask, sourceX, sourceY, width, height);
    Prepare();
  } catch (...) {
    Dispose();
    throw;
  }
}

CTransparentBitmap::CTransparentBitmap(int16_t resourceID) {
  std::unique_ptr<CMedia> media(ReadGraphicResource("BMP ", resourceID));
  // This stands outside the try block because the object owns nothing yet if unpacking throws; the
  // unique_ptr still frees the media.
  fBitmap = CBMPUtils::UnpackBMPTo32Bit(media.get());
  media.reset();
  try {
    fMask = new CBitmap1(fBitmap->GetWidth(), fBitmap->GetHeight());
    PrepareAndBuildMask();
  } catch (...) {
    Dispose();
    throw;
  }
}

CTransparentBitmap::~CTransparentBitmap() { Dispose(); }

// Resets each pointer after deleting it, so a second call does nothing.
void CTransparentBitmap::Dispose() {
  delete fBitmap8;
  fBitmap8 = nullptr;
  delete fBitmap;
  fBitmap = nullptr;
  delete fMask;
  fMask = nullptr;
}

int16_t CTransparentBitmap::GetWidth() const { return fBitmap->GetWidth(); }
int16_t CTransparentBitmap::GetHeight() const { return fBitmap->GetHeight(); }

void CTransparentBitmap::PrepareAndBuildMask() {
  const CRGBColor transparent = fBitmap->GetTransparentColor();
  // Colour components have 16 bits but pixel bytes have 8, so only the high bytes are compared.
  const int r = transparent.fRed >> 8, g = transparent.fGreen >> 8, b = transparent.fBlue >> 8;
  const unsigned char* src = fBitmap->OpenRead();
  unsigned char* bits = fMask->OpenEdit();
  const int32_t srcRow = fBitmap->GetRowBytes(), maskRow = fMask->GetRowBytes();
  for (int y = 0; y < fBitmap->GetHeight(); ++y) {
    unsigned char* m = bits + static_cast<size_t>(y) * maskRow;
    // Every bit starts clear, meaning not drawn, padding included; the loop below only ever sets
    // bits.
    std::memset(m, 0, static_cast<size_t>(maskRow));
    const unsigned char* p = src + static_cast<size_t>(y) * srcRow;
    for (int x = 0; x < fBitmap->GetWidth(); ++x, p += 4) {
      const bool clear = p[1] == r && p[2] == g && p[3] == b;
      // The leftmost pixel is the top bit of its byte: x = 10 gives byte 1 and bit 0x80 >> 2 =
      // 0x20.
      if (!clear) m[x >> 3] = CBitmap1::SetBitBlack(m[x >> 3], static_cast<unsigned char>(0x80 >> (x & 7)));
    }
  }
  fMask->CloseEdit(&bits);
  fBitmap->CloseRead(&src);
}

const CBitmap8* CTransparentBitmap::GetBitmap8() const {
  if (fBitmap8 != nullptr) return fBitmap8;
  CRGBColor colors[CPalette::kFreeColors];
  // The index holds three bits of red on top, then two of blue, then two of green, each scaled to
  // the full 16-bit range. Index 16 is red step 1 of 7, or 9362.
  for (int i = 0; i < 128; ++i)
    colors[i] = CRGBColor(static_cast<uint16_t>((i >> 4) * 65535 / 7),
                          static_cast<uint16_t>((i & 3) * 65535 / 3),
                          static_cast<uint16_t>(((i >> 2) & 3) * 65535 / 3));
  {
    CPalette palette(colors);
    fBitmap8 = new CBitmap8(fBitmap->GetWidth(), fBitmap->GetHeight(), &palette);
  }
  const unsigned char* src = fBitmap->OpenRead();
  unsigned char* dst = fBitmap8->OpenEdit();
  for (int y = 0; y < fBitmap->GetHeight(); ++y) {
    const unsigned char* p = src + static_cast<size_t>(y) * fBitmap->GetRowBytes();
    unsigned char* q = dst + static_cast<size_t>(y) * fBitmap8->GetRowBytes();
    for (int x = 0; x < fBitmap->GetWidth(); ++x, p += 4) {
      // Packs the top bits of each component in the layout of the colour table above. Red 255,
      // green 128, blue 64 give 2 + 4 + 112 = 118, stored as 123.
      const int index = (p[2] >> 6) + ((p[3] >> 6) << 2) + ((p[1] >> 5) << 4);
      GRAPHIC_ASSERT(index <= 127);
      q[x] = static_cast<unsigned char>(index + 5);
    }
  }
  fBitmap8->CloseEdit(&dst);
  fBitmap->CloseRead(&src);
  return fBitmap8;
}

}  // namespace NSRavlin
