#pragma once
// Joint drawers: where a shaded cable bends between a flat and a steep
// piece, the two scans leave a notch on the outer side of the bend; a
// joint fills it with a few shaded pixels. Named by the clock sector the
// patch covers. A joint is drawn whole or not at all.

#include "portable/Cables/RenderABC.h"

class CRender3DPieABC : public CRenderABC {
 public:
  explicit CRender3DPieABC(ECableColor color);

  void SetHighlight(bool highlight) override;
  void Recolor(ECableColor color) override;
  const NSRavlin::CPixel32* GetProfilePixels() const { return fProfile; }

  // A colour above 6 is reported and gives the audio profile.
  static const NSRavlin::CPixel32* GetProfile(ECableColor color);
  static const NSRavlin::CPixel32* GetHighlightProfile(ECableColor color);
  static void BuildProfile(NSRavlin::CPixel32* profile, const NSRavlin::CRGBColor& color);
  static void BuildProfile(NSRavlin::CPixel32* profile, double r, double g, double b);

 protected:
  // Counts the hit test and, when the joint lies wholly inside the part of
  // `rect` the bitmap holds, hands the pixels to `paint`.
  template <typename Paint>
  void RenderWhole(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap,
                   const Paint& paint) const;
  // Pixel (x, y) of the joint: a copy of the profile pixel, or half of it
  // laid over what is there.
  static void Full(NSRavlin::CPixel32& d, const NSRavlin::CPixel32& p) { d = p; }
  static void Half(NSRavlin::CPixel32& d, const NSRavlin::CPixel32& p);

  const NSRavlin::CPixel32* fProfile;

 private:
  // The 14 joint profiles (four pixels, the last unused).
  static TCableColourTables<4> fProfiles;
};

// The sector from 12 to 2 o'clock, above and right of the point.
class CRender3DPie12 : public CRender3DPieABC {
 public:
  CRender3DPie12(int32_t x, int32_t y, ECableColor color);
  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const override;
};

// The sector from 4 to 5 o'clock, below and right of the point.
class CRender3DPie45 : public CRender3DPieABC {
 public:
  CRender3DPie45(int32_t x, int32_t y, ECableColor color);
  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const override;
};

// The sector from 7 to 8 o'clock, below and left of the point.
class CRender3DPie78 : public CRender3DPieABC {
 public:
  CRender3DPie78(int32_t x, int32_t y, ECableColor color);
  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const override;
};
