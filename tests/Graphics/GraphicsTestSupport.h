#pragma once
// Helpers of the drawing tests: a graphic manager on a fixed main screen,
// pixel reads from bitmaps, pictures written as text grids, and resources
// in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Graphics/PortGraphic.h"
#include "Core/Foundation/PosixResourceFile.h"

namespace gfxtest {

using namespace NSRavlin;

// 0x00RRGGBB of one pixel of any bitmap (local coordinates of its port).
inline uint32_t Rgb(const CABCBitmap& b, int x, int y) {
  const CPixelPoint o = b.MacGetPixMapHandle()->GetOrigin();
  return b.MacGetPixMapHandle()->GetPixelRGB(x - o.fX, y - o.fY);
}
inline uint32_t Raw(const CABCBitmap& b, int x, int y) {
  const CPixelPoint o = b.MacGetPixMapHandle()->GetOrigin();
  return b.MacGetPixMapHandle()->GetPixelValue(x - o.fX, y - o.fY);
}

// The bitmap as rows of characters: '.' for `background`, '#' for `ink`,
// '?' for anything else.
inline std::vector<std::string> Grid(const CABCBitmap& b, uint32_t background, uint32_t ink) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.GetHeight(); ++y) {
    std::string row;
    for (int x = 0; x < b.GetWidth(); ++x) {
      uint32_t p = b.MacGetPixMapHandle()->GetPixelRGB(x, y);
      row += p == background ? '.' : p == ink ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// All pixel values of a bitmap, for before/after comparisons.
inline std::vector<uint32_t> Snapshot(const CABCBitmap& b) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) v.push_back(b.MacGetPixMapHandle()->GetPixelValue(x, y));
  return v;
}

// A resource file in memory that is the application's resource file while
// this lives; the one before is put back afterwards, also when a failed
// ASSERT ends the test early.
class MemoryAppResFile {
 public:
  MemoryAppResFile() : fSaved(MacGetApplicationResFile()), fFile(MacNewMemoryResFile()) {
    MacSetApplicationResFile(fFile);
  }
  ~MemoryAppResFile() {
    MacSetApplicationResFile(fSaved);
    MacCloseResFile(fFile);
  }
  MemoryAppResFile(const MemoryAppResFile&) = delete;
  MemoryAppResFile& operator=(const MemoryAppResFile&) = delete;

  // Sets resource (type, id) to `bytes`.
  void Set(const char* type, int16_t id, const std::vector<unsigned char>& bytes) {
    MacSetResource(fFile, type, id, bytes.data(), bytes.size());
  }

 private:
  int16_t fSaved;
  int16_t fFile;
};

// A graphic manager over one 32-bit main screen of 1280 x 1024 with a
// 20-pixel menu bar; the screen list is restored afterwards.
class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fSavedDevices = CGraphicManager::MacGetDeviceList();
    auto& devices = CGraphicManager::MacGetDeviceList();
    devices.clear();
    CGDevice main;
    main.fBounds = CPixelRect(0, 0, 1280, 1024);
    main.fPixelSize = 32;
    main.fIsMain = true;
    main.fColorTable = fSavedDevices.empty() ? CColorTable() : fSavedDevices.front().fColorTable;
    main.fColorTable.fSeed = CColorTable::NewSeed();
    devices.push_back(main);
    fSavedMenuBar = CGraphicManager::MacGetMenuBarHeight();
    CGraphicManager::MacSetMenuBarHeight(20);
    CGraphicManager::gGraphicMgr = new CGraphicManager();
    CGraphicManager::gGraphicMgr->ScreenBitDepthOrPaletteChanged();
  }
  void TearDown() override {
    delete CGraphicManager::gGraphicMgr;
    CGraphicManager::gGraphicMgr = nullptr;
    CGraphicManager::MacGetDeviceList() = fSavedDevices;
    CGraphicManager::MacSetMenuBarHeight(fSavedMenuBar);
  }

  std::vector<CGDevice> fSavedDevices;
  int16_t fSavedMenuBar = 0;
};

}  // namespace gfxtest
