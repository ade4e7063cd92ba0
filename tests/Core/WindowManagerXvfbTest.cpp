// The editor shares the desktop with other programs, on a real X server
// (an Xvfb of the test's own), with no window manager and under openbox:
// another program the user activates stays active, on top and whole in
// sight while the editor hides its toolbar and floaters in the background
// and opens or closes windows of its own (an alert among them, which waits
// for the user's return); a program started while the editor runs gets
// the focus. Under openbox the toolbar and the menu bar are desktop
// toolbars, no stops of the task switcher, and documents at their default
// places keep their title bars clear of the toolbar.
// Xvfb, Qt's X11 platform and openbox are installed by scripts/install-deps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <X11/keysym.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Core/Foundation/Timer.h"
#include "Core/Interface/ApplicationToolbar.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Platform/PosixInstanceLink.h"
#include "Core/Platform/PosixQuitSignals.h"
#include "Core/Platform/QtFileDialogs.h"
#include "Core/Platform/QtX11Desktop.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/TempHome.h"
#include "support/TestClock.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;
using std::chrono::milliseconds;

namespace {

testsupport::CXvfb* gServer = nullptr;
testsupport::CXClient* gUser = nullptr;

enum class EWindowSystem { kBare, kOpenbox };

class WindowManagerXvfbTest : public ::testing::TestWithParam<EWindowSystem> {
 protected:
  static void SetUpTestSuite() {
    const shelltest::SXvfbReady ready = shelltest::StartQtOnXvfb(gServer, gUser);
    fReady = ready.fQt && ready.fUser;
  }

  bool UnderOpenbox() const { return GetParam() == EWindowSystem::kOpenbox; }

  // Starts or ends openbox as the row asks; true once it manages windows,
  // or is gone.
  bool UseWindowManager() {
    if (UnderOpenbox() == gServer->HasWindowManager()) return true;
    if (!UnderOpenbox()) {
      gServer->StopWindowManager();
      gUser->ForgetActiveWindowHint();
      return true;
    }
    if (!gServer->StartWindowManager()) return false;
    return Poll([] { return gUser->WindowManagerRunning(); }, std::chrono::seconds(15));
  }

  void SetUp() override {
    ASSERT_TRUE(fReady) << "Xvfb and Qt's X11 platform must run here (scripts/install-deps)";
    ASSERT_TRUE(UseWindowManager()) << "openbox must run here (scripts/install-deps)";
    gUser->MovePointer(1020, 760);  // X's focus follows no window of the program
    fApp = shelltest::StartQtApplication();
  }
  void TearDown() override {
    if (fApp == nullptr) return;
    fApp->SetToolbar(nullptr);
    shelltest::EndQtApplication(&fApp);
    for (uint64_t window : fOthers) gUser->CloseWindow(window);
  }

  static bool Poll(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
  }

