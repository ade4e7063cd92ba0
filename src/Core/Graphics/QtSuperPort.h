#pragma once
// Small pieces of drawing-port state held for the length of a scope or
// passed around by value: a port with its device (CMacSuperPort), the
// drawing state of the current port (CMacGrafPortState), and a scope in
// which nothing at all is drawn (CMacNullClip). Plus the colour and port
// helper functions of the platform half.

#include <cstdint>

#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

class CABCWindow;

// A drawing port (a window's or an offscreen one) and the device to draw
// with, or none for the current one.
class CMacSuperPort {
 public:
  CMacSuperPort() = default;
  explicit CMacSuperPort(CGrafPort* grafPort) : fGrafPort(grafPort) {}
  // The window's port, no device.
  explicit CMacSuperPort(const CABCWindow* window);
  CMacSuperPort(CGrafPort* grafPort, GDHandle device) : fGrafPort(grafPort), fGDevice(device) {}
  CMacSuperPort(const CMacSuperPort&) = default;
  CMacSuperPort& operator=(const CMacSuperPort&) = default;
  ~CMacSuperPort() {
    fGrafPort = nullptr;
    fGDevice = nullptr;
  }

  CGrafPort* GetPort() const { return fGrafPort; }
  GDHandle GetDevice() const { return fGDevice; }
  // The ports only: devices are not compared.
  bool IsEqual(const CMacSuperPort* other) const { return fGrafPort == other->fGrafPort; }

  CGrafPort* fGrafPort = nullptr;
  GDHandle fGDevice = nullptr;
};

// The drawing state of a port: colours, modes, font.
class CMacGrafPortState {
 public:
  static constexpr int16_t kUnset = 666;

  CMacGrafPortState() = default;
  CMacGrafPortState(const CMacGrafPortState&) = default;
  CMacGrafPortState& operator=(const CMacGrafPortState&) = default;

  // The current port's state (asserts that the graphic manager's super
  // port is in step). Style is the low 8 bits of the face.
  static CMacGrafPortState GetState();
  // Sets the state on the current port: back colour, fore colour, pen
  // mode, text mode, font, face, size, in this order.
  static void SetState(const CMacGrafPortState& state);

  bool IsEqual(const CMacGrafPortState& other) const;

  RGBColor fBackColor;
  RGBColor fForeColor;
  int16_t fPenMode = kUnset;
  int16_t fTextMode = kUnset;
  int16_t fTextFont = kUnset;
  int16_t fTextFace = kUnset;
  int16_t fTextSize = kUnset;
  // Declared with the state but neither captured nor applied.
  CPixelRegion* fClipRgn = nullptr;
};

// While it lives nothing is drawn into the port: its clip is the empty
// rectangle. The previous clip comes back at the end of the scope.
class CMacNullClip {
 public:
  CMacNullClip();  // the current port
  // Makes the window's port current first (asserts the window).
  explicit CMacNullClip(const CABCWindow* motherWindow);
  ~CMacNullClip();
  CMacNullClip(const CMacNullClip&) = delete;
  CMacNullClip& operator=(const CMacNullClip&) = delete;

 private:
  void Init();

  CMacSuperPort fSuperPort;
  CPixelRegion* fPrevClipRegion = nullptr;
};

// --- helpers of the platform half

// r becomes left x, top y, right x + width, bottom y + height.
void MacSetupRect(CPixelRect* r, int16_t x, int16_t y, int16_t width, int16_t height);
CPixelPoint MacCoordsToPoint(int16_t x, int16_t y);
bool MacAreColorsEqual(const RGBColor& a, const RGBColor& b);
// True for pixel maps (depth above 1), false for one-bit bit maps; asserts
// the pointer.
bool MacIsBitMapAPixMap(const CGrafPort* bitMap);
// Compares the seed of the port's colour table with the main screen's; a
// difference raises an assertion. Answers true.
bool MacDoesPixMapHaveSamePaletteAsMainDevice(const CGrafPort* pixMap);
// The family name of a font number as a C text (up to 255 characters and a
// terminator); the empty text for an unknown number.
void MacGetFontName(int16_t fontID, char* name);

}  // namespace NSRavlin
