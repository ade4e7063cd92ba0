/*
 * Draws push buttons, radio groups, steppers and separator bars. Each Draw returns at once for an
 * empty rectangle or without a mother view, and otherwise paints on that view's canvas. On/off
 * buttons and radio groups are pieced together from one shared frame bitmap, so
 * ButtonGUI::InitBitmaps has to run before they are drawn. Except in CJpegButtonGUI, the morph
 * group and state choose the bitmap section and face colour, and focus overrides the face. A press
 * is shown by other frame pieces and by content moved one pixel right and down.
 */
#include "portable/Panel/ButtonUI.h"

#include <algorithm>
#include <memory>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Interface/View.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Panel/globalAppearance.h"
#include "portable/Utility/EditorConstants.h"

using namespace NSRavlin;

namespace {

constexpr const char* kAssertFile = "portable/GUI/ButtonUI";
constexpr int16_t kSmallHeight = 15;
constexpr int16_t kBigHeight = 21;
// Morph groups are 0 to 3; this value, one past the last, means the button belongs to none.
constexpr int kNoGroup = 4;

// Narrows without a range check: the sums are done in int, and the caller must see that they fit
// 16 bits.
int16_t S16(int v) { return static_cast<int16_t>(v); }

// Shifts all four sides alike, so the size is kept and centred text moves as a whole.
CLocalRect Moved(const CLocalRect& r, int dx, int dy) {
  return CLocalRect(S16(r.fLeft + dx), S16(r.fTop + dy), S16(r.fRight + dx), S16(r.fBottom + dy));
}

CRGBColor Grey(uint16_t level) { return CRGBColor(level, level, level); }

}  // namespace

// ---------------------------------------------------------------- the frame bitmap

CABCBitmap* CABCButtonBaseGUI::fSmallFrameBitmap = nullptr;

// When loading fails the bitmap is released and the exception passed on. The inner function has by
// then done the same, which is harmless because disposing twice is allowed.
void ButtonGUI::InitBitmaps() {
  try {
    CABCButtonBaseGUI::InitBitmaps();
  } catch (...) {
    DisposeBitmaps();
    throw;
  }
}

void ButtonGUI::DisposeBitmaps() { CABCButtonBaseGUI::DisposeBitmaps(); }

void CABCButtonBaseGUI::InitBitmaps() {
  // Loading twice without a dispose between is a programming error.
  if (fSmallFrameBitmap != nullptr) _Assert(kAssertFile, __LINE__);
  try {
    COpenResourceFile resources(MacGetApplicationResFile());
    // The smart pointer frees the resource even if unpacking throws.
    std::unique_ptr<CMedia> media(resources.Read(kJPEGResourceType, 229));
    const CBitmapDest dest(32, nullptr);
    CABCBitmap* frame = CBitmapUtils::UnpackJPEG(&dest, media.get());
    // Matters only if the assertion above let a second load through: the old bitmap is freed
    // before its pointer is overwritten. Deleting null does nothing.
    delete fSmallFrameBitmap;
    fSmallFrameBitmap = frame;
  } catch (...) {
    DisposeBitmaps();
    throw;
  }
}

void CABCButtonBaseGUI::DisposeBitmaps() {
  delete fSmallFrameBitmap;
  // Setting null makes a second dispose harmless and lets DrawFrame notice that no bitmap is
  // loaded.
  fSmallFrameBitmap = nullptr;
}

// The x of a section in the frame bitmap, in steps of 50: 0 without a group, then an inactive and
// an active one for each group. Group 0 gives 50 and 100, group 3 gives 350 and 400. A group out
// of range counts as none.
int16_t CABCButtonBaseGUI::SectionOf(int group, bool active) {
  if (group < 0 || group >= kNoGroup) return 0;
  return S16((active ? 100 : 50) + 100 * group);
}

