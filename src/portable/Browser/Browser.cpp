/*
 * Turns clicks in the browser's bar into actions on its pages, in two steps. The bar's request
 * pass latches tab, up and rescan clicks into flags; the window's pass takes each flag, which
 * clears it, and calls the pages. A tab change is only noted at that point and becomes visible in
 * the pages' next UpdateGraphics. The static functions at the end keep the window's open state and
 * frame in the preferences, and do without them when there is no preference manager.
 */
#include "portable/Browser/Browser.h"

#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/File/PrefManager.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Utility/AssortedUtils.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Panel/globalAppearance.h"

using NSRavlin::CGlobalRect;
using NSRavlin::CLocalRect;

namespace {

constexpr int16_t kTabRowWidth = 77;
constexpr int16_t kButtonWidth = 20;
constexpr int16_t kButtonHeight = 15;
constexpr int16_t kTabLightY = 18;

}  // namespace

// --- the tab bar

CBrowserBar::CBrowserBar(NSRavlin::CGroupView* parent) : CSolidColorGroupView(parent), fTabView(this, true) {
  SetBackgroundColor(NSRavlin::CRGBColor::GetMetallicBackground());
  fUpButton = new CBitmapPushButton(this, kUpBitmapID, "");
  fRescanButton = new CBitmapPushButton(this, kRescanBitmapID, "");
  fTabView.CreateTab(Utils::GetResourceString(CBrowser::kHardDriveTabStringID));
  fTabView.CreateTab(Utils::GetResourceString(CBrowser::kFlashTabStringID));
}

// The buttons are deleted in the body, while the bar that is their parent is still whole; the tab
// view and the group base go afterwards.
CBrowserBar::~CBrowserBar() {
  delete fRescanButton;
  delete fUpButton;
}

// Flags are only raised here and lowered by the getters below, so a click waits until the window
// asks for it.
void CBrowserBar::HandleChangeRequests() {
  CSolidColorGroupView::HandleChangeRequests();
  int16_t tab = 0;
  if (fTabView.GetRequestedChange(tab)) {
    fTabView.SetValue(tab);
    fRequestedTabValue = tab;
    fRequestChangeTabFlag = true;
  }
  if (fUpButton->GetRequestedChange()) fRequestChangeUpFlag = true;
  if (fRescanButton->GetRequestedChange()) fRequestRescanFlag = true;
}

void CBrowserBar::PositionSubViews() {
  const CLocalRect bar = GetInnerRect();
  CLocalRect tabs = bar;
  tabs.fRight = static_cast<int16_t>(tabs.fLeft + kTabRowWidth);
  tabs.fTop = static_cast<int16_t>(tabs.fTop + 3);
  tabs.fBottom = static_cast<int16_t>(tabs.fBottom - 6);
  tabs.MoveRight(1);
  fTabView.Position(&tabs);
  CLocalRect rescan = bar;
  // With a bar from x 0 to 175, rescan spans 154 to 174 and the up button 134 to 154: the two
  // touch, and one pixel stays free at the right edge.
  rescan.Offset(static_cast<int16_t>(bar.fRight - 21), 2);
  rescan.SetSize(kButtonWidth, kButtonHeight);
  fRescanButton->Position(&rescan);
  CLocalRect up = rescan;
  up.MoveLeft(kButtonWidth);
  fUpButton->Position(&up);
}

void CBrowserBar::DrawExceptSubViews() {
  CCanvasEx canvas(GetCanvasSpec());
  const CLocalRect b = GetRect();
  // The background goes first, since the lines lie on it. In a 25 pixel bar starting at y 0, the
  // closing lines are gray at 22, black at 23 and white at 24.
  canvas.DrawRect(&b, GetBackgroundColor());
  canvas.DrawHorizontalLine(b.fLeft, b.fTop, b.fRight, NSRavlin::CRGBColor::kWhite);
  canvas.DrawHorizontalLine(static_cast<int16_t>(b.fLeft + kTabRowWidth), static_cast<int16_t>(b.fTop + kTabLightY),
                            b.fRight, Color::kTabLight);
  canvas.DrawHorizontalLine(b.fLeft, static_cast<int16_t>(b.fBottom - 3), b.fRight, Color::kBevelGray);
  canvas.DrawHorizontalLine(b.fLeft, static_cast<int16_t>(b.fBottom - 2), b.fRight, NSRavlin::CRGBColor::kBlack);
  canvas.DrawHorizontalLine(b.fLeft, static_cast<int16_t>(b.fBottom - 1), b.fRight, NSRavlin::CRGBColor::kWhite);
}

// The tab is written even when the result is false, so go by the result. Several changes before
// one call leave only the last tab.
bool CBrowserBar::GetRequestedTabChange(int16_t* tab) {
  *tab = fRequestedTabValue;
  const bool requested = fRequestChangeTabFlag;
  fRequestChangeTabFlag = false;
  return requested;
}

