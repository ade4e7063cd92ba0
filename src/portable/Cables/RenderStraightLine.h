#pragma once
// Straight pieces of cable and the drawers made of them.
//
// A piece is an antialiased line of fixed thickness, shaded like a lit
// cylinder (3D) or in the plain cable colour (slim). Each look has one
// drawer per direction class of the piece, named by the clock positions a
// line of that slope points to (y grows downward):
//   1And7   steep, rising to the right, or vertical
//   5And11  steep, falling to the right
//   2And8   flat, rising to the right
//   4And10  flat, falling to the right, or horizontal
// A piece is scanned along its major axis; its two edge pixels get 8-bit
// coverage from Bresenham-like counters, the pixels between are solid.

#include <memory>
#include <vector>

#include "Core/Graphics/PortRegion.h"
#include "portable/Cables/RenderABC.h"

// The scan data of one piece along its major axis (x for flat pieces, y for
// steep ones); "upper" is the edge on the smaller minor side. 32-bit: a
// piece can be longer than 16,000 pixels.
struct CSegmentScan {
  enum EClass : uint8_t { k1And7, k2And8, k4And10, k5And11 };
  // Assertion lines of one class: no extent, wrong slope, wrong sense.
  struct SChecks {
    unsigned fNoExtent, fWrongSlope, fWrongSense;
  };

  // Fills the data for the piece; the bounding box is the result. A piece
  // that does not belong to the class is reported and draws nothing.
  CRenderRect Build(const CRenderLineABC::CCableSpec& piece, EClass cls, double halfWidth,
                    bool shaded, const SChecks& checks);
  void Transpose(const TPixel& d);
  // `paint` gets the pixels; `edge(pixel, coverage, index)` and
  // `inner(pixel, index)` paint one pixel each.
  template <typename Edge, typename Inner>
  void Scan(const CRenderPixels& pixels, bool clip, const Edge& edge, const Inner& inner) const;

  int32_t fDeltaMajor = 0;
  int32_t fDeltaMinor = 0;
  int32_t fMajorStart = 0;
  int32_t fMajorEnd = 0;
  int32_t fUpperStart = 0;
  int32_t fLowerStart = 0;
  int32_t fCounterUpperStart = 0;
  int32_t fCounterLowerStart = 0;
  uint32_t fTransparencyFactor = 0;
  uint16_t fProfileStart = 0;
  uint16_t fProfileStep = 0;
  uint16_t fProfileIndexFactor = 0;
  bool fSteep = false;
  bool fRising = false;  // the minor coordinate falls as the major one grows

 private:
  template <bool Steep, typename Edge, typename Inner>
  void ScanAxis(const CRenderPixels& pixels, bool clip, const Edge& edge, const Inner& inner) const;
};

// What the shaded and the slim pieces share: the scan, its moves, and a
// colour taken again whenever the colour or the highlight changes.
class CRenderSegmentABC : public CRenderLineABC {
 public:
  void Transpose(const TPixel& d) override;
  void SetHighlight(bool highlight) override;
  void Recolor(ECableColor color) override;
  const CSegmentScan& GetScan() const { return fScan; }

 protected:
  CRenderSegmentABC(const CCableSpec& piece, ECableColor color) : CRenderLineABC(piece, color) {}
  virtual void TakeColour() = 0;
  // Counts the hit test and, when the box touches `rect`, scans the piece
  // with `edge` and `inner` (clipped unless it lies wholly inside).
  template <typename Edge, typename Inner>
  void RenderScan(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap, const Edge& edge,
                  const Inner& inner) const;

  CSegmentScan fScan;
};

class CRender3DSegmentABC : public CRenderSegmentABC {
 public:
  static constexpr uint16_t kProfileStartAlongLightSource = 128;
  static constexpr uint16_t kProfileStart45DegsFromLightSource = 158;
  static constexpr uint16_t kProfileStartPerpToLightSource = 188;
  static constexpr uint16_t kProfileCableWidth = 256;
  static constexpr uint16_t kProfileHalfPixel = 42;
  static constexpr int kProfileSize = 512;

  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const override;

  const NSRavlin::CPixel32* GetProfilePixels() const { return fProfile; }
  // A colour above 6 is reported and gives the audio table.
  static const NSRavlin::CPixel32* GetProfile(ECableColor color);
  static const NSRavlin::CPixel32* GetHighlightProfile(ECableColor color);
  static void BuildProfile(NSRavlin::CPixel32* profile, const NSRavlin::CRGBColor& color);

 protected:
  CRender3DSegmentABC(const CCableSpec& piece, ECableColor color, CSegmentScan::EClass cls,
                      const CSegmentScan::SChecks& checks);
  void TakeColour() override;

  const NSRavlin::CPixel32* fProfile;

