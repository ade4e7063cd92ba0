/*
 * Saves and restores the drawing settings of the current graphics port, and shuts off drawing in a
 * port for the life of an object. Both work on whatever port MacGetGWorld reports, so the right
 * one must be current before a state is read or set or a null clip is made. A null clip remembers
 * its port and device along with the old clip, and its destructor makes them current again before
 * it puts the clip back. The helpers at the end build pixel geometry, compare colours and look up
 * font names.
 */
#include "Core/Graphics/QtSuperPort.h"

#include <cstring>

#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Graphics/QtFontEngine.h"

namespace NSRavlin {

// The initialiser runs before the check in the body, so it has to test for null itself; a null
// window leaves a null port.
CMacSuperPort::CMacSuperPort(const CABCWindow* window)
    : fGrafPort(window != nullptr ? window->MacGetGrafPort() : nullptr) {
  GRAPHIC_REQUIRE(window != nullptr);
}

// --- CMacGrafPortState

CMacGrafPortState CMacGrafPortState::GetState() {
  GRAPHIC_ASSERT(DebugSuperPortInSync());
  CMacGrafPortState state;
  CGrafPort* port = nullptr;
  MacGetGWorld(&port, nullptr);
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return state;
  }
  state.fBackColor = port->GetBackColor();
  state.fForeColor = port->GetForeColor();
  state.fPenMode = port->GetPenMode();
  state.fTextMode = port->GetTextMode();
  state.fTextFont = port->GetTextFont();
  // Only the low eight bits of the face are kept: 0x0103 is saved as 0x0003, and IsEqual and
  // SetState see that value.
  state.fTextFace = static_cast<int16_t>(port->GetTextFace() & 0xFF);
  state.fTextSize = port->GetTextSize();
  return state;
}

void CMacGrafPortState::SetState(const CMacGrafPortState& state) {
  GRAPHIC_ASSERT(DebugSuperPortInSync());
  CGrafPort* port = nullptr;
  MacGetGWorld(&port, nullptr);
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  port->SetBackColor(state.fBackColor);
  port->SetForeColor(state.fForeColor);
  port->SetPenMode(state.fPenMode);
  port->SetTextMode(state.fTextMode);
  port->SetTextFont(state.fTextFont);
  port->SetTextFace(state.fTextFace);
  port->SetTextSize(state.fTextSize);
}

bool CMacGrafPortState::IsEqual(const CMacGrafPortState& other) const {
  return MacAreColorsEqual(fBackColor, other.fBackColor) &&
         MacAreColorsEqual(fForeColor, other.fForeColor) && fPenMode == other.fPenMode &&
         fTextMode == other.fTextMode && fTextFont == other.fTextFont &&
         fTextFace == other.fTextFace && fTextSize == other.fTextSize;
}

// --- CMacNullClip

CMacNullClip::CMacNullClip() { Init(); }

// The window's port is made current first because Init takes the current port, and it stays
// current afterwards.
CMacNullClip::CMacNullClip(const CABCWindow* motherWindow) {
  GRAPHIC_REQUIRE(motherWindow != nullptr);
  if (motherWindow != nullptr) MacMakeCurrent(CMacSuperPort(motherWindow));
  Init();
}

void CMacNullClip::Init() {
  GRAPHIC_ASSERT(DebugSuperPortInSync());
  CGrafPort* port = nullptr;
  GDHandle device = nullptr;
  MacGetGWorld(&port, &device);
  fSuperPort = CMacSuperPort(port, device);
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The copy is made before the clip is emptied, so a failed allocation leaves the port's clip as
  // it was.
  fPrevClipRegion = new CPixelRegion(port->GetClip());  // std::bad_alloc when it cannot be had
  port->SetClip(CPixelRegion());
}

CMacNullClip::~CMacNullClip() {
  if (fPrevClipRegion == nullptr) return;
  // Another port may have become current since. Nested null clips must end in reverse order: the
  // inner one puts back the empty clip it found, the outer one the real clip.
  MacMakeCurrent(fSuperPort);
  if (fSuperPort.GetPort() != nullptr) fSuperPort.GetPort()->SetClip(*fPrevClipRegion);
  delete fPrevClipRegion;
  fPrevClipRegion = nullptr;
}

// --- helpers

void MacSetupRect(CPixelRect* r, int16_t x, int16_t y, int16_t width, int16_t height) {
  GRAPHIC_REQUIRE(r != nullptr);
  if (r == nullptr) return;
  *r = CPixelRect(x, y, width, height);  // right x + width, bottom y + height
}

CPixelPoint MacCoordsToPoint(int16_t x, int16_t y) { return CPixelPoint(x, y); }

bool MacAreColorsEqual(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// One bit per pixel is a plain bitmap, anything deeper a pixmap; null gives false.
bool MacIsBitMapAPixMap(const CGrafPort* bitMap) {
  GRAPHIC_REQUIRE(bitMap != nullptr);
  return bitMap != nullptr && bitMap->GetDepth() > 1;
}

bool MacDoesPixMapHaveSamePaletteAsMainDevice(const CGrafPort* pixMap) {
  if (pixMap == nullptr || pixMap->GetColorTable() == nullptr) return true;
  GRAPHIC_REQUIRE(pixMap->GetColorTable()->fSeed == CGraphicManager::MacGetMainDevicePaletteSeed());
  return true;
}

void MacGetFontName(int16_t fontID, char* name) {
  GRAPHIC_REQUIRE(name != nullptr);
  if (name == nullptr) return;
  const char* n = CFontFace::FontNameOf(fontID);
  if (n == nullptr) n = "";
  // The buffer must hold 256 bytes whatever the name's length: strncpy fills all of the first 255
  // with zeros after a short name, and cuts a longer one without ending it, hence the zero at 255.
  std::strncpy(name, n, 255);
  name[255] = 0;
}

}  // namespace NSRavlin
