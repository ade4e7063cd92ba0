/*
 * Shortens names to a pixel width and passes text, icons and bitmaps on to the base canvas for
 * drawing. Both text drawers first get a shortened copy from AbbreviateText, which measures with
 * the same font they draw in. The shortening itself sits in a static overload that knows widths
 * only through a callback, so it needs no canvas.
 */
#include "portable/Utility/CanvasEx.h"

#include "Core/Foundation/Debug.h"
#include "portable/Utility/ABCIcon.h"

using NSRavlin::CFontSpec;
using NSRavlin::CLocalRect;
using NSRavlin::CRGBColor;

namespace {

constexpr int16_t kLeftTextInset = 2;
constexpr char kAbbreviation[] = "..";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CCanvasEx::CCanvasEx(NSRavlin::CCanvasToWindowLink* link) : CCanvas(link) {}

CCanvasEx::~CCanvasEx() = default;

void CCanvasEx::DrawAndBitmap(int16_t x, int16_t y, NSRavlin::TBitmapID bitmapID, int16_t srcX,
                              int16_t srcY, int16_t width, int16_t height) {
  const NSRavlin::CABCBitmap* bitmap = GetCachedBitmap(bitmapID);
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  DrawBitmapAnd(x, y, bitmap, srcX, srcY, width, height);
}

void CCanvasEx::DrawIcon(const CLocalRect& rect, const CABCIcon& icon, bool selected) {
  CCanvas::DrawIcon(rect, icon.GetIcon(), selected);
}

std::string CCanvasEx::AbbreviateText(const std::string& text, int16_t room, const CFontSpec& font) {
  return AbbreviateText(text, room,
                        [&](const std::string& s) { return GetTextWidth(s.c_str(), font); });
}

// With room for six characters of equal width, "Osc12" fits and stays. With room for five, the
// mark goes before the "1", giving "Osc..12", and characters left of the mark then go: "Os..12",
// "O..12".
std::string CCanvasEx::AbbreviateText(const std::string& text, int16_t room, const TMeasure& width) {
  if (width(text) < room) return text;
  std::string copy = text;
  size_t insertAt = copy.size();
  // Shorter texts skip the digit search, so "A1" becomes "A1.." and not "A..1".
  if (copy.size() >= 3) {
    for (size_t i = copy.size() - 3; i < copy.size(); ++i) {
      if (IsDigit(copy[i])) {
        insertAt = i;
        break;
      }
    }
  }
  copy.insert(insertAt, kAbbreviation);
  while (copy.size() >= 2 && width(copy) > room) {
    const size_t lastDot = copy.rfind('.');
    // Below 2, lastDot - 2 would wrap around and erase would throw. The result can therefore still
    // be wider than the room.
    if (lastDot == std::string::npos || lastDot < 2) break;
    copy.erase(lastDot - 2, 1);
  }
  return copy;
}

void CCanvasEx::DrawLeftAbbreviatedText(const CLocalRect& rect, const std::string& text,
                                        const CFontSpec& font, const CRGBColor&) {
  // The inset comes off the room before measuring: a rectangle 50 wide leaves 48 pixels.
  const std::string shown =
      AbbreviateText(text, static_cast<int16_t>(rect.GetWidth() - kLeftTextInset), font);
  DrawTextAtLeftMiddle(&rect, shown.c_str(), font, CRGBColor::kBlack);
}

void CCanvasEx::DrawCentredAbbreviatedText(const CLocalRect& rect, const std::string& text,
                                           const CFontSpec& font, const CRGBColor&) {
  const std::string shown = AbbreviateText(text, rect.GetWidth(), font);
  DrawCentredText(&rect, shown.c_str(), font, CRGBColor::kBlack);
}
