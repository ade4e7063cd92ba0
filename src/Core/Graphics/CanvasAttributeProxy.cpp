#include "Core/Graphics/CanvasAttributeProxy.h"

#include <cstring>

#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"

namespace NSRavlin {

namespace {
// A name that no installed font has.
const char kPlaceholderFont[] = "xxx";
}  // namespace

CCanvasAttributeProxy::CCanvasAttributeProxy() : fMacCurrentFontSpec(kPlaceholderFont, 66) {}

CCanvasAttributeProxy::CCanvasAttributeProxy(const CMacSuperPort& superPort)
    : fMacSuperPort(superPort), fMacCurrentFontSpec(kPlaceholderFont, 66) {}

void CCanvasAttributeProxy::Reset() {
  MacMakeCurrent(fMacSuperPort);
  CGrafPort* port = fMacSuperPort.GetPort();
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  port->SetPenMode(kPatCopy);
  port->SetTextMode(kSrcOr);
  port->SetForeColor(kMacBlack);
  fMacCurrentForeColor = CRGBColor::kBlack;
  fMacCurrentFontSpec = CABCCanvas::GetDefaultFontSpec();
  MacSetGrafPortFont(fMacCurrentFontSpec);
  GRAPHIC_ASSERT(DebugIsInSync());
}

void CCanvasAttributeProxy::MacLatchFont(const CFontSpec& fontSpec) {
  GRAPHIC_ASSERT(DebugIsInSync());
  if (!fontSpec.IsEqual(fMacCurrentFontSpec)) {
    fMacCurrentFontSpec = fontSpec;
    MacSetGrafPortFont(fontSpec);
  }
  GRAPHIC_ASSERT(DebugIsInSync());
}

void CCanvasAttributeProxy::MacLatchForeColor(const CRGBColor& foreColor) {
  GRAPHIC_ASSERT(DebugIsInSync());
  if (!foreColor.IsEqual(fMacCurrentForeColor)) {
    fMacCurrentForeColor = foreColor;
    MacSetGrafPortForeColor(foreColor);
  }
  GRAPHIC_ASSERT(DebugIsInSync());
}

void CCanvasAttributeProxy::MacSetGrafPortFont(const CFontSpec& fontSpec) {
  MacMakeCurrent(fMacSuperPort);
  CGrafPort* port = fMacSuperPort.GetPort();
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const int16_t number = MacGetFNum(fontSpec.fName);
  port->SetTextFont(number);
  char name[256];
  MacGetFontName(number, name);
  // A font that is not installed is the caller's to hear of in every build
  // (only when the font changes); the system font stands in.
  if (std::strcmp(name, fontSpec.fName) != 0) _Assert(__FILE__, __LINE__);
  port->SetTextSize(fontSpec.fSize);
  port->SetTextFace(fontSpec.GetStyle());
  port->GetFontInfo(&fMacFontInfo);
}

void CCanvasAttributeProxy::MacSetGrafPortForeColor(const CRGBColor& foreColor) {
  MacMakeCurrent(fMacSuperPort);
  CGrafPort* port = fMacSuperPort.GetPort();
  if (port == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  port->SetForeColor(foreColor.MacGetColor());
}

// Reads the port's state directly (the port need not be made current for
// that, so checking never switches ports).
bool CCanvasAttributeProxy::DebugIsInSync() const {
  const CGrafPort* port = fMacSuperPort.GetPort();
  if (port == nullptr) return true;  // a proxy being built or torn down
  GRAPHIC_ASSERT(MacAreColorsEqual(port->GetForeColor(), fMacCurrentForeColor.MacGetColor()));
  GRAPHIC_ASSERT(port->GetPenMode() == kPatCopy);
  GRAPHIC_ASSERT(port->GetTextMode() == kSrcOr);
  if (std::strcmp(fMacCurrentFontSpec.fName, kPlaceholderFont) != 0) {
    // By number: a font that is not installed was reported once when it
    // was set, and the system font stands in for it.
    GRAPHIC_ASSERT(port->GetTextFont() == MacGetFNum(fMacCurrentFontSpec.fName));
    GRAPHIC_ASSERT(port->GetTextSize() == fMacCurrentFontSpec.fSize);
    GRAPHIC_ASSERT((port->GetTextFace() & 0xFF) == fMacCurrentFontSpec.GetStyle());
  }
  return true;
}

}  // namespace NSRavlin
