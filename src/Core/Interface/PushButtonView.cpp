/*
 * Wraps a platform push button in a view with a margin of kBorder and turns clicks into change
 * requests. A click on the control and a programmed Push both end in RequestChange, which raises a
 * flag for the length of one ForceSetup call. Code run by that setup learns of the press through
 * IsActionRequested, which uses the flag up.
 */
#include "Core/Interface/PushButtonView.h"

#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

namespace {
constexpr int32_t kMaxTitleLength = 64;
}

CPushButtonView::CPushButtonView(CGroupView* parent, const char* title) : CNativeControlView(parent) {
  Build(title, CLocalRect(-100, -kHeight, 0, 0));
}

CPushButtonView::CPushButtonView(CGroupView* parent, int32_t stringID) : CNativeControlView(parent) {
  // One char beyond the limit leaves room for the terminator.
  char title[kMaxTitleLength + 1];
  GetMaxedResourceString(stringID, title, kMaxTitleLength);
  Build(title, CLocalRect(-100, -kHeight, 0, 0));
}

CPushButtonView::CPushButtonView(CGroupView* parent, const CDialogItemInfo* item)
    : CNativeControlView(parent, item) {
  if (item->fType != CDialogItemInfo::kPushButton || item->fRect.GetHeight() != 20)
    _Assert(__FILE__, __LINE__);
  CLocalRect viewRect = item->fRect;
  viewRect.Grow(kBorder);
  Build(item->fString, viewRect);
}

CPushButtonView::~CPushButtonView() = default;

void CPushButtonView::Build(const char* title, const CLocalRect& viewRect) {
  SetTransparentMode(kViewRectRectOpaque);
  CLocalRect controlRect = viewRect;
  controlRect.Shrink(kBorder);
  // The control is made before Position, because PositionChanged places the native control. A null
  // title becomes an empty one.
  SetNative(MacCreateNative(GetMotherWindow(), kControlPushButtonProc, title != nullptr ? title : "",
                            controlRect, 0, 0, 1, this));
  Position(&viewRect);
}

void CPushButtonView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  if (newRect->GetHeight() != kHeight) _Assert(__FILE__, __LINE__);
  CView::PositionChanged(oldRect, newRect);
  CLocalRect controlRect = *newRect;
  controlRect.Shrink(kBorder);
  PositionNative(controlRect);
}

CLocalRect CPushButtonView::GetUsedRectangle() {
  CLocalRect used = GetRect();
  used.Shrink(kBorder + 1);
  return used;
}

// A push button's value is always 0: this pushes the enabled state.
void CPushButtonView::UpdateGraphics() { MacUpdateGraphics(0); }

void CPushButtonView::MacControlClicked(int16_t part) {
  // A click that ends on no part of the control requests nothing.
  if (part != kControlNoPart) RequestChange();
}

void CPushButtonView::RequestChange() {
  fActionRequestFlag = true;
  CControlView::ForceSetup();
  // Lowers the flag even when nobody asked for it, so a press cannot leak into a later, unrelated
  // setup pass.
  fActionRequestFlag = false;
}

bool CPushButtonView::IsActionRequested() {
  const bool requested = fActionRequestFlag;
  // Reading clears the flag: within one press the first caller gets true and a second gets false.
  fActionRequestFlag = false;
  return requested;
}

void CPushButtonView::Push(bool push) {
  // Push(false) does nothing, and neither does Push(true) on a disabled button.
  if (push && IsEnabled()) RequestChange();
}

void CPushButtonView::SetDefault(bool isDefault) {
  fDefaultFlag = isDefault;
  const unsigned char flag = isDefault ? 1 : 0;
  CMacControlState state(this);
  MacSetData(GetNativeControl(), &flag, 1, kControlPushButtonDefaultTag);
}

void CPushButtonView::SetTitle(const char* title) {
  if (title == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  char shown[256];
  GetTitle(shown);
  // Setting the title already shown leaves the control untouched, so callers may repeat the call
  // on every setup pass.
  if (std::strcmp(shown, title) != 0) MacSetControlTitle(title);
}

void CPushButtonView::SetTitle(int32_t stringID) {
  char title[kMaxTitleLength + 1];
  GetMaxedResourceString(stringID, title, kMaxTitleLength);
  SetTitle(title);
}

void CPushButtonView::GetTitle(char* out) const { MacGetControlTitle(out); }

}  // namespace NSRavlin