// Without a group the active flag makes no difference, just as in SectionOf, so frame and face
// agree.
CRGBColor CABCButtonBaseGUI::FaceOf(int group, bool active, bool isUp) {
  struct SFaces {
    const CRGBColor* fUp;
    const CRGBColor* fDown;
  };
  // The tables hold pointers, so a colour is read at each call and not copied when the table is
  // first used.
  static const SFaces kInactive[4] = {{&Color::kBtnFaceGroup1, &Color::kBtnFaceGroup1Dn},
                                      {&Color::kBtnFaceGroup2, &Color::kBtnFaceGroup2Dn},
                                      {&Color::kBtnFaceGroup3, &Color::kBtnFaceGroup3Dn},
                                      {&Color::kBtnFaceGroup4, &Color::kBtnFaceGroup4Dn}};
  static const SFaces kActive[4] = {
      {&Color::kBtnFaceGroup1MorphedUp, &Color::kBtnFaceGroup1MorphedDn},
      {&Color::kBtnFaceGroup2MorphedUp, &Color::kBtnFaceGroup2MorphedDn},
      {&Color::kBtnFaceGroup3MorphedUp, &Color::kBtnFaceGroup3MorphedDn},
      {&Color::kBtnFaceGroup4MorphedUp, &Color::kBtnFaceGroup4MorphedDn}};
  // Has to come before the tables are indexed, as they have entries for groups 0 to 3 only.
  if (group < 0 || group >= kNoGroup) return isUp ? Color::kBtnFaceNoGroupUp : Color::kBtnFaceNoGroupDn;
  const SFaces& faces = active ? kActive[group] : kInactive[group];
  return isUp ? *faces.fUp : *faces.fDown;
}

namespace {

// One frame piece: its block in a section, and where it goes. A width of 0
// or less means the button's width plus it (the strips); x counts from the
// left or the right edge, y from the top or the bottom.
struct SPiece {
  // For a raised button 20 wide, standing alone, a strip width of -5 gives 15 columns. Placed at x
  // 2 they fill columns 2 to 16, between the left edge in 0 and 1 and the right edge in 17 to 19.
  // Changing one width therefore means changing its neighbours.
  int8_t fSourceX, fSourceY, fWidth, fHeight;
  bool fFromRight;
  // Negative when counted from the right: -3 puts a piece 3 wide flush with the right side.
  int8_t fX;
  bool fFromBottom;
  int8_t fY;
};
// Left edge, right edge, top strip, bottom strip, and the face: its corner
// and how much narrower and lower than the button it is.
struct SFrameLayout {
  SPiece fPieces[4];
  // The face fills what the pieces leave free. On a raised button of 15 rows it starts at row 3
  // and is 15 - 7 = 8 high, ending at row 10, right above the bottom strip in rows 11 to 14.
  int8_t fFaceX, fFaceY, fFaceWidth, fFaceHeight;
};

// By kind (alone, further horizontal, further vertical), raised then pressed.
constexpr SFrameLayout kFrameLayouts[3][2] = {
    {{{{0, 0, 2, 15, false, 0, false, 0},
       {3, 0, 3, 15, true, -3, false, 0},
       {14, 0, -5, 3, false, 2, false, 0},
       {14, 4, -5, 4, false, 2, true, -4}},
      2, 3, -5, -7},
     {{{7, 0, 3, 15, false, 0, false, 0},
       {11, 0, 2, 15, true, -2, false, 0},
       {14, 9, -5, 4, false, 3, false, 0},
       {14, 14, -5, 3, false, 3, true, -3}},
      3, 4, -5, -7}},
    // Shares its left edge with the button before it.
    {{{{1, 0, 1, 15, false, 0, false, 0},
       {3, 0, 3, 15, true, -3, false, 0},
       {14, 0, -4, 3, false, 1, false, 0},
       {14, 4, -4, 4, false, 1, true, -4}},
      1, 3, -4, -7},
     {{{8, 0, 2, 15, false, 0, false, 0},
       {11, 0, 2, 15, true, -2, false, 0},
       {14, 9, -4, 4, false, 2, false, 0},
       {14, 14, -4, 3, false, 2, true, -3}},
      2, 4, -4, -7}},
    // 14 rows: shares its top row with the button above it.
    {{{{0, 1, 2, 14, false, 0, false, 0},
       {3, 1, 3, 14, true, -3, false, 0},
       {14, 1, -5, 2, false, 2, false, 0},
       {14, 4, -5, 4, false, 2, true, -4}},
      2, 2, -5, -6},
     {{{7, 1, 3, 14, false, 0, false, 0},
       {11, 1, 2, 14, true, -2, false, 0},
       {14, 10, -5, 3, false, 3, false, 0},
       {14, 14, -5, 3, false, 3, true, -3}},
      3, 3, -5, -6}},
};

}  // namespace