  // Turns of the event loop as the main loop does them (the program's
  // foreground and background included) for `time`.
  void TurnFor(milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      EventRecord event;
      if (CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1)) fApp->MacHandleNativeEvent(&event);
    }
  }

  // Turns until `ready` holds (false when 10 s pass first).
  bool TurnUntil(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      TurnFor(milliseconds(20));
    }
    return true;
  }

  static QWidget* Widget(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative())->GetWidget(); }
  static uint64_t XId(CABCWindow* window) { return Widget(window)->winId(); }

  CRecordingWindow* OpenDocument(int16_t left, int16_t top) {
    auto* window = new CRecordingWindow("Patch");
    const CGlobalRect frame(left, top, static_cast<int16_t>(left + 300), static_cast<int16_t>(top + 200));
    window->PrimeAtPos(&frame);
    return window;
  }

  CApplicationToolbar* OpenToolbar() {
    auto* toolbar = new CApplicationToolbar(40);
    fApp->SetToolbar(toolbar);
    return toolbar;
  }

  // The user activates `window` (an X window): through the window manager
  // (it refuses the program's own requests until the user has worked with
  // it), or without one as the program owning it does. The request goes
  // again until the window manager has taken the window in; true once X
  // shows it active.
  bool UserActivates(uint64_t window, const std::function<void()>& withoutWindowManager) {
    for (int tries = 0; tries < 30; ++tries) {
      if (UnderOpenbox())
        gUser->ActivateThroughWindowManager(window);
      else
        withoutWindowManager();
      const auto end = std::chrono::steady_clock::now() + milliseconds(300);
      while (std::chrono::steady_clock::now() < end) {
        if (gUser->ActiveWindow() == window) return true;
        TurnFor(milliseconds(20));
      }
    }
    return false;
  }
  bool UserActivates(CABCWindow* window) {
    return UserActivates(XId(window), [window] {
      static_cast<CQtWindow*>(window->GetNative())->GetWidget()->activateWindow();
    });
  }

  // Another program's window, activated by the user.
  uint64_t ActivateAnotherProgram() {
    const uint64_t other = gUser->OpenWindow("Another program", 500, 300, 300, 200);
    fOthers.push_back(other);
    // Once the window manager has framed it (a title bar above).
    if (UnderOpenbox()) {
      EXPECT_TRUE(Poll([other] { return gUser->FrameRect(other).fBottom - gUser->FrameRect(other).fTop > 200; },
                       std::chrono::seconds(10)));
    }
    EXPECT_TRUE(UserActivates(other, [other] { gUser->FocusWindow(other); }));
    return other;
  }

  // The user goes to another program's window as `opened` is shown: the
  // program turns no loop meanwhile, so it takes in X's mapping of it (and
  // the activation asked for it is held until then) once the user is there.
  uint64_t LeaveBeforeTheMappingIsSeen(CABCWindow* opened) {
    EXPECT_FALSE(Widget(opened)->testAttribute(Qt::WA_Mapped) || Widget(opened)->windowHandle()->isExposed())
        << "the program took in the mapping at once: no activation was held";
    const uint64_t other = gUser->OpenWindow("Another program", 500, 300, 300, 200);
    fOthers.push_back(other);
    EXPECT_TRUE(Poll(
        [this, other] {
          if (UnderOpenbox())
            gUser->ActivateThroughWindowManager(other);
          else
            gUser->FocusWindow(other);
          return gUser->ActiveWindow() == other;
        },
        std::chrono::seconds(10)));
    // The pointer crosses the opened window on its way, and the program
    // reads that with the mapping: it has a later time of X's than the
    // user's going.
    const QRect place = Widget(opened)->geometry();
    gUser->MovePointer(place.left() + 10, place.top() + 10);
    std::this_thread::sleep_for(milliseconds(200));
    return other;
  }

  // A modal box of the program's, shown as a port that stopped answering
  // shows it (no loop of its own runs here).
  static CAlertBox* OpenAlert(const char* script, CAlertBox::EResult* answer) {
    *answer = CAlertBox::kResultNotReady;
    auto* box = new CAlertBox(script, answer);
    box->Prime();
    box->SetModalFlag(true);
    return box;
  }

  // The box has taken an answer (the set-up pass hands it a pressed button).
  bool Answered(const CAlertBox::EResult* answer) {
    fApp->ForceSetup();
    return *answer != CAlertBox::kResultNotReady;
  }

  // What is wrong with the modal box the user is to answer now (empty:
  // nothing): it is Qt's modal window and X's active window, and lies over
  // the program's other documents and modal windows and over the other
  // programs' windows.
  std::string ModalWrong(CAlertBox* box) {
    if (QApplication::activeModalWidget() != Widget(box)) return "another window is Qt's modal one";
    if (!Widget(box)->windowHandle()->isExposed()) return "the box is not exposed";
    if (CABCWindow::GetSelected() != box) return "the box is not the program's front window";
    if (gUser->ActiveWindow() != XId(box))
      return "X has " + std::to_string(gUser->ActiveWindow()) + " active, not the box " + std::to_string(XId(box));
    // Where the user sees it: X's frame holds the client area the program
    // knows (a window mapped again is placed anew).
    const QRect client = Widget(box)->geometry();
    const testsupport::CXClient::SRect frame = gUser->FrameRect(XId(box));
    if (frame.fLeft > client.left() || frame.fTop > client.top() || frame.fRight <= client.right() ||
        frame.fBottom <= client.bottom())
      return "the box is not where the program has it";
    const std::vector<uint64_t> order = gUser->StackingOrder();
    const auto place = [&order](uint64_t window) { return std::find(order.begin(), order.end(), window); };
    for (CABCWindow* window : AllWindows()) {
      if (window == box || window == fApp->GetToolbar() || !Widget(window)->isVisible() ||
          window->GetNative()->GetLayer() == ENativeWindowLayer::kFloating)
        continue;
      if (place(XId(window)) > place(XId(box))) return window->GetNative()->GetTitle() + " lies over the box";
    }
    for (uint64_t other : fOthers)
      if (place(other) > place(XId(box))) return "the other program lies over the box";
    return {};
  }

  // The user clicks the middle of the box's button (0: the default).
  static void ClickButton(CAlertBox* box, int index) {
    const CLocalRect rect = box->GetButton(index)->GetRect();
    const QPoint at = Widget(box)->mapToGlobal(QPoint((rect.fLeft + rect.fRight) / 2, (rect.fTop + rect.fBottom) / 2));
    gUser->Click(at.x(), at.y());
  }

  // The user comes back with a click on `document`, under modal boxes held
  // back meanwhile (front-most first), and answers them in turn: the first
  // with a click on its default button where it shows, the others with
  // Return. Each is the one to answer when its turn comes, where the
  // program placed it and whole; the click that brought the user back
  // reached no window.
  void ComeBackAndAnswer(CRecordingWindow* document,
                         const std::vector<std::pair<CAlertBox*, CAlertBox::EResult*>>& boxes) {
    std::vector<CGlobalRect> places(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i].first->GetClientRect(&places[i]);
    const QRect place = Widget(document)->geometry();
    gUser->Click(place.left() + 10, place.top() + 10);
    for (size_t i = 0; i < boxes.size(); ++i) {
      CAlertBox* box = boxes[i].first;
      const CAlertBox::EResult* answer = boxes[i].second;
      // A box answered out of its turn is gone.
      if (!CABCWindow::IsWindow(box)) {
        ADD_FAILURE() << "a box was answered out of its turn";
        break;
      }
      SCOPED_TRACE(box->GetScript());
      EXPECT_TRUE(TurnUntil([&] { return ModalWrong(box).empty(); })) << ModalWrong(box);
      CGlobalRect client;
      box->GetClientRect(&client);
      const CGlobalRect shown(Widget(box)->geometry());
      EXPECT_TRUE(client.IsEqual(&places[i]) && shown.IsEqual(&places[i]))
          << "the box came back at " << shown.fLeft << "," << shown.fTop << " (" << shown.GetWidth() << " x "
          << shown.GetHeight() << "), not where the program placed it, " << places[i].fLeft << ","
          << places[i].fTop << " (" << places[i].GetWidth() << " x " << places[i].GetHeight() << ")";
      if (i == 0)
        ClickButton(box, 0);
      else
        gUser->TypeKey(XK_Return);
      EXPECT_TRUE(TurnUntil([&] { return Answered(answer); })) << "the box took no answer";
      CABCWindow::CloseAllMarkedForClosing();
    }
    EXPECT_EQ(document->fClicks, "") << "the click that brought the user back reached the document";
  }

  // What is wrong with the other program's window (empty: nothing): it is
  // X's active window, lies above every window the program shows, and the
  // screen shows all of it.
  std::string OtherWrong(uint64_t other) {
    if (gUser->ActiveWindow() != other) return "the other program lost the focus";
    const std::vector<uint64_t> order = gUser->StackingOrder();
    const auto place = [&order](uint64_t window) { return std::find(order.begin(), order.end(), window); };
    for (CABCWindow* window : AllWindows()) {
      if (static_cast<CQtWindow*>(window->GetNative())->GetWidget()->isVisible() &&
          place(XId(window)) > place(other))
        return window->GetNative()->GetTitle() + " lies over the other program";
    }
    const int covered = gUser->CoveredPixels(other, testsupport::CXClient::kWindowColour);
    if (covered != 0) return std::to_string(covered) + " pixels of the other program are covered";
    return {};
  }

  static std::vector<CABCWindow*> AllWindows() {
    std::vector<CABCWindow*> windows;
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) windows.push_back(CABCWindow::GetEnumWindow(i));
    return windows;
  }

  // The menu bar shows `menu`, with an item.
  static void ShowInMenuBar(CNativeMenu* menu) {
    menu->InsertItem("Open", 0);
    CNativeMenuManager::InsertMenuInBar(menu);
    CNativeMenuManager::DrawMenuBar();
  }

  // The menu bar's own top-level window (none before the bar was drawn).
  static QWidget* MenuBarWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<QMenuBar*>(widget) != nullptr) return widget;
    return nullptr;
  }

  // The user clicks the bar where it shows nothing (no title, no button).
  static void ClickAtRightEnd(QWidget* bar) {
    const QRect place = bar->geometry();
    gUser->Click(place.right() - 5, place.center().y());
  }

  static inline bool fReady = false;
  std::unique_ptr<CRecordingApplication> fApp;
  std::vector<uint64_t> fOthers;
};

// ---------------------------------------------------------------- the focus of other programs

// What the editor has open, and what it does on its own while the other
// program is active.
struct SBackgroundRow {
  const char* fName;
  bool fFloater;
  std::function<void(std::vector<CRecordingWindow*>*)> fInBackground;
  // What the user did before: typed in the editor a moment before going
  // to the other program, or clicked the editor's menu bar from there (the
  // front document took the keys) and went straight back. That input asked
  // for nothing the program does afterwards.
  // Or opened a slot window and went to the other program before the
  // program took in its mapping.
  enum EUserBefore { kNothing, kTyped, kTypedThenClosed, kMenuBarClickedAndBack, kLeftAsOneOpened };
  EUserBefore fUserBefore = kNothing;
  // What the user does next, given the front document, and what must hold.
  std::function<void(CRecordingWindow*)> fThen = nullptr;
  // What the user opened before going to the other program.
  std::function<void()> fBeforeLeaving = nullptr;
  // Where the row holds: without a window manager only (under one, the
  // window manager's activation for a click decides where its press
  // goes), or under one only (without one no window takes the keys on its
  // own).
  enum EWhereItHolds { kEverywhere, kWithoutWindowManagerOnly, kUnderWindowManagerOnly };
  EWhereItHolds fHolds = kEverywhere;
};

