/*
 * Gives view and window tests a repeatable screen and test doubles whose calls can be checked
 * afterwards. Windows and views append to a CallLog that the test passes in, so one log shared by
 * several objects shows the order of calls across all of them. Overrides that pass on to the base
 * class log first, so a caller's entry stands before those of the objects it reaches. The fixture
 * sets up the screen and the graphic manager before a test makes windows, and closes leftover
 * windows before it gives the manager up.
 */
#pragma once
// Stand-ins for the view and window tests: a window on a headless platform
// window, an application that records what reaches the end of the command
// chain, views that log the calls they get, and a fixture with a fixed main
// screen that leaves no window behind.

#include <gtest/gtest.h>

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Interface/ABCApplication.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/HeadlessWindow.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/View.h"

namespace viewtest {

using namespace NSRavlin;

// Takes references so that a test can pass a temporary such as CLocalRect(5, 6, 35, 46), whose
// address could not be taken for IsEqual.
inline bool SameRect(const CRect& a, const CRect& b) { return a.IsEqual(&b); }

// Calls in the order they happened, as "name:Operation".
using CallLog = std::vector<std::string>;

class TestApplication : public CABCApplication {
 public:
  void SetupMenus(CMenuBar*) override { fLog.push_back("app:SetupMenus"); }
  void HandleMenuSelection(CMenuBar*, uint32_t commandID) override {
    fLog.push_back("app:Command" + std::to_string(commandID));
  }
  void HandleKeyDownUp(const CKeySpec* key) override {
    fLog.push_back("app:Key" + std::to_string(key->fVirtualKey));
  }
  bool SaveAllPriorToCloseAll() override {
    ++fSaveAllCount;
    return fSaveAllAnswer;
  }
  uint32_t GetCloseMenuCommandID() const override { return fCloseID; }
  // A running balance rather than a count of calls: two captures give 2, and 0 at the end of a
  // test means that each start was matched by a stop.
  void StartBoostIdle() override { ++fBoostCount; }
  void StopBoostIdle() override { --fBoostCount; }

  CallLog fLog;
  uint32_t fCloseID = 0;
  bool fSaveAllAnswer = true;
  int fSaveAllCount = 0;
  int fBoostCount = 0;
};

// A window of the document layer (or another) on a headless platform
// window; it logs the passes and may refuse to close.
class TestWindow : public CABCWindow {
 public:
  explicit TestWindow(std::string name = "w", CallLog* log = nullptr,
                      ENativeWindowLayer layer = ENativeWindowLayer::kDocument)
      : fName(std::move(name)), fLog(log) {
    SNativeWindowSpec spec;
    spec.fTitle = fName;
    spec.fLayer = layer;
    // The platform window is made before the window enters the list, so a listed test window
    // already has its native side. It stays hidden until a test shows it.
    CreateNative(spec);
    AddWindow();
  }
  ~TestWindow() override {
    // The flag belongs to the test and must outlive the window.
    if (fDeleted != nullptr) *fDeleted = true;
  }

  void HandleChangeRequests() override {
    Log("HandleChangeRequests");
    CABCWindow::HandleChangeRequests();
  }
  void SetupState() override {
    Log("SetupState");
    CABCWindow::SetupState();
  }
  void UpdateGraphics() override {
    Log("UpdateGraphics");
    CABCWindow::UpdateGraphics();
  }
  bool IsCloseOK() override {
    Log("IsCloseOK");
    return fCloseOK;
  }
  bool WantsCloseMenu() const override { return fWantsCloseMenu; }

  // The cast is unchecked and holds only while the installed window system makes headless windows.
  CHeadlessWindow* Headless() const { return static_cast<CHeadlessWindow*>(GetNative()); }

  std::string fName;
  // Not owned, and null turns logging off. A test can set it after construction to leave out the
  // calls made during set-up.
  CallLog* fLog;
  bool fCloseOK = true;
  bool fWantsCloseMenu = false;
  bool* fDeleted = nullptr;

