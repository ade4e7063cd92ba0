#pragma once
// Cable drawers: each knows where one cable (or one straight piece of it)
// runs in its canvas's coordinates, its colour and whether it is
// highlighted, and paints itself into a tile of the canvas's offscreen
// bitmap. All work that is not walking pixels happens when a drawer is
// built.
//
// Positions a cable can reach pass 32,767 (a module at column 127 ends at
// x = 32,768 and curves bulge further), so drawer geometry is 32-bit; only
// the canvas's own rectangles stay 16-bit.

#include <cstdint>

#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Debug.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Foundation/Rect.h"
#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

namespace NSRavlin {
class CABCWindow;
}

// A drawer's area: left and top inclusive, right and bottom exclusive.
struct CRenderRect {
  int32_t fLeft = 0;
  int32_t fTop = 0;
  int32_t fRight = 0;
  int32_t fBottom = 0;

  bool operator==(const CRenderRect&) const = default;
  void Offset(int32_t dx, int32_t dy) {
    fLeft += dx;
    fRight += dx;
    fTop += dy;
    fBottom += dy;
  }
  void Grow(int32_t n) {
    fLeft -= n;
    fTop -= n;
    fRight += n;
    fBottom += n;
  }
  // The bounding box of both; empty rectangles count like any other.
  void Add(const CRenderRect& other);
  // Touching edges count as intersecting.
  bool DoesIntersect(const NSRavlin::CRect& r) const {
    return (fTop > r.fTop ? fTop : r.fTop) <= (fBottom < r.fBottom ? fBottom : r.fBottom) &&
           (fLeft > r.fLeft ? fLeft : r.fLeft) <= (fRight < r.fRight ? fRight : r.fRight);
  }
  bool IsCompleatlyInside(const NSRavlin::CRect& r) const {
    return fTop >= r.fTop && fBottom <= r.fBottom && fLeft >= r.fLeft && fRight <= r.fRight;
  }
  // The same area limited to what a window rectangle can hold.
  NSRavlin::CLocalRect ToLocalRect() const;
};

class CRenderABC {
 public:
  explicit CRenderABC(ECableColor color) : fColor(color) {}
  virtual ~CRenderABC() = default;
  CRenderABC(const CRenderABC&) = delete;
  CRenderABC& operator=(const CRenderABC&) = delete;

  // Paints the pixels of the drawer that lie inside `rect`, the part of
  // the canvas (local coordinates) that `bitmap` holds now; the bitmap's
  // origin position is the local point of its first pixel.
  virtual void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const = 0;
  virtual void Transpose(const TPixel& d) { fBoundingBox.Offset(d.x, d.y); }
  virtual void Invalidate(NSRavlin::CABCWindow& window) const { InvalidateQuick(window); }
  virtual void SetHighlight(bool highlight) { fHighlighted = highlight; }
  virtual void Recolor(ECableColor color) { fColor = color; }

  void InvalidateQuick(NSRavlin::CABCWindow& window) const;
  bool DoesIntersect(const NSRavlin::CLocalRect& r) const { return fBoundingBox.DoesIntersect(r); }
  bool IsCompleatlyInside(const NSRavlin::CLocalRect& r) const {
    return fBoundingBox.IsCompleatlyInside(r);
  }
  ECableColor GetColor() const { return fColor; }
  const CRenderRect& GetBoundingBox() const { return fBoundingBox; }
  bool IsHighlighted() const { return fHighlighted; }

  // The cable colours; a value above 6 is reported and gives black.
  static NSRavlin::CRGBColor GetRGBColor(ECableColor color);
  static NSRavlin::CRGBColor GetRGBHighlightColor(ECableColor color);

  static const NSRavlin::CRGBColor kCableRGBColorAudio;
  static const NSRavlin::CRGBColor kCableRGBColorControl;
  static const NSRavlin::CRGBColor kCableRGBColorLogic;
  static const NSRavlin::CRGBColor kCableRGBColorMstSlv;
  static const NSRavlin::CRGBColor kCableRGBColorUser1;
  static const NSRavlin::CRGBColor kCableRGBColorUser2;
  static const NSRavlin::CRGBColor kCableRGBColorNoSignal;
  static const NSRavlin::CRGBColor kCableRGBColorAudioHighlight;
  static const NSRavlin::CRGBColor kCableRGBColorControlHighlight;
  static const NSRavlin::CRGBColor kCableRGBColorLogicHighlight;
  static const NSRavlin::CRGBColor kCableRGBColorMstSlvHighlight;
  static const NSRavlin::CRGBColor kCableRGBColorUser1Highlight;
  static const NSRavlin::CRGBColor kCableRGBColorUser2Highlight;
  static const NSRavlin::CRGBColor kCableRGBColorNoSignalHighlight;

  // Diagnostics only: rectangles offered, and drawers that painted.
  static uint32_t fDebugHitTestCount;
  static uint32_t fDebugRenderCount;

 protected:
  CRenderRect fBoundingBox;
  ECableColor fColor;
  bool fHighlighted = false;
};

