#pragma once
// The drawing canvas with the editor's extras: a bitmap that only darkens
// what lies below, icons, and names shortened with ".." to fit.
//
// A canvas is made on the stack for one drawing pass of one view. Main
// thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "Core/Graphics/Canvas.h"

class CABCIcon;

class CCanvasEx : public NSRavlin::CCanvas {
 public:
  explicit CCanvasEx(NSRavlin::CCanvasToWindowLink* link);
  ~CCanvasEx() override;

  // Copies (srcX, srcY, width, height) of the cached bitmap to (x, y) so
  // that each pixel becomes itself AND the bitmap's pixel: white leaves
  // the canvas as it is, black blackens, other colours darken. No scaling.
  // A bitmap that is not to be had is reported and nothing is drawn.
  void DrawAndBitmap(int16_t x, int16_t y, NSRavlin::TBitmapID bitmapID, int16_t srcX, int16_t srcY,
                     int16_t width, int16_t height);

  // The icon into the rectangle; selected icons are drawn highlighted.
  void DrawIcon(const NSRavlin::CLocalRect& rect, const CABCIcon& icon, bool selected);
  using CCanvas::DrawIcon;

  // The text vertically centred, left-aligned (2 pixels in) or centred,
  // always in black (`colour` is not used), shortened with ".." when it does
  // not fit: the room is the width less 2 for the left-aligned form, the
  // whole width for the centred one.
  void DrawLeftAbbreviatedText(const NSRavlin::CLocalRect& rect, const std::string& text,
                               const NSRavlin::CFontSpec& font, const NSRavlin::CRGBColor& colour);
  void DrawCentredAbbreviatedText(const NSRavlin::CLocalRect& rect, const std::string& text,
                                  const NSRavlin::CFontSpec& font,
                                  const NSRavlin::CRGBColor& colour);

  // The text as it is drawn in `room` pixels. A text narrower than the room
  // stays; otherwise ".." goes before the first digit among the last three
  // characters (so a trailing number stays visible), else at the end, and
  // the character two places before the last "." goes while the text is
  // wider than the room, it has 2 characters or more and that "." stands
  // third or later.
  std::string AbbreviateText(const std::string& text, int16_t room,
                             const NSRavlin::CFontSpec& font);
  // The same with the widths that `width` measures.
  using TMeasure = std::function<int16_t(const std::string&)>;
  static std::string AbbreviateText(const std::string& text, int16_t room, const TMeasure& width);
};