TEST_P(WindowManagerXvfbTest, AnotherProgramActivatedStaysActiveAndOnTop) {
  // Where the other program's window lies (ActivateAnotherProgram), and a
  // window of the program's over it.
  const CGlobalRect overOther(450, 250, 750, 450);
  // The alert a synthesizer that stopped answering brings, and its answer.
  CAlertBox* alert = nullptr;
  CAlertBox::EResult answer = CAlertBox::kResultNotReady;
  const auto answered = [&] { return Answered(&answer); };
  // Modal boxes held back, back-most first, and their answers.
  std::vector<CAlertBox*> held;
  CAlertBox::EResult heldAnswers[2] = {};
  // MIDI setup, open as the user sees it: drawn as well as active (openbox
  // activates a window it maps before Qt has heard of the mapping).
  const auto openSetup = [&] {
    held = {OpenAlert("[NOTE]MIDI setup[Cancel][OK]", &heldAnswers[0])};
    ASSERT_TRUE(TurnUntil(
        [&] { return gUser->ActiveWindow() == XId(held[0]) && Widget(held[0])->windowHandle()->isExposed(); }));
  };
  const std::vector<SBackgroundRow> rows = {
      {"a patch window", false, nullptr},
      {"a patch window and a floater", true, nullptr},
      {"slot windows being read: retitled, brought forward, one closed", false,
       [](std::vector<CRecordingWindow*>* documents) {
         for (CRecordingWindow* document : *documents) document->SetTitle("Reading...");
         documents->front()->Select();
         documents->back()->TryClosing();
         CABCWindow::CloseAllMarkedForClosing();
         documents->pop_back();
       }},
      {"a slot window opened over the other program", false,
       [&](std::vector<CRecordingWindow*>* documents) {
         documents->push_back(OpenDocument(overOther.fLeft, overOther.fTop));
       }},
      {"a slot window shown again over the other program and brought forward", false,
       [&](std::vector<CRecordingWindow*>* documents) {
         CRecordingWindow* slot = documents->front();
         slot->Hide();
         slot->Position(&overOther);
         slot->Show();
         slot->Select();
       }},
      {"a floater opened over the other program", false,
       [&](std::vector<CRecordingWindow*>*) { (new CFloaterWindow("Knobs", false, false))->PrimeAtPos(&overOther); }},
      // Shown without the focus, asking for attention; the user's keys go
      // to the other program, until the user comes back to the editor.
      {"an alert", false,
       [&](std::vector<CRecordingWindow*>*) {
         answer = CAlertBox::kResultNotReady;
         alert = new CAlertBox("[STOP]The synthesizer does not answer.[OK]", &answer);
         alert->Prime();
         alert->SetModalFlag(true);
       },
       SBackgroundRow::kNothing,
       [&](CRecordingWindow* document) {
         const uint64_t box = XId(alert);
         const std::vector<std::string> states = gUser->AtomNames(box, "_NET_WM_STATE");
         EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_DEMANDS_ATTENTION"), states.end())
             << "the alert asks for no attention";
         gUser->TypeKey(XK_Return);
         TurnFor(milliseconds(300));
         EXPECT_FALSE(answered()) << "Return typed into the other program answered the alert";
         if (UnderOpenbox())
           gUser->ActivateThroughWindowManager(XId(document));
         else
           static_cast<CQtWindow*>(document->GetNative())->GetWidget()->activateWindow();
         EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == box; }))
             << "the user came back and X has " << gUser->ActiveWindow() << " active, not the alert " << box;
         TurnFor(milliseconds(200));
         // The alert is modal now: a click in the document under it is lost.
         const QRect place = static_cast<CQtWindow*>(document->GetNative())->GetWidget()->geometry();
         gUser->Click(place.left() + 10, place.top() + 10);
         TurnFor(milliseconds(300));
         EXPECT_EQ(document->fClicks, "") << "a click reached a document under the alert";
         EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == box; })) << "the click took the keys";
         gUser->TypeKey(XK_Return);
         EXPECT_TRUE(TurnUntil(answered)) << "Return typed into the alert went elsewhere";
       }},
      // The click that brings the user back lands on the alert's button:
      // it is the click aimed at the alert, and answers it.
      {"an alert, the user back with a click on its button", false,
       [&](std::vector<CRecordingWindow*>*) {
         answer = CAlertBox::kResultNotReady;
         alert = new CAlertBox("[STOP]The synthesizer does not answer.[OK]", &answer);
         // Clear of the other program and the documents: under openbox it
         // lies below them all.
         CGlobalRect place;
         alert->GetFrameRect(&place);
         place.Position(20, 400);
         alert->PrimeAtPos(&place);
         alert->SetModalFlag(true);
       },
       SBackgroundRow::kNothing,
       [&](CRecordingWindow* document) {
         ClickButton(alert, 0);
         EXPECT_TRUE(TurnUntil(answered)) << "the click on the alert's button was lost";
         EXPECT_EQ(document->fClicks, "") << "the click reached the document under the alert";
       },
       nullptr, SBackgroundRow::kWithoutWindowManagerOnly},
      {"a slot window opened right after the user typed in the editor", false,
       [this](std::vector<CRecordingWindow*>* documents) { documents->push_back(OpenDocument(40, 120)); },
       SBackgroundRow::kTyped},
      // The window typed in closed with the focus: none of the program's
      // windows sees the focus leave for the other program.
      {"a slot window opened right after the user typed in a window and closed it", false,
       [this](std::vector<CRecordingWindow*>* documents) { documents->push_back(OpenDocument(40, 120)); },
       SBackgroundRow::kTypedThenClosed},
      {"a slot window opened right after the user clicked the menu bar and went back", false,
       [this](std::vector<CRecordingWindow*>* documents) { documents->push_back(OpenDocument(40, 120)); },
       SBackgroundRow::kMenuBarClickedAndBack},
      // Each box comes back in its order: the front-most, whose loop waits,
      // first.
      {"two alerts, the user back with a click on a document", false,
       [&](std::vector<CRecordingWindow*>*) {
         held = {OpenAlert("[STOP]Port 1 does not answer.[OK]", &heldAnswers[0]),
                 OpenAlert("[STOP]Port 2 does not answer.[OK]", &heldAnswers[1])};
       },
       SBackgroundRow::kNothing,
       [&](CRecordingWindow* document) {
         ComeBackAndAnswer(document, {{held[1], &heldAnswers[1]}, {held[0], &heldAnswers[0]}});
       }},
      {"an alert over the dialog the user had open, the user back with a click on a document", false,
       [&](std::vector<CRecordingWindow*>*) {
         // Qt hears late of the dialog's activation, the user gone already,
         // and then of the focus leaving.
         QApplication::setActiveWindow(Widget(held[0]));
         QApplication::setActiveWindow(nullptr);
         held.push_back(OpenAlert("[STOP]The synthesizer does not answer.[OK]", &heldAnswers[1]));
       },
       SBackgroundRow::kNothing,
       [&](CRecordingWindow* document) {
         ComeBackAndAnswer(document, {{held[1], &heldAnswers[1]}, {held[0], &heldAnswers[0]}});
       },
       openSetup},
      // The dialog closed last holds the keys: they go to the front
      // document, not where the window manager would hand them on.
      {"an alert over the dialog the user had open, the user back by the task switcher, both answered with keys",
       false,
       [&](std::vector<CRecordingWindow*>*) {
         held.push_back(OpenAlert("[STOP]The synthesizer does not answer.[OK]", &heldAnswers[1]));
       },
       SBackgroundRow::kNothing,
       [&](CRecordingWindow* document) {
         gUser->PressAltTab(1);
         for (int i : {1, 0}) {
           EXPECT_TRUE(TurnUntil([&] { return ModalWrong(held[i]).empty(); })) << ModalWrong(held[i]);
           gUser->TypeKey(i == 1 ? XK_Return : XK_Escape);
           EXPECT_TRUE(TurnUntil([&] { return Answered(&heldAnswers[i]); })) << "the key went elsewhere";
           CABCWindow::CloseAllMarkedForClosing();
         }
         // The window manager brought back the document it chose.
         auto* front = dynamic_cast<CRecordingWindow*>(CABCWindow::GetNonFloatingSelected());
         ASSERT_NE(front, nullptr) << "no document in front";
         EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == XId(front); }))
             << "X has " << gUser->ActiveWindow() << " active, not the front document " << XId(front)
             << " (the other program's window is " << fOthers.back() << ", the documents " << XId(document) << ")";
         TurnFor(milliseconds(200));
         gUser->TypeLetter('k');
         EXPECT_TRUE(TurnUntil([&] { return !front->fKeys.empty(); })) << "the typed key went elsewhere";
       },
       openSetup, SBackgroundRow::kUnderWindowManagerOnly},
      {"a slot window the user opened, its mapping taken in once the user is in the other program", false, nullptr,
       SBackgroundRow::kLeftAsOneOpened,
       [](CRecordingWindow* opened) {
         EXPECT_TRUE(Widget(opened)->windowHandle()->isExposed()) << "the slot window is not shown";
       }},
      {"a slot window opened a while after a request the user made from outside", false,
       [this](std::vector<CRecordingWindow*>* documents) {
         // A second start's request that brought nothing forward lapses.
         testsupport::TestClock clock;
         MacNoteUserRequest(0);
         clock.AdvanceMS(4000);
         documents->push_back(OpenDocument(40, 120));
       }},
  };
  CNativeMenu file(500, "File");
  ShowInMenuBar(&file);
  for (const SBackgroundRow& row : rows) {
    if (row.fHolds == SBackgroundRow::kWithoutWindowManagerOnly && UnderOpenbox()) continue;
    if (row.fHolds == SBackgroundRow::kUnderWindowManagerOnly && !UnderOpenbox()) continue;
    SCOPED_TRACE(row.fName);
    OpenToolbar();
    std::vector<CRecordingWindow*> documents = {OpenDocument(0, 100), OpenDocument(320, 100)};
    if (row.fFloater) {
      const CGlobalRect place(700, 500, 900, 650);
      (new CFloaterWindow("Floater", false, false))->PrimeAtPos(&place);
    }
    ASSERT_TRUE(UserActivates(documents.back()));
    ASSERT_TRUE(TurnUntil([this] { return fApp->IsActive(); }));
    if (row.fUserBefore == SBackgroundRow::kTyped || row.fUserBefore == SBackgroundRow::kTypedThenClosed) {
      gUser->TypeLetter('k');
      ASSERT_TRUE(TurnUntil([&] { return !documents.back()->fKeys.empty(); }));
    }
    if (row.fUserBefore == SBackgroundRow::kTypedThenClosed) {
      documents.back()->TryClosing();
      CABCWindow::CloseAllMarkedForClosing();
      documents.pop_back();
      TurnFor(milliseconds(100));
    }
    if (row.fBeforeLeaving) row.fBeforeLeaving();
    uint64_t other = 0;
    if (row.fUserBefore == SBackgroundRow::kLeftAsOneOpened) {
      documents.push_back(OpenDocument(40, 120));
      other = LeaveBeforeTheMappingIsSeen(documents.back());
    } else {
      other = ActivateAnotherProgram();
    }
    // The program goes to the background (its toolbar and floater hide),
    // then has time to take the focus back, which it takes within half a
    // second when it does.
    EXPECT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
    // The program's clock stands still from the click on: however slowly
    // the machine runs, the request is spent by the user leaving, never
    // by its age.
    std::optional<testsupport::TestClock> stillClock;
    if (row.fUserBefore == SBackgroundRow::kMenuBarClickedAndBack) {
      stillClock.emplace(static_cast<uint32_t>(CTimer::GetSystemMS()));
      // The click's time, read from the input extension's event Qt takes
      // it in, is the request's.
      const uint32_t before = gUser->ServerTime();
      ClickAtRightEnd(MenuBarWindow());
      const uint32_t after = gUser->ServerTime();
      ASSERT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == XId(documents.back()); }));
      EXPECT_TRUE(MacUserRequestTime() >= before && MacUserRequestTime() <= after)
          << "the request's time " << MacUserRequestTime() << " is not the click's, between " << before << " and "
          << after;
      ASSERT_TRUE(UserActivates(other, [other] { gUser->FocusWindow(other); }));
      ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
    }
    gUser->WatchStacking(other);
    if (row.fInBackground) row.fInBackground(&documents);
    TurnFor(milliseconds(700));
    // What the program did on its own lies under the other program and
    // took no focus, and never lay over it, not even for a moment.
    EXPECT_EQ(OtherWrong(other), "");
    EXPECT_EQ(gUser->WhatLayOverSinceWatching(), "");
    stillClock.reset();
    if (row.fThen) row.fThen(documents.back());
    fApp->SetToolbar(nullptr);
    shelltest::DeleteAllWindows();
    gUser->CloseWindow(other);
    fOthers.clear();
    TurnFor(milliseconds(50));
  }
  CNativeMenuManager::DeleteMenu(file.GetID());
  CNativeMenuManager::DrawMenuBar();
}

