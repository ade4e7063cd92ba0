/*
 * Fills 256-entry colour tables, either by setting 236 given colours between fixed greys or by
 * copying a whole table. Each table gets a new seed, even when its colours are copied. Loading
 * from a resource reads the bytes, turns them into colours in MakeFromRCOL and ends in the first
 * constructor. A palette owns its table, while palettes returned by the loaders belong to the
 * caller.
 */
#include "Core/Graphics/Palette.h"

#include <memory>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicResources.h"
#include "Core/Foundation/Media.h"

namespace NSRavlin {

// The order decides the position in the palette: the first five open it, the rest close it. The
// last five are all black and fill entries 251 to 255.
const CRGBColor CPalette::gFixedRavlinColors[20] = {
    {0xFFFF, 0xFFFF, 0xFFFF}, {0xCCCC, 0xCCCC, 0xCCCC}, {0x9999, 0x9999, 0x9999},
    {0x6666, 0x6666, 0x6666}, {0x3333, 0x3333, 0x3333}, {0xEEEE, 0xEEEE, 0xEEEE},
    {0xDDDD, 0xDDDD, 0xDDDD}, {0xBBBB, 0xBBBB, 0xBBBB}, {0xAAAA, 0xAAAA, 0xAAAA},
    {0x8888, 0x8888, 0x8888}, {0x7777, 0x7777, 0x7777}, {0x5555, 0x5555, 0x5555},
    {0x4444, 0x4444, 0x4444}, {0x2222, 0x2222, 0x2222}, {0x1111, 0x1111, 0x1111},
    {0x0000, 0x0000, 0x0000}, {0x0000, 0x0000, 0x0000}, {0x0000, 0x0000, 0x0000},
    {0x0000, 0x0000, 0x0000}, {0x0000, 0x0000, 0x0000}};

CPalette::CPalette(const CRGBColor* colorArray) : fNativePalette(std::make_unique<CColorTable>()) {
  GRAPHIC_REQUIRE(colorArray != nullptr);
  CColorTable& t = *fNativePalette;
  for (int i = 0; i < 5; ++i) t.fEntries[i] = gFixedRavlinColors[i].MacGetColor();
  // Fixed colour 5 lands at 241 and 19 at 255.
  for (int i = 5; i < 20; ++i) t.fEntries[236 + i] = gFixedRavlinColors[i].MacGetColor();
  // A null array, reported above, gives 236 black entries.
  for (int i = 0; i < kFreeColors; ++i)
    t.fEntries[5 + i] = colorArray != nullptr ? colorArray[i].MacGetColor() : RGBColor{};
  t.fSeed = CColorTable::NewSeed();
}

CPalette::CPalette(CTabHandle colorTable) : fNativePalette(std::make_unique<CColorTable>()) {
  GRAPHIC_REQUIRE(colorTable != nullptr && colorTable->fSeed != 0);
  if (colorTable != nullptr) *fNativePalette = *colorTable;
  // Must follow the copy, which brings the source table's seed along.
  fNativePalette->fSeed = CColorTable::NewSeed();
}

CPalette::~CPalette() = default;

CRGBColor CPalette::GetColor(uint16_t index) const {
  GRAPHIC_REQUIRE(index < 256);
  // The mask keeps a bad index inside the table where the report lets the call go on: 256 reads
  // entry 0.
  return CRGBColor(fNativePalette->fEntries[index & 0xFF]);
}

// The array must have room for 256 colours.
void CPalette::GetPaletteArray(CRGBColor* array) const {
  GRAPHIC_REQUIRE(array != nullptr);
  if (array == nullptr) return;
  for (int i = 0; i < 256; ++i) array[i] = CRGBColor(fNativePalette->fEntries[i]);
}

CTabHandle CPalette::MacCreateColorTable() const {
  auto* table = new CColorTable(*fNativePalette);
  table->fSeed = CColorTable::NewSeed();
  return table;
}

CPalette* CPalette::MakeFromRCOL(const unsigned char* bytes, int32_t size) {
  GRAPHIC_REQUIRE(size == kRCOLSize);
  CRGBColor colors[kFreeColors];
  for (int i = 0; i < kFreeColors; ++i) {
    if (bytes == nullptr || 3 * i + 2 >= size) break;  // short data: the rest stays black
    // Each 8-bit value becomes the high byte of a 16-bit one, so 0x80 gives 0x8000.
    colors[i] = CRGBColor(static_cast<uint16_t>(bytes[3 * i] << 8),
                          static_cast<uint16_t>(bytes[3 * i + 1] << 8),
                          static_cast<uint16_t>(bytes[3 * i + 2] << 8));
  }
  return new CPalette(colors);
}

CPalette* CPalette::LoadRavlinRCOL(int16_t resourceID) {
  // Owned here, so the stream is freed even if reading throws.
  std::unique_ptr<CMedia> media(ReadGraphicResource("RCOL", resourceID));
  std::vector<unsigned char> bytes(kRCOLSize, 0);
  int32_t size = media->GetSize();
  // Keeps the read within the 708-byte buffer. A longer resource is cut and passes the size check
  // in MakeFromRCOL; a shorter one keeps its real size and is reported there.
  if (size > kRCOLSize) size = kRCOLSize;
  media->SetPos(0);
  media->Read(size, bytes.data());
  return MakeFromRCOL(bytes.data(), size);
}

CPalette* CPalette::MacLoadPict(int16_t /*pictResourceID*/) { throw XNotFound(); }

}  // namespace NSRavlin
