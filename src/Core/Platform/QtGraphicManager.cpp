// The screens, as the platform reports them.

#include <QGuiApplication>
#include <QScreen>

#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/QtFontEngine.h"
#include "Core/Platform/QtPixelGeometry.h"

namespace NSRavlin {

namespace {

std::vector<CGDevice> gDevices;
bool gDevicesRead = false;

// The standard 8-bit colours of a screen: a 6 x 6 x 6 colour cube from
// white (entry 0) down, then greys, black last.
void FillStandardColorTable(CColorTable* table) {
  int e = 0;
  for (int r = 5; r >= 0; --r)
    for (int g = 5; g >= 0; --g)
      for (int b = 5; b >= 0; --b) {
        if (e == 215) break;  // black comes last
        table->fEntries[e++] = RGBColor{static_cast<uint16_t>(r * 0x3333),
                                        static_cast<uint16_t>(g * 0x3333),
                                        static_cast<uint16_t>(b * 0x3333)};
      }
  for (int i = 0; e < 255; ++i, ++e) {
    uint16_t v = static_cast<uint16_t>((39 - i) * 0xFFFF / 40);
    table->fEntries[e] = RGBColor{v, v, v};
  }
  table->fEntries[255] = RGBColor{0, 0, 0};
  table->fSeed = CColorTable::NewSeed();
}

uint8_t DepthOf(int qtDepth) {
  if (qtDepth <= 8) return 8;
  if (qtDepth <= 16) return 16;
  return 32;  // 24 and 32
}

}  // namespace

std::vector<CGDevice>& CGraphicManager::MacGetDeviceList() {
  if (!gDevicesRead) MacRefreshDeviceList();
  return gDevices;
}

void CGraphicManager::MacRefreshDeviceList() {
  gDevicesRead = true;
  gDevices.clear();
  CFontFace::EnsureGuiApplication();
  QScreen* primary = QGuiApplication::primaryScreen();
  for (QScreen* s : QGuiApplication::screens()) {
    CGDevice d;
    d.fBounds = ToPixelRect(s->geometry());
    d.fPixelSize = DepthOf(s->depth());
    d.fIsMain = s == primary;
    FillStandardColorTable(&d.fColorTable);
    if (d.fIsMain)
      gDevices.insert(gDevices.begin(), d);
    else
      gDevices.push_back(d);
  }
  if (gDevices.empty()) {  // no screen at all: one standard screen
    CGDevice d;
    d.fBounds = CPixelRect(0, 0, 1280, 1024);
    d.fIsMain = true;
    FillStandardColorTable(&d.fColorTable);
    gDevices.push_back(d);
  }
}

}  // namespace NSRavlin
