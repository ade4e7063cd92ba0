/*
 * Wraps a native check box whose clicks never change its state directly. A click raises a request
 * flag and runs the update cycle, during which the owner may read the request and call Check; the
 * graphics pass then hands the stored state to the control.
 */
#include "Core/Interface/CheckBoxView.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

CCheckBoxView::CCheckBoxView(CGroupView* parent, const char* title) : CNativeControlView(parent) {
  // A provisional rectangle 100 wide and 16 high, the height PositionChanged insists on.
  Build(title, CLocalRect(-100, -kHeight, 0, 0));
}

CCheckBoxView::CCheckBoxView(CGroupView* parent, int32_t stringID) : CNativeControlView(parent) {
  char title[64 + 1];
  GetMaxedResourceString(stringID, title, 64);
  Build(title, CLocalRect(-100, -kHeight, 0, 0));
}

CCheckBoxView::CCheckBoxView(CGroupView* parent, const CDialogItemInfo* item)
    : CNativeControlView(parent, item) {
  if (item->fType != CDialogItemInfo::kCheckBox || item->fRect.GetHeight() != kHeight)
    _Assert(__FILE__, __LINE__);
  Build(item->fString, item->fRect);
}

CCheckBoxView::~CCheckBoxView() = default;

void CCheckBoxView::Build(const char* title, const CLocalRect& viewRect) {
  if (title == nullptr) title = "";
  // A copy nobody reads; the control holds the title.
  CopyChars(fTitleString, title, 64);
  SetNative(MacCreateNative(GetMotherWindow(), kControlCheckBoxProc, title, viewRect, 0, 0, 1, this));
  Position(&viewRect);
}

void CCheckBoxView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CCheckBoxView::UpdateGraphics() { MacUpdateGraphics(fCheckedFlag ? 1 : 0); }

void CCheckBoxView::MacControlClicked(int16_t part) {
  if (part != kControlNoPart) RequestChange();
}

void CCheckBoxView::RequestChange() {
  fRequestChangeFlag = true;
  CControlView::ForceSetup();
  // Withdraws a request that nobody read, so that it cannot turn up in a later, unrelated update.
  fRequestChangeFlag = false;
}

bool CCheckBoxView::GetRequestedChange() {
  const bool requested = fRequestChangeFlag;
  // Reading consumes the request, so a second reader in the same cycle gets false.
  fRequestChangeFlag = false;
  return requested;
}

}  // namespace NSRavlin
