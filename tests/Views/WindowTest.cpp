// The window base: the window list, placement and priming, stacking,
// command and key routing, deferred closing and the close-all of a quit,
// and the pending update area with clipping.

#include <gtest/gtest.h>

#include <QRegion>
#include <memory>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Views/ViewTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace viewtest;

namespace {

// Gives these tests a suite of their own and a base for the fixtures further down.
class WindowTest : public ViewsFixture {};

// ------------------------------------------------------------ the list

TEST_F(WindowTest, WindowsAreListedInCreationOrderUntilDeleted) {
  auto* a = new TestWindow("a");
  auto* b = new TestWindow("b");
  ASSERT_EQ(CABCWindow::CountWindows(), 2);
  EXPECT_EQ(CABCWindow::GetEnumWindow(0), a);
  EXPECT_EQ(CABCWindow::GetEnumWindow(1), b);
  // The way back from the platform window to the framework's window, as needed for events that
  // arrive with only the native side.
  EXPECT_EQ(CABCWindow::FromNative(b->GetNative()), b);
  EXPECT_TRUE(CABCWindow::ValidateWindowList());
  // Deleting a window takes it out of the list and closes the gap, so b moves from index 1 to 0.
  delete a;
  // The pointer is dead by now. IsWindow may compare the address with the list but must not follow
  // it.
  EXPECT_FALSE(CABCWindow::IsWindow(a));
  EXPECT_EQ(CABCWindow::GetEnumWindow(0), b);
}

TEST_F(WindowTest, NewWindowsStartHiddenAndUnselected) {
  TestWindow window("w");
  EXPECT_FALSE(window.IsShown());
  // Hidden windows never count as selected, so the answer is null although one window exists.
  EXPECT_EQ(CABCWindow::GetSelected(), nullptr);
  char title[256];
  window.GetTitle(title);
  EXPECT_STREQ(title, "w");
}

TEST_F(WindowTest, TheModifiedMarkReachesThePlatformOnlyWhenItChanges) {
  TestWindow window("w");
  EXPECT_FALSE(window.IsModified());
  // The window starts unmodified, so only the first true, the first false and the last true are
  // changes: three calls to the platform for five requests.
  for (bool modified : {true, true, false, false, true}) window.SetModified(modified);
  EXPECT_TRUE(window.IsModified());
  EXPECT_EQ(window.Headless()->GetModifiedCount(), 3);
}

// ------------------------------------------------------------ placement

TEST_F(WindowTest, PrimingPlacesShowsSelectsAndDrawsEverything) {
  TestApplication app;
  CallLog log;
  TestWindow window("w", &log);
  const CGlobalRect frame(40, 60, 340, 260);
  window.PrimeAtPos(&frame);

  CGlobalRect got;
  window.GetFrameRect(&got);
  EXPECT_TRUE(SameRect(got, frame));
  EXPECT_TRUE(window.IsShown());
  EXPECT_EQ(CABCWindow::GetSelected(), &window);
  // The root view's rectangle is in window coordinates and starts at 0: 340 - 40 = 300 wide and
  // 260 - 60 = 200 high.
  EXPECT_TRUE(SameRect(window.GetRootView()->GetRect(), CLocalRect(0, 0, 300, 200)));
  // The update passes ran before the window was shown.
  EXPECT_EQ(log.front(), "w:HandleChangeRequests");
  // A window that appears is drawn whole.
  EXPECT_TRUE(window.GetUpdateRegion()->IsPointIn(0, 0));
  // The right and bottom edges are exclusive, so (299, 199) is the last pixel of the 300 x 200
  // window.
  EXPECT_TRUE(window.GetUpdateRegion()->IsPointIn(299, 199));
}

TEST_F(WindowTest, PositioningAtTheCurrentFrameDoesNotReachThePlatform) {
  TestWindow window("w");
  const CGlobalRect frame(10, 30, 210, 130);
  window.Position(&frame);
  // The first placement is a real move. Its calls are taken as the base count, and neither of the
  // next two may add to it.
  const int calls = window.Headless()->GetSetClientRectCount();
  window.Position(&frame);
  window.SetPositionRecommendedByClass(&frame);
  EXPECT_EQ(window.Headless()->GetSetClientRectCount(), calls);
}

TEST_F(WindowTest, FrameAndClientConversionsAreInverse) {
  CHeadlessWindowSystem system;
  system.SetFrameThickness(1, 22, 2, 3);
  // Install returns the system that was active before, which has to be put back because this one
  // is a local object.
  CWindowSystem* previous = CWindowSystem::Install(&system);
  {
    // The inner block ends the window's life before its window system is taken away.
    TestWindow window("w");
    for (const CGlobalRect frame : {CGlobalRect(0, 0, 200, 100), CGlobalRect(50, 70, 400, 300)}) {
      window.Position(&frame);
      CGlobalRect got;
      window.GetFrameRect(&got);
      EXPECT_TRUE(SameRect(got, frame));
      // Computes the client area without moving anything. It must agree with what the platform
      // reports and lead back to the same frame.
      CGlobalRect client;
      window.FrameToClient(&frame, &client);
      CGlobalRect actualClient;
      window.GetClientRect(&actualClient);
      EXPECT_TRUE(SameRect(client, actualClient));
      CGlobalRect back;
      window.ClientToFrame(&client, &back);
      EXPECT_TRUE(SameRect(back, frame));
    }
    int16_t width = 100;
    int16_t height = 50;
    // This form converts a size in place: the width grows by 2 and the height by 3.
    window.ClientToFrame(&width, &height);
    EXPECT_EQ(width, 102);
    EXPECT_EQ(height, 53);
  }
  CWindowSystem::Install(previous);
}

// Clicks and drops are turned into window coordinates through the port: it
// must follow every move, whether the framework or the user made it.
TEST_F(WindowTest, ScreenAndWindowCoordinatesFollowEveryMove) {
  TestWindow window("w");
  const auto expectCorner = [&window](int16_t left, int16_t top) {
    // A new canvas for each check, so that it works with the port as it is after the latest move.
    CCanvas canvas(window.GetCanvasSpec());
    int16_t x = 0, y = 0;
    // The screen point lies 5 right of and 7 below the window's corner, so the local point has to
    // be (5, 7) wherever the window stands.
    canvas.GlobalToLocal(static_cast<int16_t>(left + 5), static_cast<int16_t>(top + 7), &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    canvas.LocalToGlobal(0, 0, &x, &y);
    EXPECT_EQ(x, left);
    EXPECT_EQ(y, top);
  };
  const CGlobalRect first(40, 60, 240, 160);
  window.Position(&first);
  expectCorner(40, 60);
  const CGlobalRect moved(300, 20, 500, 120);  // moved only
  window.Position(&moved);
  expectCorner(300, 20);
  const CGlobalRect sized(10, 30, 110, 80);  // moved and sized
  window.Position(&sized);
  expectCorner(10, 30);
  // This move does not go through Position. The port has to be updated from the platform's notice
  // as well.
  window.Headless()->SimulateUserMove(CGlobalRect(70, 90, 170, 140));  // by the window manager
  expectCorner(70, 90);
}

TEST_F(WindowTest, CentredSuggestionsUseTheMainScreen) {
  TestWindow window("w");
  const CGlobalRect frame = window.SuggestCenterPositionFrame(200, 100);
  // Left is (1024 - 200) / 2 = 412 and top is (768 - 100) / 2 = 334. The menu bar is not taken off
  // the height.
  EXPECT_TRUE(SameRect(frame, CGlobalRect(412, 334, 612, 434)));
  window.PrimeAtCentre();
  CGlobalRect got;
  window.GetFrameRect(&got);
  EXPECT_TRUE(SameRect(got, CGlobalRect(462, 334, 562, 434)));  // its 100 x 100 placeholder
}

// Candidates lie on the desktop area (below the menu bar) shrunk by 2.
struct StackCase {
  const char* name;
  std::vector<int> occupied;  // candidate index of each other window, -1: one pixel off
  int expected;
};

TEST_F(WindowTest, StackedSuggestionTakesTheLeastUsedCandidate) {
  // With two windows at candidate 0 and one at 1, candidate 2 is the first unused one. With one
  // window on each of the eight candidates all are equal, and the lowest index wins.
  const std::vector<StackCase> cases = {
      {"no other window", {}, 0},
      {"two at 0, one at 1", {0, 0, 1}, 2},
      {"one on each", {0, 1, 2, 3, 4, 5, 6, 7}, 0},
      {"one pixel off counts for nothing", {-1}, 0},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that the windows of one case are gone before the next case
    // counts.
    std::vector<std::unique_ptr<TestWindow>> others;
    for (int candidate : c.occupied) {
      others.push_back(std::make_unique<TestWindow>("other"));
      // Candidate n lies 2 + 16 * n from the left and from the bottom of the menu bar: candidate 2
      // has left 34 and top 20 + 34 = 54. For -1 the corner is 3, one pixel beside candidate 0.
      const int16_t corner = static_cast<int16_t>(candidate < 0 ? 2 + 1 : 2 + 16 * candidate);
      const CGlobalRect frame(corner, static_cast<int16_t>(kMenuBarHeight + corner),
                              static_cast<int16_t>(corner + 50),
                              static_cast<int16_t>(kMenuBarHeight + corner + 50));
      others.back()->SetPositionRecommendedByClass(&frame);
    }
    TestWindow window("w");
    // The other windows are 50 x 50 and this one asks for 300 x 200, so only the corner decides
    // whether a candidate is in use.
    const CGlobalRect got = window.SuggestStackedPositionFrame(300, 200);
    const int16_t corner = static_cast<int16_t>(2 + 16 * c.expected);
    EXPECT_EQ(got.fLeft, corner);
    EXPECT_EQ(got.fTop, kMenuBarHeight + corner);
    EXPECT_EQ(got.GetWidth(), 300);
    EXPECT_EQ(got.GetHeight(), 200);
  }
}

// ------------------------------------------------------------ stacking

TEST_F(WindowTest, FloatersStayAboveDocumentsAndModalsAboveAll) {
  TestWindow document("doc");
  TestWindow floater("floater", nullptr, ENativeWindowLayer::kFloating);
  TestWindow later("later");
  for (TestWindow* w : {&document, &floater, &later}) w->Show();

  // The floater is in front although the later document was shown after it. Among the documents
  // the last one shown leads.
  EXPECT_EQ(CABCWindow::GetSelected(), &floater);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), &later);
  // True, because the order among the documents changes. The floater keeps its place above them.
  EXPECT_TRUE(document.Select());
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), &document);
  EXPECT_EQ(CABCWindow::GetSelected(), &floater);

  TestWindow dialog("dialog", nullptr, ENativeWindowLayer::kModal);
  dialog.Show();
  dialog.SetModalFlag(true);
  EXPECT_FALSE(dialog.Select());  // already in front
  EXPECT_FALSE(later.Select());   // a modal dialog stays in front
  EXPECT_EQ(CABCWindow::GetSelected(), &dialog);
}