// ---------------------------------------------------------------- a quit from outside

// What the user answers to the question about unsaved work; whether the
// window may close then.
struct SQuitRow {
  const char* fName;
  std::function<bool(CAlertBox* question, const CAlertBox::EResult* answer)> fAnswer;
  // What must hold once the quit asked and the program went on.
  std::function<void()> fAfter = nullptr;
  // The row holds where no window manager runs (one places a window it
  // maps without the focus below the active one).
  bool fWithoutWindowManagerOnly = false;
};

// SIGTERM (as a session's end sends it) while the user works in another
// program, keys typed there just before: the question about unsaved work
// comes forward with the keys, over everything; the keys typed before
// stay where they went; what the user answers holds. An alert raised
// while it waits lies behind it, takes neither the focus nor the click
// aimed at the question, and comes once the program goes on.
TEST_P(WindowManagerXvfbTest, AQuitFromOutsideAsksInSight) {
  // An alert an idle pass raises under the question's loop (a synthesizer
  // fell silent), and its answer.
  CAlertBox* alert = nullptr;
  CAlertBox::EResult alertAnswer = CAlertBox::kResultNotReady;
  const auto raiseAlert = [&] { alert = OpenAlert("[STOP]Synth does not answer.[OK]", &alertAnswer); };
  // The click aimed at the question answers it, the alert waiting behind.
  const auto clickQuestion = [&](CAlertBox* question, const CAlertBox::EResult* answer) {
    EXPECT_TRUE(TurnUntil([&] { return ModalWrong(question).empty(); })) << ModalWrong(question);
    ClickButton(question, 0);
    EXPECT_TRUE(TurnUntil([&] { return Answered(answer); })) << "the click on the question went elsewhere";
    EXPECT_FALSE(Answered(&alertAnswer)) << "the click aimed at the question answered the alert";
    EXPECT_TRUE(CABCWindow::IsWindow(alert) && Widget(alert)->isVisible()) << "the alert is gone";
    return false;  // the window stays, the program goes on
  };
  // Once the program goes on, the alert is the box to answer, and takes
  // the click aimed at it.
  const auto answerAlert = [&] {
    if (!CABCWindow::IsWindow(alert)) return;  // answered out of its turn
    EXPECT_TRUE(TurnUntil([&] { return ModalWrong(alert).empty(); })) << ModalWrong(alert);
    ClickButton(alert, 0);
    EXPECT_TRUE(TurnUntil([&] { return Answered(&alertAnswer); })) << "the click on the alert went elsewhere";
    CABCWindow::CloseAllMarkedForClosing();
  };
  const std::vector<SQuitRow> rows = {
      {"Cancel keeps the work and the program",
       [this](CAlertBox*, const CAlertBox::EResult* answer) {
         gUser->TypeKey(XK_Escape);
         EXPECT_TRUE(TurnUntil([&] { return Answered(answer); })) << "Escape went elsewhere";
         return *answer == CAlertBox::kDefaultResult1;
       }},
      {"Save opens the save dialog in front with the keys",
       [this](CAlertBox* question, const CAlertBox::EResult* answer) {
         ClickButton(question, 0);
         EXPECT_TRUE(TurnUntil([&] { return Answered(answer); })) << "the click on Save went elsewhere";
         CABCWindow::CloseAllMarkedForClosing();
         // The user sees the dialog with the keys, and cancels it.
         bool inFront = false;
         QTimer user;
         QObject::connect(&user, &QTimer::timeout, [&] {
           auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
           if (inFront || dialog == nullptr || !dialog->windowHandle()->isExposed() ||
               gUser->ActiveWindow() != dialog->winId())
             return;
           inFront = true;
           gUser->TypeKey(XK_Escape);
         });
         user.start(20);
         QTimer watchdog;
         watchdog.setSingleShot(true);
         QObject::connect(&watchdog, &QTimer::timeout, [] {
           if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
         });
         watchdog.start(10000);
         SFileDialogRequest request;
         request.fKind = SFileDialogRequest::kSaveFile;
         request.fClientName = "Shell Test";
         request.fTemplateName = "NoName.pch";
         request.fFilters = {{"Patch", {".pch"}}};
         const SFileDialogAnswer saved = CFileDialogChooser::Get()->Choose(request);
         EXPECT_TRUE(inFront) << "the save dialog never had the keys";
         EXPECT_FALSE(saved.fConfirmed);
         return false;  // not saved: the window stays
       }},
      {"an alert raised while the user is at the question waits behind it",
       [&](CAlertBox* question, const CAlertBox::EResult* answer) {
         raiseAlert();
         TurnFor(milliseconds(500));
         return clickQuestion(question, answer);
       },
       answerAlert},
      {"an alert raised while the user went back to the other program leaves it alone",
       [&](CAlertBox* question, const CAlertBox::EResult* answer) {
         const uint64_t other = fOthers.back();
         EXPECT_TRUE(UserActivates(other, [other] { gUser->FocusWindow(other); }));
         raiseAlert();
         TurnFor(milliseconds(700));
         EXPECT_EQ(OtherWrong(other), "");
         // The user comes back to the question.
         EXPECT_TRUE(UserActivates(question));
         return clickQuestion(question, answer);
       },
       answerAlert},
      // A synthesizer found again opens its slot windows.
      {"a slot window opened while the user is at the question lies behind it",
       [this](CAlertBox* question, const CAlertBox::EResult* answer) {
         OpenDocument(40, 120);
         TurnFor(milliseconds(500));
         EXPECT_TRUE(TurnUntil([&] { return ModalWrong(question).empty(); })) << ModalWrong(question);
         gUser->TypeKey(XK_Escape);
         EXPECT_TRUE(TurnUntil([&] { return Answered(answer); })) << "Escape went elsewhere";
         return false;
       },
       nullptr, true},
  };
  ASSERT_TRUE(CQuitSignals::Install());
  for (const SQuitRow& row : rows) {
    if (row.fWithoutWindowManagerOnly && UnderOpenbox()) continue;
    SCOPED_TRACE(row.fName);
    fApp->BeginRunning();
    CRecordingWindow* document = OpenDocument(0, 100);
    ASSERT_TRUE(UserActivates(document));
    ASSERT_TRUE(TurnUntil([this] { return fApp->IsActive(); }));
    const uint64_t other = ActivateAnotherProgram();
    ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
    // Return, typed into the other program, would answer the question.
    gUser->TypeKey(XK_Return);
    bool asked = false;
    document->fOnCloseAsked = [&] {
      asked = true;
      CAlertBox::EResult answer = CAlertBox::kResultNotReady;
      CAlertBox* question = OpenAlert("[WARN]Patch    NoName    not Saved![Cancel][Don't Save][Save]", &answer);
      EXPECT_TRUE(TurnUntil([&] { return ModalWrong(question).empty(); })) << ModalWrong(question);
      EXPECT_FALSE(Answered(&answer)) << "a key typed into the other program before the quit answered it";
      const bool close = row.fAnswer(question, &answer);
      CABCWindow::CloseAllMarkedForClosing();
      return close;
    };
    std::raise(SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!asked && std::chrono::steady_clock::now() < end) fApp->DriveCompleteEventLoop();
    EXPECT_TRUE(asked) << "the quit asked nothing";
    EXPECT_TRUE(CABCWindow::IsWindow(document)) << "the work is gone";
    EXPECT_EQ(fApp->GetRunState(), CApplication::kRunningEventLoop) << "the program quits";
    if (row.fAfter) row.fAfter();
    document->fOnCloseAsked = nullptr;
    shelltest::DeleteAllWindows();
    gUser->CloseWindow(other);
    fOthers.clear();
    TurnFor(milliseconds(50));
  }
  CQuitSignals::Remove();
}

