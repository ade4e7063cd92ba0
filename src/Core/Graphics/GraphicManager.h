#pragma once
// The graphics singleton: screens and the desktop area, the main screen's
// bitmap destination (renewed when the screen's depth or colours change),
// the standard grey palette, the drawing-pass count, and the mirror of the
// platform's current port (switched only when it differs).

#include <cstdint>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Graphics/QtSuperPort.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CPalette;
class CBitmapDest;
class CABCWindow;
class CABCCanvas;
class CNativeWindow;

class CScreenInfo {
 public:
  CGlobalRect fCompleteRect;
  CGlobalRect fDesktopArea;
  uint8_t fBitDepth = 0;
  bool fMainScreenFlag = false;
  bool fHasMenubarFlag = false;
  bool fHasApplicationToolbarFlag = false;
  int16_t fMenuBarHeight = 0;
  int16_t fApplicationToolbarHeight = 0;
};

class CGraphicManager {
 public:
  static CGraphicManager* gGraphicMgr;

  CGraphicManager();
  ~CGraphicManager();
  CGraphicManager(const CGraphicManager&) = delete;
  CGraphicManager& operator=(const CGraphicManager&) = delete;

  const CPalette* GetStandardPalette() const { return fStandardPalette; }

  uint16_t CountScreens();
  CScreenInfo GetScreenInfo(uint16_t screenIndex);
  uint16_t GetMainScreenIndex();
  uint8_t GetMainScreenBitDepth();
  CGlobalRect GetMainScreenRect();

  CBitmapDest* CreateBitmapDestForMainScreen();
  const CBitmapDest* GetBitmapDestForMainScreen() const { return fCurrentScreenBitmapDest; }
  void ScreenBitDepthOrPaletteChanged();
  static uint32_t MacGetMainDevicePaletteSeed();
  void MacPollForSeedChange();

  void EnableDrawing() { ++fGraphicEnableCount; }
  void DisableDrawing() { --fGraphicEnableCount; }
  bool IsDrawingAllowed() const { return fGraphicEnableCount != 0; }

  // --- super port
  void MacSyncSuperPort();
  bool DebugMacIsSuperPortInSync() const;
  void MacSetSuperPort(const CMacSuperPort* superPort);
  void MacSetSuperPort(const CABCWindow* window);
  void MacSetSuperPort(const CNativeWindow* nativeWindow);
  void MacSetSuperPort(const CABCCanvas* canvas);
  void MacSetNoSuperPort();
  CMacSuperPort MacGetSuperPort() const;

  // Running counts of port reads and switches (the trace variables).
  uint32_t GetGWorldCallCount() const { return fGetGWorldCount; }
  uint32_t SetGWorldCallCount() const { return fSetGWorldCount; }

  // --- the platform's screens. The device list is read from the desktop
  // (a depth of 24 counts as 32); tests may replace it.
  static std::vector<CGDevice>& MacGetDeviceList();
  static CGDevice* MacGetMainDevice();
  static void MacRefreshDeviceList();
  // Height of the menu bar at the top of the main screen.
  static int16_t MacGetMenuBarHeight();
  static void MacSetMenuBarHeight(int16_t height);

 private:
  CPalette* fStandardPalette = nullptr;
  CMacSuperPort fMacCurrentSuperPort;
  uint32_t fMainDeviceSeed = 0;
  int16_t fGraphicEnableCount = 0;
  CBitmapDest* fCurrentScreenBitmapDest = nullptr;
  mutable uint32_t fGetGWorldCount = 0;
  uint32_t fSetGWorldCount = 0;
};

// Asserts that the graphic manager's mirror of the current port is in step
// (nothing when there is no graphic manager).
bool DebugSuperPortInSync();
// Makes the port current through the graphic manager when there is one,
// directly otherwise.
void MacMakeCurrent(const CMacSuperPort& superPort);

}  // namespace NSRavlin