class CRenderLineABC : public CRenderABC {
 public:
  // Where a cable runs: its two ends in local coordinates and the two
  // connectors it joins (zero for the pieces of a cable).
  class CCableSpec {
   public:
    CCableSpec() = default;
    CCableSpec(const CConnector& from, const CConnector& to, int32_t xFrom, int32_t yFrom,
               int32_t xTo, int32_t yTo)
        : fXFrom(xFrom), fYFrom(yFrom), fXTo(xTo), fYTo(yTo), fConnectorFrom(from),
          fConnectorTo(to) {}
    void SetCoords(int32_t xFrom, int32_t yFrom, int32_t xTo, int32_t yTo) {
      fXFrom = xFrom;
      fYFrom = yFrom;
      fXTo = xTo;
      fYTo = yTo;
    }
    void Transpose(const TPixel& d) {
      fXFrom += d.x;
      fXTo += d.x;
      fYFrom += d.y;
      fYTo += d.y;
    }
    // The same two connectors in either order; positions do not count.
    bool IsSameCable(const CCableSpec& other) const {
      return (fConnectorFrom == other.fConnectorFrom && fConnectorTo == other.fConnectorTo) ||
             (fConnectorFrom == other.fConnectorTo && fConnectorTo == other.fConnectorFrom);
    }

    int32_t fXFrom = 0;
    int32_t fYFrom = 0;
    int32_t fXTo = 0;
    int32_t fYTo = 0;
    CConnector fConnectorFrom;
    CConnector fConnectorTo;
  };

  static constexpr double k3DCableWidth = 3.0;
  static constexpr double kSlimCableWidth = 1.01;

  CRenderLineABC(const CCableSpec& spec, ECableColor color) : CRenderABC(color), fSpec(spec) {}

  void Transpose(const TPixel& d) override {
    CRenderABC::Transpose(d);
    fSpec.Transpose(d);
  }
  const CCableSpec& GetSpec() const { return fSpec; }
  bool IsSameCable(const CCableSpec& spec) const { return fSpec.IsSameCable(spec); }

 protected:
  CCableSpec fSpec;
};

// The drawer of a cable whose two ends coincide: nothing to draw.
class CRenderEmpty : public CRenderLineABC {
 public:
  using CRenderLineABC::CRenderLineABC;
  void Render(const NSRavlin::CLocalRect&, NSRavlin::CBitmap32*) const override {}
};

// Pixel tables of N entries per cable colour, plain and highlighted,
// built on first use (main thread) and kept for the process. A colour
// above 6 is reported (file and line of the caller's table) and gives the
// audio table.
template <int N>
class TCableColourTables {
 public:
  using TBuild = void (*)(NSRavlin::CPixel32* table, const NSRavlin::CRGBColor& color);
  TCableColourTables(TBuild build, const char* file, unsigned plainLine, unsigned highlightLine)
      : fBuild(build), fFile(file), fPlainLine(plainLine), fHighlightLine(highlightLine) {}

  const NSRavlin::CPixel32* Get(ECableColor color, bool highlight) {
    if (!fValid) {
      for (int c = 0; c < 7; ++c) {
        fBuild(fTables[0][c], CRenderABC::GetRGBColor(static_cast<ECableColor>(c)));
        fBuild(fTables[1][c], CRenderABC::GetRGBHighlightColor(static_cast<ECableColor>(c)));
      }
      fValid = true;
    }
    if (color > kCableColorNoSignal) {
      _Assert(fFile, highlight ? fHighlightLine : fPlainLine);
      color = kCableColorAudio;
    }
    return fTables[highlight ? 1 : 0][color];
  }

 private:
  NSRavlin::CPixel32 fTables[2][7][N];
  bool fValid = false;
  TBuild fBuild;
  const char* fFile;
  unsigned fPlainLine;
  unsigned fHighlightLine;
};

// Direct pixel access to the tile being drawn, limited to the part of the
// canvas both the tile and the drawing rectangle cover.
class CRenderPixels {
 public:
  CRenderPixels(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap);
  ~CRenderPixels();
  CRenderPixels(const CRenderPixels&) = delete;
  CRenderPixels& operator=(const CRenderPixels&) = delete;

  // The rectangle that may be written (within the tile).
  const NSRavlin::CRect& GetClip() const { return fClip; }
  NSRavlin::CPixel32& At(int32_t x, int32_t y) const {
    return fPixels[(x - fOriginX) + static_cast<std::ptrdiff_t>(fRowPixels) * (y - fOriginY)];
  }
  // Red, green and blue become (p × (255 − a) + d × a) >> 8.
  static void Blend(NSRavlin::CPixel32& d, const NSRavlin::CPixel32& p, uint32_t a) {
    d.fRed = static_cast<uint8_t>((p.fRed * (255 - a) + d.fRed * a) >> 8);
    d.fGreen = static_cast<uint8_t>((p.fGreen * (255 - a) + d.fGreen * a) >> 8);
    d.fBlue = static_cast<uint8_t>((p.fBlue * (255 - a) + d.fBlue * a) >> 8);
  }

 private:
  NSRavlin::CBitmap32* fBitmap;
  unsigned char* fBytes;
  NSRavlin::CPixel32* fPixels;
  int32_t fRowPixels;
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  NSRavlin::CRect fClip;
};
