#pragma once
// A table of 256 colours. Palettes built from the framework's own colours
// keep 20 fixed greys around 236 free entries: entries 0..4 fixed colours
// 0..4, 5..240 the given colours, 241..255 fixed colours 5..19; entry 0 is
// white and 255 black.

#include <cstdint>
#include <memory>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Graphics/RGBColor.h"

namespace NSRavlin {

class CPalette {
 public:
  static constexpr int kFreeColors = 236;
  static constexpr int kRCOLSize = 708;
  static const CRGBColor gFixedRavlinColors[20];

  // From 236 colours.
  explicit CPalette(const CRGBColor* colorArray);
  // The table's colours as they are (asserts a non-zero seed).
  explicit CPalette(CTabHandle colorTable);
  ~CPalette();
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;

  const CColorTable* GetNative() const { return fNativePalette.get(); }
  CRGBColor GetColor(uint16_t index) const;
  void GetPaletteArray(CRGBColor* array) const;
  // A new table of these colours with a fresh seed; the caller owns it.
  CTabHandle MacCreateColorTable() const;

  // The "RCOL" resource of that id: 236 triplets of 8-bit red, green, blue.
  static CPalette* LoadRavlinRCOL(int16_t resourceID);
  // Builds the palette from an "RCOL" body (the resource-free half, also
  // used by tests); a body of another size raises an assertion and the
  // missing colours are black.
  static CPalette* MakeFromRCOL(const unsigned char* bytes, int32_t size);
  // The colours of a 'PICT' resource: not supported here (no pictures in
  // our resource files), throws XNotFound.
  static CPalette* MacLoadPict(int16_t pictResourceID);

 private:
  std::unique_ptr<CColorTable> fNativePalette;
};

}  // namespace NSRavlin