bool CBrowserBar::IsUpActionRequested() {
  const bool requested = fRequestChangeUpFlag;
  fRequestChangeUpFlag = false;
  return requested;
}

bool CBrowserBar::IsRescanActionRequested() {
  const bool requested = fRequestRescanFlag;
  fRequestRescanFlag = false;
  return requested;
}

// --- the pages

CBrowserPages::CBrowserPages(NSRavlin::CGroupView* parent)
    : CPagedGroupView(parent), fHardDriveList(this), fFlashList(this) {
  // Selected by hand because UpdateGraphics switches only on a difference, and both tab fields
  // start at 0.
  SelectSubViewIndex(0);
}

CBrowserPages::~CBrowserPages() = default;

void CBrowserPages::SetTab(int16_t tab) {
  fOldTab = fTab;
  fTab = tab;
}

void CBrowserPages::GoUp() {
  if (fTab == 0) fHardDriveList.GoUp();
}

void CBrowserPages::Rescan() {
  if (fTab == 0) fHardDriveList.Rescan();
}

// Every page, so the hidden one keeps following the synthesizers and the
// file system.
void CBrowserPages::SetupState() {
  for (NSRavlin::CView* page : GetSubViewList()) page->SetupState();
}

void CBrowserPages::UpdateGraphics() {
  // Levelling fOldTab after the switch keeps later passes from selecting and redrawing the same
  // page again. The base pass below then runs with the new page selected.
  if (fTab != fOldTab) {
    SelectSubViewIndex(static_cast<uint16_t>(fTab));
    Invalidate(true);
    fOldTab = fTab;
  }
  CPagedGroupView::UpdateGraphics();
}

// --- the window

CBrowser::CBrowser()
    : CFloaterWindow(Utils::GetResourceString(kTitleStringID).c_str(), true, false),
      fBrowserBar(GetRootView()),
      fBrowserPages(GetRootView()) {
  // Floaters are untitled unless they set a title of their own.
  SetTitle(Utils::GetResourceString(kTitleStringID).c_str());
}

CBrowser::~CBrowser() = default;

void CBrowser::HandleChangeRequests() {
  CFloaterWindow::HandleChangeRequests();
  int16_t tab = 0;
  // The tab goes first because GoUp and Rescan look at the chosen tab: when a change to the flash
  // tab is taken in the same pass, a pending up or rescan does nothing.
  if (fBrowserBar.GetRequestedTabChange(&tab)) fBrowserPages.SetTab(tab);
  if (fBrowserBar.IsUpActionRequested()) fBrowserPages.GoUp();
  if (fBrowserBar.IsRescanActionRequested()) fBrowserPages.Rescan();
}

void CBrowser::SetupState() { CFloaterWindow::SetupState(); }

// If the bar gets the full minimum width of 121, the up button starts at 121 - 41 = 80, clear of
// the tabs, which end at 78.
void CBrowser::GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) {
  *minWidth = 121;
  *minHeight = 130;
  *maxWidth = 1000;
  *maxHeight = 3000;
}

void CBrowser::PositionSubViews() {
  CFloaterWindow::PositionSubViews();
  const CLocalRect inner = GetInnerRect();
  CLocalRect bar = inner;
  bar.SetHeight(CBrowserBar::kHeight);
  fBrowserBar.Position(&bar);
  CLocalRect pages = bar;
  pages.MoveDown(bar.GetHeight());
  // Set after the move, which shifts the bottom along with the top. In an inner rectangle from y 0
  // to 300, the bar takes 0 to 25 and the pages 25 to 300.
  pages.fBottom = inner.fBottom;
  fBrowserPages.Position(&pages);
}

CGlobalRect CBrowser::GetDefaultPosition() {
  CGlobalRect screen;
  if (NSRavlin::CGraphicManager::gGraphicMgr != nullptr)
    screen = NSRavlin::CGraphicManager::gGraphicMgr->GetMainScreenRect();
  // On a main screen whose bottom is 768, the window runs from y 122 to 748.
  return CGlobalRect(5, 122, 180, static_cast<int16_t>(screen.fBottom - 20));
}

bool CBrowser::ReadOpenOnStart() {
  return CPrefManager::gPrefManager != nullptr && CPrefManager::gPrefManager->fPrefData.fBrowserFloaterOpen;
}

void CBrowser::WriteOpenOnStart(bool open) {
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->fPrefData.fBrowserFloaterOpen = open;
}

CGlobalRect CBrowser::ReadOpenPosition() {
  // Without a preference manager the caller gets a default-constructed rectangle, not a stored
  // frame.
  return CPrefManager::gPrefManager != nullptr ? CPrefManager::gPrefManager->fPrefData.fBrowserPosition
                                               : CGlobalRect();
}

void CBrowser::WriteClosePosition(const CGlobalRect& frame) {
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->fPrefData.fBrowserPosition = frame;
}
