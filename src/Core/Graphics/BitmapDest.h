#pragma once
// The pixel format bitmaps are made for: the main screen's, or an explicit
// depth (8 with a palette, 16 or 32).

#include <cstdint>

#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

class CPalette;

class CBitmapDest {
 public:
  // The main screen's depth and colours.
  CBitmapDest();
  CBitmapDest(uint8_t bitDepth, const CPalette* palette);
  ~CBitmapDest();
  CBitmapDest(const CBitmapDest&) = delete;
  CBitmapDest& operator=(const CBitmapDest&) = delete;

  // Fills the JPEG colour map at 8 bits.
  void PrecompileColors();

  uint8_t fBitDepth = 32;
  CPalette* fPalette = nullptr;
  CTabHandle fColorTable = nullptr;
  unsigned char* fJPEGColorMap[3] = {nullptr, nullptr, nullptr};
  unsigned char fJPEGRedArray[256] = {};
  unsigned char fJPEGGreenArray[256] = {};
  unsigned char fJPEGBlueArray[256] = {};
};

}  // namespace NSRavlin
