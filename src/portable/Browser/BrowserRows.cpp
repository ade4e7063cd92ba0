/*
 * Works out row places in wide integers and narrows them to 16-bit coordinates only once they are
 * known to fit. InnerTop gives the top of the scrolled content, and PlaceRow adds the row's own
 * offset to it.
 */
#include "portable/Browser/BrowserRows.h"

#include <limits>

#include "Core/Graphics/RGBColor.h"
#include "portable/Utility/CanvasEx.h"

using NSRavlin::CLocalRect;
using NSRavlin::CRGBColor;

namespace BrowserRows {

namespace {

constexpr int16_t kParked = -8192;
constexpr int16_t kTextTopInset = 2;
constexpr int16_t kTextBottomInset = 3;
constexpr int16_t kTextExtraWidth = 2;

}  // namespace

int32_t InnerTop(int16_t outerTop, int32_t shownOffset) {
  // Widened first because the difference can leave 32 bits: -100 less 2147483647 is held at
  // -2147483648.
  const int64_t top = int64_t(outerTop) - shownOffset;
  if (top < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (top > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return int32_t(top);
}

CLocalRect PlaceRow(const CLocalRect& inner, int32_t innerTop, int32_t top) {
  const int64_t rowTop = int64_t(innerTop) + top;
  // With innerTop at -40000, row 2106 has its offset at 40014 and lands at 14 to 33, while row 0
  // is parked. The bottom is tested too: a top of 32750 fits, but its bottom of 32769 does not.
  if (rowTop < std::numeric_limits<int16_t>::min() ||
      rowTop + kListRowHeight > std::numeric_limits<int16_t>::max()) {
    return CLocalRect(kParked, kParked, kParked, kParked);
  }
  return CLocalRect(inner.fLeft, int16_t(rowTop), inner.fRight, int16_t(rowTop + kListRowHeight));
}

CLocalRect TextRect(CCanvasEx& canvas, const CLocalRect& inner, int16_t indent, const std::string& text) {
  CLocalRect box = inner;
  box.fLeft = int16_t(box.fLeft + indent);
  box.fTop = int16_t(box.fTop + kTextTopInset);
  box.fBottom = int16_t(box.fBottom - kTextBottomInset);
  // Summed in 32 bits and capped, so a very long text cannot wrap to a negative right edge.
  const int32_t right = int32_t(box.fLeft) + canvas.GetTextWidth(text.c_str(), kListViewFont) + kTextExtraWidth;
  box.fRight = int16_t(std::min<int32_t>(right, std::numeric_limits<int16_t>::max()));
  return box;
}

void DrawRowText(CCanvasEx& canvas, const CLocalRect& inner, int16_t indent, const std::string& text,
                 bool selected) {
  CLocalRect box = TextRect(canvas, inner, indent, text);
  if (selected) canvas.DrawRect(&box, CRGBColor::kBlack);
  // Shrunk after the fill, so the text starts one pixel inside the black box.
  box.Shrink(1);
  canvas.DrawText(box.fLeft, int16_t(box.fTop + canvas.GetTextBaseline(kListViewFont)), text.c_str(),
                  kListViewFont, selected ? CRGBColor::kWhite : CRGBColor::kBlack);
  const int16_t lineY = int16_t(inner.fBottom - 1);
  canvas.DrawHorizontalLine(inner.fLeft, lineY, int16_t(inner.fRight - 1), CRGBColor::kWhite);
}

}  // namespace BrowserRows
