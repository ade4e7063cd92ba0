#pragma once
// The drawing port: our own pixel-exact raster over pixel memory in the
// framework's layouts, standing where the platform's drawing ports were.
//
// A port has pixel memory (32-bit 0x00RRGGBB big-endian words, 16-bit
// big-endian 5-5-5, 8-bit indices into a 256-entry colour table, or 1-bit
// most significant bit first with 1 black), a local coordinate system whose
// top-left pixel has the coordinates of the origin, a clip region and a
// visible region (both local), foreground and background colours, pen and
// text modes, and a font. Everything drawn is limited to the port's pixels,
// its visible region and its clip region, and widens the port's dirty
// rectangle, which a window's platform half reads to repaint.
//
// Rectangles and points here are the raster's own (32-bit coordinates);
// CPixelRect::FromRect gives the pixels of a framework CRect. Main thread
// only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Graphics/PixelGeometry.h"
#include "Core/Graphics/PixelRegion.h"

class QImage;

namespace NSRavlin {

// A platform colour: 16-bit channels.
struct RGBColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};

// The 256 colours of an 8-bit port and the seed that names this set of
// colours: a new set gets a new seed.
struct CColorTable {
  uint32_t fSeed = 0;
  RGBColor fEntries[256] = {};

  // A seed no table had before (never 0).
  static uint32_t NewSeed();
};
using CTabHandle = CColorTable*;

// A graphics device: one screen.
struct CGDevice {
  CPixelRect fBounds;       // global coordinates
  uint8_t fPixelSize = 32;  // bits per pixel
  bool fIsMain = false;     // carries the menu bar
  bool fIsActive = true;
  CColorTable fColorTable;  // meaningful at 8 bits only
};
using GDHandle = CGDevice*;

// Metrics of a port's font, in pixels.
struct FontInfo {
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t widMax = 0;
  int16_t leading = 0;
};

// Transfer modes, as the framework uses them.
enum : int16_t {
  kSrcCopy = 0,  // copy: destination takes the source pixel
  kSrcOr = 1,    // text: only glyph pixels are painted; copies: dest AND src
  kPatCopy = 8,  // pen: paint with the foreground colour
  kPatXor = 10   // pen: invert the pixels (pixel ^= ~colour), twice restores
};

// Text styles.
enum : int16_t { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4 };

class CFontFace;

class CGrafPort {
 public:
  // New pixel memory of width x height at depth 1, 8, 16 or 32, rows a
  // multiple of 4 bytes apart, cleared to white. An 8-bit port takes a copy
  // of `colorTable` (entry 0 white is assumed for the clearing); without
  // one it gets a grey ramp. Throws std::bad_alloc when the memory cannot
  // be had or the size is negative.
  CGrafPort(int16_t width, int16_t height, uint8_t depth, const CColorTable* colorTable = nullptr);
  ~CGrafPort();
  CGrafPort(const CGrafPort&) = delete;
  CGrafPort& operator=(const CGrafPort&) = delete;

  // New size for a window's backing buffer: the pixels that stay keep their
  // place, new ones are white; the visible region becomes the whole port.
  void Resize(int16_t width, int16_t height);

  // --- pixel memory
  uint8_t GetDepth() const { return fDepth; }
  int16_t GetWidth() const { return fWidth; }
  int16_t GetHeight() const { return fHeight; }
  int32_t GetRowBytes() const { return fRowBytes; }
  unsigned char* GetBaseAddr() { return reinterpret_cast<unsigned char*>(fStorage.data()); }
  const unsigned char* GetBaseAddr() const {
    return reinterpret_cast<const unsigned char*>(fStorage.data());
  }
  const CColorTable* GetColorTable() const { return fColorTable.get(); }
  // The colour of one pixel (pixel coordinates, 0,0 is top-left), for tests
  // and conversions; 8-bit channels in 0x00RRGGBB.
  uint32_t GetPixelRGB(int x, int y) const;
  // The raw value of one pixel at the port's depth.
  uint32_t GetPixelValue(int x, int y) const;

