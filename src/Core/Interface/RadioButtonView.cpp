/*
 * Connects native radio button controls to a group that holds the selection. A click travels from
 * MacControlClicked through the button's RequestChange to the group, which stores the position and
 * runs CABCApplication::ForceSetup; GetRequestedChange can take it only until that call returns. A
 * selection set with SetPos shows later: the group's UpdateGraphics sets the buttons' checked
 * flags, and a button's own UpdateGraphics hands its flag to the control.
 */
#include "Core/Interface/RadioButtonView.h"

#include "Core/Interface/ABCApplication.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

namespace {
// Put into fRequestedPos once a request is taken or dropped. Whether one is pending is told by
// fRequestChangeFlag, not by this value.
constexpr int16_t kNoValue = 666;
}

// ---------------------------------------------------------------- CRadioButtonView

CRadioButtonView::CRadioButtonView(CRadioButtonGroupView* group, const char* title)
    : CNativeControlView(group) {
  Build(title, CLocalRect(-100, -kHeight, 0, 0));
}

CRadioButtonView::CRadioButtonView(CRadioButtonGroupView* group, int32_t stringID)
    : CNativeControlView(group) {
  char title[64 + 1];
  GetMaxedResourceString(stringID, title, 64);
  Build(title, CLocalRect(-100, -kHeight, 0, 0));
}

CRadioButtonView::CRadioButtonView(CRadioButtonGroupView* group, const CDialogItemInfo* item)
    : CNativeControlView(group, item) {
  if (item->fType != CDialogItemInfo::kRadioButton || item->fRect.GetHeight() != kHeight)
    _Assert(__FILE__, __LINE__);
  Build(item->fString, item->fRect);
}

CRadioButtonView::~CRadioButtonView() = default;

void CRadioButtonView::Build(const char* title, const CLocalRect& viewRect) {
  SetNative(MacCreateNative(GetMotherWindow(), kControlRadioButtonProc, title != nullptr ? title : "",
                            viewRect, 0, 0, 1, this));
  // PositionChanged hands the rectangle to the native control, so the control is set first.
  Position(&viewRect);
}

void CRadioButtonView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CRadioButtonView::UpdateGraphics() { MacUpdateGraphics(fCheckedFlag ? 1 : 0); }

void CRadioButtonView::MacControlClicked(int16_t part) {
  if (part != kControlNoPart) RequestChange();
}

void CRadioButtonView::RequestChange() {
  CRadioButtonGroupView* group = GetRadioButtonGroup();
  if (group == nullptr) return;
  group->RequestChange(group->RadioButtonToPos(this));
}

CRadioButtonGroupView* CRadioButtonView::GetRadioButtonGroup() const {
  // The cast also gives null when there is no super view; RequestChange checks for that and drops
  // the click.
  auto* group = dynamic_cast<CRadioButtonGroupView*>(GetSuperView());
  if (group == nullptr) _Assert(__FILE__, __LINE__);
  return group;
}

// ---------------------------------------------------------------- CRadioButtonGroupView

CRadioButtonGroupView::CRadioButtonGroupView(CGroupView* parent) : CGroupView(parent) {}

CRadioButtonGroupView::~CRadioButtonGroupView() = default;

void CRadioButtonGroupView::SetPos(int16_t pos) {
  if (pos < 0 || pos >= GetCount()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fSelectedPos = pos;
}

void CRadioButtonGroupView::RequestChange(int16_t pos) {
  if (pos < 0 || pos >= GetCount()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // A request made while another is pending is compared with the pending one. With 0 selected and
  // 2 pending, asking for 2 again does nothing, while asking for 0 replaces the 2.
  const int16_t reference = fRequestChangeFlag ? fRequestedPos : fSelectedPos;
  if (pos == reference) return;
  fRequestChangeFlag = true;
  fRequestedPos = pos;
  CABCApplication::ForceSetup();
  // A request nobody took ends here, so a later pass can't find an old click.
  fRequestedPos = kNoValue;
  fRequestChangeFlag = false;
}

bool CRadioButtonGroupView::GetRequestedChange(int16_t* pos) {
  if (!fRequestChangeFlag) return false;
  if (pos != nullptr) *pos = fRequestedPos;
  fRequestedPos = kNoValue;
  fRequestChangeFlag = false;
  return true;
}

int16_t CRadioButtonGroupView::RadioButtonToPos(CRadioButtonView* button) const {
  for (uint16_t i = 0; i < CountSubViews(); ++i)
    if (GetSubView(i) == button) return static_cast<int16_t>(i);
  _Assert(__FILE__, __LINE__);
  return -1;
}

CRadioButtonView* CRadioButtonGroupView::PosToRadioButton(int16_t pos) const {
  if (pos < 0 || pos >= GetCount()) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  auto* button = dynamic_cast<CRadioButtonView*>(GetSubView(static_cast<uint16_t>(pos)));
  if (button == nullptr) _Assert(__FILE__, __LINE__);
  return button;
}

void CRadioButtonGroupView::AutoPositionToSubViews() {
  if (CountSubViews() == 0) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CLocalRect bounds = GetSubView(0)->GetRect();
  for (uint16_t i = 1; i < CountSubViews(); ++i) bounds.Add(GetSubView(i)->GetRect());
  Position(&bounds);
}

void CRadioButtonGroupView::RemoveSubView(CView* view) {
  if (!IsSubView(view)) _Assert(__FILE__, __LINE__);
  // The index is looked up before the base class takes the view out of the list. An fShownPos of
  // -1, which SetPos never accepts, makes the next UpdateGraphics set the checked flags again.
  for (uint16_t i = 0; i < CountSubViews(); ++i)
    if (GetSubView(i) == view && static_cast<int16_t>(i) == fShownPos) fShownPos = -1;
  CGroupView::RemoveSubView(view);
}

void CRadioButtonGroupView::UpdateGraphics() {
  if (fShownPos != fSelectedPos || fDrawnEnabledFlag != IsEnabled()) {
    fShownPos = fSelectedPos;
    fDrawnEnabledFlag = IsEnabled();
    // A sub view that is not a radio button is skipped but still counts as a position. The flags
    // are set before the base class's pass, so a button updated there finds its new value.
    for (uint16_t i = 0; i < CountSubViews(); ++i) {
      auto* button = dynamic_cast<CRadioButtonView*>(GetSubView(i));
      if (button != nullptr) button->Check(static_cast<int16_t>(i) == fShownPos);
    }
  }
  CGroupView::UpdateGraphics();
}

}  // namespace NSRavlin
