/*
 * Places the tabs in a row and turns a click on an unselected one into a request. The request
 * stays open for the one set-up pass that RequestValue forces; whoever calls GetRequestedChange in
 * that pass takes it and can answer with SetValue. The tabs then read the selection back through
 * GetSelectedTabID.
 */
#include "portable/Toolbar/TabBarView.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/ControlView.h"
#include "portable/Toolbar/TabView.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

CTabBarView::CTabBarView(CGroupView* parent, bool nativeLook) : CGroupView(parent), fNativeLook(nativeLook) {}

// The tabs are sub views and go with the bar.
CTabBarView::~CTabBarView() { DeleteAndRemoveSubViews(); }

void CTabBarView::CreateTab(const std::string& name) {
  // The count before the increment is the new tab's id, so the first tab gets 0 and matches the
  // initial selection.
  new CTabView(this, name, fTabCount, fNativeLook);
  ++fTabCount;
  PositionSubViews();
}

void CTabBarView::TabClicked(uint8_t id) {
  if (id != fValue) RequestValue(id);
}

void CTabBarView::RequestValue(uint8_t id) {
  fRequestedValue = id;
  fRequestChangeFlag = true;
  CControlView::ForceSetup();
  // Drops a request that the pass left untaken, so that a later pass does not find it.
  fRequestChangeFlag = false;
}

bool CTabBarView::GetRequestedChange(int16_t& index) {
  // Leaves index untouched when there is no request.
  if (!fRequestChangeFlag) return false;
  index = fRequestedValue;
  fRequestedValue = 0;
  fRequestChangeFlag = false;
  return true;
}

void CTabBarView::Draw() {
  {
    CCanvas canvas(GetCanvasSpec());
    const CLocalRect r = GetRect();
    // Drawn before the tabs, so that the selected tab's face covers its part of the line and looks
    // open below.
    canvas.DrawHorizontalLine(r.fLeft, static_cast<int16_t>(r.fBottom - 1), static_cast<int16_t>(r.fRight - 1),
                              Color::kTabLight);
  }
  CGroupView::Draw();
}

void CTabBarView::PositionSubViews() {
  const CLocalRect r = GetRect();
  int16_t x = r.fLeft;
  for (uint16_t i = 0; i < CountSubViews(); ++i) {
    auto* tab = dynamic_cast<CTabView*>(GetSubView(i));
    if (tab == nullptr) continue;
    const CLocalRect place(x, r.fTop, static_cast<int16_t>(x + tab->GetWidth()), r.fBottom);
    tab->Position(&place);
    // Tabs 50 and 60 wide in a bar starting at 0 take 0 to 50 and 50 to 110.
    x = static_cast<int16_t>(x + tab->GetWidth());
  }
  CGroupView::PositionSubViews();
}