// Paints the four pieces and then the face. A null face draws the frame alone, for callers that
// fill the inside themselves. The edges have a fixed height and only the strips stretch, so the
// rectangle's height must suit the kind.
void CABCButtonBaseGUI::DrawFrame(CABCCanvas& canvas, const CLocalRect& rect, int16_t section,
                                  bool isUp, EFrameKind kind, const CRGBColor* face) {
  // Asserts, and then returns so that drawing is skipped rather than done with a null bitmap.
  if (fSmallFrameBitmap == nullptr) {
    _Assert(kAssertFile, __LINE__);
    return;
  }
  const int w = rect.GetWidth(), h = rect.GetHeight();
  // The kind's numeric value is the first index, so the enum must keep the order of the table.
  const SFrameLayout& layout = kFrameLayouts[static_cast<int>(kind)][isUp ? 0 : 1];
  for (const SPiece& piece : layout.fPieces) {
    // Strips are cut from the bitmap at this width, not stretched or repeated. They start at
    // column 14 of a section, so a lone button over 41 wide would read on into the next section,
    // 50 columns along.
    const int pw = piece.fWidth > 0 ? piece.fWidth : w + piece.fWidth;
    const int x = (piece.fFromRight ? rect.fRight : rect.fLeft) + piece.fX;
    const int y = (piece.fFromBottom ? rect.fBottom : rect.fTop) + piece.fY;
    // A button no wider than its two edges has no strip left to draw.
    if (pw > 0)
      canvas.DrawBitmap(S16(x), S16(y), fSmallFrameBitmap, S16(section + piece.fSourceX),
                        piece.fSourceY, S16(pw), piece.fHeight);
  }
  const int fw = w + layout.fFaceWidth, fh = h + layout.fFaceHeight;
  // Guards against an inside-out rectangle when the button is smaller than its own frame.
  if (face != nullptr && fw > 0 && fh > 0) {
    const int fl = rect.fLeft + layout.fFaceX, ft = rect.fTop + layout.fFaceY;
    const CLocalRect faceRect(S16(fl), S16(ft), S16(fl + fw), S16(ft + fh));
    canvas.DrawRect(&faceRect, *face);
  }
}

// ---------------------------------------------------------------- on/off buttons

void CABCSmallButtonGUI::DrawSmallFrame(CABCCanvas& canvas, const CLocalRect& rect) {
  if (rect.GetHeight() != kSmallHeight) _Assert(kAssertFile, __LINE__);
  const bool active = fMorphState == kActive;
  // Focus changes the face only; the frame below still shows the morph group and state.
  const CRGBColor face = fIsFocused ? Color::kBtnFaceFocused : FaceOf(fMorphGroup, active, fIsUp);
  DrawFrame(canvas, rect, SectionOf(fMorphGroup, active), fIsUp, EFrameKind::kAlone, &face);
}

void CABCSmallButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  DrawSmallFrame(canvas, rect);
}

void CTextButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  const int16_t h = rect.GetHeight();
  if (h != kSmallHeight && h != kBigHeight) _Assert(kAssertFile, __LINE__);
  CCanvas canvas(fMotherView->GetCanvasSpec());
  DrawSmallFrame(canvas, rect);
  // The caption sits one row below centre, and a press moves it one pixel right and down, along
  // with the face.
  const CLocalRect textRect = fIsUp ? Moved(rect, 0, 1) : Moved(rect, 1, 2);
  canvas.DrawCentredText(&textRect, fCaption.c_str(), Font::kSmallButton, CRGBColor::kBlack);
}

void CBitmapButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  const int16_t h = rect.GetHeight();
  if (h != kSmallHeight && h != kBigHeight) _Assert(kAssertFile, __LINE__);
  CCanvasEx canvas(fMotherView->GetCanvasSpec());
  DrawSmallFrame(canvas, rect);
  int16_t bw = 0, bh = 0;
  // The size comes from the bitmap itself, since both the centring and the copy need it.
  CABCCanvas::GetBitmapSize(fBitmap, &bw, &bh);
  // A bitmap without a size leaves just the frame and face.
  if (bw <= 0 || bh <= 0) return;
  const int shift = fIsUp ? 0 : 1;
  // Centred across, with an odd pixel left over on the right: 20 wide with a bitmap of 9 gives 5
  // before and 6 after. The height is not centred but fixed at 4 rows from the top.
  const int x = rect.fLeft + (rect.GetWidth() - bw) / 2 + shift;
  const int y = rect.fTop + 4 + shift;
  canvas.DrawAndBitmap(S16(x), S16(y), fBitmap, 0, 0, bw, bh);
}

void CJpegButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  if (rect.GetHeight() != kSmallHeight) _Assert(kAssertFile, __LINE__);
  CCanvas canvas(fMotherView->GetCanvasSpec());
  // Section 0 is the look without a group, so morphing and focus don't show on this button. No
  // face is asked for because the picture goes there.
  DrawFrame(canvas, rect, 0, fIsUp, EFrameKind::kAlone, nullptr);
  const int shift = fIsUp ? 0 : 1;
  // The offsets 2 and 3, or 3 and 4 when pressed, are the face corner in the layout of a lone
  // button.
  canvas.DrawBitmap(S16(rect.fLeft + 2 + shift), S16(rect.fTop + 3 + shift), fBitmap);
}

void CABCBigButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  if (rect.GetHeight() != kBigHeight) _Assert(kAssertFile, __LINE__);
  CCanvas canvas(fMotherView->GetCanvasSpec());
  const TBitmapID ends(232);
  const int16_t l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
  // The two end caps are 2 wide and the full height; the pressed ones come from other columns of
  // the same bitmap.
  canvas.DrawBitmap(l, t, ends, fIsUp ? 3 : 9, 0, 2, kBigHeight);
  canvas.DrawBitmap(S16(r - 2), t, ends, fIsUp ? 6 : 0, 0, 2, kBigHeight);
  // Grey levels for the three top and three bottom rows, in the order of the rows array below. The
  // pressed set darkens the top rows and lightens the lowest, which turns the light around.
  static const uint16_t kRaised[6] = {44544, 56832, 51200, 42240, 23552, 34560};
  static const uint16_t kPressed[6] = {38400, 23552, 42240, 49152, 46080, 60160};
  const uint16_t* levels = fIsUp ? kRaised : kPressed;
  // With 21 rows these are rows 0 to 2 and 18 to 20. The ones between are not painted here.
  const int16_t rows[6] = {t, S16(t + 1), S16(t + 2), S16(b - 3), S16(b - 2), S16(b - 1)};
  for (int i = 0; i < 6; ++i)
    canvas.DrawHorizontalLine(S16(l + 2), rows[i], S16(r - 3), Grey(levels[i]));
}

// ---------------------------------------------------------------- radio groups

