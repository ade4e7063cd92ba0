/*
 * Draws small shaded patches of three or six pixels at the bends of a cable. The constructors turn
 * the bend point into a bounding box, and each Render reads its pixel positions back from that
 * box. RenderWhole does the shared testing and counting, then calls the lambda from Render, which
 * lays on profile pixels with Full and Half. SetHighlight and Recolor just point fProfile at
 * another profile; the pixels change at the next Render.
 */
#include "portable/Cables/RenderPie.h"

#include <cmath>

#include "Core/Foundation/Debug.h"

using namespace NSRavlin;

TCableColourTables<4> CRender3DPieABC::fProfiles(&CRender3DPieABC::BuildProfile, "renderPie", 86, 108);

CRender3DPieABC::CRender3DPieABC(ECableColor color) : CRenderABC(color), fProfile(GetProfile(color)) {}

void CRender3DPieABC::BuildProfile(CPixel32* profile, const CRGBColor& color) {
  BuildProfile(profile, static_cast<float>(color.fRed / 65535.0f),
               static_cast<float>(color.fGreen / 65535.0f), static_cast<float>(color.fBlue / 65535.0f));
}

void CRender3DPieABC::BuildProfile(CPixel32* profile, double r, double g, double b) {
  // Three shades from bright to dark: a channel at half strength (0.5) gives 80, 40 and 25.
  static constexpr double kLevels[3] = {160, 80, 50};
  for (int i = 0; i < 3; ++i) {
    profile[i].fUnused = 0;
    profile[i].fRed = static_cast<uint8_t>(std::floor(r * kLevels[i]));
    profile[i].fGreen = static_cast<uint8_t>(std::floor(g * kLevels[i]));
    profile[i].fBlue = static_cast<uint8_t>(std::floor(b * kLevels[i]));
  }
  profile[3] = CPixel32();
}

const CPixel32* CRender3DPieABC::GetProfile(ECableColor color) { return fProfiles.Get(color, false); }

const CPixel32* CRender3DPieABC::GetHighlightProfile(ECableColor color) {
  return fProfiles.Get(color, true);
}

void CRender3DPieABC::SetHighlight(bool highlight) {
  CRenderABC::SetHighlight(highlight);
  // The base call goes first, as this lookup reads fColor and fHighlighted.
  fProfile = fProfiles.Get(fColor, fHighlighted);
}

void CRender3DPieABC::Recolor(ECableColor color) {
  CRenderABC::Recolor(color);
  fProfile = fProfiles.Get(fColor, fHighlighted);
}

// The weights add up to 255 of 256, so the result fits a byte and comes out slightly dark: 160
// over 255 gives (20320 + 32640) >> 8 = 206.
void CRender3DPieABC::Half(CPixel32& d, const CPixel32& p) {
  d.fRed = static_cast<uint8_t>((p.fRed * 127 + d.fRed * 128) >> 8);
  d.fGreen = static_cast<uint8_t>((p.fGreen * 127 + d.fGreen * 128) >> 8);
  d.fBlue = static_cast<uint8_t>((p.fBlue * 127 + d.fBlue * 128) >> 8);
}

template <typename Paint>
void CRender3DPieABC::RenderWhole(const CLocalRect& rect, CBitmap32* bitmap,
                                  const Paint& paint) const {
  ++fDebugHitTestCount;
  if (!DoesIntersect(rect)) return;
  {
    CRenderPixels pixels(rect, bitmap);
    // The lambdas write without testing single pixels, so a joint cut by the clip must be skipped
    // as a whole. fDebugRenderCount goes up even then.
    if (fBoundingBox.IsCompleatlyInside(pixels.GetClip())) paint(pixels);
  }
  ++fDebugRenderCount;
}

CRender3DPie12::CRender3DPie12(int32_t x, int32_t y, ECableColor color) : CRender3DPieABC(color) {
  // The point lies just below the box: (10, 20) gives {10, 18, 12, 20} and the pixels (10, 18),
  // (10, 19) and (11, 19).
  fBoundingBox = {x, y - 2, x + 2, y};
}

void CRender3DPie12::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  RenderWhole(rect, bitmap, [this](const CRenderPixels& p) {
    const int32_t x = fBoundingBox.fLeft;
    const int32_t y = fBoundingBox.fBottom;
    Half(p.At(x, y - 2), fProfile[1]);
    Full(p.At(x, y - 1), fProfile[0]);
    Half(p.At(x + 1, y - 1), fProfile[1]);
  });
}

CRender3DPie45::CRender3DPie45(int32_t x, int32_t y, ECableColor color) : CRender3DPieABC(color) {
  fBoundingBox = {x, y, x + 3, y + 3};
}

void CRender3DPie45::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  RenderWhole(rect, bitmap, [this](const CRenderPixels& p) {
    const int32_t x = fBoundingBox.fLeft;
    const int32_t y = fBoundingBox.fTop;
    // The profile index is column plus row offset from the corner, so the patch darkens diagonal
    // by diagonal.
    Full(p.At(x, y), fProfile[0]);
    Full(p.At(x + 1, y), fProfile[1]);
    Half(p.At(x + 2, y), fProfile[2]);
    Full(p.At(x, y + 1), fProfile[1]);
    Half(p.At(x + 1, y + 1), fProfile[2]);
    Half(p.At(x, y + 2), fProfile[2]);
  });
}

CRender3DPie78::CRender3DPie78(int32_t x, int32_t y, ECableColor color) : CRender3DPieABC(color) {
  // The point lies just right of the box: (10, 20) gives {8, 20, 10, 22}.
  fBoundingBox = {x - 2, y, x, y + 2};
}

void CRender3DPie78::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  RenderWhole(rect, bitmap, [this](const CRenderPixels& p) {
    const int32_t x = fBoundingBox.fRight;
    const int32_t y = fBoundingBox.fTop;
    Half(p.At(x - 2, y), fProfile[1]);
    Full(p.At(x - 1, y), fProfile[0]);
    Half(p.At(x - 1, y + 1), fProfile[1]);
  });
}
