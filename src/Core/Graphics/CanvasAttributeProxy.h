#pragma once
// The record that stands for one drawing target's port: it knows the port,
// the font and foreground colour last set on it and that font's metrics,
// and sets font and colour on the port only when a drawing operation asks
// for different ones (latching). Windows' canvas links and bitmaps own one
// each.

#include "Core/Graphics/FontSpec.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Graphics/QtSuperPort.h"
#include "Core/Graphics/RGBColor.h"

namespace NSRavlin {

class CCanvasAttributeProxy {
 public:
  // No port; the font is the placeholder ("xxx", 66) that no installed
  // font has, so the first latch of any real font always sets it.
  CCanvasAttributeProxy();
  explicit CCanvasAttributeProxy(const CMacSuperPort& superPort);

  // Brings the port back to the proxy's idea of it: pen mode 8, text mode
  // 1, foreground black, the default font.
  void Reset();

  void MacLatchFont(const CFontSpec& fontSpec);
  void MacLatchForeColor(const CRGBColor& foreColor);
  void MacSetGrafPortFont(const CFontSpec& fontSpec);
  void MacSetGrafPortForeColor(const CRGBColor& foreColor);

  // Asserts that the port's colour, modes and font are what the proxy
  // recorded; answers true.
  bool DebugIsInSync() const;

  const CMacSuperPort& MacGetSuperPort() const { return fMacSuperPort; }
  void MacSetSuperPort(const CMacSuperPort& superPort) { fMacSuperPort = superPort; }
  CGrafPort* MacGetPort() const { return fMacSuperPort.GetPort(); }
  const CFontSpec& GetCurrentFontSpec() const { return fMacCurrentFontSpec; }
  const CRGBColor& GetCurrentForeColor() const { return fMacCurrentForeColor; }
  const FontInfo& MacGetFontInfo() const { return fMacFontInfo; }

 private:
  CMacSuperPort fMacSuperPort;
  CFontSpec fMacCurrentFontSpec;
  CRGBColor fMacCurrentForeColor;
  FontInfo fMacFontInfo;
};

}  // namespace NSRavlin
