/*
 * Keeps the mode in force apart from the mode asked for. A click changes only fRequestedMode and
 * notifies the container, GetCustomRequestedChange hands the request out, and SetCustomData makes
 * a mode current and marks the text stale for UpdateGraphics.
 */
#include "portable/Panel/PanelInfo.h"

#include "Core/Foundation/Debug.h"

using namespace NSRavlin;

CPnlInfoTextABC::CPnlInfoTextABC(CGroupView* parent, int x, int y, unsigned char modeCount, int width, int height)
    : CPnlCustom(parent, x, y, 1), fGUI(this, ""), kModeCount(modeCount == 0 ? 1 : modeCount) {
  if (modeCount == 0) _Assert("PanelInfo", __LINE__);
  SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
}

void CPnlInfoTextABC::SetWidth(short width) { SetSize(width, GetRect().GetHeight()); }

bool CPnlInfoTextABC::OnClick(short, short) {
  if (kModeCount < 2) return false;
  // With three modes the request runs 1, 2, 0. It counts from fMode, so a second click before the
  // container answers repeats the same request.
  fRequestedMode = static_cast<unsigned char>(fMode + 1 >= kModeCount ? 0 : fMode + 1);
  GetContainer()->CustomRequestChange();
  return true;
}

bool CPnlInfoTextABC::OnSecondClick(short x, short y) { return OnClick(x, y); }

bool CPnlInfoTextABC::GetCustomRequestedChange(CCustomData& data) {
  // An item with a single mode owns no byte, and the three data methods must agree on that or
  // reader and writer would lose step.
  if (kModeCount < 2) return false;
  data.WriteCustomUBYTE(fRequestedMode);
  return fRequestedMode != fMode;
}

void CPnlInfoTextABC::SetCustomData(const CCustomData& data) {
  if (kModeCount < 2) return;
  // Data from a file or the synthesizer may name a mode this item lacks.
  const unsigned char mode = data.ReadCustomUBYTE();
  fMode = mode < kModeCount ? mode : 0;
  // The module asks every read-out for its bytes when any one changes.
  fRequestedMode = fMode;
  fUpdateDrawnText = true;
}

void CPnlInfoTextABC::GetCustomData(CCustomData& data) const {
  if (kModeCount >= 2) data.WriteCustomUBYTE(fMode);
}

void CPnlInfoTextABC::UpdateGraphics() {
  if (!fUpdateDrawnText && !fExternalChange) return;
  std::string text;
  GetText(text);
  // An unchanged text costs no repaint, even when a parameter behind it moved.
  if (text != fGUI.GetString()) {
    fGUI.SetString(text);
    Invalidate(true);
  }
  fUpdateDrawnText = false;
  fExternalChange = false;
}

void CPnlInfoTextABC::Draw() { fGUI.Draw(GetRect()); }
