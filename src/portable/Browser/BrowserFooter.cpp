/*
 * Holds the show-all state itself and pushes it to the check box. A click flips fAllShow and
 * raises fRequestedChange, which stays up until GetRequestedChange hands it over and clears it.
 */
#include "portable/Browser/BrowserFooter.h"

#include "Core/Graphics/RGBColor.h"
#include "portable/Utility/CanvasEx.h"

CBrowserFooter::CBrowserFooter(NSRavlin::CGroupView* parent)
    : CSolidColorGroupView(parent), fShowAllCheckBox(this, "Show all Files") {}

CBrowserFooter::~CBrowserFooter() = default;

// The check box's click is read here, without the group's own pass.
void CBrowserFooter::HandleChangeRequests() {
  if (!fShowAllCheckBox.GetRequestedChange()) return;
  fAllShow = !fAllShow;
  fShowAllCheckBox.Check(fAllShow);
  fRequestedChange = true;
}

void CBrowserFooter::PositionSubViews() {
  CSolidColorGroupView::PositionSubViews();
  NSRavlin::CLocalRect box = GetInnerRect();
  box.SetHeight(NSRavlin::CCheckBoxView::kHeight);
  // Three pixels down keeps the box below the two lines that DrawExceptSubViews puts on the
  // footer's top rows.
  box.MoveDown(3);
  fShowAllCheckBox.Position(&box);
}

void CBrowserFooter::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const NSRavlin::CLocalRect footer = GetRect();
  canvas.DrawRect(&footer, GetBackgroundColor());
  canvas.DrawHorizontalLine(footer.fLeft, footer.fTop, footer.fRight, NSRavlin::CRGBColor::kBlack);
  canvas.DrawHorizontalLine(footer.fLeft, static_cast<int16_t>(footer.fTop + 1), footer.fRight,
                            NSRavlin::CRGBColor::kWhite);
}

// Two clicks before one call leave a single request, with the state back where it was.
bool CBrowserFooter::GetRequestedChange(bool& allShow) {
  allShow = fAllShow;
  const bool requested = fRequestedChange;
  fRequestedChange = false;
  return requested;
}