TEST_F(WindowTest, HiddenWindowsAreNeitherSelectedNorFound) {
  TestWindow window("w");
  const CGlobalRect frame(100, 100, 300, 300);
  window.Position(&frame);
  // The point lies inside the frame, but a hidden window is not found.
  EXPECT_EQ(CABCWindow::FindWindowAtCoord(150, 150), nullptr);
  window.Show();
  EXPECT_EQ(CABCWindow::FindWindowAtCoord(150, 150), &window);
  // The right edge at 300 no longer belongs to the window.
  EXPECT_EQ(CABCWindow::FindWindowAtCoord(300, 150), nullptr);
  window.Hide();
  EXPECT_EQ(CABCWindow::GetSelected(), nullptr);
}

TEST_F(WindowTest, IdleReachesTheFrontWindowFirstThenTheOthersInListOrder) {
  CallLog log;
  TestWindow a("a"), b("b"), c("c");
  // The views carry the log, not the windows. Being declared later, they are also destroyed before
  // the windows that hold them.
  LogView va(a.GetRootView(), "a", &log), vb(b.GetRootView(), "b", &log),
      vc(c.GetRootView(), "c", &log);
  for (TestWindow* w : {&a, &b, &c}) w->Show();
  b.Select();
  CABCWindow::IdleAll();
  // The front window is served once: b comes first and is left out when the list is walked.
  EXPECT_EQ(log, (CallLog{"b:Idle", "a:Idle", "c:Idle"}));
}

