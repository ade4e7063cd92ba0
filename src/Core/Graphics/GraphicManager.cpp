/*
 * Describes the screens from the device list and keeps a record of the platform's current port, so
 * that a port already current is not set again. The window and canvas overloads build a
 * CMacSuperPort and pass it to the pointer overload, which compares it with the record and
 * switches if they differ. Separately, a poll compares the main device's colour seed with the last
 * one seen; a change renews the screen's bitmap destination and tells the graphics client. The
 * constructor does not fill in gGraphicMgr, though the destructor clears it.
 */
#include "Core/Graphics/GraphicManager.h"

#include <cstdio>

#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicsClient.h"
#include "Core/Graphics/Palette.h"
#include "Core/Foundation/TraceClient.h"

namespace NSRavlin {

CGraphicManager* CGraphicManager::gGraphicMgr = nullptr;

namespace {

int16_t gMenuBarHeight = 22;

// A trace terminal watches how often the current port is read and switched.
void PublishCount(const char* name, uint32_t count) {
  // Room for the largest 32-bit count, 4294967295: ten digits and the terminator.
  char value[16];
  std::snprintf(value, sizeof value, "%u", static_cast<unsigned>(count));
  _TraceVariable("Ravlin Graphics", name, value);
}

}  // namespace

// With no device marked as main, the first in the list stands in, so the list must hold at least
// one.
CGDevice* CGraphicManager::MacGetMainDevice() {
  for (CGDevice& d : MacGetDeviceList())
    if (d.fIsMain) return &d;
  return &MacGetDeviceList().front();
}

int16_t CGraphicManager::MacGetMenuBarHeight() { return gMenuBarHeight; }
void CGraphicManager::MacSetMenuBarHeight(int16_t height) { gMenuBarHeight = height; }

CGraphicManager::CGraphicManager() {
  // The record starts from the real port, so that the first switch is compared with what is
  // actually set.
  MacSyncSuperPort();
  // Taken here so that the first poll reacts only to a later change. Until a change arrives,
  // fCurrentScreenBitmapDest stays null.
  fMainDeviceSeed = MacGetMainDevicePaletteSeed();
  CRGBColor greys[CPalette::kFreeColors];
  for (int i = 0; i < CPalette::kFreeColors; ++i) {
    // Dividing by 236 rather than 235 stops the ramp short of white: it runs from 0 to 235 * 65535
    // / 236 = 65257. Full white comes from the palette's fixed entries.
    uint16_t v = static_cast<uint16_t>(i * 65535 / CPalette::kFreeColors);
    greys[i] = CRGBColor(v, v, v);
  }
  fStandardPalette = new CPalette(greys);
  _Trace("Constructing CGraphicManager");
}

CGraphicManager::~CGraphicManager() {
  _Trace("Destructing CGraphicManager");
  delete fStandardPalette;
  delete fCurrentScreenBitmapDest;
  // Another manager may be registered by now; its pointer must survive.
  if (gGraphicMgr == this) gGraphicMgr = nullptr;
}

uint16_t CGraphicManager::CountScreens() {
  uint16_t n = 0;
  for (const CGDevice& d : MacGetDeviceList())
    if (d.fIsActive) ++n;
  return n;
}

CScreenInfo CGraphicManager::GetScreenInfo(uint16_t screenIndex) {
  uint16_t n = 0;
  for (const CGDevice& d : MacGetDeviceList()) {
    if (!d.fIsActive) continue;
    // n counts active devices only, so the index runs from 0 to CountScreens() - 1. With devices
    // active, inactive, active, index 1 means the third.
    if (n++ != screenIndex) continue;
    CScreenInfo info;
    info.fCompleteRect = d.fBounds.ToRect<CGlobalRect>();
    info.fDesktopArea = info.fCompleteRect;
    info.fBitDepth = d.fPixelSize;
    if (d.fIsMain) {
      info.fMainScreenFlag = true;
      info.fHasMenubarFlag = true;
      info.fMenuBarHeight = MacGetMenuBarHeight();
      // The desktop area loses the menu bar first and then the toolbar, while fCompleteRect keeps
      // the full screen. With a top of 0, a menu bar of 22 and a toolbar frame of 30, the top
      // moves to 22 and then to 22 + 29 = 51.
      info.fDesktopArea.fTop = static_cast<int16_t>(info.fDesktopArea.fTop + info.fMenuBarHeight);
      int16_t toolbarHeight = 0;
      CGraphicsClient* client = CGraphicsClient::GetCurrent();
      if (client != nullptr && client->GetToolbarFrameHeight(&toolbarHeight)) {
        info.fHasApplicationToolbarFlag = true;
        info.fApplicationToolbarHeight = static_cast<int16_t>(toolbarHeight - 1);
        info.fDesktopArea.fTop =
            static_cast<int16_t>(info.fDesktopArea.fTop + info.fApplicationToolbarHeight);
      }
    }
    return info;
  }
  _Assert(__FILE__, __LINE__);
  return CScreenInfo();
}

uint16_t CGraphicManager::GetMainScreenIndex() {
  const uint16_t count = CountScreens();
  for (uint16_t i = 0; i < count; ++i)
    if (GetScreenInfo(i).fMainScreenFlag) return i;
  // Reached when no active device is marked as main; the callers below then describe screen 0.
  _Assert(__FILE__, __LINE__);
  return 0;
}

uint8_t CGraphicManager::GetMainScreenBitDepth() {
  return GetScreenInfo(GetMainScreenIndex()).fBitDepth;
}

CGlobalRect CGraphicManager::GetMainScreenRect() {
  return GetScreenInfo(GetMainScreenIndex()).fCompleteRect;
}

// The caller owns the new object.
CBitmapDest* CGraphicManager::CreateBitmapDestForMainScreen() { return new CBitmapDest(); }

void CGraphicManager::ScreenBitDepthOrPaletteChanged() {
  delete fCurrentScreenBitmapDest;
  // Cleared before the new one is made, so that if making it throws, the destructor does not
  // delete the old one twice. Pointers handed out earlier by GetBitmapDestForMainScreen are dead
  // from here on.
  fCurrentScreenBitmapDest = nullptr;
  fCurrentScreenBitmapDest = CreateBitmapDestForMainScreen();
  if (CGraphicsClient* client = CGraphicsClient::GetCurrent())
    client->ScreenBitmapDestChanged(fCurrentScreenBitmapDest);
}

uint32_t CGraphicManager::MacGetMainDevicePaletteSeed() {
  return MacGetMainDevice()->fColorTable.fSeed;
}

void CGraphicManager::MacPollForSeedChange() {
  const uint32_t seed = MacGetMainDevicePaletteSeed();
  if (seed != fMainDeviceSeed) {
    // Recorded before the client is told, so that a poll made during that call does not start the
    // change again.
    fMainDeviceSeed = seed;
    ScreenBitDepthOrPaletteChanged();
  }
}

// --- super port

void CGraphicManager::MacSyncSuperPort() {
  CGrafPort* port = nullptr;
  GDHandle device = nullptr;
  MacGetGWorld(&port, &device);
  fMacCurrentSuperPort = CMacSuperPort(port, device);
  ++fGetGWorldCount;
  PublishCount("MacOS::GetGWorld() call count", fGetGWorldCount);
}

bool CGraphicManager::DebugMacIsSuperPortInSync() const {
  CGrafPort* port = nullptr;
  // This read is not counted, and only the port is compared, not the device.
  MacGetGWorld(&port, nullptr);
  if (port != fMacCurrentSuperPort.GetPort()) {
    // A mismatch is answered with false although the record is now corrected; asking again at once
    // would give true.
    const_cast<CGraphicManager*>(this)->MacSyncSuperPort();
    return false;
  }
  return true;
}

void CGraphicManager::MacSetSuperPort(const CMacSuperPort* superPort) {
  // Checked in every build: it also mends our record of the port when the
  // platform's current port changed behind our back (a port deleted while
  // current), so that the set below is not wrongly skipped.
  [[maybe_unused]] const bool inSync = DebugMacIsSuperPortInSync();
  GRAPHIC_ASSERT(inSync);
  if (superPort == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!superPort->IsEqual(&fMacCurrentSuperPort)) {
    MacSetGWorld(superPort->GetPort(), superPort->GetDevice());
    fMacCurrentSuperPort = *superPort;
    ++fSetGWorldCount;
    PublishCount("MacOS::SetGWorld() call count", fSetGWorldCount);
  }
  GRAPHIC_ASSERT(DebugMacIsSuperPortInSync());
}

void CGraphicManager::MacSetSuperPort(const CABCWindow* window) {
  CMacSuperPort superPort(window);
  MacSetSuperPort(&superPort);
}

void CGraphicManager::MacSetSuperPort(const CABCCanvas* canvas) {
  if (canvas == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CMacSuperPort superPort = canvas->MacGetMacPort();
  MacSetSuperPort(&superPort);
}

// Sets the port without comparing first, then reads back what the platform reports instead of
// assuming null. The switch is not added to fSetGWorldCount.
void CGraphicManager::MacSetNoSuperPort() {
  MacSetGWorld(nullptr, nullptr);
  MacSyncSuperPort();
}

CMacSuperPort CGraphicManager::MacGetSuperPort() const {
  [[maybe_unused]] const bool inSync = DebugMacIsSuperPortInSync();  // mends, as above
  GRAPHIC_ASSERT(inSync);
  return fMacCurrentSuperPort;
}

bool DebugSuperPortInSync() {
  return CGraphicManager::gGraphicMgr == nullptr ||
         CGraphicManager::gGraphicMgr->DebugMacIsSuperPortInSync();
}

void MacMakeCurrent(const CMacSuperPort& superPort) {
  if (CGraphicManager::gGraphicMgr != nullptr)
    CGraphicManager::gGraphicMgr->MacSetSuperPort(&superPort);
  else
    MacSetGWorld(superPort.GetPort(), superPort.GetDevice());
}

}  // namespace NSRavlin
