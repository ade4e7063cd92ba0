#pragma once
// Offscreen pixel images that are canvases too. The kinds differ only in
// depth: CBitmap1 (masks; 1 is black, leftmost pixel 0x80), CBitmap8
// (indices into a 256-entry colour table), CBitmap16 (big-endian words,
// bit 15 unused, red 14..10, green 9..5, blue 4..0) and CBitmap32 (CPixel32:
// unused, red, green, blue bytes). Rows lie GetRowBytes() apart, a multiple
// of 4. Pixel code reaches the memory through OpenRead/OpenEdit, which
// count readers and editors.

#include <cstdint>

#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

class CPalette;

struct CPixel32 {
  uint8_t fUnused = 0;
  uint8_t fRed = 0;
  uint8_t fGreen = 0;
  uint8_t fBlue = 0;
};
static_assert(sizeof(CPixel32) == 4);

struct CBitmapInfo {
  int16_t fWidth = 0;
  int16_t fHeight = 0;
  int32_t fRowBytes = 0;
  uint8_t fBitDepth = 0;
  const CPalette* fPalette = nullptr;
};

class CABCBitmap : public CABCCanvas {
 public:
  ~CABCBitmap() override;

  CABCBitmap* GetDestBitmap() override { return this; }
  uint8_t GetBitDepth() const override;
  virtual bool DebugValidate() const;
  // Copies the part (sourceX, sourceY, width, height) to (x, y) on `dest`,
  // converted to its depth.
  virtual void DrawBitmapToCanvas(CABCCanvas* dest, int16_t x, int16_t y, int16_t sourceX,
                                  int16_t sourceY, int16_t width, int16_t height) const;

  int16_t GetWidth() const;
  int16_t GetHeight() const;
  CLocalRect GetRect() const;
  int32_t GetRowBytes() const;
  unsigned char* GetPixelPtr() const;
  const CPalette* GetPalette() const { return nullptr; }
  CBitmapInfo GetInfo() const;

  void SetOriginPos(int16_t x, int16_t y);
  void GetOriginPos(int16_t* x, int16_t* y) const;

  // The bottom-left pixel read as a CPixel32, channels << 8.
  CRGBColor GetTransparentColor() const;
  void Erase(const CRGBColor& color);

  // --- pixel access
  const unsigned char* OpenRead() const;
  void CloseRead(const unsigned char** pixelPtr) const;
  unsigned char* OpenEdit();
  void CloseEdit(unsigned char** pixelPtr);

  // --- platform half
  CGrafPort* MacGetPixMapHandle() const;
  uint32_t MacGetPaletteSeed() const;
  bool MacIsSeedSameAsMainDevice() const;

 protected:
  // Takes the port (owned from now on) and builds the proxy on it.
  explicit CABCBitmap(CGrafPort* port);
  static CGrafPort* MacCreateDirectGWorld(int16_t width, int16_t height, uint8_t bitDepth);
  static CGrafPort* MacCreate8BitGWorld(int16_t width, int16_t height, CTabHandle colorTable);

 private:
  mutable int16_t fOpenEditCount = 0;
  mutable int16_t fOpenReadCount = 0;
};

class CBitmap1 : public CABCBitmap {
 public:
  CBitmap1(int16_t width, int16_t height);
  ~CBitmap1() override;
  static unsigned char SetBitWhite(unsigned char byte, unsigned char bitMask) {
    return static_cast<unsigned char>(byte & ~bitMask);
  }
  static unsigned char SetBitBlack(unsigned char byte, unsigned char bitMask) {
    return static_cast<unsigned char>(byte | bitMask);
  }
  void InvertBlackAndWhite();
};

class CBitmap8 : public CABCBitmap {
 public:
  CBitmap8(int16_t width, int16_t height, const CPalette* palette);
  CBitmap8(int16_t width, int16_t height, CTabHandle colorTable);
  ~CBitmap8() override;
  // Index 0 and 255 change places (white and black in framework palettes).
  void InvertBlackAndWhite();
};

class CBitmap16 : public CABCBitmap {
 public:
  CBitmap16(int16_t width, int16_t height);
  ~CBitmap16() override;
};

class CBitmap32 : public CABCBitmap {
 public:
  CBitmap32(int16_t width, int16_t height);
  ~CBitmap32() override;

  // Platform half. Takes the colours of `image` from its top left corner;
  // the part of the bitmap the image does not cover keeps its pixels.
  void CopyFromImage(const QImage& image);
};

}  // namespace NSRavlin
