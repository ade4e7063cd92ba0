#include "portable/Tools/EditText.h"

#include <algorithm>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtControl.h"

using NSRavlin::CKeySpec;
using NSRavlin::CLocalRect;

namespace {

constexpr int16_t kBorder = 5;

}  // namespace

CEditTextView::CEditTextView(NSRavlin::CGroupView* parent) : CNativeControlView(parent) {
  SetCanHaveFocus(true);
  const CLocalRect outOfView(-100, -26, 0, 0);
  SetNative(MacCreateNative(GetMotherWindow(), NSRavlin::kControlEditTextProc, "", outOfView, 0, 0, 0, this));
  MacSetFontSpec(NSRavlin::CCanvas::GetDefaultFontSpec());
  const unsigned char multiLine = 1;
  MacSetData(GetNativeControl(), &multiLine, 1, NSRavlin::kControlEditTextMultiLineTag);
  Position(&outOfView);
}

CEditTextView::~CEditTextView() = default;

void CEditTextView::HandleKeyDownUp(const CKeySpec* key) {
  if (key == nullptr || key->fState == CKeySpec::kUp) return;
  NSRavlin::CABCWindow* window = GetMotherWindow();
  if (!HasFocus() || !IsEnabled() || window == nullptr || window->MacGetKeyboardFocus() != this)
    _Assert(__FILE__, __LINE__);
  // Return starts a new line: the control is a multi-line text.
  GetNativeControl()->HandleKey(*key);
  fChangeRequested = true;
  NSRavlin::CApplication::ForceSetup();
}

void CEditTextView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CNativeControlView::PositionChanged(oldRect, newRect);
  CLocalRect control = *newRect;
  control.Shrink(kBorder);
  PositionNative(control);
}

bool CEditTextView::Wheel(const NSRavlin::CWheelSpec& wheel) {
  if (!GetNativeControl()->ScrollEditText(wheel.fDeltaY)) return CNativeControlView::Wheel(wheel);
  Invalidate(true);
  return true;
}

void CEditTextView::Draw() { CNativeControlView::Draw(); }

void CEditTextView::UpdateGraphics() {
  MacUpdateGraphics(0);
  Invalidate(true);
}

bool CEditTextView::HasStringChanged() {
  const bool changed = fChangeRequested;
  fChangeRequested = false;
  return changed;
}

std::string CEditTextView::GetString() const {
  std::string text(size_t(std::max<int32_t>(GetStringLength(), 0)), '\0');
  const int32_t size =
      MacGetData(GetNativeControl(), text.data(), int32_t(text.size()), NSRavlin::kControlEditTextTextTag);
  text.resize(size_t(std::clamp<int32_t>(size, 0, int32_t(text.size()))));
  return text;
}

void CEditTextView::SetString(const std::string& text) {
  MacSetData(GetNativeControl(), text.data(), int32_t(text.size()), NSRavlin::kControlEditTextTextTag);
  Invalidate(true);
}

int32_t CEditTextView::GetStringLength() const {
  return MacGetDataSize(GetNativeControl(), NSRavlin::kControlEditTextTextTag);
}
