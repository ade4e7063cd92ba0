/*
 * Gives the whole group rectangle to one sub view and forwards drawing, idling, the passes and
 * clicks to it alone. Selecting a page stores its pointer and lays out the sub views again; the
 * forwarding methods then read that pointer and do nothing while it is null. Removing the selected
 * page sets it back to null.
 */
#include "Core/Interface/PagedGroupView.h"

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

void CPagedGroupView::SelectSubView(CView* page) {
  if (!IsSubView(page)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fSelectedSubView = page;
  // The pages' own invalidate modes repaint what moved.
  PositionSubViews();
}

void CPagedGroupView::SelectSubViewIndex(uint16_t index) {
  if (index < CountSubViews()) SelectSubView(GetSubView(index));
}

void CPagedGroupView::PositionSubViews() {
  const CLocalRect groupRect = GetRect();
  for (size_t i = 0; i < GetSubViewList().size(); ++i) {
    CView* page = GetSubViewList()[i];
    if (page == fSelectedSubView) {
      page->Position(&groupRect);
    } else {
      CLocalRect parked = page->GetRect();
      parked.Position(kParkedPosition, kParkedPosition);
      page->Position(&parked);
    }
  }
}

void CPagedGroupView::RemoveSubView(CView* view) {
  // Forgotten before the base removes it, so that no later pass reaches a page that has left the
  // group. No other page takes its place until one is selected.
  if (view == fSelectedSubView) fSelectedSubView = nullptr;
  CGroupView::RemoveSubView(view);
}

void CPagedGroupView::Draw() {
  if (fSelectedSubView != nullptr) fSelectedSubView->Draw();
}

void CPagedGroupView::Idle() {
  if (fSelectedSubView != nullptr) fSelectedSubView->Idle();
}

void CPagedGroupView::HandleChangeRequests() {
  if (fSelectedSubView != nullptr) fSelectedSubView->HandleChangeRequests();
}

void CPagedGroupView::SetupState() {
  if (fSelectedSubView != nullptr) fSelectedSubView->SetupState();
}

void CPagedGroupView::UpdateGraphics() {
  if (fSelectedSubView != nullptr) fSelectedSubView->UpdateGraphics();
}

void CPagedGroupView::Click(const CClickSpec& click) {
  // The group itself takes no focus.
  if (fSelectedSubView == nullptr || !IsPointInView(click.GetX(), click.GetY())) return;
  // A click on a disabled page ends here.
  if (fSelectedSubView->IsCoordInView(click.GetX(), click.GetY()) && fSelectedSubView->IsEnabled())
    fSelectedSubView->Click(click);
}

}  // namespace NSRavlin
