/*
 * Paints text fields and bevelled frames, and gives the text field a view that can be clicked and
 * hidden. CTextView hands its drawing to a CTextViewGUI, which picks a font that fits, fills the
 * field, draws the clipped text and puts the frame on last. Changes to text or focus only raise
 * fDrawFlag, and UpdateGraphics later turns it into one Invalidate. Clicks are kept in a flag that
 * the owner polls with IsClicked.
 */
#include "portable/Panel/TextViewUI.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/View.h"
#include "portable/Panel/TextViewFont.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

constexpr const char* kAssertFile = "portable/GUI/TextViewUI";
constexpr int16_t kSmallFieldHeight = 14;
constexpr int16_t kHiddenPlace = -1000;

int16_t S16(int v) { return static_cast<int16_t>(v); }

// Asserts on an empty rectangle; true when there is something to draw.
bool HasArea(const CLocalRect& rect) {
  // A zero side asserts, while a negative one is only refused without an assert.
  if (rect.GetHeight() == 0 || rect.GetWidth() == 0) {
    _Assert(kAssertFile, __LINE__);
    return false;
  }
  return rect.GetHeight() > 0 && rect.GetWidth() > 0;
}

const CRGBColor kGraphGreys[7] = {CRGBColor(0xA800, 0xA800, 0xA800), CRGBColor(0x7D00, 0x7D00, 0x7D00),
                                  CRGBColor(0x9300, 0x9300, 0x9300), CRGBColor(0x7D00, 0x7D00, 0x7D00),
                                  CRGBColor(0x9300, 0x9300, 0x9300), CRGBColor(0xE600, 0xE600, 0xE600),
                                  CRGBColor(0xE600, 0xE600, 0xE600)};
const CRGBColor* const kGraphLines[7] = {&kGraphGreys[0], &kGraphGreys[1], &kGraphGreys[2],
                                         &kGraphGreys[3], &kGraphGreys[4], &kGraphGreys[5],
                                         &kGraphGreys[6]};

}  // namespace

const CRGBColor* const kTextViewLines[7] = {
    &Color::kTextViewLineColor1, &Color::kTextViewLineColor2, &Color::kTextViewLineColor3,
    &Color::kTextViewLineColor4, &Color::kTextViewLineColor5, &Color::kTextViewLineColor6,
    &Color::kTextViewLineColor7};

void DrawBevelFrame(CABCCanvas& canvas, const CLocalRect& rect, const CRGBColor* const lines[7],
                    int16_t bottomRightEnd) {
  const int16_t l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
  const CRGBColor& back = Color::kModuleBack;
  canvas.DrawHorizontalLine(l, t, S16(l + 1), back);
  canvas.DrawHorizontalLine(S16(r - 2), t, S16(r - 1), back);
  canvas.DrawHorizontalLine(l, S16(b - 1), S16(l + 2), back);
  canvas.DrawHorizontalLine(S16(r - 3), S16(b - 1), bottomRightEnd, back);
  canvas.DrawVerticalLine(S16(l + 1), t, S16(t + 1), *lines[0]);
  canvas.DrawVerticalLine(l, S16(t + 1), S16(b - 2), *lines[1]);
  canvas.DrawVerticalLine(l, S16(b - 2), S16(b - 1), *lines[2]);
  canvas.DrawHorizontalLine(S16(l + 1), t, S16(r - 2), *lines[3]);
  canvas.DrawHorizontalLine(S16(r - 2), t, S16(r - 1), *lines[4]);
  canvas.DrawHorizontalLine(S16(l + 1), S16(b - 1), S16(r - 2), *lines[5]);
  canvas.DrawVerticalLine(S16(r - 1), S16(t + 1), S16(b - 2), *lines[6]);
}

// ---------------------------------------------------------------- CTextViewGUI

CFontSpec TextViewFontFor(CABCCanvas& canvas, const std::string& text, const CLocalRect& field) {
  // Fields exactly 14 high start from the small font, all others from the normal one.
  CFontSpec font = field.GetHeight() == kSmallFieldHeight ? Font::kSmallTextViewFont : Font::kTextViewFont;
  // A field 40 wide leaves 37 for the text. The loop stops at the smallest size even if the text
  // is still too wide; Draw then cuts it off.
  while (font.fSize > kSmallestTextViewSize && canvas.GetTextWidth(text.c_str(), font) > TextViewRoom(field))
    --font.fSize;
  return font;
}