// ---------------------------------------------------------------- a window manager that names the window late

// The test stands for a window manager that gives a window the focus and
// names it active a moment later, as openbox does.
class LateNamingWindowManagerTest : public WindowManagerXvfbTest {
 protected:
  void TearDown() override {
    gUser->NameActiveWindow(0);
    WindowManagerXvfbTest::TearDown();
  }
};

TEST_P(LateNamingWindowManagerTest, TheUsersClickStandsWhileTheManagerStillNamesTheOtherProgram) {
  CRecordingWindow* document = OpenDocument(0, 100);
  ASSERT_TRUE(UserActivates(document));
  const uint64_t other = gUser->OpenWindow("Another program", 500, 300, 300, 200);
  fOthers.push_back(other);
  gUser->FocusWindow(other);
  gUser->NameActiveWindow(other);
  ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
  ASSERT_TRUE(MacAnotherProgramHasTheUser());
  // The user clicks the document: the manager gives it the focus and still
  // names the other program.
  const QRect place = Widget(document)->geometry();
  gUser->Click(place.left() + 10, place.top() + 10);
  ASSERT_TRUE(TurnUntil([] { return MacUserRequestTime() != 0; }));
  gUser->Focus(XId(document));
  ASSERT_TRUE(TurnUntil([this] { return fApp->IsActive(); }));
  TurnFor(milliseconds(100));
  EXPECT_FALSE(MacAnotherProgramHasTheUser()) << "the click was spent while the program has the focus";
  gUser->NameActiveWindow(XId(document));
  EXPECT_NE(MacUserRequestTime(), 0u) << "the click's request is gone";
}

INSTANTIATE_TEST_SUITE_P(StandIn, LateNamingWindowManagerTest, ::testing::Values(EWindowSystem::kBare),
                         [](const ::testing::TestParamInfo<EWindowSystem>&) { return "NoOtherWindowManager"; });

// Without a window manager nothing gives a new window the focus: these rows
// are openbox's only.
class UnderWindowManagerTest : public WindowManagerXvfbTest {};

