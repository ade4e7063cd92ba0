/*
 * Draws cables as straight pieces, each scanned along its longer axis with blended edges, and
 * keeps lists of such pieces for whole cables. Classify picks one of four classes by slope; the
 * constructor of a piece has CSegmentScan::Build turn its ends into start values, counters and a
 * bounding box, and Render later runs that scan with callbacks that colour edge and inner pixels.
 * Shaded pieces take their colours from a profile across the width, slim ones use a single colour.
 * A cable passes moves and colour changes on to its entries as well as to its base class. Straight
 * cables also keep a region for Invalidate.
 */
#include "portable/Cables/RenderStraightLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "portable/Cables/RenderPie.h"

using namespace NSRavlin;

namespace {

// Each class has its own numbers, so a failed check in CSegmentScan::Build tells both the class
// and the check.
constexpr CSegmentScan::SChecks k3D4And10{267, 281, 301};
constexpr CSegmentScan::SChecks k3D2And8{514, 528, 548};
constexpr CSegmentScan::SChecks k3D5And11{761, 775, 795};
constexpr CSegmentScan::SChecks k3D1And7{1006, 1020, 1040};
constexpr CSegmentScan::SChecks kSlim4And10{1288, 1302, 1322};
constexpr CSegmentScan::SChecks kSlim2And8{1517, 1531, 1551};
constexpr CSegmentScan::SChecks kSlim5And11{1746, 1760, 1780};
constexpr CSegmentScan::SChecks kSlim1And7{1975, 1989, 2009};

constexpr double k3DHalfWidth = 1.5;
// Just over half a pixel, so even a horizontal piece gets r = 1 in Build: a solid middle row
// between two edge rows whose counters start at 99 for a length of 100.
constexpr double kSlimHalfWidth = 0.505;

}  // namespace

// --- the scan of one piece

CRenderRect CSegmentScan::Build(const CRenderLineABC::CCableSpec& piece, EClass cls,
                                double halfWidth, bool shaded, const SChecks& checks) {
  // Steep pieces step along y and flat ones along x; that is the major axis. Rising means that the
  // minor coordinate falls while the major one grows.
  fSteep = cls == k1And7 || cls == k5And11;
  fRising = cls == k1And7 || cls == k2And8;
  // (major, minor) of both ends.
  int32_t a0 = fSteep ? piece.fYFrom : piece.fXFrom;
  int32_t b0 = fSteep ? piece.fXFrom : piece.fYFrom;
  int32_t a1 = fSteep ? piece.fYTo : piece.fXTo;
  int32_t b1 = fSteep ? piece.fXTo : piece.fYTo;
  // The steps below divide by the major extent, so zero must be turned away first.
  if (a0 == a1) {
    _Assert("renderStraightLine", checks.fNoExtent);
    return {};
  }
  // An exact diagonal belongs to the flat classes, as in Classify, so a steep class must be
  // strictly steeper.
  if (std::abs(int64_t(a0) - a1) < std::abs(int64_t(b0) - b1) ||
      (fSteep && std::abs(int64_t(a0) - a1) == std::abs(int64_t(b0) - b1))) {
    _Assert("renderStraightLine", checks.fWrongSlope);
    return {};
  }
  // The scan goes up the major axis, so the same pixels come out whichever end is From.
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  fDeltaMajor = a1 - a0;
  // Taken so that it is zero or more in both senses; a negative value means that the class does
  // not fit the ends.
  fDeltaMinor = fRising ? b0 - b1 : b1 - b0;
  if (fDeltaMinor < 0) {
    _Assert("renderStraightLine", checks.fWrongSense);
    fDeltaMajor = fDeltaMinor = 0;
    return {};
  }
  const double dM = fDeltaMajor;
  const double dm = fDeltaMinor;
  // Half the thickness measured along the minor axis, which grows with the slope: a shaded piece
  // has 1.5 when horizontal and about 2.12 on the diagonal. That gives r = 1 and r = 2 pixels from
  // the centre to each edge.
  const double h = halfWidth * std::sqrt(1 + (dm * dm) / (dM * dM));
  const int32_t r = static_cast<int32_t>(std::ceil(h - 0.5));
  fMajorStart = a0;
  fMajorEnd = a1;
  fUpperStart = b0 - r;
  fLowerStart = b0 + r;
  // The counter over dM is the share of the edge pixel that lies outside the piece. The choice of
  // r keeps it from 0 to below 1: the horizontal shaded piece starts at 0, the diagonal one at
  // about 0.38 of dM.
  fCounterUpperStart = fCounterLowerStart = static_cast<int32_t>(dM * (r - h + 0.5));
  // Scales a counter of 0 to dM to 16 bits, of which the scan keeps the high byte. With dM = 100
  // the factor is 655, and a counter of 50 gives 32750 >> 8 = 127.
  fTransparencyFactor = 65535u / static_cast<uint32_t>(fDeltaMajor);
  if (shaded) {
    const double theta = std::atan(dm / dM);
    // The index of the first edge pixel is 200 for a horizontal piece and shifts with the slope,
    // to about 230 on a rising diagonal and about 170 on a falling one.
    fProfileStart = static_cast<uint16_t>(
        fRising ? static_cast<int>((158 - theta * (-30) * 4 / M_PI) + 42)
                : static_cast<int>((158 - theta * 30 * 4 / M_PI) + 42));
    // Spreads 256 profile entries over the thickness: 85 per pixel for a horizontal piece, so its
    // three rows take 200, 285 and 370. On a diagonal the step is 60.
    fProfileStep = static_cast<uint16_t>(static_cast<int>(256 / (2 * h)));
    // Turns the edge counter into a part of one profile step, in 1/256 units. With dM = 100 and
    // step 85 it is 217, so a counter of 50 moves the index back by 42.
    fProfileIndexFactor = static_cast<uint16_t>((fProfileStep * 256) / fDeltaMajor);
  }
  // The box must hold all pixels the scan can write, because RenderScan drops the clip tests when
  // the box lies inside the clip. A rising piece has its smallest minor coordinate at the far end,
  // a falling one at the start.
  const int32_t k = static_cast<int32_t>(std::ceil(h + 0.5));
  CRenderRect box;  // in (major, minor) terms first
  int32_t minorLo, minorHi;
  if (!fRising) {
    minorLo = fUpperStart;
    minorHi = b1 + k + 1;
  } else {
    minorLo = fSteep ? b1 - k - 1 : b1 - k;
    minorHi = fSteep ? fLowerStart : fLowerStart + 1;
  }
  if (fSteep)
    box = {minorLo, a0, minorHi, a1};
  else
    box = {a0, minorLo, a1, minorHi};
  box.Grow(1);
  return box;
}