// ------------------------------------------------------------ commands and keys

class RoutingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The window, the view and the application write to one log, so a command can be followed
    // along the whole chain.
    fWindow = new TestWindow("win", &fApp.fLog);
    fWindow->Show();
    // The group has no log, so it passes commands on without an entry of its own.
    fGroup = std::make_unique<LogGroup>(fWindow->GetRootView(), "group", nullptr);
    fView = std::make_unique<LogView>(fGroup.get(), "view", &fApp.fLog);
    fView->SetCanHaveFocus(true);
    fFileMenu.AppendItem("Close", 102);
    fFileMenu.AppendItem("Other", 500);
    fBar.AppendMenu(&fFileMenu);
    // Items start out disabled here. One is enabled only when somebody in the chain asks for it in
    // SetupMenus.
    fBar.ResetAllMenuItems();
  }
  void TearDown() override {
    // Released from the inside out: the view before its group, and the group before the window
    // that TearDown closes.
    fView.reset();
    fGroup.reset();
    WindowTest::TearDown();
  }

  // Whether the bar's item with this id is enabled.
  bool IsEnabled(uint32_t commandID) {
    CMenu* menu = nullptr;
    uint16_t index = 0;
    // An id that no menu holds counts as disabled.
    if (!fBar.CommandIDToMenu(commandID, &menu, &index)) return false;
    CMenuItemInfo info;
    menu->GetItemInfo(index, &info);
    return !info.fDisabledFlag;
  }

  TestApplication fApp;
  CMenu fFileMenu{"File", 0, 0};
  CMenuBar fBar;
  TestWindow* fWindow = nullptr;
  std::unique_ptr<LogGroup> fGroup;
  std::unique_ptr<LogView> fView;
};