 private:
  // The 14 shading profiles: 512 entries rising from black to the colour
  // at 256 and falling back; a cross-section samples 256 of them.
  static TCableColourTables<kProfileSize> fProfiles;
};

class CRender3DSegment1And7 : public CRender3DSegmentABC {
 public:
  CRender3DSegment1And7(const CCableSpec& piece, ECableColor color);
};
class CRender3DSegment2And8 : public CRender3DSegmentABC {
 public:
  CRender3DSegment2And8(const CCableSpec& piece, ECableColor color);
};
class CRender3DSegment4And10 : public CRender3DSegmentABC {
 public:
  CRender3DSegment4And10(const CCableSpec& piece, ECableColor color);
};
class CRender3DSegment5And11 : public CRender3DSegmentABC {
 public:
  CRender3DSegment5And11(const CCableSpec& piece, ECableColor color);
};

class CRenderSlimSegmentABC : public CRenderSegmentABC {
 public:
  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const override;

  NSRavlin::CPixel32 GetPixel() const { return fPixelColor; }
  // The high bytes of the colour's components.
  NSRavlin::CPixel32 GetPixelColor(const NSRavlin::CRGBColor& color) const;

 protected:
  CRenderSlimSegmentABC(const CCableSpec& piece, ECableColor color, CSegmentScan::EClass cls,
                        const CSegmentScan::SChecks& checks);
  void TakeColour() override;

  NSRavlin::CPixel32 fPixelColor;
};

class CRenderSlimSegment1And7 : public CRenderSlimSegmentABC {
 public:
  CRenderSlimSegment1And7(const CCableSpec& piece, ECableColor color);
};
class CRenderSlimSegment2And8 : public CRenderSlimSegmentABC {
 public:
  CRenderSlimSegment2And8(const CCableSpec& piece, ECableColor color);
};
class CRenderSlimSegment4And10 : public CRenderSlimSegmentABC {
 public:
  CRenderSlimSegment4And10(const CCableSpec& piece, ECableColor color);
};
class CRenderSlimSegment5And11 : public CRenderSlimSegmentABC {
 public:
  CRenderSlimSegment5And11(const CCableSpec& piece, ECableColor color);
};

// A cable drawn as a chain of pieces (and, in 3D, joints at bends).
class CRenderSegmentLineABC : public CRenderLineABC {
 public:
  // The side from which the chain arrives at the next joint.
  enum ESegmentDir : uint8_t {
    kNoSegmentDir = 0,
    kFromLeft = 1,
    kFromRight = 2,
    kFromUp = 3,
    kFromDown = 4
  };

  CRenderSegmentLineABC(const CCableSpec& spec, ECableColor color) : CRenderLineABC(spec, color) {}
  ~CRenderSegmentLineABC() override;

  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const override;
  void Transpose(const TPixel& d) override;
  void Invalidate(NSRavlin::CABCWindow& window) const override;
  void SetHighlight(bool highlight) override;
  void Recolor(ECableColor color) override;

  // Appends the joint the bend from `previous` needs, if any, then the 3D
  // drawer of the piece's class; answers the piece's own direction.
  ESegmentDir Add3DSegmentLine(const CCableSpec& piece, ECableColor color, ESegmentDir previous);
  void AddSlimSegmentLine(const CCableSpec& piece, ECableColor color);
  void ClearSegmentList();
  // The union of the entries' boxes; all zero without entries.
  CRenderRect GetBoundingRectFromSegments() const;

  static CSegmentScan::EClass Classify(const CCableSpec& piece);
  const std::vector<std::unique_ptr<CRenderABC>>& GetSegments() const { return fSegments; }

 protected:
  std::vector<std::unique_ptr<CRenderABC>> fSegments;
};

// A straight cable: one piece, and an invalidation area that follows the
// line instead of its whole bounding box.
class CRenderStraightLineABC : public CRenderSegmentLineABC {
 public:
  using CRenderSegmentLineABC::CRenderSegmentLineABC;

  void Transpose(const TPixel& d) override;
  void Invalidate(NSRavlin::CABCWindow& window) const override;
  virtual double GetCableWidth() const = 0;
  const NSRavlin::CRegion& GetRegion() const { return fRegion; }

 protected:
  void BuildRegion();

  NSRavlin::CRegion fRegion;
};

class CRenderStraight3DLine : public CRenderStraightLineABC {
 public:
  CRenderStraight3DLine(const CCableSpec& spec, ECableColor color);
  double GetCableWidth() const override { return k3DCableWidth; }
};

class CRenderStraightSlimLine : public CRenderStraightLineABC {
 public:
  CRenderStraightSlimLine(const CCableSpec& spec, ECableColor color);
  double GetCableWidth() const override { return kSlimCableWidth; }
};