TEST_P(UnderWindowManagerTest, AProgramStartedWhileTheEditorRunsGetsTheFocus) {
  OpenToolbar();
  CRecordingWindow* document = OpenDocument(0, 100);
  ASSERT_TRUE(UserActivates(document));
  const uint64_t started = gUser->OpenWindow("A program started", 500, 300, 300, 200);
  fOthers.push_back(started);
  EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == started; }));
  TurnFor(milliseconds(700));
  EXPECT_EQ(OtherWrong(started), "");
}

// The other program ends while the editor is in the background with no
// document open, and openbox, with no window left to focus, goes on naming
// its window active:
// nothing is active, so a slot window the editor opens then is the user's
// to work in, and the editor comes forward with its toolbar.
TEST_P(UnderWindowManagerTest, AWindowOpenedOnceTheOtherProgramEndedGetsTheKeys) {
  OpenToolbar();
  CRecordingWindow* document = OpenDocument(0, 100);
  ASSERT_TRUE(UserActivates(document));
  const uint64_t other = ActivateAnotherProgram();
  ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
  // No window of the editor's is left for openbox to focus.
  delete document;
  TurnFor(milliseconds(300));
  gUser->CloseWindow(other);
  fOthers.clear();
  TurnFor(milliseconds(300));
  CRecordingWindow* opened = OpenDocument(40, 120);
  EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == XId(opened) && fApp->IsActive(); }))
      << "X has " << gUser->ActiveWindow() << " active, not the slot window opened " << XId(opened);
  EXPECT_TRUE(TurnUntil([this] { return Widget(fApp->GetToolbar())->isVisible(); })) << "the toolbar is hidden";
  TurnFor(milliseconds(200));
  gUser->TypeLetter('k');
  EXPECT_TRUE(TurnUntil([&] { return !opened->fKeys.empty(); })) << "the typed key went elsewhere";
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, WindowManagerXvfbTest,
                         ::testing::Values(EWindowSystem::kBare, EWindowSystem::kOpenbox),
                         [](const ::testing::TestParamInfo<EWindowSystem>& info) {
                           return info.param == EWindowSystem::kBare ? "NoWindowManager" : "Openbox";
                         });
INSTANTIATE_TEST_SUITE_P(Openbox, UnderWindowManagerTest, ::testing::Values(EWindowSystem::kOpenbox),
                         [](const ::testing::TestParamInfo<EWindowSystem>&) { return "Openbox"; });

// ---------------------------------------------------------------- the toolbar under a window manager

class ToolbarUnderWindowManagerTest : public WindowManagerXvfbTest {};

TEST_P(ToolbarUnderWindowManagerTest, NoDocumentAtItsDefaultPlaceCoversTheToolbar) {
  CApplicationToolbar* toolbar = OpenToolbar();
  // Documents at their default places: kept out from under the toolbar.
  std::vector<CRecordingWindow*> documents;
  for (int16_t left : {0, 300}) {
    documents.push_back(OpenDocument(left, 0));
    MacAvoidIllegalWindowPositions(documents.back());
  }
  const uint64_t bar = XId(toolbar);
  for (CRecordingWindow* document : documents) {
    // The user brings the document to the front as a title-bar click does.
    ASSERT_TRUE(UserActivates(document));
    TurnFor(milliseconds(100));
    const auto frame = gUser->FrameRect(XId(document));
    const auto barRect = gUser->FrameRect(bar);
    const bool overlaps = frame.fTop < barRect.fBottom && frame.fBottom > barRect.fTop &&
                          frame.fLeft < barRect.fRight && frame.fRight > barRect.fLeft;
    const std::vector<uint64_t> order = gUser->StackingOrder();
    const auto place = [&order](uint64_t window) { return std::find(order.begin(), order.end(), window); };
    EXPECT_TRUE(!overlaps || place(bar) > place(XId(document)))
        << "the document's frame from " << frame.fTop << " lies over the toolbar down to " << barRect.fBottom;
    // Its own title bar is in sight too, whole, for the user to grab.
    EXPECT_GE(frame.fTop, barRect.fBottom) << "the document's title bar lies under the toolbar";
    EXPECT_GT(frame.fBottom - frame.fTop, 200 - 100) << "the document lost its height";
  }
}

TEST_P(ToolbarUnderWindowManagerTest, TheTaskSwitcherSkipsTheToolbarAndTheMenuBar) {
  CApplicationToolbar* toolbar = OpenToolbar();
  CNativeMenu file(500, "File");
  ShowInMenuBar(&file);
  std::vector<CRecordingWindow*> documents = {OpenDocument(0, 100), OpenDocument(320, 100)};
  ASSERT_TRUE(UserActivates(documents.front()));
  // At a person's pace: the program's own answer to that activation is
  // on its way for a moment.
  TurnFor(milliseconds(300));
  ActivateAnotherProgram();
  ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
  // A desktop toolbar out of taskbars and pagers, again after the program
  // went to the background and came back.
  ASSERT_TRUE(UserActivates(documents.back()));
  ASSERT_TRUE(TurnUntil([&] { return fApp->IsActive() && toolbar->IsShown(); }));
  TurnFor(milliseconds(300));
  const uint64_t bar = XId(toolbar);
  QWidget* menuBar = MenuBarWindow();
  ASSERT_NE(menuBar, nullptr);
  ASSERT_TRUE(menuBar->isVisible());
  const uint64_t menus = menuBar->winId();
  // Desktop toolbars out of taskbars and pagers, named for what they are.
  for (const uint64_t window : {bar, menus}) {
    SCOPED_TRACE(window == bar ? "the toolbar" : "the menu bar");
    EXPECT_EQ(gUser->AtomNames(window, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLBAR"});
    const std::vector<std::string> states = gUser->AtomNames(window, "_NET_WM_STATE");
    for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
      EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
  }
  EXPECT_EQ(menuBar->windowTitle(), QGuiApplication::applicationDisplayName() + " menu bar");
  // Alt held and Tab pressed once, twice, three and four times: the switcher
  // goes round the documents and the other program, never to the toolbar.
  std::set<uint64_t> reached = {gUser->ActiveWindow()};
  for (int tabs = 1; tabs <= 4; ++tabs) {
    gUser->PressAltTab(tabs);
    TurnFor(milliseconds(100));
    EXPECT_TRUE(TurnUntil([] { return gUser->ActiveWindow() != 0; })) << tabs << " tabs: no window active";
    EXPECT_NE(gUser->ActiveWindow(), bar) << tabs << " tabs stopped on the toolbar";
    EXPECT_NE(gUser->ActiveWindow(), menus) << tabs << " tabs stopped on the menu bar";
    reached.insert(gUser->ActiveWindow());
  }
  EXPECT_GE(reached.size(), 2U) << "the switcher went nowhere";
  CNativeMenuManager::DeleteMenu(file.GetID());
  CNativeMenuManager::DrawMenuBar();
}

TEST_P(ToolbarUnderWindowManagerTest, TheTaskSwitcherGoesRoundTheOtherProgramsOnly) {
  // A menu bar or toolbar the switcher stopped on would keep the focus
  // where it was (neither takes it), and put the round out of step.
  CApplicationToolbar* toolbar = OpenToolbar();
  CNativeMenu file(500, "File");
  ShowInMenuBar(&file);
  const uint64_t first = ActivateAnotherProgram();
  const uint64_t second = ActivateAnotherProgram();
  TurnFor(milliseconds(300));
  ASSERT_TRUE(toolbar->IsShown());
  ASSERT_TRUE(MenuBarWindow() != nullptr && MenuBarWindow()->isVisible());
  // Two stops: an odd number of Tabs goes to the other one, an even number
  // comes back.
  uint64_t expected = second;
  for (int tabs = 1; tabs <= 4; ++tabs) {
    if (tabs % 2 == 1) expected = expected == first ? second : first;
    gUser->PressAltTab(tabs);
    TurnFor(milliseconds(200));
    EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == expected; })) << tabs << " tabs";
  }
  CNativeMenuManager::DeleteMenu(file.GetID());
  CNativeMenuManager::DrawMenuBar();
}

