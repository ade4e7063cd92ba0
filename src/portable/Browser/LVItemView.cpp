/*
 * Draws one list row and hands mouse input on it to the list that holds it. For a click the list
 * calls SetSelection on the row selected before and on the new one, which only stores the state
 * and raises a flag. The next UpdateGraphics turns that flag into one Invalidate, and
 * DrawExceptSubViews paints from the stored state.
 */
#include "portable/Browser/LVItemView.h"

#include "Core/Graphics/RGBColor.h"
#include "portable/Browser/BrowserRows.h"
#include "portable/Browser/ListView.h"
#include "portable/Utility/CanvasEx.h"

using NSRavlin::CLocalRect;

namespace {

constexpr int16_t kPictureLeft = 4;
constexpr int16_t kPictureTop = 1;
constexpr int16_t kPictureSize = 16;
// The picture ends at 4 + 16 = 20, which leaves 4 pixels before the text.
constexpr int16_t kTextLeft = 24;

}  // namespace

CLVItemView::CLVItemView(CListView* list, std::string text, CABCIcon icon)
    : CSolidColorGroupView(list), fList(list), fText(std::move(text)), fIcon(icon) {
  SetBackgroundColor(NSRavlin::CRGBColor::kWhite);
}

CLVItemView::CLVItemView(CListView* list, std::string text, NSRavlin::TBitmapID bitmap)
    : CSolidColorGroupView(list), fList(list), fText(std::move(text)), fBitmap(bitmap) {
  SetBackgroundColor(NSRavlin::CRGBColor::kWhite);
}

CLVItemView::CLVItemView(CListView* list, std::string text, CResourceIcon icon)
    : CSolidColorGroupView(list), fList(list), fText(std::move(text)), fResourceIcon(icon) {
  SetBackgroundColor(NSRavlin::CRGBColor::kWhite);
}

CLVItemView::~CLVItemView() { fIcon.Destroy(); }

void CLVItemView::Click(const NSRavlin::CClickSpec& click) {
  if (click.IsClick()) {
    fList->ItemClicked(this);
  } else if (click.IsDoubleClick()) {
    fList->ItemSecondClicked(this);
  }
}

void CLVItemView::DoContextMenu(const NSRavlin::CLocalPoint& point) { fList->ItemDoContextMenu(this, point); }

void CLVItemView::SetSelection(bool selected) {
  fSelected = selected;
  fInvalidateFlag = true;
}

void CLVItemView::UpdateGraphics() {
  if (!fInvalidateFlag) return;
  fInvalidateFlag = false;
  Invalidate(true);
}

CLocalRect CLVItemView::GetPictureRect() const {
  CLocalRect picture = GetInnerRect();
  picture.Offset(kPictureLeft, 0);
  picture.SetSize(kPictureSize, kPictureSize);
  picture.MoveDown(kPictureTop);
  return picture;
}

CLocalRect CLVItemView::GetTextRect() const {
  CCanvasEx canvas(GetCanvasSpec());
  return BrowserRows::TextRect(canvas, GetInnerRect(), kTextLeft, fText);
}

void CLVItemView::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect row = GetRect();
  // Filling the whole row first wipes the black text box of an earlier selection.
  canvas.DrawRect(&row, GetBackgroundColor());
  const CLocalRect picture = GetPictureRect();
  // The first picture that is set wins, with ID 0 meaning none. Each constructor fills one of the
  // three, so a row made with bitmap 0 ends at the platform icon.
  if (fBitmap.GetID() != 0) {
    canvas.DrawBitmap(picture.fLeft, picture.fTop, fBitmap);
  } else if (fResourceIcon.GetResourceID() != 0) {
    fResourceIcon.DrawIcon(canvas, picture, fSelected);
  } else {
    canvas.DrawIcon(picture, fIcon, fSelected);
  }
  BrowserRows::DrawRowText(canvas, GetInnerRect(), kTextLeft, fText, fSelected);
}