TEST_F(RoutingTest, CommandsTravelFromTheFocusViewThroughTheWindowToTheApplication) {
  fView->SetFocus();
  fApp.fLog.clear();
  // Both settings are needed for the close item: an id from the application and a window that
  // wants the command.
  fApp.fCloseID = 102;
  fWindow->fWantsCloseMenu = true;

  CView* focus = fWindow->GetFocusView();
  ASSERT_EQ(focus, fView.get());
  ASSERT_FALSE(IsEnabled(102));
  focus->SetupMenus(&fBar);
  focus->HandleMenuSelection(&fBar, 500);
  // The window does not log menu calls, so only the two ends of the chain appear. The
  // application's entry shows that the window passed the calls on.
  EXPECT_EQ(fApp.fLog, (CallLog{"view:SetupMenus", "app:SetupMenus", "view:Command500",
                                "app:Command500"}));
  EXPECT_TRUE(IsEnabled(102));
  // Nobody enables item 500, so it stays disabled, yet its command still travels when sent.
  EXPECT_FALSE(IsEnabled(500));

  // The close command stops at the window, which closes itself.
  fApp.fLog.clear();
  focus->HandleMenuSelection(&fBar, 102);
  EXPECT_EQ(fApp.fLog, (CallLog{"view:Command102", "win:IsCloseOK"}));
  // The window is only marked, not deleted, so the view and the window are still alive when the
  // command returns.
  EXPECT_TRUE(fWindow->IsMarkedForClosing());
}

struct CloseMenuCase {
  const char* name;
  bool wantsCloseMenu;
  uint32_t closeID;
  // What is expected: whether SetupMenus enables the item, and whether the command passes the
  // window and reaches the application.
  bool closeEnabled;
  bool commandReachesApp;
};

TEST_F(RoutingTest, TheCloseCommandNeedsAnIdAndAWindowThatWantsIt) {
  // With id 0 the command 102 does not match, and without the wish to close a matching id does not
  // help. In both cases the command goes on to the application.
  const std::vector<CloseMenuCase> cases = {
      {"wants it, id 0", true, 0, false, true},
      {"does not want it", false, 102, false, true},
      {"wants it, id 102", true, 102, true, false},
  };
  for (const CloseMenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    fApp.fLog.clear();
    // Takes back the enabling of the case before, which would otherwise count for this one.
    fBar.ResetAllMenuItems();
    fApp.fCloseID = c.closeID;
    fWindow->fWantsCloseMenu = c.wantsCloseMenu;
    // The refusal lets one window serve all the cases. In the last case the window takes the
    // command, asks IsCloseOK and stays unmarked.
    fWindow->fCloseOK = false;  // stays open
    fWindow->SetupMenus(&fBar);
    fWindow->HandleMenuSelection(&fBar, 102);
    EXPECT_EQ(IsEnabled(102), c.closeEnabled);
    EXPECT_EQ(std::find(fApp.fLog.begin(), fApp.fLog.end(), "app:Command102") != fApp.fLog.end(),
              c.commandReachesApp);
    EXPECT_FALSE(fWindow->IsMarkedForClosing());
  }
}