  // --- coordinates
  // Local coordinates of the top-left pixel.
  void SetOrigin(int16_t x, int16_t y);
  CPixelPoint GetOrigin() const { return fOrigin; }
  // The pixels in local coordinates.
  CPixelRect GetPortRect() const { return CPixelRect(fOrigin.fX, fOrigin.fY, fWidth, fHeight); }
  // Screen position of the top-left pixel (a window's content area; the
  // window's platform half keeps it current). Local to global adds
  // position - origin.
  void SetGlobalPosition(CPixelPoint screenTopLeft) { fGlobalPos = screenTopLeft; }
  CPixelPoint LocalToGlobal(CPixelPoint local) const { return local - fOrigin + fGlobalPos; }
  CPixelPoint GlobalToLocal(CPixelPoint global) const { return global - fGlobalPos + fOrigin; }

  // --- clipping (local coordinates). A new port's clip is wide open and
  // its visible region is the whole port.
  const CPixelRegion& GetClip() const { return fClip; }
  void SetClip(const CPixelRegion& clip);
  void ClipRect(const CPixelRect& rect);
  const CPixelRegion& GetVisRegion() const { return fVis; }
  void SetVisRegion(const CPixelRegion& vis);
  // Everything drawing may touch now: port ∩ visible ∩ clip, local.
  CPixelRegion GetEffectiveClip() const;

  // --- drawing state
  void SetForeColor(const RGBColor& c) { fForeColor = c; }
  void SetBackColor(const RGBColor& c) { fBackColor = c; }
  const RGBColor& GetForeColor() const { return fForeColor; }
  const RGBColor& GetBackColor() const { return fBackColor; }
  void SetPenMode(int16_t mode) { fPenMode = mode; }
  int16_t GetPenMode() const { return fPenMode; }
  void SetTextMode(int16_t mode) { fTextMode = mode; }
  int16_t GetTextMode() const { return fTextMode; }
  void SetTextFont(int16_t fontNumber);
  void SetTextFace(int16_t face);
  void SetTextSize(int16_t size);
  int16_t GetTextFont() const { return fTextFont; }
  int16_t GetTextFace() const { return fTextFace; }
  int16_t GetTextSize() const { return fTextSize; }
  void GetFontInfo(FontInfo* info) const;

  // --- drawing (local coordinates)
  void PaintRect(const CPixelRect& rect);  // pen mode: copy or invert
  void EraseRect(const CPixelRect& rect);  // background colour
  // A one-pixel outline just inside the rectangle, in the pen mode.
  void FrameRect(const CPixelRect& rect);
  void MoveTo(int16_t x, int16_t y) { fPenPos = CPixelPoint(x, y); }
  CPixelPoint GetPenPos() const { return fPenPos; }
  // A one-pixel line from the pen to (x, y), both end points included; the
  // pen moves to (x, y).
  void LineTo(int16_t x, int16_t y);
  // Mac Roman text at the pen, baseline at the pen's y, in the text mode
  // (glyph pixels only); the pen advances by the text's width.
  void DrawText(const char* text, int32_t length);
  int16_t TextWidth(const char* text, int32_t length) const;
  // The pixels of `rect` move by (dx, dy) inside `rect`; what they uncover
  // takes the background colour and is answered in `uncovered` when given.
  void ScrollRect(const CPixelRect& rect, int16_t dx, int16_t dy, CPixelRegion* uncovered);

  // Copies `srcRect` of `src` to `dstRect` of `dst` (same size, no
  // scaling), each pixel converted to the destination's depth and colours,
  // limited to the destination's clip and, when given, `maskRgn` (local to
  // `dst`). Modes: kSrcCopy; kSrcOr makes each channel dest AND source.
  static void CopyBits(const CGrafPort* src, CGrafPort* dst, const CPixelRect& srcRect,
                       const CPixelRect& dstRect, int16_t mode, const CPixelRegion* maskRgn);
  // As CopyBits in copy mode, only where the 1-bit `mask` has a set bit at
  // the same position of `maskRect`.
  static void CopyMask(const CGrafPort* src, const CGrafPort* mask, CGrafPort* dst,
                       const CPixelRect& srcRect, const CPixelRect& maskRect, const CPixelRect& dstRect);

  // --- conversions between colours and pixel values
  // The pixel value standing for a colour at this port's depth (nearest
  // table entry at 8 bits; 1 for any colour other than white at 1 bit).
  uint32_t ColorToPixel(const RGBColor& c) const;
  RGBColor PixelToColor(uint32_t pixel) const;