INSTANTIATE_TEST_SUITE_P(Openbox, ToolbarUnderWindowManagerTest, ::testing::Values(EWindowSystem::kOpenbox),
                         [](const ::testing::TestParamInfo<EWindowSystem>&) { return "Openbox"; });

// ---------------------------------------------------------------- what the user asks for gets the keys

constexpr uint32_t kNewCommand = 101;
constexpr uint32_t kChooseFirstCommand = 201;

class UserActivationTest : public WindowManagerXvfbTest {
 protected:
  void SetUp() override {
    WindowManagerXvfbTest::SetUp();
    if (HasFatalFailure()) return;
    if (fBar == nullptr) {
      auto* file = new CMenu("File", 0, 0);
      shelltest::AppendCommand(file, "New", kNewCommand, 'N');
      auto* windows = new CMenu("Window", 0, 0);
      windows->AppendItem("First patch", kChooseFirstCommand);
      fBar = new CMenuBar;
      fBar->AppendMenu(file);
      fBar->AppendMenu(windows);
      fBar->Enable();
    }
    UseBar();
  }

  void UseBar() {
    fApp->fMenuBar = fBar;
    fApp->fOnSetupMenus = [](CMenuBar* bar) {
      bar->SetMenuItemEnable(kNewCommand, true);
      bar->SetMenuItemEnable(kChooseFirstCommand, true);
    };
  }

  // The program ends and starts again, as a process of its own would:
  // nothing of it active. (Qt keeps its application active when its
  // active window is destroyed, and this process keeps Qt.)
  void StartAgain() {
    fApp->SetToolbar(nullptr);
    shelltest::EndQtApplication(&fApp);
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
      QWindow stand;
      stand.setGeometry(1000, 740, 10, 10);
      stand.show();
      stand.requestActivate();
      const auto turnUntil = [](const std::function<bool()>& ready) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ready() && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      };
      turnUntil([&] { return QGuiApplication::focusWindow() == &stand; });
      stand.hide();
      turnUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; });
    }
    fApp = shelltest::StartQtApplication();
    UseBar();
  }

  // The middle of the bar's title on the screen.
  static QPoint TitlePoint(const char* title) {
    auto* bar = qobject_cast<QMenuBar*>(MenuBarWindow());
    for (QAction* action : bar->actions())
      if (action->text() == QLatin1String(title)) return bar->mapToGlobal(bar->actionGeometry(action).center());
    return {};
  }

  // The user clicks the title and, once its menu shows, the item.
  void ChooseInMenuBar(const char* title, const char* item) {
    ASSERT_TRUE(TurnUntil([] { return MenuBarWindow() != nullptr && MenuBarWindow()->windowHandle()->isExposed(); }));
    const QPoint at = TitlePoint(title);
    ASSERT_FALSE(at.isNull()) << title;
    // The menu's wait runs inside the loop's handling of the click.
    QTimer user;
    bool chosen = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (chosen || menu == nullptr || !menu->windowHandle()->isExposed()) return;
      for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(QLatin1String(item))) continue;
        chosen = true;
        const QPoint point = menu->mapToGlobal(menu->actionGeometry(action).center());
        gUser->Click(point.x(), point.y());
      }
    });
    user.start(20);
    gUser->Click(at.x(), at.y());
    ASSERT_TRUE(TurnUntil([&] { return chosen && QApplication::activePopupWidget() == nullptr; }));
  }

  // The menu's grab of the keyboard has ended for a moment when the
  // command's window comes (a command that reads a file, say).
  void MenuGone() { TurnFor(milliseconds(300)); }

  // Turns until the program has the command (false when 10 s pass first).
  bool TurnUntilCommand(uint32_t command) {
    const bool got = TurnUntil([&] {
      return std::find(fApp->fCommands.begin(), fApp->fCommands.end(), command) != fApp->fCommands.end();
    });
    fApp->fCommands.clear();
    return got;
  }

  // The program's documents go, with no user in it.
  void CloseDocuments(const std::vector<CRecordingWindow*>& documents) {
    for (CRecordingWindow* document : documents) delete document;
    TurnFor(milliseconds(300));
  }

  static inline CMenuBar* fBar = nullptr;
};

// What the user does while another program is active; the window that is
// to get the keys (none: the program, its command keys reaching it).
struct SUserRow {
  const char* fName;
  // Given the document behind and the one in front.
  std::function<CRecordingWindow*(CRecordingWindow*, CRecordingWindow*)> fAct;
};

TEST_P(UserActivationTest, WhatTheUserAsksForGetsTheKeys) {
  const std::vector<SUserRow> rows = {
      {"File > New chosen in the menu bar",
       [this](CRecordingWindow*, CRecordingWindow*) -> CRecordingWindow* {
         ChooseInMenuBar("File", "New");
         if (!TurnUntilCommand(kNewCommand)) return nullptr;
         MenuGone();
         return OpenDocument(40, 120);
       }},
      {"a document chosen in the Window menu",
       [this](CRecordingWindow* first, CRecordingWindow*) -> CRecordingWindow* {
         ChooseInMenuBar("Window", "First patch");
         if (!TurnUntilCommand(kChooseFirstCommand)) return nullptr;
         MenuGone();
         first->Select();
         return first;
       }},
      {"a file handed over by a second start",
       [this](CRecordingWindow*, CRecordingWindow*) -> CRecordingWindow* {
         testsupport::TempDir dir;
         const auto file = dir / "handed.pch";
         std::ofstream(file) << "x";
         const std::string name = "user-activation-" + std::to_string(getpid());
         CInstanceLink running(name);
         if (!running.Listen()) return nullptr;
         CRecordingWindow* opened = nullptr;
         fApp->fOnOpen = [&] { opened = OpenDocument(60, 140); };
         // Launched from a terminal: no launcher's id in its environment.
         unsetenv("DESKTOP_STARTUP_ID");
         unsetenv("XDG_ACTIVATION_TOKEN");
         std::thread second([&] { CInstanceLink(name).HandOverToRunningInstance({file.string()}, MacStartupIdNow); });
         // The program opens what it was handed in its idle pass.
         fApp->TurnUntil([&] { return opened != nullptr; }, 1000);
         second.join();
         fApp->fOnOpen = nullptr;
         return opened;
       }},
      {"a click on the menu bar with a document open",
       [](CRecordingWindow*, CRecordingWindow* front) -> CRecordingWindow* {
         ClickAtRightEnd(MenuBarWindow());
         return front;
       }},
      {"a click on the menu bar, no document open",
       [this](CRecordingWindow* first, CRecordingWindow* front) -> CRecordingWindow* {
         CloseDocuments({first, front});
         ClickAtRightEnd(MenuBarWindow());
         return nullptr;
       }},
  };
  for (const SUserRow& row : rows) {
    SCOPED_TRACE(row.fName);
    OpenToolbar();
    CNativeMenuManager::DrawMenuBar();
    CRecordingWindow* first = OpenDocument(0, 100);
    CRecordingWindow* second = OpenDocument(320, 100);
    // The activations the two windows' showing asked for are answered
    // (a late one would bring the first forward again), then the user
    // works in the second.
    TurnUntil([&] { return gUser->ActiveWindow() == XId(second); });
    TurnFor(milliseconds(300));
    ASSERT_TRUE(UserActivates(second));
    TurnFor(milliseconds(300));
    ASSERT_EQ(CABCWindow::GetNonFloatingSelected(), second);
    const uint64_t other = ActivateAnotherProgram();
    ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
    // At a person's pace.
    TurnFor(milliseconds(300));
    CRecordingWindow* wanted = row.fAct(first, second);
    if (HasFatalFailure()) return;
    if (wanted != nullptr) {
      ASSERT_TRUE(CABCWindow::IsWindow(wanted));
      EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == XId(wanted); }))
          << "X's active window is " << gUser->ActiveWindow() << ", not the window asked for "
          << XId(wanted) << " (the other program: " << other << "; the documents " << XId(first) << ", "
          << XId(second) << "; the framework's front " << XId(CABCWindow::GetNonFloatingSelected()) << ")";
      TurnFor(milliseconds(200));
      gUser->TypeLetter('k');
      EXPECT_TRUE(TurnUntil([&] { return !wanted->fKeys.empty(); })) << "the typed key went elsewhere";
    } else {
      // The command key reaches the program.
      TurnFor(milliseconds(200));
      gUser->TypeKey(XK_n, true);
      EXPECT_TRUE(TurnUntilCommand(kNewCommand)) << "Ctrl+N went elsewhere";
    }
    fApp->SetToolbar(nullptr);
    shelltest::DeleteAllWindows();
    gUser->CloseWindow(other);
    fOthers.clear();
    fApp->fCommands.clear();
    TurnFor(milliseconds(50));
  }
}