 private:
  void Log(const char* what) {
    if (fLog != nullptr) fLog->push_back(fName + ":" + what);
  }
};

// A plain view that logs what it gets.
class LogView : public CView {
 public:
  // The rectangle is written directly instead of through Position, so placing the view here gives
  // no position notice and marks nothing for redraw.
  LogView(CGroupView* super, std::string name, CallLog* log, CLocalRect rect = CLocalRect())
      : CView(super), fName(std::move(name)), fLog(log) {
    *GetRectPtr() = rect;
  }
  void Click(const CClickSpec& click) override {
    Log("Click");
    CView::Click(click);
  }
  void Drop(const CDropSpec&) override { Log("Drop"); }
  void DoContextMenu(const CLocalPoint& point) override {
    Log("DoContextMenu");
    CView::DoContextMenu(point);
  }
  // The passes end here without a base call, unlike the clicks, menus and keys, which go on to
  // CView so that the real routing runs.
  void HandleChangeRequests() override { Log("HandleChangeRequests"); }
  void SetupState() override { Log("SetupState"); }
  void UpdateGraphics() override { Log("UpdateGraphics"); }
  void Idle() override { Log("Idle"); }
  void Primed() override { Log("Primed"); }
  void Release() override { Log("Release"); }
  void CaptureLost() override { Log("CaptureLost"); }
  void HandleFocusRecieved() override { Log("FocusRecieved"); }
  void HandleFocusLost() override { Log("FocusLost"); }
  void MouseEntered() override { Log("MouseEntered"); }
  void MouseExited() override { Log("MouseExited"); }
  void SetupMenus(CMenuBar* bar) override {
    Log("SetupMenus");
    CView::SetupMenus(bar);
  }
  void HandleMenuSelection(CMenuBar* bar, uint32_t commandID) override {
    Log("Command" + std::to_string(commandID));
    CView::HandleMenuSelection(bar, commandID);
  }
  void HandleKeyDownUp(const CKeySpec* key) override {
    Log("Key");
    CView::HandleKeyDownUp(key);
  }

  std::string fName;
  CallLog* fLog;

 private:
  void Log(const std::string& what) {
    if (fLog != nullptr) fLog->push_back(fName + ":" + what);
  }
};

// A group view that logs the passes before handing them down.
class LogGroup : public CGroupView {
 public:
  LogGroup(CGroupView* super, std::string name, CallLog* log, CLocalRect rect = CLocalRect())
      : CGroupView(super), fName(std::move(name)), fLog(log) {
    *GetRectPtr() = rect;
  }
  void HandleChangeRequests() override {
    Log("HandleChangeRequests");
    CGroupView::HandleChangeRequests();
  }
  void SetupState() override {
    Log("SetupState");
    CGroupView::SetupState();
  }
  void UpdateGraphics() override {
    Log("UpdateGraphics");
    CGroupView::UpdateGraphics();
  }
  void Primed() override {
    Log("Primed");
    CGroupView::Primed();
  }
  // Does not call the base class, so sub views stay where the test put them.
  void PositionSubViews() override { Log("PositionSubViews"); }

  std::string fName;
  CallLog* fLog;

 private:
  void Log(const std::string& what) {
    if (fLog != nullptr) fLog->push_back(fName + ":" + what);
  }
};

// A main screen of 1024 x 768 with a 20-pixel menu bar, a graphic manager,
// and no window left over after each test.
class ViewsFixture : public ::testing::Test {
 protected:
  static constexpr int16_t kScreenWidth = 1024;
  static constexpr int16_t kScreenHeight = 768;
  static constexpr int16_t kMenuBarHeight = 20;

  void SetUp() override {
    auto& devices = CGraphicManager::MacGetDeviceList();
    devices.clear();
    CGDevice main;
    main.fBounds = CPixelRect(0, 0, kScreenWidth, kScreenHeight);
    main.fPixelSize = 32;
    main.fIsMain = true;
    devices.push_back(main);
    CGraphicManager::MacSetMenuBarHeight(kMenuBarHeight);
    // An existing manager is kept, and the flag makes sure that TearDown deletes only one made
    // here.
    if (CGraphicManager::gGraphicMgr == nullptr) {
      CGraphicManager::gGraphicMgr = new CGraphicManager();
      fOwnsGraphicManager = true;
    }
  }

  void TearDown() override {
    // Tests may leave heap windows to this call. Windows on the stack are already gone, since the
    // test body has ended.
    CABCWindow::CloseAll();
    EXPECT_EQ(CABCWindow::CountWindows(), 0);
    if (fOwnsGraphicManager) {
      delete CGraphicManager::gGraphicMgr;
      CGraphicManager::gGraphicMgr = nullptr;
    }
  }

  static CKeySpec Key(CKeySpec::EVirtualKey key, CKeySpec::EState state = CKeySpec::kDown,
                      bool shift = false) {
    CKeySpec spec;
    spec.fVirtualKey = key;
    spec.fState = state;
    spec.fModifiers.fMacLeftShiftKey = shift;
    return spec;
  }
  // The point is in window coordinates: with a window at (100, 100), ClickAt(30, 30) hits a view
  // that covers 0 to 50.
  static CClickSpec ClickAt(int16_t x, int16_t y) {
    return CClickSpec(CClickSpec::kClick, x, y, 0, CModifierKeyStatus());
  }

  bool fOwnsGraphicManager = false;
};

}  // namespace viewtest
