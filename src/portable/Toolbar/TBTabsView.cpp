/*
 * Joins a row of tabs with the button bars below it and passes a pressed button on to the
 * palette's owner. HandleChangeRequests() polls both children: a tab change is settled here by
 * switching the bar, while a button is published through RequestValue() for GetRequestedChange()
 * to collect. Tabs and bars are matched by index, so they have to be created in pairs.
 */
#include "portable/Toolbar/TBTabsView.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/ControlView.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

CTBTabsView::CTBTabsView(CGroupView* parent) : CGroupView(parent), fBtnView(this), fTabView(this, false) {
  // The size comes first because PositionSubViews() lays the children out from GetRect().
  SetSize(kWidth, kHeight);
  PositionSubViews();
}

CTBTabsView::~CTBTabsView() = default;

void CTBTabsView::CreateTab(const std::string& name) {
  fTabView.CreateTab(name);
  fBtnView.CreateButtonBar();
}

void CTBTabsView::CreateButtonOnFocusedTab(uint16_t type, uint32_t icon, const std::string& hint) {
  fBtnView.CreateButtonOnFocusedBar(type, icon, hint);
}

void CTBTabsView::CreateSpacingOnFocusedTab() { fBtnView.CreateSpacingOnFocusedBar(); }

void CTBTabsView::RequestValue(CTabButton* button) {
  fRequestedBtnPtr = button;
  fRequestChangeFlag = true;
  // The request can be collected only while this call runs; one that nobody takes is dropped by
  // the two lines after it.
  CControlView::ForceSetup();
  fRequestChangeFlag = false;
  fRequestedBtnPtr = nullptr;
}

bool CTBTabsView::GetRequestedChange(CTabButton*& button) {
  if (!fRequestChangeFlag) return false;
  button = fRequestedBtnPtr;
  // Clearing here makes the request a one-time read: a second call returns false and leaves its
  // argument untouched.
  fRequestedBtnPtr = nullptr;
  fRequestChangeFlag = false;
  return true;
}

void CTBTabsView::MouseEntered() {
  if (fIsEnabled) CGroupView::MouseEntered();
}

void CTBTabsView::MouseExited() {
  if (fIsEnabled) CGroupView::MouseExited();
}

void CTBTabsView::HandleChangeRequests() {
  int16_t tab = 0;
  if (fTabView.GetRequestedChange(tab)) {
    fTabView.SetValue(tab);
    fBtnView.SetTab(tab);
  }
  CTabButton* button = nullptr;
  if (fBtnView.GetRequestedChange(button)) RequestValue(button);
  CGroupView::HandleChangeRequests();
}

// A frame around the strip area, then the tabs and the strip.
void CTBTabsView::Draw() {
  {
    // The inner block ends this canvas's life before the children draw.
    CCanvas canvas(GetCanvasSpec());
    const CLocalRect r = GetRect();
    const int16_t top = static_cast<int16_t>(r.fTop + kTabHeight);
    const int16_t bottom = static_cast<int16_t>(top + 25);
    const int16_t left = r.fLeft;
    // With fRight at 100, the grey line falls on 98 and the black one on 99.
    const int16_t right = static_cast<int16_t>(r.fRight - 2);
    canvas.DrawVerticalLine(left, top, bottom, Color::kTabLight);
    canvas.DrawHorizontalLine(left, static_cast<int16_t>(bottom - 1), right, CRGBColor::kDarkGray);
    canvas.DrawHorizontalLine(left, bottom, static_cast<int16_t>(right + 1), CRGBColor::kBlack);
    canvas.DrawVerticalLine(right, top, static_cast<int16_t>(bottom - 1), CRGBColor::kDarkGray);
    canvas.DrawVerticalLine(static_cast<int16_t>(right + 1), top, bottom, CRGBColor::kBlack);
  }
  CGroupView::Draw();
}

void CTBTabsView::PositionSubViews() {
  CGroupView::PositionSubViews();
  const CLocalRect r = GetRect();
  const CLocalRect tabs(r.fLeft, r.fTop, r.fRight, static_cast<int16_t>(r.fTop + kTabHeight));
  fTabView.Position(&tabs);
  // Inset by one on each side to clear the frame's outer lines: 0 to 100 becomes 1 to 99.
  const CLocalRect strips(static_cast<int16_t>(r.fLeft + 1), static_cast<int16_t>(r.fTop + kStripTop),
                          static_cast<int16_t>(r.fRight - 1),
                          static_cast<int16_t>(r.fTop + kStripTop + kStripHeight));
  fBtnView.Position(&strips);
}