void CSegmentScan::Transpose(const TPixel& d) {
  const int32_t major = fSteep ? d.y : d.x;
  const int32_t minor = fSteep ? d.x : d.y;
  // The extents, counters and factors depend on the shape alone, so moving the four absolute
  // values is enough.
  fMajorStart += major;
  fMajorEnd += major;
  fUpperStart += minor;
  fLowerStart += minor;
}

template <typename Edge, typename Inner>
void CSegmentScan::Scan(const CRenderPixels& pixels, bool clip, const Edge& edge,
                        const Inner& inner) const {
  if (fSteep)
    ScanAxis<true>(pixels, clip, edge, inner);
  else
    ScanAxis<false>(pixels, clip, edge, inner);
}

// The axis is a template parameter, so it is settled once for the whole scan and not tested again
// for each pixel.
template <bool Steep, typename Edge, typename Inner>
void CSegmentScan::ScanAxis(const CRenderPixels& pixels, bool clip, const Edge& edge,
                            const Inner& inner) const {
  const CRect& c = pixels.GetClip();
  const int32_t majorLo = Steep ? c.fTop : c.fLeft;
  const int32_t majorHi = Steep ? c.fBottom : c.fRight;
  const int32_t minorLo = Steep ? c.fLeft : c.fTop;
  const int32_t minorHi = Steep ? c.fRight : c.fBottom;
  auto at = [&pixels](int32_t major, int32_t minor) -> CPixel32& {
    return Steep ? pixels.At(minor, major) : pixels.At(major, minor);
  };
  auto visible = [&](int32_t major, int32_t minor) {
    // The upper major limit needs no test here, as the loop already ends at it.
    return !clip || (major >= majorLo && minor >= minorLo && minor < minorHi);
  };

  const int32_t end = clip ? std::min(majorHi, fMajorEnd) : fMajorEnd;
  int32_t u = fUpperStart;
  int32_t l = fLowerStart;
  int32_t cU = fCounterUpperStart;
  int32_t cL = fCounterLowerStart;
  const int32_t dM = fDeltaMajor;
  const int32_t dm = fDeltaMinor;
  // The loop starts at fMajorStart even when that lies outside the clip, since the counters have
  // to be stepped from there. The end is left out, so two pieces going on in the same direction
  // along one axis don't both draw their shared position.
  for (int32_t m = fMajorStart; m < end; ++m) {
    // The further the edge pixel sticks out of the piece, the earlier its place in the profile.
    // This keeps the shading in step with the true edge and not with whole pixels.
    uint16_t idx = static_cast<uint16_t>(fProfileStart - ((cU * fProfileIndexFactor) >> 8));
    if (visible(m, u)) edge(at(m, u), static_cast<uint8_t>((uint32_t(cU) * fTransparencyFactor) >> 8), idx);
    // The index advances for hidden pixels too, so a clipped piece keeps the same shades as a
    // whole one.
    idx = static_cast<uint16_t>(idx + fProfileStep);
    for (int32_t n = u + 1; n < l; ++n) {
      if (visible(m, n)) inner(at(m, n), idx);
      idx = static_cast<uint16_t>(idx + fProfileStep);
    }
    if (visible(m, l)) edge(at(m, l), static_cast<uint8_t>((uint32_t(cL) * fTransparencyFactor) >> 8), idx);
    if (!fRising) {
      // Moves both edges by dm/dM of a pixel. With dM = 10, dm = 4 and cU = 8, five steps give 2,
      // 6, 10, 4 and 8 and move u by two. As dm is at most dM, one correction per step keeps both
      // counters within 0 to dM.
      cU += dm;
      if (cU > dM) {
        ++u;
        cU -= dM;
      }
      cL -= dm;
      if (cL < 0) {
        ++l;
        cL += dM;
      }
    } else {
      // The mirror case: the edges move towards smaller minor values, so the counters swap their
      // roles.
      cU -= dm;
      if (cU < 0) {
        --u;
        cU += dM;
      }
      cL += dm;
      if (cL > dM) {
        --l;
        cL -= dM;
      }
    }
  }
}