TEST_F(RoutingTest, TabMovesTheFocusAndOtherKeysReachTheApplication) {
  fView->AddToEndOfTabOrder();
  const CKeySpec tab = Key(CKeySpec::kTab);
  // Nothing has the focus yet, so the Tab gives it to the first view in the tab order.
  fView->HandleKeyDownUp(&tab);  // through the root view to the window
  EXPECT_EQ(fWindow->GetFocusView(), fView.get());
  fApp.fLog.clear();

  const CKeySpec tabUp = Key(CKeySpec::kTab, CKeySpec::kUp);
  const CKeySpec tabRepeat = Key(CKeySpec::kTab, CKeySpec::kRepeat);
  const CKeySpec letter = Key(CKeySpec::kA);
  // Only a Tab that goes down moves the focus. Its release and its repeats are passed on like the
  // letter.
  for (const CKeySpec* key : {&tabUp, &tabRepeat, &letter}) fView->HandleKeyDownUp(key);
  const std::string tabKey = "app:Key" + std::to_string(CKeySpec::kTab);
  EXPECT_EQ(fApp.fLog, (CallLog{"view:Key", tabKey, "view:Key", tabKey, "view:Key",
                                "app:Key" + std::to_string(CKeySpec::kA)}));
}

// ------------------------------------------------------------ closing

TEST_F(WindowTest, DeferredClosingDeletesMarkedWindowsOnceInOnePass) {
  bool aDeleted = false, bDeleted = false, cDeleted = false;
  // On the heap, because the deferred close deletes the windows.
  auto* a = new TestWindow("a");
  auto* b = new TestWindow("b");
  auto* c = new TestWindow("c");
  a->fDeleted = &aDeleted;
  b->fDeleted = &bDeleted;
  c->fDeleted = &cDeleted;

  b->MarkForClosing();
  // Marking a window a second time must not make it be deleted twice.
  b->MarkForClosing();
  c->MarkForClosing();
  EXPECT_TRUE(CABCWindow::IsWindow(b));  // alive until the deferred close
  // The two marked windows are neighbours in the list. When b goes, c moves into its place, and
  // the pass must still reach it.
  CABCWindow::CloseAllMarkedForClosing();
  EXPECT_TRUE(bDeleted);
  EXPECT_TRUE(cDeleted);
  EXPECT_FALSE(aDeleted);
  EXPECT_FALSE(CABCWindow::IsWindow(b));
  EXPECT_EQ(CABCWindow::CountWindows(), 1);
}

TEST_F(WindowTest, AWindowThatRefusesStaysOpenAndUnmarked) {
  TestWindow window("w");
  window.fCloseOK = false;
  // TryClosing asks IsCloseOK first. After a refusal no mark is set, so the deferred close leaves
  // the window alone.
  window.TryClosing();
  EXPECT_FALSE(window.IsMarkedForClosing());
  CABCWindow::CloseAllMarkedForClosing();
  EXPECT_TRUE(CABCWindow::IsWindow(&window));
}

TEST_F(WindowTest, CloseAllAsksFrontToBackAndStopsAtARefusal) {
  TestApplication app;
  CallLog log;
  auto* back = new TestWindow("back", &log);
  auto* middle = new TestWindow("middle", &log);
  auto* front = new TestWindow("front", &log);
  for (TestWindow* w : {back, middle, front}) w->Show();
  middle->fCloseOK = false;

  // The windows are asked from the front and each one that agrees goes before the next is asked.
  // The front window is therefore gone when the middle one refuses, and the back one is never
  // asked.
  EXPECT_FALSE(CABCWindow::TryClosingAllWindows());
  EXPECT_EQ(log, (CallLog{"front:IsCloseOK", "middle:IsCloseOK"}));
  EXPECT_FALSE(CABCWindow::IsWindow(front));
  EXPECT_TRUE(CABCWindow::IsWindow(middle));
  EXPECT_TRUE(CABCWindow::IsWindow(back));

  log.clear();
  app.fSaveAllAnswer = false;  // the user kept an unsaved document
  // The application is asked before any window. Its refusal ends the attempt, which is why the log
  // stays empty.
  EXPECT_FALSE(CABCWindow::TryClosingAllWindows());
  EXPECT_TRUE(log.empty());

  app.fSaveAllAnswer = true;
  middle->fCloseOK = true;
  // Never shown, so it has no place in the front-to-back order. It is asked after the shown
  // windows.
  auto* hidden = new TestWindow("hidden", &log);  // a tool window closed by hiding
  EXPECT_TRUE(CABCWindow::TryClosingAllWindows());
  EXPECT_EQ(log, (CallLog{"middle:IsCloseOK", "back:IsCloseOK", "hidden:IsCloseOK"}));
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
  // Once for each of the three attempts, including the two that failed.
  EXPECT_EQ(app.fSaveAllCount, 3);
  (void)hidden;
}