  // --- what was drawn
  // Pixel coordinates of everything drawn since the last call; emptied.
  CPixelRect TakeDirtyRect();
  CPixelRect GetDirtyRect() const { return fDirty; }
  // Platform half. A copy of the pixels of `pixelRect` (pixel coordinates)
  // as a 32-bit image, for painting a window and for writing pictures.
  QImage ToImage(const CPixelRect& pixelRect) const;
  QImage ToImage() const;
  // Writes the pixels of `pixelRect` (limited to the port) into the 32-bit
  // `image` (one of IsOpaqueImageFormat's) at the same place, opaque,
  // without a new image: a window paints into Qt's backing store this way.
  // The part that would fall outside the image is left out.
  void CopyToImage(const CPixelRect& pixelRect, QImage* image) const;
  // Whether the image's format takes opaque pixels as the words 0xFFRRGGBB
  // (RGB32, ARGB32 and its premultiplied form).
  static bool IsOpaqueImageFormat(const QImage& image);

  // The pixel loops use the processor's 32-byte instructions where it has
  // them; with false, the loops every processor has (tests compare both).
  static void AllowWideInstructions(bool allow);
  // 8-bit ports with the same colours share one nearest-colour table (a few
  // recent colour tables are kept); with false, each port makes its own
  // (tests and benchmarks compare both).
  static void ShareInverseTables(bool share);

  // Running count of font changes that reached the port (a latch test sees
  // whether the font was set again).
  uint32_t GetFontSetCount() const { return fFontSetCount; }

 private:
  friend class CRasterOps;
  void Allocate(int16_t width, int16_t height);
  void RecomputeClip();
  uint8_t NearestIndex(uint32_t rgb) const;
  // Raw pixel values and 0x00RRGGBB colours at this port's depth.
  uint32_t RawToRgb(uint32_t raw) const;
  uint32_t RgbToRaw(uint32_t rgb) const;
  static void CopyMask(const CGrafPort* src, const CGrafPort* mask, CGrafPort* dst,
                       const CPixelRect& srcRect, const CPixelRect& maskRect, const CPixelRect& dstRect,
                       int16_t mode, const CPixelRegion* maskRgn);
  void MarkDirty(const CPixelRect& pixelRect);
  const CFontFace* Face() const;

  int16_t fWidth = 0;
  int16_t fHeight = 0;
  uint8_t fDepth = 32;
  int32_t fRowBytes = 0;
  std::vector<uint32_t> fStorage;  // the pixel memory, whole 32-bit words
  std::unique_ptr<CColorTable> fColorTable;
  // Nearest table entry for each 5-5-5 colour, found on first need (8 bits)
  // and shared with the other ports on the same colours.
  mutable std::shared_ptr<const std::vector<uint8_t>> fInverseTable;

  CPixelPoint fOrigin{0, 0};
  CPixelPoint fGlobalPos{0, 0};
  CPixelRegion fClip;
  CPixelRegion fVis;
  // fClip ∩ fVis ∩ port in pixel coordinates, as disjoint boxes with
  // exclusive right and bottom edges.
  struct SBox {
    int l, t, r, b;
  };
  std::vector<SBox> fClipBoxes;
  SBox fClipBounds{0, 0, 0, 0};

  RGBColor fForeColor{0, 0, 0};
  RGBColor fBackColor{0xFFFF, 0xFFFF, 0xFFFF};
  int16_t fPenMode = kPatCopy;
  int16_t fTextMode = kSrcOr;
  int16_t fTextFont = 0;
  int16_t fTextFace = 0;
  int16_t fTextSize = 12;
  mutable const CFontFace* fFace = nullptr;
  uint32_t fFontSetCount = 0;
  CPixelPoint fPenPos{0, 0};
  CPixelRect fDirty;
};

// The platform's current port and device (what the graphic manager's super
// port mirrors). Null until someone sets one.
void MacGetGWorld(CGrafPort** port, GDHandle* device);
void MacSetGWorld(CGrafPort* port, GDHandle device);

// The fonts the platform knows, by number. A name that is not known answers
// 0 (the system font), as the platform did.
int16_t MacGetFNum(const char* name);

}  // namespace NSRavlin