// --- what pieces share

void CRenderSegmentABC::Transpose(const TPixel& d) {
  CRenderLineABC::Transpose(d);
  // The scan holds absolute positions of its own, so it has to move together with the base class.
  fScan.Transpose(d);
}

void CRenderSegmentABC::SetHighlight(bool highlight) {
  CRenderLineABC::SetHighlight(highlight);
  // Follows the base call, because TakeColour works from fColor and fHighlighted.
  TakeColour();
}

void CRenderSegmentABC::Recolor(ECableColor color) {
  CRenderLineABC::Recolor(color);
  TakeColour();
}

template <typename Edge, typename Inner>
void CRenderSegmentABC::RenderScan(const CLocalRect& rect, CBitmap32* bitmap, const Edge& edge,
                                   const Inner& inner) const {
  ++fDebugHitTestCount;
  if (!DoesIntersect(rect)) return;
  {
    CRenderPixels pixels(rect, bitmap);
    // The per-pixel tests are needed just when the box reaches over the edge of the clip.
    fScan.Scan(pixels, !fBoundingBox.IsCompleatlyInside(pixels.GetClip()), edge, inner);
  }
  ++fDebugRenderCount;
}

// --- shaded pieces

TCableColourTables<CRender3DSegmentABC::kProfileSize> CRender3DSegmentABC::fProfiles(
    &CRender3DSegmentABC::BuildProfile, "renderStraightLine", 100, 122);

CRender3DSegmentABC::CRender3DSegmentABC(const CCableSpec& piece, ECableColor color,
                                         CSegmentScan::EClass cls,
                                         const CSegmentScan::SChecks& checks)
    : CRenderSegmentABC(piece, color), fProfile(GetProfile(color)) {
  fBoundingBox = fScan.Build(piece, cls, k3DHalfWidth, true, checks);
}

void CRender3DSegmentABC::BuildProfile(CPixel32* profile, const CRGBColor& color) {
  const double r = color.fRed / 65535.0;
  const double g = color.fGreen / 65535.0;
  const double b = color.fBlue / 65535.0;
  // The brightness climbs from 0 to 78 at entry 128 and to 255 at entry 256, then falls to 78 at
  // 384. The last quarter divides by 127, so that entry 511 is exactly 0. Entry 192 has a level of
  // 166.5, which full white stores as 166.
  for (int i = 0; i < kProfileSize; ++i) {
    double k;
    if (i < 128)
      k = 78.0 * i / 128;
    else if (i < 256)
      k = 78 + 177.0 * (i - 128) / 128;
    else if (i < 384)
      k = 255 - 177.0 * (i - 256) / 128;
    else
      k = 78 - 78.0 * (i - 384) / 127;
    profile[i].fUnused = 0;
    profile[i].fRed = static_cast<uint8_t>(std::floor(r * k));
    profile[i].fGreen = static_cast<uint8_t>(std::floor(g * k));
    profile[i].fBlue = static_cast<uint8_t>(std::floor(b * k));
  }
}