// A window whose view is a member, destroyed with the window.
class OwningWindow : public TestWindow {
 public:
  // The base part is built first, so the root view exists when the member view is created. On
  // destruction the view goes before the window part.
  OwningWindow(CallLog* log) : TestWindow("owner"), fView(GetRootView(), "view", log) {}
  LogView fView;
};

TEST_F(WindowTest, ClosingTheFrontWindowTakesItsCapturesFirst) {
  TestApplication app;
  CallLog log;
  auto* window = new OwningWindow(&log);
  window->Show();
  window->fView.SetCanHaveFocus(true);
  window->fView.SetFocus();
  ASSERT_TRUE(window->fView.BeginMouseCapture());
  ASSERT_TRUE(window->fView.BeginKeyboardCapture());
  // Drops the entries made by gaining the focus and the captures.
  log.clear();
  window->MarkForClosing();
  CABCWindow::CloseAllMarkedForClosing();
  ASSERT_GE(log.size(), 3u);
  // The captures are taken away before the focus is. The notices have to come while the view still
  // exists, since it is destroyed along with the window.
  EXPECT_EQ(CallLog(log.begin(), log.begin() + 3),
            (CallLog{"view:CaptureLost", "view:CaptureLost", "view:FocusLost"}));
  EXPECT_EQ(CView::GetMouseCaptureOwner(), nullptr);
  EXPECT_EQ(CView::GetKeyboardCaptureOwner(), nullptr);
  EXPECT_EQ(app.fBoostCount, 0);
}

// ------------------------------------------------------------ size box

TEST_F(WindowTest, TheSizeBoxKeepsTheBottomRightCorner) {
  TestWindow window("w");
  window.SetWindowHasSizeBox();
  const CGlobalRect frame(0, 0, 200, 100);
  window.Position(&frame);
  auto* root = static_cast<CABCWindow::CWindowRootGroupView*>(window.GetRootView());
  // The box is 15 pixels wide and high: 200 - 15 = 185 and 100 - 15 = 85.
  EXPECT_TRUE(SameRect(root->GetSizeBoxView()->GetRect(), CLocalRect(185, 85, 200, 100)));
  window.MacSetWindowSizeBoxBig(false);
  // Runs the placement of the window and then of its root view, after which the small box measures
  // 9 pixels: 200 - 9 = 191 and 100 - 9 = 91.
  window.PositionSubViews();
  root->PositionSubViews();
  EXPECT_TRUE(SameRect(root->GetSizeBoxView()->GetRect(), CLocalRect(191, 91, 200, 100)));

  testsupport::AssertionRecorder rec;
  // A window takes one size box only, and a second request is reported.
  window.SetWindowHasSizeBox();
  EXPECT_EQ(rec.Count(), 1);
}

TEST_F(WindowTest, DefaultScrollBarsOverlapTheEdgeAndLeaveTheCornerFree) {
  TestWindow window("w");
  const CGlobalRect frame(0, 0, 200, 100);
  window.Position(&frame);
  CLocalRect horizontal, vertical;
  window.GetDefaultScrollbarPositions(&horizontal, &vertical);
  // 15-pixel bars on the 200 x 100 inner rectangle.
  EXPECT_TRUE(SameRect(horizontal, CLocalRect(-1, 86, 187, 101)));
  // Each bar reaches one pixel past the edge: 86 + 15 = 101 and 186 + 15 = 201. Their lengths stop
  // at 187 and 87, which leaves room for the size box in the corner.
  EXPECT_TRUE(SameRect(vertical, CLocalRect(186, -1, 201, 87)));
}

// ------------------------------------------------------------ update area and clipping

class PendingAreaTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fWindow = new TestWindow("w");
    const CGlobalRect frame(0, 0, 200, 100);
    fWindow->Position(&frame);
    // Showing the window leaves it pending as a whole. Tests that count on an empty update area
    // call Validate first.
    fWindow->Show();
  }
  CGrafPort* Port() const { return fWindow->MacGetGrafPort(); }
  TestWindow* fWindow = nullptr;
};