// No document open, the user comes from another program by the menu bar,
// opens MIDI setup and answers it with a click: the keys stay with the
// program as the dialog goes (a window manager would hand them back to the
// other program), so the slot windows the port then opens are the user's
// to work in.
TEST_P(UserActivationTest, ASlotWindowOpenedAsTheLastDialogIsAnsweredGetsTheKeys) {
  OpenToolbar();
  CNativeMenuManager::DrawMenuBar();
  const uint64_t other = ActivateAnotherProgram();
  TurnFor(milliseconds(300));
  ClickAtRightEnd(MenuBarWindow());
  TurnFor(milliseconds(300));
  CAlertBox::EResult answer = CAlertBox::kResultNotReady;
  CAlertBox* setup = OpenAlert("[NOTE]MIDI setup[Cancel][OK]", &answer);
  ASSERT_TRUE(TurnUntil([&] { return ModalWrong(setup).empty(); })) << ModalWrong(setup);
  TurnFor(milliseconds(200));
  ClickButton(setup, 0);
  ASSERT_TRUE(TurnUntil([&] { return Answered(&answer); })) << "the click on the dialog's button was lost";
  CABCWindow::CloseAllMarkedForClosing();
  TurnFor(milliseconds(300));
  CRecordingWindow* opened = OpenDocument(40, 120);
  EXPECT_TRUE(TurnUntil([&] { return gUser->ActiveWindow() == XId(opened); }))
      << "X has " << gUser->ActiveWindow() << " active, not the slot window " << XId(opened)
      << " (the other program's window is " << other << ")";
  TurnFor(milliseconds(200));
  gUser->TypeLetter('k');
  EXPECT_TRUE(TurnUntil([&] { return !opened->fKeys.empty(); })) << "the typed key went elsewhere";
}

// How the user comes to the program from another one, given a slot window.
struct SComingRow {
  const char* fName;
  std::function<void(CRecordingWindow*)> fCome;
};

// The program starts while another program has the user: its slot window
// and the floater the preferences keep open stay out of the way, however
// the user comes, the floater shows, and its entry hides and shows it
// every time; the user back in the other program, the window manager
// keeps it over the floater before the program has heard of it.
TEST_P(UserActivationTest, FloatersKeptOpenFollowTheUserFromAStartInTheBackground) {
  const std::vector<SComingRow> rows = {
      {"a click on the slot window",
       [](CRecordingWindow* slot) {
         const QRect place = Widget(slot)->geometry();
         gUser->Click(place.left() + 10, place.top() + 10);
       }},
      {"a click on the menu bar", [](CRecordingWindow*) { ClickAtRightEnd(MenuBarWindow()); }},
      {"the window manager's activation",
       [this](CRecordingWindow* slot) { EXPECT_TRUE(UserActivates(slot)); }},
  };
  // Over the other program's window (ActivateAnotherProgram's).
  const CGlobalRect overOther(450, 250, 650, 400);
  for (const SComingRow& row : rows) {
    SCOPED_TRACE(row.fName);
    // The toolbar and the menu bar take no focus: the program has not been
    // in front.
    StartAgain();
    OpenToolbar();
    CNativeMenuManager::DrawMenuBar();
    const uint64_t other = ActivateAnotherProgram();
    gUser->WatchStacking(other);
    // Partly over the other program, its corner clear for the click.
    CRecordingWindow* slot = OpenDocument(300, 200);
    auto* floater = new CFloaterWindow("Knobs", false, false);
    floater->PrimeAtPos(&overOther);
    TurnFor(milliseconds(300));
    EXPECT_EQ(OtherWrong(other), "");
    EXPECT_EQ(gUser->WhatLayOverSinceWatching(), "");
    row.fCome(slot);
    const auto shown = [floater] { return Widget(floater)->isVisible() && Widget(floater)->windowHandle()->isExposed(); };
    EXPECT_TRUE(TurnUntil([&] { return fApp->IsActive() && shown(); })) << "the floater kept open is not shown";
    // Its entry in the Tools menu.
    floater->Hide();
    TurnFor(milliseconds(100));
    EXPECT_FALSE(Widget(floater)->isVisible()) << "the floater hidden still shows";
    floater->Show();
    EXPECT_TRUE(TurnUntil(shown)) << "the floater shown again is not shown";
    // At a person's pace: the answers to the program's own requests come
    // first. The program turns no loop while the user goes back.
    TurnFor(milliseconds(300));
    if (UnderOpenbox()) {
      gUser->ActivateThroughWindowManager(other);
      EXPECT_TRUE(Poll([other] { return gUser->ActiveWindow() == other; }, std::chrono::seconds(10)));
      const std::vector<uint64_t> order = gUser->StackingOrder();
      const auto place = [&order](uint64_t window) { return std::find(order.begin(), order.end(), window); };
      EXPECT_LT(place(XId(floater)), place(other)) << "the floater lies over the other program made active";
      EXPECT_LT(place(XId(fApp->GetToolbar())), place(other)) << "the toolbar lies over the other program made active";
      EXPECT_LT(place(MenuBarWindow()->winId()), place(other)) << "the menu bar lies over the other program made active";
    } else {
      gUser->FocusWindow(other);
    }
    EXPECT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }));
    TurnFor(milliseconds(300));
    EXPECT_EQ(OtherWrong(other), "");
    fApp->SetToolbar(nullptr);
    shelltest::DeleteAllWindows();
    gUser->CloseWindow(other);
    fOthers.clear();
    TurnFor(milliseconds(50));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, UserActivationTest,
                         ::testing::Values(EWindowSystem::kBare, EWindowSystem::kOpenbox),
                         [](const ::testing::TestParamInfo<EWindowSystem>& info) {
                           return info.param == EWindowSystem::kBare ? "NoWindowManager" : "Openbox";
                         });

}  // namespace
