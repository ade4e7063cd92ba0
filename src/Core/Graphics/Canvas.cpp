/*
 * Turns drawing calls into operations on a platform port, with all font and colour changes going
 * through the attribute proxy, which remembers what the port currently has. Shapes and text first
 * call Prepare or PrepareText, which latch the attributes and make the port current; a null port
 * ends the call. Ordinary bitmaps draw themselves into the canvas, while masked and AND copies go
 * straight from pixel map to port. Bitmaps named by id are first fetched from the current graphics
 * client, then take the same paths. A CCanvas borrows its proxy from a window link and gives up
 * its reference on that link when destroyed.
 */
#include "Core/Graphics/Canvas.h"

#include <cstring>
#include <string>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapSequence.h"
#include "Core/Graphics/CanvasToWindowLink.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/GraphicsClient.h"
#include "Core/Graphics/TransparentBitmap.h"

namespace NSRavlin {

CABCCanvas::~CABCCanvas() = default;

// --- the preamble of every drawing operation

CGrafPort* CABCCanvas::Prepare(const CRGBColor& color) {
  // Callers take the null answer as the signal to draw nothing.
  if (fProxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  GRAPHIC_ASSERT(fProxy->DebugIsInSync());
  fProxy->MacLatchForeColor(color);
  // Still needed after the latch: an unchanged colour returns from MacLatchForeColor without
  // making the port current, so another canvas's port could still be selected.
  MacMakeCurrent(fProxy->MacGetSuperPort());
  CGrafPort* port = fProxy->MacGetPort();
  GRAPHIC_REQUIRE(port != nullptr);
  return port;
}

// Tests the proxy itself, although Prepare does so too, because the font is latched through it
// before Prepare runs.
CGrafPort* CABCCanvas::PrepareText(const CRGBColor& color, const CFontSpec& fontSpec) {
  if (fProxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  fProxy->MacLatchFont(fontSpec);
  return Prepare(color);
}

CMacSuperPort CABCCanvas::MacGetMacPort() const {
  if (fProxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    // Answers a default-constructed super port, so the caller must expect one that belongs to no
    // canvas.
    return CMacSuperPort();
  }
  return fProxy->MacGetSuperPort();
}

// --- shapes

void CABCCanvas::DrawRect(const CLocalRect* r, const CRGBColor& color) {
  GRAPHIC_REQUIRE(r != nullptr);
  CGrafPort* port = Prepare(color);
  // Repeats the null test so that the rectangle is not dereferenced, whatever the macro above does
  // in a given build.
  if (port == nullptr || r == nullptr) return;
  port->PaintRect(CPixelRect::FromRect(*r));
}

void CABCCanvas::DrawFrame(const CLocalRect* r, const CRGBColor& color) {
  GRAPHIC_REQUIRE(r != nullptr);
  CGrafPort* port = Prepare(color);
  if (port == nullptr || r == nullptr) return;
  port->FrameRect(CPixelRect::FromRect(*r));
}

void CABCCanvas::DrawFrameXOR(const CLocalRect* r, const CRGBColor& color) {
  GRAPHIC_REQUIRE(r != nullptr);
  CGrafPort* port = Prepare(color);
  if (port == nullptr || r == nullptr) return;
  // Set only after Prepare, whose sync check expects the pen in copy mode.
  port->SetPenMode(kPatXor);
  port->FrameRect(CPixelRect::FromRect(*r));
  // The proxy does not track the pen mode, it only asserts that it is kPatCopy, so a mode left at
  // XOR would trip the next check and invert later shapes.
  port->SetPenMode(kPatCopy);
}

void CABCCanvas::DrawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, const CRGBColor& color) {
  CGrafPort* port = Prepare(color);
  if (port == nullptr) return;
  port->MoveTo(x, y);
  port->LineTo(x2, y2);
}

void CABCCanvas::DrawLineXOR(int16_t x, int16_t y, int16_t x2, int16_t y2,
                             const CRGBColor& color) {
  CGrafPort* port = Prepare(color);
  if (port == nullptr) return;
  port->SetPenMode(kPatXor);
  port->MoveTo(x, y);
  port->LineTo(x2, y2);
  // Back to copy mode for the same reason as in DrawFrameXOR.
  port->SetPenMode(kPatCopy);
}

void CABCCanvas::DrawVerticalLine(int16_t x, int16_t y, int16_t y2, const CRGBColor& color) {
  DrawLine(x, y, x, y2, color);
}

// Both ends are drawn: x = 2 to x2 = 5 colours four pixels, whereas a rectangle from 2 to 5 covers
// three.
void CABCCanvas::DrawHorizontalLine(int16_t x, int16_t y, int16_t x2, const CRGBColor& color) {
  DrawLine(x, y, x2, y, color);
}

// --- text

void CABCCanvas::DrawText(int16_t x, int16_t y, const char* s, const CFontSpec& fontSpec,
                          const CRGBColor& color) {
  GRAPHIC_REQUIRE(s != nullptr);
  CGrafPort* port = PrepareText(color, fontSpec);
  if (port == nullptr || s == nullptr) return;
  // The y given is the baseline, so callers that think in boxes add GetTextBaseline to the top of
  // the box first.
  port->MoveTo(x, y);
  port->DrawText(s, static_cast<int32_t>(std::strlen(s)));
}

void CABCCanvas::DrawWrappedText(CLocalRect r, const char* s, const CFontSpec& fontSpec,
                                 const CRGBColor& color) {
  GRAPHIC_REQUIRE(s != nullptr);
  // Must come before any measuring: both the font info and TextWidth below depend on the font
  // latched here.
  CGrafPort* port = PrepareText(color, fontSpec);
  if (port == nullptr || s == nullptr) return;
  const FontInfo& info = fProxy->MacGetFontInfo();
  // With ascent 12, descent 3 and leading 1, baselines lie 16 pixels apart.
  const int lineHeight = info.ascent + info.descent + info.leading;
  const int width = r.GetWidth();
  // Everything stays inside the rectangle: narrow the clip for the time
  // of the drawing.
  const CPixelRegion savedClip = port->GetClip();
  // Intersecting with the clip already set means the text can never show outside an area the
  // caller had excluded.
  port->SetClip(savedClip.Intersected(CPixelRect::FromRect(r)));
  const int32_t length = static_cast<int32_t>(std::strlen(s));
  int32_t start = 0;
  // y is the baseline of the line, so y - info.ascent is its top edge.
  int y = r.fTop + info.ascent;
  // A line is drawn as long as its top is above the bottom edge, and the clip cuts off the rest.
  // With a height of 40 and steps of 16, tops fall at 0, 16 and 32, so the third line shows only
  // its upper 8 pixels.
  while (start < length && y - info.ascent < r.fBottom) {
    // The longest run of whole words that fits; a word wider than the
    // rectangle is cut where it stops fitting; CR ends a line.
    int32_t end = start, lastBreak = -1;
    while (end < length && s[end] != '\r') {
      // Measures the whole run from the start of the line each time rather than adding up single
      // character widths. On leaving the loop, end is the first character that does not fit, a CR,
      // or the length.
      if (port->TextWidth(s + start, end + 1 - start) > width) break;
      if (s[end] == ' ') lastBreak = end;
      ++end;
    }
    // These defaults serve two cases: the rest of the text fits, or a word without an earlier
    // space is cut at end.
    int32_t lineEnd = end, next = end;
    if (end < length && s[end] == '\r') {
      // Steps over the CR. Two CRs in a row give an empty run, which draws nothing but still moves
      // y down, leaving a blank line.
      next = end + 1;
    } else if (end < length) {
      // The overflow fell on a space, so the words before it fit exactly and the space is dropped.
      if (s[end] == ' ') {
        next = end + 1;
      } else if (lastBreak >= start) {
        // Goes back to the last space that fitted. For "one two" with room for "one tw", end is 6
        // and lastBreak 3: "one" is drawn and the next line starts at 4 with "two".
        lineEnd = lastBreak;
        next = lastBreak + 1;
      } else if (end == start) {
        // Forces progress; otherwise start would stay put and the remaining text would never be
        // reached.
        lineEnd = next = start + 1;  // not even one character fits
      }
    }
    // Trailing spaces are left out of the drawn run only; next is already settled and does not
    // depend on this.
    int32_t drawEnd = lineEnd;
    while (drawEnd > start && s[drawEnd - 1] == ' ') --drawEnd;
    port->MoveTo(r.fLeft, static_cast<int16_t>(y));
    port->DrawText(s + start, drawEnd - start);
    while (next < length && s[next] == ' ' && next > start && s[next - 1] != '\r') ++next;
    // Spaces at a wrap have been skipped by now, but those directly after a CR are kept, so an
    // indented paragraph keeps its indent.
    start = next;
    y += lineHeight;
  }
  // The loop has no return inside it, so the narrowed clip is undone whichever way the text ends.
  port->SetClip(savedClip);
}

void CABCCanvas::DrawCentredText(const CLocalRect* r, const char* s, const CFontSpec& fontSpec,
                                 const CRGBColor& color) {
  GRAPHIC_REQUIRE(r != nullptr && s != nullptr);
  if (r == nullptr || s == nullptr) return;
  // A box of the text's size is centred first, then its top is turned into a baseline. In a
  // rectangle 20 high from 0, with ascent 12 and descent 4, the box top is 2 and the baseline 14.
  CLocalRect box(0, 0, GetTextWidth(s, fontSpec), GetTextHeight(fontSpec));
  box.Center(r);
  DrawText(box.fLeft, static_cast<int16_t>(box.fTop + GetTextBaseline(fontSpec)), s, fontSpec,
           color);
}

void CABCCanvas::DrawTextAtLeftMiddle(const CLocalRect* r, const char* s,
                                      const CFontSpec& fontSpec, const CRGBColor& color) {
  GRAPHIC_REQUIRE(r != nullptr && s != nullptr);
  if (r == nullptr || s == nullptr) return;
  CLocalRect box(0, 0, GetTextWidth(s, fontSpec), GetTextHeight(fontSpec));
  box.CenterVertically(r);
  // Only the vertical position comes from the box; horizontally the text starts 2 pixels inside
  // the left edge.
  DrawText(static_cast<int16_t>(r->fLeft + 2),
           static_cast<int16_t>(box.fTop + GetTextBaseline(fontSpec)), s, fontSpec, color);
}

// Although const, this changes the port's font through the proxy when fontSpec differs from the
// latched one.
int16_t CABCCanvas::GetTextHeight(const CFontSpec& fontSpec) const {
  if (fProxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  fProxy->MacLatchFont(fontSpec);
  const FontInfo& info = fProxy->MacGetFontInfo();
  // Leading is left out, so this is less than the line step of DrawWrappedText when the font has
  // any.
  return static_cast<int16_t>(info.ascent + info.descent);
}

int16_t CABCCanvas::GetTextBaseline(const CFontSpec& fontSpec) const {
  if (fProxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  fProxy->MacLatchFont(fontSpec);
  return fProxy->MacGetFontInfo().ascent;
}

int16_t CABCCanvas::GetTextWidth(const char* s, const CFontSpec& fontSpec) {
  GRAPHIC_REQUIRE(s != nullptr);
  if (fProxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  fProxy->MacLatchFont(fontSpec);
  CGrafPort* port = fProxy->MacGetPort();
  // A null string measures 0, which the centring callers and GetTextRect can use without a further
  // test.
  if (port == nullptr || s == nullptr) return 0;
  MacMakeCurrent(fProxy->MacGetSuperPort());
  return port->TextWidth(s, static_cast<int32_t>(std::strlen(s)));
}

// The result sits at the origin and holds only a size; the caller moves it into place.
void CABCCanvas::GetTextRect(CLocalRect* r, const char* s, const CFontSpec& fontSpec) {
  GRAPHIC_REQUIRE(r != nullptr);
  if (r == nullptr) return;
  *r = CLocalRect(0, 0, GetTextWidth(s, fontSpec), GetTextHeight(fontSpec));
}

namespace {

// The platform's font `number` at `size`.
CFontSpec PlatformFont(int16_t number, int16_t size) {
  char name[256];
  // Fonts are specified by name here; the proxy turns the name back into a number when it sets the
  // font.
  MacGetFontName(number, name);
  return CFontSpec(name, size);
}

}  // namespace

// The platform is asked once, at the first call; later calls answer the
// stored font.
CFontSpec CABCCanvas::GetDefaultFontSpec() {
  static const CFontSpec font = PlatformFont(0, 12);  // the system font
  return font;
}

CFontSpec CABCCanvas::GetDefaultTinyFontSpec() {
  static const CFontSpec font = PlatformFont(1, 9);  // the application font
  return font;
}

// --- bitmaps

void CABCCanvas::DrawBitmap(int16_t x, int16_t y, const CABCBitmap* bitmap) {
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawBitmap(x, y, bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight());
}

void CABCCanvas::DrawBitmap(int16_t x, int16_t y, const CABCBitmap* bitmap, int16_t sourceX,
                            int16_t sourceY, int16_t width, int16_t height) {
  // Prepare is not used here because no foreground colour is latched for a plain bitmap, so its
  // checks are made separately.
  GRAPHIC_REQUIRE(fProxy != nullptr);
  GRAPHIC_ASSERT(fProxy == nullptr || fProxy->DebugIsInSync());
  GRAPHIC_ASSERT(DebugSuperPortInSync());
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (fProxy == nullptr) return;
  // The bitmap does the copying itself; the check after it catches a bitmap that leaves the port
  // out of step with the proxy.
  bitmap->DrawBitmapToCanvas(this, x, y, sourceX, sourceY, width, height);
  GRAPHIC_ASSERT(DebugSuperPortInSync());
}

void CABCCanvas::DrawBitmapAnd(int16_t x, int16_t y, const CABCBitmap* bitmap, int16_t sourceX,
                               int16_t sourceY, int16_t width, int16_t height) {
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The copy is coloured by the port's foreground and background, so any foreground other than
  // black would tint the result.
  CGrafPort* port = Prepare(CRGBColor::kBlack);
  if (port == nullptr) return;
  // With black in front and white behind, the OR copy is a plain AND.
  if (!MacAreColorsEqual(port->GetBackColor(), kMacWhite)) _Assert(__FILE__, __LINE__);
  // An empty or negative area is a quiet no-op, not misuse.
  if (width <= 0 || height <= 0) return;
  CGrafPort::CopyBits(bitmap->MacGetPixMapHandle(), port, CPixelRect(sourceX, sourceY, width, height),
                      CPixelRect(x, y, width, height), kSrcOr, nullptr);
}

void CABCCanvas::DrawTransparentBitmap(int16_t x, int16_t y, const CTransparentBitmap* t,
                                       int16_t sourceX, int16_t sourceY, int16_t width,
                                       int16_t height) {
  if (t == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawMaskedBitmap(x, y, t->GetBitmap(), t->GetMask(), sourceX, sourceY, width, height);
}

void CABCCanvas::DrawMaskedBitmap(int16_t x, int16_t y, const CBitmap32* bitmap, const CBitmap1* mask,
                                  int16_t sourceX, int16_t sourceY, int16_t width, int16_t height) {
  GRAPHIC_ASSERT(DebugSuperPortInSync());
  if (bitmap == nullptr || mask == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  GRAPHIC_ASSERT(bitmap->GetProxy()->DebugIsInSync() && mask->GetProxy()->DebugIsInSync());
  CGrafPort* port = Prepare(CRGBColor::kBlack);
  if (port == nullptr) return;
  GRAPHIC_ASSERT(MacAreColorsEqual(port->GetBackColor(), kMacWhite));
  // One source rectangle serves both bitmap and mask, so the mask must match the bitmap pixel for
  // pixel, from the same origin.
  const CPixelRect sourceRect(sourceX, sourceY, width, height);
  const CPixelRect destRect(x, y, width, height);
  if (width > 0 && height > 0)
    CGrafPort::CopyMask(bitmap->MacGetPixMapHandle(), mask->MacGetPixMapHandle(), port, sourceRect,
                        sourceRect, destRect);
  GRAPHIC_ASSERT(DebugSuperPortInSync());
}

void CABCCanvas::DrawTransparentBitmap(int16_t x, int16_t y, const CTransparentBitmap* t) {
  if (t == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawTransparentBitmap(x, y, t, 0, 0, t->GetWidth(), t->GetHeight());
}

void CABCCanvas::DrawTransparentBitmap(int16_t x, int16_t y, const CBitmap32* bitmap,
                                       int16_t sourceX, int16_t sourceY, int16_t width,
                                       int16_t height) {
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Tested before the temporary below is built, so no mask is made for an empty area.
  if (width <= 0 || height <= 0) return;
  // Builds a transparent bitmap for this one call, a cost paid on every draw. Code that draws the
  // same image repeatedly can keep a CTransparentBitmap or use DrawMaskedBitmap.
  CTransparentBitmap transparent(bitmap, sourceX, sourceY, width, height);
  // The temporary covers just the requested part, so it is drawn whole from its own 0, 0 and not
  // from sourceX, sourceY.
  DrawTransparentBitmap(x, y, &transparent);
}

void CABCCanvas::DrawTransparentBitmap(int16_t x, int16_t y, const CBitmap32* bitmap) {
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawTransparentBitmap(x, y, bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight());
}

// --- bitmaps by id

CABCBitmap* CABCCanvas::GetCachedBitmap(TBitmapID id) {
  CGraphicsClient* client = CGraphicsClient::GetCurrent();
  if (client == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  // Without a graphic manager the client is asked with a null destination.
  const CBitmapDest* dest = CGraphicManager::gGraphicMgr != nullptr
                                ? CGraphicManager::gGraphicMgr->GetBitmapDestForMainScreen()
                                : nullptr;
  try {
    // Only XBase and its descendants become a null answer; any other exception passes on to the
    // caller.
    return client->GetBitmap(dest, id);
  } catch (const XBase&) {
    // A missing or damaged image: the bitmap is missing, drawing goes on.
    return nullptr;
  }
}

void CABCCanvas::DrawBitmap(int16_t x, int16_t y, TBitmapID id) {
  CABCBitmap* bitmap = GetCachedBitmap(id);
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawBitmap(x, y, bitmap);
}

void CABCCanvas::DrawBitmap(int16_t x, int16_t y, TBitmapID id, int16_t sourceX, int16_t sourceY,
                            int16_t width, int16_t height) {
  CABCBitmap* bitmap = GetCachedBitmap(id);
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawBitmap(x, y, bitmap, sourceX, sourceY, width, height);
}

void CABCCanvas::DrawBitmapSequence(int16_t x, int16_t y, const CABCBitmapSequence* sequence,
                                    uint16_t frameIndex) {
  if (sequence == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // All frames lie in one bitmap, so drawing a sequence needs a single lookup whichever frame is
  // shown.
  CABCBitmap* bitmap = GetCachedBitmap(sequence->GetBitmapID());
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // The frame's place is worked out from the full size of the bitmap, so it follows the image
  // actually loaded.
  CRect frame = sequence->GetFrameRect(bitmap->GetWidth(), bitmap->GetHeight(), frameIndex);
  DrawBitmap(x, y, bitmap, frame.fLeft, frame.fTop, frame.GetWidth(), frame.GetHeight());
}

// If the bitmap cannot be had, both outputs keep their old values, so callers should set them
// beforehand.
void CABCCanvas::GetBitmapSize(TBitmapID id, int16_t* width, int16_t* height) {
  GRAPHIC_REQUIRE(width != nullptr && height != nullptr);
  CABCBitmap* bitmap = GetCachedBitmap(id);
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (width != nullptr) *width = bitmap->GetWidth();
  if (height != nullptr) *height = bitmap->GetHeight();
}

// The lookup is the whole effect: it brings the bitmap in through the client ahead of use, and a
// failure is asserted here without drawing anything.
void CABCCanvas::TouchBitmap(TBitmapID id) {
  if (GetCachedBitmap(id) == nullptr) _Assert(__FILE__, __LINE__);
}

void CABCCanvas::FlushBitmap(TBitmapID id) {
  CGraphicsClient* client = CGraphicsClient::GetCurrent();
  if (client == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Goes to the client directly, since a lookup through GetCachedBitmap could load the very bitmap
  // that is to be flushed.
  client->FlushBitmap(id);
}

// --- CCanvas

CCanvas::CCanvas(CCanvasToWindowLink* link) : fCanvasToWindowLink(link) {
  if (link == nullptr) {
    _Assert(__FILE__, __LINE__);
    // Both pointers stay null, so later drawing calls assert and do nothing.
    return;
  }
  // The proxy belongs to the link's side and is only borrowed, valid while the reference on the
  // link is held.
  fProxy = link->GetProxy();
  GRAPHIC_REQUIRE(fProxy != nullptr);
  GRAPHIC_ASSERT(fProxy == nullptr || fProxy->DebugIsInSync());
}

CCanvas::~CCanvas() {
  GRAPHIC_REQUIRE(fProxy != nullptr && fCanvasToWindowLink != nullptr);
  GRAPHIC_ASSERT(fProxy == nullptr || fProxy->DebugIsInSync());
  // Gives up the reference, so the proxy check has to come before this and neither pointer may be
  // used after it.
  if (fCanvasToWindowLink != nullptr) fCanvasToWindowLink->Detach();
  fCanvasToWindowLink = nullptr;
  fProxy = nullptr;
}

CABCBitmap* CCanvas::GetDestBitmap() {
  if (fCanvasToWindowLink == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return fCanvasToWindowLink->GetOffscreenBitmap();
}

uint8_t CCanvas::GetBitDepth() const {
  // Before the manager exists, or after it is gone, the depth is read from the main device
  // directly.
  if (CGraphicManager::gGraphicMgr != nullptr)
    return CGraphicManager::gGraphicMgr->GetMainScreenBitDepth();
  return CGraphicManager::MacGetMainDevice()->fPixelSize;
}

void CCanvas::GlobalToLocal(const CGlobalRect* globalRect, CLocalRect* localRect) {
  GRAPHIC_REQUIRE(globalRect != nullptr && localRect != nullptr);
  if (globalRect == nullptr || localRect == nullptr) return;
  // The two corners are converted separately, and since both shift equally the size is kept. For a
  // port whose origin is at screen x 100, left 110 and right 130 become 10 and 30.
  GlobalToLocal(globalRect->fLeft, globalRect->fTop, &localRect->fLeft, &localRect->fTop);
  GlobalToLocal(globalRect->fRight, globalRect->fBottom, &localRect->fRight, &localRect->fBottom);
}

void CCanvas::LocalToGlobal(const CLocalRect* localRect, CGlobalRect* globalRect) {
  GRAPHIC_REQUIRE(globalRect != nullptr && localRect != nullptr);
  if (globalRect == nullptr || localRect == nullptr) return;
  LocalToGlobal(localRect->fLeft, localRect->fTop, &globalRect->fLeft, &globalRect->fTop);
  LocalToGlobal(localRect->fRight, localRect->fBottom, &globalRect->fRight, &globalRect->fBottom);
}

void CCanvas::GlobalToLocal(int16_t screenX, int16_t screenY, int16_t* clientX, int16_t* clientY) {
  GRAPHIC_REQUIRE(clientX != nullptr && clientY != nullptr);
  CGrafPort* port = fProxy != nullptr ? fProxy->MacGetPort() : nullptr;
  // With no port the outputs are left untouched, so a caller cannot tell from them that nothing
  // was converted.
  if (port == nullptr || clientX == nullptr || clientY == nullptr) return;
  // The port is made current before converting, as the platform's own conversion works on the
  // current port.
  MacMakeCurrent(fProxy->MacGetSuperPort());
  const CPixelPoint p = port->GlobalToLocal(CPixelPoint(screenX, screenY));
  *clientX = static_cast<int16_t>(p.fX);
  *clientY = static_cast<int16_t>(p.fY);
}

// The inverse of GlobalToLocal with the same conditions: a point taken through both comes back
// unchanged while the window stays where it is.
void CCanvas::LocalToGlobal(int16_t clientX, int16_t clientY, int16_t* screenX, int16_t* screenY) {
  GRAPHIC_REQUIRE(screenX != nullptr && screenY != nullptr);
  CGrafPort* port = fProxy != nullptr ? fProxy->MacGetPort() : nullptr;
  if (port == nullptr || screenX == nullptr || screenY == nullptr) return;
  MacMakeCurrent(fProxy->MacGetSuperPort());
  const CPixelPoint p = port->LocalToGlobal(CPixelPoint(clientX, clientY));
  *screenX = static_cast<int16_t>(p.fX);
  *screenY = static_cast<int16_t>(p.fY);
}

}  // namespace NSRavlin
