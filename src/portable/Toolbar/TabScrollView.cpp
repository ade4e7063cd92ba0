/*
 * Stacks the button strips on one spot and pages between them. SetTab just notes the wanted strip;
 * the next SetupState compares it with the one last drawn and switches. Buttons and gaps go to the
 * strip created last, whichever one is showing. A press comes up from a strip and is on offer for
 * the one set-up pass it forces.
 */
#include "portable/Toolbar/TabScrollView.h"

#include "Core/Interface/ControlView.h"
#include "Core/Foundation/Debug.h"
#include "portable/Toolbar/TabButtonBar.h"

using namespace NSRavlin;

CTabScrollView::CTabScrollView(CGroupView* parent) : CPagedGroupView(parent) {}

// The strips are sub views and go with the stack.
CTabScrollView::~CTabScrollView() { DeleteAndRemoveSubViews(); }

void CTabScrollView::CreateButtonBar() {
  // The stack owns the strip as a sub view; this pointer is a second reference to it.
  fFocusedButtonBar = new CTabButtonBar(this);
  ++fButtonBarCount;
  PositionSubViews();
}

void CTabScrollView::CreateButtonOnFocusedBar(uint16_t type, uint32_t icon, const std::string& hint) {
  if (fFocusedButtonBar == nullptr) {
    _Assert("TabScrollView", __LINE__);
    return;
  }
  fFocusedButtonBar->CreateButton(type, icon, hint);
}

void CTabScrollView::CreateSpacingOnFocusedBar() {
  if (fFocusedButtonBar == nullptr) {
    _Assert("TabScrollView", __LINE__);
    return;
  }
  fFocusedButtonBar->CreateSpacing();
}

CTabButtonBar* CTabScrollView::GetButtonBar(uint16_t index) const {
  // Null for an index past the end or a sub view of another kind, so callers must test the result.
  return index < CountSubViews() ? dynamic_cast<CTabButtonBar*>(GetSubView(index)) : nullptr;
}

void CTabScrollView::ButtonClicked(CTabButton* button) { RequestValue(button); }

void CTabScrollView::RequestValue(CTabButton* button) {
  fRequestedBtnPtr = button;
  fRequestChangeFlag = true;
  CControlView::ForceSetup();
  fRequestChangeFlag = false;
  // Flag and pointer are both cleared after the pass, so an untaken press is not found later and
  // no button pointer stays behind.
  fRequestedBtnPtr = nullptr;
}

bool CTabScrollView::GetRequestedChange(CTabButton*& button) {
  if (!fRequestChangeFlag) return false;
  button = fRequestedBtnPtr;
  fRequestedBtnPtr = nullptr;
  fRequestChangeFlag = false;
  return true;
}

void CTabScrollView::Draw() {
  CPagedGroupView::Draw();
  // Noted on drawing, not on selecting, so SetupState repeats the switch and the redraw request
  // until a draw has taken place.
  fShownTab = fTab;
}

void CTabScrollView::SetupState() {
  // A negative index leaves the present strip showing.
  if (fTab != fShownTab && fTab >= 0) {
    SelectSubViewIndex(static_cast<uint16_t>(fTab));
    Invalidate(true);
  }
  CPagedGroupView::SetupState();
}

void CTabScrollView::PositionSubViews() {
  const CLocalRect inner = GetInnerRect();
  for (uint16_t i = 0; i < CountSubViews(); ++i) {
    CView* strip = GetSubView(i);
    CLocalRect place = strip->GetRect();
    // Moves the strip to the common corner and keeps its size.
    place.Position(inner.fLeft, inner.fTop);
    strip->Position(&place);
  }
  CPagedGroupView::PositionSubViews();
}
