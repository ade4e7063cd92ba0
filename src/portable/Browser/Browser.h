#pragma once
// The browser: a floating, sizeable tool window with a tab bar (hard
// drive, synth flash; up and rescan buttons for the hard-drive page) over
// two pages. There is one at most; the application opens, closes and
// toggles it through CBrowserToggler (below), which hides it instead of
// deleting it, so the pages keep their state.
//
// Main thread only.

#include <cstdint>

#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/PagedGroupView.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/View.h"
#include "Core/Interface/WindowToggler.h"
#include "portable/Browser/FlashListView.h"
#include "portable/Browser/HardDriveView.h"
#include "portable/Toolbar/TabBarView.h"

class CBitmapPushButton;

class CBrowserBar : public NSRavlin::CSolidColorGroupView {
 public:
  static constexpr int16_t kHeight = 25;
  static constexpr uint32_t kUpBitmapID = 318;
  static constexpr uint32_t kRescanBitmapID = 319;

  explicit CBrowserBar(NSRavlin::CGroupView* parent);
  ~CBrowserBar() override;

  void HandleChangeRequests() override;
  void PositionSubViews() override;
  void DrawExceptSubViews() override;

  // Each true once per request.
  bool GetRequestedTabChange(int16_t* tab);
  bool IsUpActionRequested();
  bool IsRescanActionRequested();

  CTabBarView& GetTabView() { return fTabView; }
  CBitmapPushButton* GetUpButton() const { return fUpButton; }
  CBitmapPushButton* GetRescanButton() const { return fRescanButton; }

 private:
  CTabBarView fTabView;
  CBitmapPushButton* fUpButton = nullptr;      // owned
  CBitmapPushButton* fRescanButton = nullptr;  // owned
  bool fRequestChangeTabFlag = false;
  bool fRequestChangeUpFlag = false;
  bool fRequestRescanFlag = false;
  int16_t fRequestedTabValue = 0;
};

// Page 0 the hard drive, page 1 the flash. Every page follows the set-up
// pass; requests, idle, clicks and drawing reach the shown page only.
class CBrowserPages : public NSRavlin::CPagedGroupView {
 public:
  explicit CBrowserPages(NSRavlin::CGroupView* parent);
  ~CBrowserPages() override;

  void UpdateGraphics() override;
  void SetupState() override;

  // Shown at the next graphics pass.
  void SetTab(int16_t tab);
  // These act on the hard-drive page only while it is the one chosen.
  void GoUp();
  void Rescan();

  int16_t GetTab() const { return fTab; }
  CScrollHardDriveView& GetHardDrivePage() { return fHardDriveList; }
  CScrollFlashListView& GetFlashPage() { return fFlashList; }

 private:
  CScrollHardDriveView fHardDriveList;
  CScrollFlashListView fFlashList;
  int16_t fTab = 0;
  int16_t fOldTab = 0;
};

class CBrowser : public NSRavlin::CFloaterWindow {
 public:
  static constexpr int32_t kTitleStringID = 400128060;
  static constexpr int32_t kHardDriveTabStringID = 400128061;
  static constexpr int32_t kFlashTabStringID = 400128063;

  CBrowser();
  ~CBrowser() override;

  void HandleChangeRequests() override;
  void SetupState() override;
  void GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) override;
  void PositionSubViews() override;
  bool WantsToBeOnWindowsMenu() const override { return false; }

  // --- what the window toggler reads and writes (the preferences)
  static NSRavlin::CGlobalRect GetDefaultPosition();
  static bool ReadOpenOnStart();
  static void WriteOpenOnStart(bool open);
  static NSRavlin::CGlobalRect ReadOpenPosition();
  static void WriteClosePosition(const NSRavlin::CGlobalRect& frame);

  CBrowserBar& GetBar() { return fBrowserBar; }
  CBrowserPages& GetPages() { return fBrowserPages; }

 private:
  CBrowserBar fBrowserBar;
  CBrowserPages fBrowserPages;
};

// The one browser window: Open, Close, Toggle, IsOpen, GetFloater,
// InitFromPreferences and WriteStateToPreferences.
using CBrowserToggler = NSRavlin::CWindowTogglerEx<CBrowser>;