const CPixel32* CRender3DSegmentABC::GetProfile(ECableColor color) { return fProfiles.Get(color, false); }

const CPixel32* CRender3DSegmentABC::GetHighlightProfile(ECableColor color) {
  return fProfiles.Get(color, true);
}

void CRender3DSegmentABC::TakeColour() { fProfile = fProfiles.Get(fColor, fHighlighted); }

void CRender3DSegmentABC::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  const CPixel32* profile = fProfile;
  // The index stays inside the table for every piece; the mask only keeps
  // a damaged one from reading past it.
  RenderScan(
      rect, bitmap,
      [profile](CPixel32& d, uint32_t a, uint16_t idx) {
        CRenderPixels::Blend(d, profile[idx & (kProfileSize - 1)], a);
      },
      [profile](CPixel32& d, uint16_t idx) { d = profile[idx & (kProfileSize - 1)]; });
}

CRender3DSegment1And7::CRender3DSegment1And7(const CCableSpec& piece, ECableColor color)
    : CRender3DSegmentABC(piece, color, CSegmentScan::k1And7, k3D1And7) {}
CRender3DSegment2And8::CRender3DSegment2And8(const CCableSpec& piece, ECableColor color)
    : CRender3DSegmentABC(piece, color, CSegmentScan::k2And8, k3D2And8) {}
CRender3DSegment4And10::CRender3DSegment4And10(const CCableSpec& piece, ECableColor color)
    : CRender3DSegmentABC(piece, color, CSegmentScan::k4And10, k3D4And10) {}
CRender3DSegment5And11::CRender3DSegment5And11(const CCableSpec& piece, ECableColor color)
    : CRender3DSegmentABC(piece, color, CSegmentScan::k5And11, k3D5And11) {}

// --- slim pieces

CRenderSlimSegmentABC::CRenderSlimSegmentABC(const CCableSpec& piece, ECableColor color,
                                             CSegmentScan::EClass cls,
                                             const CSegmentScan::SChecks& checks)
    : CRenderSegmentABC(piece, color), fPixelColor(GetPixelColor(GetRGBColor(color))) {
  fBoundingBox = fScan.Build(piece, cls, kSlimHalfWidth, false, checks);
}

CPixel32 CRenderSlimSegmentABC::GetPixelColor(const CRGBColor& color) const {
  CPixel32 pixel;
  // Keeps the high byte of each 16-bit channel: 65535 becomes 255 and 32768 becomes 128.
  pixel.fRed = static_cast<uint8_t>(color.fRed >> 8);
  pixel.fGreen = static_cast<uint8_t>(color.fGreen >> 8);
  pixel.fBlue = static_cast<uint8_t>(color.fBlue >> 8);
  return pixel;
}

void CRenderSlimSegmentABC::TakeColour() {
  // A single colour needs no table, so it is worked out anew at each change.
  fPixelColor = GetPixelColor(fHighlighted ? GetRGBHighlightColor(fColor) : GetRGBColor(fColor));
}

void CRenderSlimSegmentABC::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  const CPixel32 colour = fPixelColor;
  RenderScan(
      rect, bitmap, [colour](CPixel32& d, uint32_t a, uint16_t) { CRenderPixels::Blend(d, colour, a); },
      [colour](CPixel32& d, uint16_t) { d = colour; });
}

CRenderSlimSegment1And7::CRenderSlimSegment1And7(const CCableSpec& piece, ECableColor color)
    : CRenderSlimSegmentABC(piece, color, CSegmentScan::k1And7, kSlim1And7) {}
CRenderSlimSegment2And8::CRenderSlimSegment2And8(const CCableSpec& piece, ECableColor color)
    : CRenderSlimSegmentABC(piece, color, CSegmentScan::k2And8, kSlim2And8) {}
CRenderSlimSegment4And10::CRenderSlimSegment4And10(const CCableSpec& piece, ECableColor color)
    : CRenderSlimSegmentABC(piece, color, CSegmentScan::k4And10, kSlim4And10) {}
CRenderSlimSegment5And11::CRenderSlimSegment5And11(const CCableSpec& piece, ECableColor color)
    : CRenderSlimSegmentABC(piece, color, CSegmentScan::k5And11, kSlim5And11) {}