void CTextViewGUI::Draw(const CLocalRect& rect) {
  if (!HasArea(rect) || fMotherView == nullptr) return;
  const int16_t l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  const CFontSpec font = TextViewFontFor(canvas, fText, rect);
  const CLocalRect field(S16(l + 1), S16(t + 1), S16(r - 1), S16(b - 1));
  canvas.DrawRect(&field, fIsFocused ? Color::kTextViewFocusColor : Color::kTextViewBackColor);
  {
    // One pixel further in on the left than the fill, which makes the clip as wide as
    // TextViewRoom: the field's width less 3.
    const CLocalRect clip(S16(l + 2), S16(t + 1), S16(r - 1), S16(b - 1));
    // Lives only in this inner block, so it is gone before the frame is drawn, whose edges lie
    // outside the clip.
    CABCWindow::CClipRect clipping(fMotherView->GetMotherWindow(), clip);
    CLocalRect box(0, 0, canvas.GetTextWidth(fText.c_str(), font), canvas.GetTextHeight(font));
    if (box.GetWidth() < clip.GetWidth()) {
      box.Center(&clip);
    } else {
      // Too wide: from the left edge, cut off at the right.
      box.CenterVertically(&clip);
      box.Offset(S16(clip.fLeft - box.fLeft), 0);
    }
    canvas.DrawText(box.fLeft, S16(box.fTop + canvas.GetTextBaseline(font)), fText.c_str(), font,
                    fIsFocused ? Color::kTextViewFocusedTextColor : Color::kTextViewTextColor);
  }
  DrawBevelFrame(canvas, rect, kTextViewLines, S16(r - 1));
}

// ---------------------------------------------------------------- CGraphGUI

void CGraphGUI::Draw(const CLocalRect& rect) {
  if (!HasArea(rect) || fMotherView == nullptr) return;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  // Draws the frame alone and fills nothing, so whatever the graph has inside stays as it is.
  DrawBevelFrame(canvas, rect, kGraphLines, S16(rect.fRight + 1));
}

// ---------------------------------------------------------------- CTextView

CTextView::CTextView(CGroupView* parent, const std::string& text)
    : CControlView(parent), fGUI(this, text) {
  SetInvalidateMode(kInvalidateNothing);
}

// The view's own destructor takes it out of its parent's list.
CTextView::~CTextView() = default;

bool CTextView::IsClicked() {
  // Reading clears the flag, so a second call returns false until the next click.
  const bool clicked = fClicked;
  fClicked = false;
  return clicked;
}

void CTextView::SetString(const std::string& text) {
  if (text != fGUI.GetString()) {
    fGUI.SetString(text);
    fDrawFlag = true;
  }
  // Drops a waiting click even when the text is unchanged, so ask IsClicked before calling this.
  fClicked = false;
}

void CTextView::SetFocused(bool focused) {
  if (focused == fGUI.IsFocused()) return;
  fGUI.SetFocused(focused);
  fDrawFlag = true;
}

void CTextView::Hide() {
  // A second pass would save the hidden place as fShownRect, and Show could not bring the view
  // back.
  if (fHidden) return;
  fHidden = true;
  // Must come before the move, while the view still covers the area that has to be repainted.
  Invalidate(true);
  fShownRect = GetRect();
  PositionXY(kHiddenPlace, kHiddenPlace);
  fDrawFlag = true;
  fClicked = false;
}

void CTextView::Show() {
  if (!fHidden) return;
  // Restores the rectangle saved by Hide, so a position set while hidden is lost.
  Position(&fShownRect);
  fDrawFlag = true;
  fHidden = false;
  fClicked = false;
}

void CTextView::Click(const CClickSpec& click) {
  // Raised before ForceSetup and the base call, so code run by either can already see the click.
  fClicked = true;
  ForceSetup();
  CControlView::Click(click);
}

void CTextView::Draw() { fGUI.Draw(GetRect()); }

void CTextView::UpdateGraphics() {
  if (!fDrawFlag) return;
  // Several changes since the last pass end in a single Invalidate.
  fDrawFlag = false;
  Invalidate(true);
}