CABCRadioButtonGUI::SButton CABCHorizontalRadioButtonGUI::GetButton(const CLocalRect& rect,
                                                                    int index) const {
  // Button 0 is one pixel wider: it carries the group's left edge.
  const int left = rect.fLeft + (index == 0 ? 0 : fButtonWidth * index + 1);
  // With a button width of 20, button 0 covers columns 0 to 20 and button 1 columns 21 to 40, so n
  // buttons take 20 * n + 1 columns.
  const int width = index == 0 ? fButtonWidth + 1 : fButtonWidth;
  // Later buttons use the kind that shares its left edge with the one before. The button whose
  // index is the value is the pressed one.
  return {CLocalRect(S16(left), rect.fTop, S16(left + width), S16(rect.fTop + kTopExtra + kButtonHeight)),
          index == 0 ? EFrameKind::kAlone : EFrameKind::kFurtherHorizontal, index != fValue};
}

CABCRadioButtonGUI::SButton CABCVerticalRadioButtonGUI::GetButton(const CLocalRect& rect,
                                                                  int index) const {
  // Button 0 at the bottom; the top one is a row higher and closes the group.
  const int bottom = rect.fBottom - kButtonHeight * index;
  // A group of one button is both bottom and top, and so is drawn as a lone button.
  const bool top = index == fButtonCount - 1;
  const int height = top ? kButtonHeight + kTopExtra : kButtonHeight;
  // The buttons below the top one leave out their top row, as the bottom of the button above
  // closes them.
  return {CLocalRect(rect.fLeft, S16(bottom - height), rect.fRight, S16(bottom)),
          top ? EFrameKind::kAlone : EFrameKind::kFurtherVertical, index != fValue};
}

template <typename TContent>
void CABCRadioButtonGUI::DrawButtons(CABCCanvas& canvas, const CLocalRect& rect, TContent content) {
  // The morph range may run downwards, so its ends are sorted first. From 3 to 1 marks buttons 1,
  // 2 and 3, both ends included; equal ends mark a single button.
  const int lo = std::min<int>(fMorphStartValue, fMorphEndValue);
  const int hi = std::max<int>(fMorphStartValue, fMorphEndValue);
  for (int i = 0; i < fButtonCount; ++i) {
    const SButton button = GetButton(rect, i);
    const bool active = lo <= i && i <= hi;
    const CRGBColor face =
        fIsFocused ? Color::kBtnFaceFocused : FaceOf(fMorphGroup, active, button.fIsUp);
    DrawFrame(canvas, button.fRect, SectionOf(fMorphGroup, active), button.fIsUp, button.fKind,
              &face);
    // Called after the frame, because the face would otherwise cover the label or icon.
    content(i, button);
  }
}

// Walks through the comma-separated labels up to the index. For "Odd,All", 0 gives "Odd" and 1
// gives "All". After the last label it starts again, so 2 gives "Odd", and a caption without
// commas serves for each button. Text past 255 characters is ignored.
std::string RadioButtonLabel(const std::string& caption, int index) {
  const std::string text = caption.substr(0, 255);
  size_t start = 0;
  std::string label;
  for (int i = 0; i <= index; ++i) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      label = text.substr(start);
      // Back to the start, so that an index beyond the last label wraps around.
      start = 0;
    } else {
      label = text.substr(start, comma - start);
      start = comma + 1;
    }
  }
  return label;
}

namespace {

// The label's rectangle: pressed and raised buttons, and the 14-row buttons
// of a vertical group, each shift it differently.
CLocalRect LabelRect(const CLocalRect& r, bool isUp, bool shortButton) {
  // A short button lacks the top row, so its label sits one row higher than on a full one.
  // Pressing adds one pixel right and down in both cases.
  if (shortButton) return isUp ? Moved(r, -1, 0) : Moved(r, 0, 1);
  return isUp ? Moved(r, -1, 1) : Moved(r, 0, 2);
}

}  // namespace

void CHorizontalTextRadioButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  // Label and frame use the same button rectangle, so they can't drift apart.
  DrawButtons(canvas, rect, [&](int i, const SButton& b) {
    const CLocalRect r = LabelRect(b.fRect, b.fIsUp, false);
    canvas.DrawCentredText(&r, RadioButtonLabel(fCaption, i).c_str(), Font::kSmallButton,
                           CRGBColor::kBlack);
  });
}

void CVerticalTextRadioButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  DrawButtons(canvas, rect, [&](int i, const SButton& b) {
    // The shared-edge kind is what marks a 14-row button; the top one counts as full height.
    const CLocalRect r = LabelRect(b.fRect, b.fIsUp, b.fKind == EFrameKind::kFurtherVertical);
    canvas.DrawCentredText(&r, RadioButtonLabel(fCaption, i).c_str(), Font::kSmallButton,
                           CRGBColor::kBlack);
  });
}

namespace {

// Icon i (rows 9i to 9i + 8) centred on the face of its button.
void DrawRadioIcon(CCanvasEx& canvas, TBitmapID bitmap, int index, const CLocalRect& r, bool isUp,
                   bool shortButton) {
  constexpr int kIconRows = 9;
  int16_t bw = 0, bh = 0;
  // Only the width is taken from the bitmap. The rows come from the index, so the bitmap must hold
  // one icon of 9 rows for each button, stacked downwards.
  CABCCanvas::GetBitmapSize(bitmap, &bw, &bh);
  if (bw <= 0) return;
  const int shift = isUp ? 0 : 1;
  // Takes the 2 columns at each side off before centring: 20 wide with an icon of 12 gives 2 + (16
  // - 12) / 2 = 4.
  const int x = r.fLeft + 2 + (r.GetWidth() - 4 - bw) / 2 + shift;
  const int y = r.fTop + (shortButton ? 2 : 3) + shift;
  // Icon 3, for example, is copied from rows 27 to 35.
  canvas.DrawAndBitmap(S16(x), S16(y), bitmap, 0, S16(kIconRows * index), bw, kIconRows);
}

}  // namespace

void CHorizontalBmpRadioButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  CCanvasEx canvas(fMotherView->GetCanvasSpec());
  DrawButtons(canvas, rect, [&](int i, const SButton& b) {
    // Buttons in a row all have full height, so the short form never applies here.
    DrawRadioIcon(canvas, fBitmap, i, b.fRect, b.fIsUp, false);
  });
}

void CVerticalBmpRadioButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  CCanvasEx canvas(fMotherView->GetCanvasSpec());
  DrawButtons(canvas, rect, [&](int i, const SButton& b) {
    DrawRadioIcon(canvas, fBitmap, i, b.fRect, b.fIsUp, b.fKind == EFrameKind::kFurtherVertical);
  });
}

// ---------------------------------------------------------------- steppers

int16_t CIncDecButtonGUIABC::ImageOffset(int16_t upOffset, int16_t downOffset) const {
  int16_t offset = 0;
  switch (fState) {
    case PanelTypes::kNotClicked: offset = 0; break;
    case PanelTypes::kUpClicked: offset = upOffset; break;
    case PanelTypes::kDownClicked: offset = downOffset; break;
    // No image for an unknown state; the callers take a negative offset as a sign to draw nothing.
    default: return -1;
  }
  const int group = fMorphGroup;
  // Sections are 36 apart and hold three images of 12: 0 without a group, 36 for focus, then 72 to
  // 180 for groups 0 to 3. Focus wins over the group. Group 2 with an offset of 12 gives 72 + 72 +
  // 12 = 156.
  const int section = fFocus ? 36 : (group == kNoGroup ? 0 : 72 + 36 * group);
  return S16(section + offset);
}

void CUpDownButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  if (rect.GetWidth() != kWidth || rect.GetHeight() != kHeight) _Assert(kAssertFile, __LINE__);
  // The images lie side by side, so the offset is an x, with the up image before the down image.
  const int16_t x = ImageOffset(12, 24);
  if (x < 0) return;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  canvas.DrawBitmap(rect.fLeft, rect.fTop, TBitmapID(249), x, 0, kWidth, kHeight);
}

void CLeftRightButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  if (rect.GetWidth() != kWidth || rect.GetHeight() != kHeight) _Assert(kAssertFile, __LINE__);
  // Here the images are stacked, so the offset is a y. The order is also the other way round: down
  // at 12 and up at 24.
  const int16_t y = ImageOffset(24, 12);
  if (y < 0) return;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  canvas.DrawBitmap(rect.fLeft, rect.fTop, TBitmapID(267), 0, y, kWidth, kHeight);
}

// ---------------------------------------------------------------- separators

const TBitmapID CSeparatorButtonGUI::kSplitUp(188, 1);
const TBitmapID CSeparatorButtonGUI::kSplitDown(189, 1);
const TBitmapID CSeparatorButtonGUI::kSplitLeft(190, 1);
const TBitmapID CSeparatorButtonGUI::kSplitRight(191, 1);
const TBitmapID CSeparatorButtonGUI::kSplitRestoreLR(192, 1);
const TBitmapID CSeparatorButtonGUI::kSplitRestoreUD(193, 1);

void CSeparatorButtonGUI::Draw(const CLocalRect& rect) {
  if (rect.IsEmpty() || fMotherView == nullptr) return;
  // One side must be 11, whichever it is, so the bar may lie or stand.
  if (rect.GetWidth() != 11 && rect.GetHeight() != 11) _Assert(kAssertFile, __LINE__);
  const int16_t l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
  CCanvas canvas(fMotherView->GetCanvasSpec());
  const CRGBColor& white = CRGBColor::kWhite;
  const CRGBColor& dark = CRGBColor::kDarkGray;
  const CRGBColor& black = CRGBColor::kBlack;
  // Raised, the light edge is one line at the top and left and the shadow two lines at the bottom
  // and right. Pressed, the double line moves to the top and left.
  if (fIsUp) {
    canvas.DrawLine(l, t, S16(r - 2), t, white);
    canvas.DrawLine(l, t, l, S16(b - 2), white);
    canvas.DrawLine(S16(l + 1), S16(b - 2), S16(r - 2), S16(b - 2), dark);
    canvas.DrawLine(S16(r - 2), S16(t + 1), S16(r - 2), S16(b - 2), dark);
    canvas.DrawLine(l, S16(b - 1), S16(r - 1), S16(b - 1), black);
    canvas.DrawLine(S16(r - 1), t, S16(r - 1), S16(b - 1), black);
  } else {
    canvas.DrawLine(l, t, S16(r - 1), t, black);
    canvas.DrawLine(l, t, l, S16(b - 1), black);
    canvas.DrawLine(S16(l + 1), S16(t + 1), S16(r - 2), S16(t + 1), dark);
    canvas.DrawLine(S16(l + 1), S16(t + 1), S16(l + 1), S16(b - 2), dark);
    canvas.DrawLine(S16(l + 1), S16(b - 1), S16(r - 1), S16(b - 1), white);
    canvas.DrawLine(S16(r - 1), S16(t + 1), S16(r - 1), S16(b - 1), white);
  }
  // Just inside the top and left lines, of which there is one when raised and two when pressed.
  const int inset = fIsUp ? 1 : 2;
  // Bitmap 0 stands for no picture, and the inside is then filled with plain grey.
  if (!(fBitmap == TBitmapID(0))) {
    canvas.DrawBitmap(S16(l + inset), S16(t + inset), fBitmap);
  } else {
    // Leaves out the edge lines on each side: one and two when raised, two and one when pressed.
    // The filled area keeps its size and moves by one pixel.
    const CLocalRect inside = fIsUp ? CLocalRect(S16(l + 1), S16(t + 1), S16(r - 2), S16(b - 2))
                                    : CLocalRect(S16(l + 2), S16(t + 2), S16(r - 1), S16(b - 1));
    canvas.DrawRect(&inside, Grey(49152));
  }
}