// --- chains of pieces

CRenderSegmentLineABC::~CRenderSegmentLineABC() { ClearSegmentList(); }

void CRenderSegmentLineABC::ClearSegmentList() { fSegments.clear(); }

CSegmentScan::EClass CRenderSegmentLineABC::Classify(const CCableSpec& piece) {
  // The differences are widened because their product can exceed 32 bits.
  const int64_t dx = int64_t(piece.fXFrom) - piece.fXTo;
  const int64_t dy = int64_t(piece.fYFrom) - piece.fYTo;
  const int64_t p = dy * dx;
  // The sign of p tells whether x and y grow together. A vertical piece has p = 0 and goes to
  // k1And7, while horizontal and exactly diagonal ones go to the flat classes. A piece without
  // length ends up in k4And10, whose Build reports it.
  if (std::abs(dx) < std::abs(dy)) return p <= 0 ? CSegmentScan::k1And7 : CSegmentScan::k5And11;
  return p < 0 ? CSegmentScan::k2And8 : CSegmentScan::k4And10;
}

CRenderSegmentLineABC::ESegmentDir CRenderSegmentLineABC::Add3DSegmentLine(
    const CCableSpec& piece, ECableColor color, ESegmentDir previous) {
  const CSegmentScan::EClass cls = Classify(piece);
  const bool steep = cls == CSegmentScan::k1And7 || cls == CSegmentScan::k5And11;
  // Names the side the piece comes from, with y growing downwards: (0, 0) to (2, 9) is steep and
  // comes from up.
  const ESegmentDir current = steep ? (piece.fYFrom < piece.fYTo ? kFromUp : kFromDown)
                                    : (piece.fXFrom < piece.fXTo ? kFromLeft : kFromRight);
  const int32_t x = piece.fXFrom;
  const int32_t y = piece.fYFrom;
  std::unique_ptr<CRenderABC> joint;
  // Each joint serves two bends, which are the same corner passed in opposite directions. Equal
  // directions, kNoSegmentDir and the pairs right then up and down then left get no joint.
  if ((previous == kFromLeft && current == kFromDown) || (previous == kFromUp && current == kFromRight))
    joint = std::make_unique<CRender3DPie45>(x, y, color);
  else if ((previous == kFromLeft && current == kFromUp) ||
           (previous == kFromDown && current == kFromRight))
    joint = std::make_unique<CRender3DPie12>(x, y, color);
  else if ((previous == kFromRight && current == kFromDown) ||
           (previous == kFromUp && current == kFromLeft))
    joint = std::make_unique<CRender3DPie78>(x, y, color);
  // The joint goes in before its piece. Render draws in list order, so the joint blends over the
  // earlier piece and the new piece is drawn on top.
  if (joint) fSegments.push_back(std::move(joint));
  switch (cls) {
    case CSegmentScan::k1And7: fSegments.push_back(std::make_unique<CRender3DSegment1And7>(piece, color)); break;
    case CSegmentScan::k2And8: fSegments.push_back(std::make_unique<CRender3DSegment2And8>(piece, color)); break;
    case CSegmentScan::k4And10: fSegments.push_back(std::make_unique<CRender3DSegment4And10>(piece, color)); break;
    case CSegmentScan::k5And11: fSegments.push_back(std::make_unique<CRender3DSegment5And11>(piece, color)); break;
  }
  // The caller passes this as `previous` with the next piece, so pieces must be added in chain
  // order.
  return current;
}

void CRenderSegmentLineABC::AddSlimSegmentLine(const CCableSpec& piece, ECableColor color) {
  switch (Classify(piece)) {
    case CSegmentScan::k1And7: fSegments.push_back(std::make_unique<CRenderSlimSegment1And7>(piece, color)); break;
    case CSegmentScan::k2And8: fSegments.push_back(std::make_unique<CRenderSlimSegment2And8>(piece, color)); break;
    case CSegmentScan::k4And10: fSegments.push_back(std::make_unique<CRenderSlimSegment4And10>(piece, color)); break;
    case CSegmentScan::k5And11: fSegments.push_back(std::make_unique<CRenderSlimSegment5And11>(piece, color)); break;
  }
}

CRenderRect CRenderSegmentLineABC::GetBoundingRectFromSegments() const {
  if (fSegments.empty()) return {};
  CRenderRect box = fSegments.front()->GetBoundingBox();
  for (const auto& entry : fSegments) box.Add(entry->GetBoundingBox());
  return box;
}

