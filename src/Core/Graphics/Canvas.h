#pragma once
// The drawing surface. Every Draw of a view, every control and every panel
// draws through a canvas: a short-lived CCanvas on a window (built from the
// window's canvas link), or a bitmap, which is a canvas itself.
//
// Coordinates are the target's local coordinates; a rectangle covers
// fLeft <= x < fRight, fTop <= y < fBottom; lines include both end points;
// text is placed by its baseline. Font and colour reach the port only
// through the attribute proxy's latch. Misuse is reported by assertion and
// the operation then draws nothing.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"
#include "Core/Graphics/CanvasAttributeProxy.h"
#include "Core/Graphics/FontSpec.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CABCBitmap;
class CBitmap1;
class CBitmap32;
class CTransparentBitmap;
class CABCBitmapSequence;
class CCanvasToWindowLink;
class CIcon;

class CABCCanvas {
 public:
  CABCCanvas() = default;
  virtual ~CABCCanvas();
  CABCCanvas(const CABCCanvas&) = delete;
  CABCCanvas& operator=(const CABCCanvas&) = delete;

  // The bitmap that receives the drawing, or null for a window.
  virtual CABCBitmap* GetDestBitmap() = 0;
  virtual uint8_t GetBitDepth() const = 0;

  // --- drawing
  void DrawRect(const CLocalRect* r, const CRGBColor& color);
  void DrawFrame(const CLocalRect* r, const CRGBColor& color);
  // Rubber bands: the pixels are inverted, so a second identical call
  // restores them; visible on any background.
  void DrawFrameXOR(const CLocalRect* r, const CRGBColor& color);
  void DrawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, const CRGBColor& color);
  void DrawLineXOR(int16_t x, int16_t y, int16_t x2, int16_t y2, const CRGBColor& color);
  void DrawVerticalLine(int16_t x, int16_t y, int16_t y2, const CRGBColor& color);
  void DrawHorizontalLine(int16_t x, int16_t y, int16_t x2, const CRGBColor& color);
  void DrawText(int16_t x, int16_t y, const char* s, const CFontSpec& fontSpec,
                const CRGBColor& color);
  void DrawWrappedText(CLocalRect r, const char* s, const CFontSpec& fontSpec,
                       const CRGBColor& color);
  void DrawCentredText(const CLocalRect* r, const char* s, const CFontSpec& fontSpec,
                       const CRGBColor& color);
  void DrawTextAtLeftMiddle(const CLocalRect* r, const char* s, const CFontSpec& fontSpec,
                            const CRGBColor& color);
  void DrawBitmap(int16_t x, int16_t y, const CABCBitmap* bitmap);
  void DrawBitmap(int16_t x, int16_t y, const CABCBitmap* bitmap, int16_t sourceX,
                  int16_t sourceY, int16_t width, int16_t height);
  void DrawTransparentBitmap(int16_t x, int16_t y, const CTransparentBitmap* t, int16_t sourceX,
                             int16_t sourceY, int16_t width, int16_t height);
  void DrawTransparentBitmap(int16_t x, int16_t y, const CTransparentBitmap* t);
  void DrawTransparentBitmap(int16_t x, int16_t y, const CBitmap32* bitmap, int16_t sourceX,
                             int16_t sourceY, int16_t width, int16_t height);
  void DrawTransparentBitmap(int16_t x, int16_t y, const CBitmap32* bitmap);
  // The part (sourceX, sourceY, width, height) of the bitmap where the same
  // part of the mask is black, copied in place: nothing is made per draw.
  void DrawMaskedBitmap(int16_t x, int16_t y, const CBitmap32* bitmap, const CBitmap1* mask,
                        int16_t sourceX, int16_t sourceY, int16_t width, int16_t height);
  // The part of the bitmap so that each pixel becomes itself AND the
  // bitmap's: white leaves the canvas as it is, black blackens, other
  // colours darken. The canvas's background must be white.
  void DrawBitmapAnd(int16_t x, int16_t y, const CABCBitmap* bitmap, int16_t sourceX, int16_t sourceY,
                     int16_t width, int16_t height);

  // --- icons (Core/Icon.h)
  // The icon scaled to the rectangle and laid over what is there, through
  // the clip.
  void DrawImage(const CLocalRect& rect, const CIcon& icon);
  // The icon keeping its proportions, centred in the rectangle; a selected
  // icon is drawn highlighted. No icon draws nothing.
  void DrawIcon(const CLocalRect& rect, const CIcon& icon, bool selected);

  // --- bitmaps named by id, served by the application's bitmap cache
  static CABCBitmap* GetCachedBitmap(TBitmapID id);
  void DrawBitmap(int16_t x, int16_t y, TBitmapID id);
  void DrawBitmap(int16_t x, int16_t y, TBitmapID id, int16_t sourceX, int16_t sourceY,
                  int16_t width, int16_t height);
  void DrawBitmapSequence(int16_t x, int16_t y, const CABCBitmapSequence* sequence,
                          uint16_t frameIndex);
  static void GetBitmapSize(TBitmapID id, int16_t* width, int16_t* height);
  static void TouchBitmap(TBitmapID id);
  static void FlushBitmap(TBitmapID id);

  // --- text measurement; each latches the font first
  int16_t GetTextHeight(const CFontSpec& fontSpec) const;    // ascent + descent
  int16_t GetTextBaseline(const CFontSpec& fontSpec) const;  // ascent
  int16_t GetTextWidth(const char* s, const CFontSpec& fontSpec);
  void GetTextRect(CLocalRect* r, const char* s, const CFontSpec& fontSpec);

  // --- default fonts: ("Chicago", 12) and ("Geneva", 9) until the platform
  // names its fonts 0 and 1 on the first call.
  static CFontSpec GetDefaultFontSpec();
  static CFontSpec GetDefaultTinyFontSpec();

  CCanvasAttributeProxy* GetProxy() const { return fProxy; }
  CMacSuperPort MacGetMacPort() const;

 protected:
  // The common preamble: asserts the proxy, latches the colour and makes
  // the port current. Answers the port, or null when there is none.
  CGrafPort* Prepare(const CRGBColor& color);
  CGrafPort* PrepareText(const CRGBColor& color, const CFontSpec& fontSpec);

  CCanvasAttributeProxy* fProxy = nullptr;
};

// A canvas on a window for one drawing pass.
class CCanvas : public CABCCanvas {
 public:
  // The caller already holds a reference on `link` (GetCanvasSpec adds
  // one); the destructor releases it.
  explicit CCanvas(CCanvasToWindowLink* link);
  ~CCanvas() override;

  CABCBitmap* GetDestBitmap() override;
  uint8_t GetBitDepth() const override;  // the main screen's

  void GlobalToLocal(const CGlobalRect* globalRect, CLocalRect* localRect);
  void LocalToGlobal(const CLocalRect* localRect, CGlobalRect* globalRect);
  void GlobalToLocal(int16_t screenX, int16_t screenY, int16_t* clientX, int16_t* clientY);
  void LocalToGlobal(int16_t clientX, int16_t clientY, int16_t* screenX, int16_t* screenY);

 private:
  CCanvasToWindowLink* fCanvasToWindowLink = nullptr;
};

}  // namespace NSRavlin