TEST_F(PendingAreaTest, InvalidationStaysInsideTheWindow) {
  fWindow->Validate();
  const CLocalRect outside(-8192, -8192, -8000, -8000);
  fWindow->Invalidate(&outside);
  EXPECT_FALSE(fWindow->HasUpdateArea());
  const CLocalRect part(190, 90, 260, 160);
  // Cut to the window, this leaves the square from (190, 90) to (200, 100), so (199, 99) is its
  // last pixel.
  fWindow->Invalidate(&part);
  EXPECT_TRUE(fWindow->GetUpdateRegion()->IsPointIn(199, 99));
  EXPECT_FALSE(fWindow->GetUpdateRegion()->IsPointIn(200, 99));
  // The larger rectangle covers all that was kept of it, so nothing stays pending.
  fWindow->Validate(&part);
  EXPECT_FALSE(fWindow->HasUpdateArea());
}

TEST_F(PendingAreaTest, NestedClipsRestoreInReverseOrder) {
  // A copy of the clip before any nesting, for comparison at the end.
  const CPixelRegion before = Port()->GetClip();
  {
    // Each clip object narrows the clip while it lives and puts the former one back when its block
    // ends.
    CABCWindow::CClipRect outer(fWindow, CLocalRect(10, 10, 100, 80));
    EXPECT_TRUE(SameRect(fWindow->GetClipRect(), CLocalRect(10, 10, 100, 80)));
    {
      CABCWindow::CClipRect inner(fWindow, CLocalRect(50, 50, 150, 150));
      // A nested clip can only shrink the area: 50 to 150 within 10 to 100 by 10 to 80 leaves 50
      // to 100 by 50 to 80.
      EXPECT_TRUE(SameRect(fWindow->GetClipRect(), CLocalRect(50, 50, 100, 80)));
      EXPECT_TRUE(fWindow->IsVisible(CLocalRect(60, 60, 70, 70)));
      EXPECT_FALSE(fWindow->IsVisible(CLocalRect(10, 10, 20, 20)));
    }
    EXPECT_TRUE(SameRect(fWindow->GetClipRect(), CLocalRect(10, 10, 100, 80)));
    {
      CABCWindow::CClipRect apart(fWindow, CLocalRect(150, 0, 160, 10));
      // The two rectangles do not meet, so the clip is empty. Empty means that nothing is visible,
      // not that there is no limit.
      EXPECT_TRUE(Port()->GetClip().IsEmpty());
      EXPECT_FALSE(fWindow->IsVisible(CLocalRect(0, 0, 200, 100)));
    }
  }
  EXPECT_EQ(Port()->GetClip(), before);
}

TEST_F(PendingAreaTest, AStillScrollMovesAndInvalidatesNothing) {
  fWindow->Validate();
  fWindow->ScrollRect(CLocalRect(0, 0, 200, 100), 0, 0);
  EXPECT_FALSE(fWindow->HasUpdateArea());
}

TEST_F(PendingAreaTest, ScrollingMovesPixelsAndInvalidatesTheUncoveredStrip) {
  fWindow->Validate();
  Port()->SetForeColor(RGBColor{0xFFFF, 0, 0});
  Port()->PaintRect(CPixelRect(0, 50, 200, 10));  // a red band at rows 50..59
  // The content moves up by 40, so the band from rows 50 to 59 arrives at rows 10 to 19. The 40
  // rows that open up at the bottom, 60 to 99, have no content and become pending.
  fWindow->ScrollRect(CLocalRect(0, 0, 200, 100), 0, -40);
  EXPECT_EQ(Port()->GetPixelRGB(5, 10), 0xFF0000u);
  EXPECT_EQ(Port()->GetPixelRGB(5, 19), 0xFF0000u);
  // Row 50 now holds what was at row 90, so no copy of the band is left at the old place.
  EXPECT_NE(Port()->GetPixelRGB(5, 50), 0xFF0000u);
  EXPECT_TRUE(fWindow->GetUpdateRegion()->IsPointIn(5, 60));
  EXPECT_TRUE(fWindow->GetUpdateRegion()->IsPointIn(5, 99));
  EXPECT_FALSE(fWindow->GetUpdateRegion()->IsPointIn(5, 59));
}