void CRenderSegmentLineABC::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  ++fDebugHitTestCount;
  if (!DoesIntersect(rect)) return;
  // Each entry tests the rectangle again and does its own clipping.
  for (const auto& entry : fSegments) entry->Render(rect, bitmap);
}

void CRenderSegmentLineABC::Transpose(const TPixel& d) {
  for (const auto& entry : fSegments) entry->Transpose(d);
  CRenderLineABC::Transpose(d);
}

void CRenderSegmentLineABC::Invalidate(CABCWindow& window) const {
  // Marks the area of each entry, which for a curved cable can be far less than the box around all
  // of them.
  for (const auto& entry : fSegments) entry->Invalidate(window);
}

void CRenderSegmentLineABC::SetHighlight(bool highlight) {
  // Compared before the base call, and an unchanged state leaves the entries untouched.
  if (highlight == fHighlighted) return;
  for (const auto& entry : fSegments) entry->SetHighlight(highlight);
  CRenderLineABC::SetHighlight(highlight);
}

void CRenderSegmentLineABC::Recolor(ECableColor color) {
  for (const auto& entry : fSegments) entry->Recolor(color);
  CRenderLineABC::Recolor(color);
}

// --- straight cables

void CRenderStraightLineABC::Transpose(const TPixel& d) {
  CRenderSegmentLineABC::Transpose(d);
  // Shifting the region saves building it again after each move.
  fRegion.Offset(d.x, d.y);
}

void CRenderStraightLineABC::Invalidate(CABCWindow& window) const { window.Invalidate(&fRegion); }

void CRenderStraightLineABC::BuildRegion() {
  fRegion.Empty();
  const int32_t dx = fSpec.fXTo - fSpec.fXFrom;
  const int32_t dy = fSpec.fYTo - fSpec.fYFrom;
  const bool steep = std::abs(dx) < std::abs(dy);
  const int32_t d = steep ? std::abs(dy) : std::abs(dx);
  // Short cables use the whole box, so fBoundingBox must be set before this call. Longer ones get
  // a chain of smaller rectangles, which leaves out most of the empty area around a sloping cable.
  if (d <= 40) {
    const CLocalRect box = fBoundingBox.ToLocalRect();
    fRegion.OrRectangle(&box);
    return;
  }
  const int32_t n = d / 40;
  // Half the cable width times roughly the square root of 2, for sloping cables, plus 2 pixels of
  // slack: a width of 3 gives 4.
  const int32_t m = static_cast<int32_t>(GetCableWidth() * 1.41 * 0.5 + 2.0);
  auto corner = [&](int32_t k, int32_t from, int32_t delta) {
    // The product is taken as a double so that it cannot overflow. For k = n it gives the far end
    // exactly, and neighbouring parts share a corner: a width of 130 from 0 is cut at 0, 43, 86
    // and 130.
    return static_cast<int32_t>(from + double(k) * delta / n);
  };
  for (int32_t k = 0; k < n; ++k) {
    CRenderRect part{corner(k, fSpec.fXFrom, dx), corner(k, fSpec.fYFrom, dy),
                     corner(k + 1, fSpec.fXFrom, dx), corner(k + 1, fSpec.fYFrom, dy)};
    // The corners follow the direction of the cable, so they are put in order before the margins
    // are added.
    if (part.fLeft > part.fRight) std::swap(part.fLeft, part.fRight);
    if (part.fTop > part.fBottom) std::swap(part.fTop, part.fBottom);
    part.fTop -= m;
    part.fBottom += m;
    // A steep cable has its thickness along x, so it needs the margin on the sides as well.
    if (steep) {
      part.fLeft -= m;
      part.fRight += m;
    }
    const CLocalRect local = part.ToLocalRect();
    fRegion.OrRectangle(&local);
  }
}

CRenderStraight3DLine::CRenderStraight3DLine(const CCableSpec& spec, ECableColor color)
    : CRenderStraightLineABC(spec, color) {
  Add3DSegmentLine(spec, color, kNoSegmentDir);
  // The order matters: the box comes from the piece just added, and BuildRegion may use the box.
  fBoundingBox = GetBoundingRectFromSegments();
  BuildRegion();
}

CRenderStraightSlimLine::CRenderStraightSlimLine(const CCableSpec& spec, ECableColor color)
    : CRenderStraightLineABC(spec, color) {
  AddSlimSegmentLine(spec, color);
  fBoundingBox = GetBoundingRectFromSegments();
  BuildRegion();
}
