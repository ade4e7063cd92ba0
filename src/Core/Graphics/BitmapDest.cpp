/*
 * Settles the depth, palette and colour table that new bitmaps are made with, and at 8 bits
 * derives the colour map for the JPEG decoder. PrecompileColors reads the depth and palette, so
 * the constructors call it only after setting both. The object deletes its palette and table
 * itself, while the map pointers refer to its own arrays.
 */
#include "Core/Graphics/BitmapDest.h"

#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/Palette.h"

namespace NSRavlin {

CBitmapDest::CBitmapDest(uint8_t bitDepth, const CPalette* palette) : fBitDepth(bitDepth) {
  GRAPHIC_REQUIRE(bitDepth == 8 || bitDepth == 16 || bitDepth == 32);
  if (bitDepth == 8) {
    GRAPHIC_REQUIRE(palette != nullptr);
    if (palette == nullptr) {
      fBitDepth = 32;  // nothing to index with: direct colour instead
      return;
    }
    // The palette kept is built from this new table, so the caller's palette is not held.
    fColorTable = palette->MacCreateColorTable();
    GRAPHIC_REQUIRE(fColorTable->fSeed != 0);
    fPalette = new CPalette(fColorTable);
  }
  PrecompileColors();
}

CBitmapDest::CBitmapDest() {
  const CGDevice* main = CGraphicManager::MacGetMainDevice();
  fBitDepth = main->fPixelSize;
  GRAPHIC_REQUIRE(fBitDepth == 8 || fBitDepth == 16 || fBitDepth == 32);
  if (fBitDepth == 8) {
    CColorTable screenTable = main->fColorTable;
    GRAPHIC_REQUIRE(screenTable.fSeed != 0);
    for (int i = 0; i < 256; ++i)
      _Trace("R: %d, G %d, B %d", screenTable.fEntries[i].red, screenTable.fEntries[i].green,
             screenTable.fEntries[i].blue);
    fPalette = new CPalette(&screenTable);
    fColorTable = fPalette->MacCreateColorTable();
    // Bitmaps made for this destination carry the screen's seed.
    fColorTable->fSeed = screenTable.fSeed;
  } else if (fBitDepth != 16 && fBitDepth != 32) {
    // Any other screen depth falls back to 32-bit direct colour.
    fBitDepth = 32;
  }
  PrecompileColors();
}

CBitmapDest::~CBitmapDest() {
  delete fPalette;
  if (fColorTable != nullptr) GRAPHIC_REQUIRE(fColorTable->fSeed != 0);
  delete fColorTable;
}

void CBitmapDest::PrecompileColors() {
  GRAPHIC_REQUIRE(fBitDepth == 8 || fBitDepth == 16 || fBitDepth == 32);
  // For direct colour the map pointers stay null.
  if (fBitDepth != 8 || fPalette == nullptr) return;
  fJPEGColorMap[0] = fJPEGRedArray;
  fJPEGColorMap[1] = fJPEGGreenArray;
  fJPEGColorMap[2] = fJPEGBlueArray;
  for (int i = 0; i < 256; ++i) {
    CRGBColor c = fPalette->GetColor(static_cast<uint16_t>(i));
    // Entry i must match colour table index i, since the decoder writes these positions as pixels.
    // Only a channel's high byte is kept: 0x80FF gives 0x80.
    fJPEGRedArray[i] = static_cast<unsigned char>(c.fRed >> 8);
    fJPEGGreenArray[i] = static_cast<unsigned char>(c.fGreen >> 8);
    fJPEGBlueArray[i] = static_cast<unsigned char>(c.fBlue >> 8);
  }
}

}  // namespace NSRavlin