// Paints its rectangle in one colour.
class PaintView : public CView {
 public:
  PaintView(CGroupView* super, CLocalRect rect, CRGBColor color) : CView(super), fColor(color) {
    *GetRectPtr() = rect;
  }
  void Draw() override {
    ++fDrawCount;
    CCanvas canvas(GetCanvasSpec());
    // The rectangle is already in window coordinates and needs no shift. The clip decides how much
    // of it is painted.
    const CLocalRect rect = GetRect();
    canvas.DrawRect(&rect, fColor);
  }
  CRGBColor fColor;
  int fDrawCount = 0;
};

TEST_F(PendingAreaTest, ForcePaintDrawsWhatIsPendingAndLeavesNothing) {
  PaintView view(fWindow->GetRootView(), CLocalRect(10, 10, 50, 50), CRGBColor::kRed);
  fWindow->Validate();
  // Meets the view only in columns and rows 10 to 29, so one paint can be checked both inside and
  // outside the pending area.
  const CLocalRect part(0, 0, 30, 30);
  fWindow->Invalidate(&part);
  fWindow->Headless()->PresentDrawing();  // clean slate for the platform
  // The count is taken after the platform has been served, so that only the coming paint can raise
  // it.
  const int repaints = fWindow->Headless()->GetRepaintCount();
  fWindow->ForcePaint();
  EXPECT_FALSE(fWindow->HasUpdateArea());
  EXPECT_EQ(Port()->GetPixelRGB(29, 29), 0xFF0000u);
  // What was drawn goes to the screen once, and only that.
  fWindow->Headless()->PresentDrawing();
  // A second request finds nothing new to show and must not add a repaint.
  fWindow->Headless()->PresentDrawing();
  EXPECT_EQ(fWindow->Headless()->GetRepaintCount(), repaints + 1);
  EXPECT_TRUE(fWindow->Headless()->GetLastRepaintRect().IsCompletelyInside(CLocalRect(0, 0, 30, 30)));
  EXPECT_NE(Port()->GetPixelRGB(30, 30), 0xFF0000u);  // not pending: not drawn
  EXPECT_EQ(fWindow->GetCanvasToWindowLink(), nullptr);

  const int draws = view.fDrawCount;
  // With an empty update area the view is not even called.
  fWindow->ForcePaint();  // nothing pending
  EXPECT_EQ(view.fDrawCount, draws);
  // Draws the whole window whether pending or not, so the view's last pixel at (49, 49), left out
  // before, is red now.
  fWindow->DrawComplete();
  EXPECT_EQ(Port()->GetPixelRGB(49, 49), 0xFF0000u);
  EXPECT_FALSE(fWindow->HasUpdateArea());
}

TEST_F(PendingAreaTest, AGroupPaintsItsBackgroundAroundOpaqueSubViews) {
  CSolidColorGroupView background(fWindow->GetRootView());
  const CLocalRect all(0, 0, 200, 100);
  background.Position(&all);
  background.SetBackgroundColor(CRGBColor::kBlue);
  PaintView opaque(&background, CLocalRect(20, 20, 40, 40), CRGBColor::kRed);
  // Lies over the same area but has no background of its own, so the blue below must still show
  // through.
  CGroupView transparent(fWindow->GetRootView());
  transparent.Position(&all);

  // The caller owns the returned region. It covers the group less its opaque sub views, so the
  // background is not painted where the red view paints anyway.
  std::unique_ptr<CRegion> clip(background.CreateSubViewClipRegion());
  EXPECT_TRUE(clip->IsPointIn(10, 10));
  EXPECT_FALSE(clip->IsPointIn(25, 25));

  fWindow->DrawComplete();
  EXPECT_EQ(Port()->GetPixelRGB(10, 10), 0x0000FFu);
  EXPECT_EQ(Port()->GetPixelRGB(25, 25), 0xFF0000u);

  // A sub view outside the clip neither draws nor punches.
  const int draws = opaque.fDrawCount;
  {
    CABCWindow::CClipRect away(fWindow, CLocalRect(100, 50, 200, 100));
    std::unique_ptr<CRegion> region(background.CreateSubViewClipRegion());
    // The red view lies outside this clip and is skipped, so its square is not cut out of the
    // region this time.
    EXPECT_TRUE(region->IsPointIn(25, 25));
    // Called directly, so the clip set above is the one in force, and the red view must not be
    // asked to draw.
    background.Draw();
  }
  EXPECT_EQ(opaque.fDrawCount, draws);
}

}  // namespace
