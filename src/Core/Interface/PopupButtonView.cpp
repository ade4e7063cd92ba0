/*
 * Keeps a native pop-up control in step with a connected menu, a selected index and at most one
 * pending request. Connecting a menu or changing the width builds a new control from the menu's
 * items. A user's choice is first undone in the control and then raised as a request, which lasts
 * only while ForceSetup runs; the owner takes it with GetRequestedSelection and answers with
 * SetSelectedIndex. UpdateGraphics then hands the accepted index to the control.
 */
#include "Core/Interface/PopupButtonView.h"

#include <string>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Interface/PortMenu.h"

namespace NSRavlin {

namespace {
// Left in the request field once a request has been taken or has run out.
constexpr int16_t kNoValue = 666;
}

CLocalRect ViewRectToMacControlRect(CLocalRect rect) {
  rect.fBottom = static_cast<int16_t>(rect.fBottom - 1);
  return rect;
}

CPopupButtonView::CPopupButtonView(CGroupView* parent) : CNativeControlView(parent) {
  SetTransparentMode(kViewRectRectOpaque);
  const CLocalRect rect(-100, -kHeight, 0, 0);
  Position(&rect);
  // Position can already have built the control, since PositionChanged builds one where none
  // exists.
  if (GetNativeControl() == nullptr) MacBuildPopupControl();
}

CPopupButtonView::CPopupButtonView(CGroupView* parent, const CDialogItemInfo* item)
    : CNativeControlView(parent, item) {
  SetTransparentMode(kViewRectRectOpaque);
  if (item->fType != CDialogItemInfo::kUserItem) _Assert(__FILE__, __LINE__);
  MacBuildPopupControl();
  if (item->fRect.GetHeight() != 20) _Trace("WARNING!!! CPopupButtonView has wrong height in resource! Spank spank!");
  CLocalRect rect = item->fRect;
  // 20 + 1 gives the 21 that PositionChanged checks for.
  rect.fBottom = static_cast<int16_t>(rect.fBottom + 1);
  Position(&rect);
}

// The menu is only forgotten: the base deletes the control.
CPopupButtonView::~CPopupButtonView() { fMenu = nullptr; }

void CPopupButtonView::MacBuildPopupControl() {
  if (GetNativeControl() != nullptr) {
    MacDeleteNativeControl(GetNativeControl());
    SetNative(nullptr);
  }
  const bool hasItems = fMenu != nullptr && fMenu->CountItems() > 0;
  const auto menuID = hasItems ? static_cast<int16_t>(fMenu->MacGetMenuID()) : kMacDummyMenu;
  ControlRef control = MacCreateNative(GetMotherWindow(), kControlPopupButtonProc + kControlPopupFixedWidthVariant,
                                       "", ViewRectToMacControlRect(GetRect()), -32768, menuID, 0, this);
  // The control lists the menu's items, each followed by a zero byte.
  std::string items;
  if (hasItems) {
    for (uint16_t i = 0; i < fMenu->CountItems(); ++i) {
      CMenuItemInfo info;
      fMenu->GetItemInfo(i, &info);
      // A menu of Open, a divider and Quit gives "Open", "-" and "Quit": dividers keep their
      // place, so item numbers still match the menu's indexes.
      items += info.fItemType == CMenuItemInfo::kTypeDivider ? std::string("-") : std::string(info.fName);
      items.push_back(0);
    }
  }
  control->SetData(kControlPopupItemsTag, items.data(), static_cast<int32_t>(items.size()));
  // A rebuilt control must take over the view's disabled state.
  if (!fMacEnabledFlag) {
    CMacControlState state(this);
    control->Deactivate();
  }
  // The minimum is 0 so that the value for no item, -1 + 1, is in range.
  control->SetMinimum(0);
  control->SetValue(0);
  SetNative(control);
}

void CPopupButtonView::ConnectMenu(CMenu* menu) {
  fMenu = menu;
  MacBuildPopupControl();
  // -1 matches the value 0 of the new control. The flag makes the next UpdateGraphics repaint even
  // where the value stays the same.
  fSelectedIndex = -1;
  fMenuChangedFlag = true;
}

int16_t CPopupButtonView::GetSelectedIndex() const {
  if (fMenu == nullptr) _Assert(__FILE__, __LINE__);
  return fSelectedIndex;
}

void CPopupButtonView::SetSelectedIndex(int16_t index) {
  if (fMenu == nullptr) _Assert(__FILE__, __LINE__);
  fSelectedIndex = index;
}

bool CPopupButtonView::IsEmpty() const { return fMenu == nullptr || fMenu->CountItems() == 0; }

int16_t CPopupButtonView::CountItems() const {
  return fMenu == nullptr ? static_cast<int16_t>(0) : static_cast<int16_t>(fMenu->CountItems());
}

void CPopupButtonView::RequestIndex(int16_t index) {
  if (IsEmpty()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // While a request is pending, a repeat is measured against it, not against the selection.
  const int16_t reference = fChangeRequestFlag ? fRequestedSelectedIndex : fSelectedIndex;
  if (index == reference) return;
  fChangeRequestFlag = true;
  fRequestedSelectedIndex = index;
  CControlView::ForceSetup();
  // A request the owner did not take is dropped here.
  fRequestedSelectedIndex = kNoValue;
  fChangeRequestFlag = false;
}

bool CPopupButtonView::GetRequestedSelection(int16_t* index) {
  if (index == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  if (IsEmpty() || !fChangeRequestFlag) return false;
  *index = fRequestedSelectedIndex;
  fRequestedSelectedIndex = kNoValue;
  fChangeRequestFlag = false;
  return true;
}

void CPopupButtonView::Click(const CClickSpec& click) {
  if (IsEmpty()) return;
  CNativeControlView::Click(click);
}

void CPopupButtonView::MacControlClicked(int16_t) {
  if (IsEmpty()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Value 3 means index 2; choosing the item already selected raises no request.
  const auto chosen = static_cast<int16_t>(GetNativeControl()->GetValue() - 1);
  if (chosen == GetSelectedIndex()) return;
  {
    // The control keeps showing the owner's selection until it accepts.
    CMacControlState state(this);
    GetNativeControl()->SetValue(static_cast<int16_t>(fSelectedIndex + 1));
  }
  RequestIndex(chosen);
}

void CPopupButtonView::UpdateGraphics() {
  MacUpdateGraphics(static_cast<int16_t>(fSelectedIndex + 1));
  if (fMenuChangedFlag) {
    fMenuChangedFlag = false;
    Invalidate(true);
  }
}

void CPopupButtonView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  // A pop-up control's width is fixed when it is built.
  if (oldRect->GetWidth() == newRect->GetWidth() && GetNativeControl() != nullptr)
    MacPositionControlProper(ViewRectToMacControlRect(*newRect));
  else
    MacBuildPopupControl();
}

CLocalRect CPopupButtonView::GetUsedRectangle() {
  CLocalRect used = GetRect();
  // A view from 0 to 100 across and 0 to 21 down uses 1 to 99 and 1 to 19: the second pixel at the
  // bottom is the one the control rectangle lacks.
  used.fLeft = static_cast<int16_t>(used.fLeft + 1);
  used.fTop = static_cast<int16_t>(used.fTop + 1);
  used.fRight = static_cast<int16_t>(used.fRight - 1);
  used.fBottom = static_cast<int16_t>(used.fBottom - 2);
  return used;
}

}  // namespace NSRavlin
