/*
 * Gives the cable drawers their common ground: rectangle arithmetic, the colour for each cable
 * kind, and access to the pixels of a tile. Geometry is 32-bit until it meets a window or a
 * bitmap, and is limited to 16 bits there. For painting, a CRenderPixels opens the bitmap, offers
 * the clip to stay within, and closes the bitmap when it is destroyed.
 */
#include "portable/Cables/RenderABC.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"

using namespace NSRavlin;

// A default rectangle counts as the point 0, 0: adding 100 to 200 to it gives 0 to 200. Start a
// union from a first real rectangle.
void CRenderRect::Add(const CRenderRect& other) {
  fLeft = std::min(fLeft, other.fLeft);
  fTop = std::min(fTop, other.fTop);
  fRight = std::max(fRight, other.fRight);
  fBottom = std::max(fBottom, other.fBottom);
}

CLocalRect CRenderRect::ToLocalRect() const {
  // Limits and does not wrap: 32,768 becomes 32,767, where a bare cast would give -32,768 and turn
  // the rectangle inside out.
  auto limit = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
  return CLocalRect(limit(fLeft), limit(fTop), limit(fRight), limit(fBottom));
}

const CRGBColor CRenderABC::kCableRGBColorAudio(0xFF00, 0x5A00, 0x5A00);
const CRGBColor CRenderABC::kCableRGBColorControl(0x6400, 0x6400, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorLogic(0xE600, 0xE600, 0x5000);
const CRGBColor CRenderABC::kCableRGBColorMstSlv(0xB400, 0xB400, 0xB400);
const CRGBColor CRenderABC::kCableRGBColorUser1(0x5000, 0xD200, 0x5000);
const CRGBColor CRenderABC::kCableRGBColorUser2(0xC800, 0x003C, 0xE600);
const CRGBColor CRenderABC::kCableRGBColorNoSignal(0xFF00, 0xFF00, 0xFF00);
// All seven highlight colours are equal, so a highlighted cable does not show its kind.
const CRGBColor CRenderABC::kCableRGBColorAudioHighlight(0x9B00, 0xFF00, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorControlHighlight(0x9B00, 0xFF00, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorLogicHighlight(0x9B00, 0xFF00, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorMstSlvHighlight(0x9B00, 0xFF00, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorUser1Highlight(0x9B00, 0xFF00, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorUser2Highlight(0x9B00, 0xFF00, 0xFF00);
const CRGBColor CRenderABC::kCableRGBColorNoSignalHighlight(0x9B00, 0xFF00, 0xFF00);

uint32_t CRenderABC::fDebugHitTestCount = 0;
uint32_t CRenderABC::fDebugRenderCount = 0;

void CRenderABC::InvalidateQuick(CABCWindow& window) const {
  const CLocalRect box = fBoundingBox.ToLocalRect();
  window.Invalidate(&box);
}

CRGBColor CRenderABC::GetRGBColor(ECableColor color) {
  switch (color) {
    case kCableColorAudio: return kCableRGBColorAudio;
    case kCableColorControl: return kCableRGBColorControl;
    case kCableColorLogic: return kCableRGBColorLogic;
    case kCableColorMstSlv: return kCableRGBColorMstSlv;
    case kCableColorUser1: return kCableRGBColorUser1;
    case kCableColorUser2: return kCableRGBColorUser2;
    case kCableColorNoSignal: return kCableRGBColorNoSignal;
  }
  _Assert("CableRenderer", 312);
  return CRGBColor(0, 0, 0);
}

CRGBColor CRenderABC::GetRGBHighlightColor(ECableColor color) {
  switch (color) {
    case kCableColorAudio: return kCableRGBColorAudioHighlight;
    case kCableColorControl: return kCableRGBColorControlHighlight;
    case kCableColorLogic: return kCableRGBColorLogicHighlight;
    case kCableColorMstSlv: return kCableRGBColorMstSlvHighlight;
    case kCableColorUser1: return kCableRGBColorUser1Highlight;
    case kCableColorUser2: return kCableRGBColorUser2Highlight;
    case kCableColorNoSignal: return kCableRGBColorNoSignalHighlight;
  }
  _Assert("CableRenderer", 334);
  return CRGBColor(0, 0, 0);
}

// fBytes must stay declared before fPixels, which is made from it. Rows are stepped by the
// bitmap's row bytes, four to a pixel: 1,024 bytes make 256 pixels.
CRenderPixels::CRenderPixels(const CLocalRect& rect, CBitmap32* bitmap)
    : fBitmap(bitmap), fBytes(bitmap->OpenEdit()),
      fPixels(reinterpret_cast<CPixel32*>(fBytes)), fRowPixels(bitmap->GetRowBytes() / 4) {
  int16_t ox = 0;
  int16_t oy = 0;
  bitmap->GetOriginPos(&ox, &oy);
  fOriginX = ox;
  fOriginY = oy;
  // A rectangle reaching past the tile would write outside its memory.
  fClip = rect;
  // The far edges are added in 32 bits and capped: an origin of 32,700 and a width of 256 give
  // 32,767.
  const CRect tile(ox, oy, static_cast<int16_t>(std::min<int32_t>(ox + bitmap->GetWidth(), INT16_MAX)),
                   static_cast<int16_t>(std::min<int32_t>(oy + bitmap->GetHeight(), INT16_MAX)));
  // Without overlap the clip is empty, so loops over it write nothing.
  if (!fClip.Intersect(tile)) fClip = CRect(0, 0, 0, 0);
}

// Pairs with the OpenEdit in the constructor, after which At must not be used.
CRenderPixels::~CRenderPixels() { fBitmap->CloseEdit(&fBytes); }
