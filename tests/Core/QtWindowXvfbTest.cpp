// Activation on a real X server (an Xvfb of the test's own, no window
// manager), where the window system answers an activation a turn or more
// after it was asked for: what the framework asked for itself posts
// nothing, so that windows opened together under a floater never post
// title-bar clicks to one another round and round (issue 57); what the
// framework did not ask for brings the window to the front once; a click
// in a background window still brings it to the front, the floater stays
// in front of the documents. Xvfb and Qt's X11 platform are installed by
// scripts/install-deps.
//
// Then the window the user activates, under no window manager and under a
// real one (openbox, started by the fixture): after each step settles, the
// framework's front window is the one X shows active, keys typed reach it,
// the floater is above the documents and the clicks activations post stay
// few; as fixed rows and as a seeded random sequence (QUORVEX_WINDOW_SEED
// and QUORVEX_WINDOW_STEPS choose another). Whatever way a document became
// active, the first right-click and the first left click in it reach the
// view under them. A modal dialog has the keys from its first key on:
// typed as it opens, or once the document under it is activated late.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Interface/SingleLineTextEditView.h"
#include "Core/Interface/WindowKinds.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

testsupport::CXvfb* gServer = nullptr;
testsupport::CXClient* gUser = nullptr;

class QtWindowXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const shelltest::SXvfbReady ready = shelltest::StartQtOnXvfb(gServer, gUser);
    fReady = ready.fQt;
    fUserReady = ready.fUser;
  }

  // Whether the test runs under a window manager.
  virtual bool WantsWindowManager() const { return false; }

  // Starts or ends the window manager; true once it manages windows, or
  // is gone, as asked.
  static bool UseWindowManager(bool wanted) {
    if (wanted == gServer->HasWindowManager()) return true;
    if (!wanted) {
      gServer->StopWindowManager();
      return true;
    }
    if (!fUserReady || !gServer->StartWindowManager()) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!gUser->WindowManagerRunning()) {
      if (std::chrono::steady_clock::now() >= end) {
        gServer->StopWindowManager();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  void SetUp() override {
    ASSERT_TRUE(fReady) << "Xvfb and Qt's X11 platform must run here (scripts/install-deps)";
    ASSERT_TRUE(UseWindowManager(WantsWindowManager())) << "openbox must run here (scripts/install-deps)";
    fApp = shelltest::StartQtApplication();
  }
  void TearDown() override {
    if (fApp == nullptr) return;
    shelltest::EndQtApplication(&fApp);
  }

  static QWidget* Widget(CABCWindow* window) { return static_cast<CQtWindow*>(window->GetNative())->GetWidget(); }

  CRecordingWindow* OpenDocument(const char* title, int16_t left, int16_t top) {
    auto* window = new CRecordingWindow(title);
    const CGlobalRect frame(left, top, static_cast<int16_t>(left + 300), static_cast<int16_t>(top + 200));
    window->PrimeAtPos(&frame);
    return window;
  }

  CFloaterWindow* OpenFloater() {
    auto* floater = new CFloaterWindow("Floater", false, false);
    const CGlobalRect frame(700, 500, 900, 650);
    floater->PrimeAtPos(&frame);
    return floater;
  }

  // Turns of the event loop for `time` (real time: the X server answers in
  // its own time), each event handled as the main loop does; the title-bar
  // clicks that activations posted are counted.
  int TurnFor(std::chrono::milliseconds time) {
    int clicks = 0;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      EventRecord event;
      if (!CEventQueue::WaitNextEvent(kEveryEventMask, &event, 1)) continue;
      if (event.what == kMouseDown && event.fPart == kInDrag) ++clicks;
      fApp->MacHandleNativeEvent(&event);
    }
    return clicks;
  }

  // Turns until `ready` holds (or the time is up); adds the title-bar
  // clicks that activations posted meanwhile to `clicks`.
  bool TurnUntil(const std::function<bool()>& ready, int* clicks = nullptr,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      const int posted = TurnFor(std::chrono::milliseconds(20));
      if (clicks != nullptr) *clicks += posted;
    }
    return true;
  }

  // Turns until Qt's active window is `window`'s (or the time is up).
  bool TurnUntilActive(CABCWindow* window, int* clicks = nullptr) {
    return TurnUntil([window] { return QApplication::activeWindow() == Widget(window); }, clicks);
  }

  static inline bool fReady = false;
  static inline bool fUserReady = false;
  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_F(QtWindowXvfbTest, WindowsOpenedTogetherUnderAFloaterPostNoClicksToOneAnother) {
  CFloaterWindow* floater = OpenFloater();
  TurnFor(std::chrono::milliseconds(200));
  // Four documents in one turn, as enabling a port opens its slots'.
  std::vector<CRecordingWindow*> documents;
  for (int i = 0; i < 4; ++i)
    documents.push_back(OpenDocument("Slot", static_cast<int16_t>(40 * i), static_cast<int16_t>(100 + 40 * i)));
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(1500)), 0);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), documents.back());
  EXPECT_EQ(CABCWindow::GetSelected(), floater);
  EXPECT_TRUE(TurnUntilActive(documents.back()));
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(300)), 0);
}

TEST_F(QtWindowXvfbTest, AWindowSelectedRightAfterOthersOpenedStaysInFront) {
  // Four documents in one turn, then the first brought forward before X
  // has shown the others, as a synthesizer's slot focus does: the others'
  // activations, asked first, are answered late.
  std::vector<CRecordingWindow*> documents;
  for (int i = 0; i < 4; ++i)
    documents.push_back(OpenDocument("Slot", static_cast<int16_t>(40 * i), static_cast<int16_t>(100 + 40 * i)));
  documents.front()->Select();
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(1500)), 0);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), documents.front());
  EXPECT_TRUE(TurnUntilActive(documents.front()));
}

TEST_F(QtWindowXvfbTest, AnswersToRequestsTheFrontMovedOnFromPostNoClicks) {
  CRecordingWindow* back = OpenDocument("Back", 0, 100);
  CRecordingWindow* front = OpenDocument("Front", 200, 200);
  ASSERT_TRUE(TurnUntilActive(front));
  // Brought forward in turn before X has answered (a loaded machine's
  // Window menu chosen twice, a window opened behind a selection): X
  // answers Back's first request after the program asked its second,
  // which is still to come; none of the answers is the user's.
  for (CRecordingWindow* window : {back, front, back, front}) window->Select();
  int clicks = 0;
  EXPECT_TRUE(TurnUntilActive(front, &clicks));
  clicks += TurnFor(std::chrono::milliseconds(1500));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), front);
  EXPECT_EQ(QApplication::activeWindow(), Widget(front));
}

TEST_F(QtWindowXvfbTest, AClickInABackgroundWindowStillBringsItToTheFrontUnderTheFloater) {
  CFloaterWindow* floater = OpenFloater();
  CRecordingWindow* back = OpenDocument("Back", 0, 100);
  CRecordingWindow* front = OpenDocument("Front", 200, 200);
  ASSERT_TRUE(TurnUntilActive(front));
  TurnFor(std::chrono::milliseconds(200));
  // Where only the back window lies.
  shelltest::PostMouse(kMouseDown, 20, 120, 1);
  shelltest::PostMouse(kMouseUp, 20, 120, 2);
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(1000)), 0);
  EXPECT_EQ(back->fClicks, "C");
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), back);
  EXPECT_EQ(CABCWindow::GetSelected(), floater);
  EXPECT_TRUE(TurnUntilActive(back));
  EXPECT_EQ(front->fClicks, "");
}

TEST_F(QtWindowXvfbTest, AnActivationTheFrameworkDidNotAskForBringsTheWindowToTheFrontOnce) {
  CFloaterWindow* floater = OpenFloater();
  CRecordingWindow* back = OpenDocument("Back", 0, 100);
  CRecordingWindow* front = OpenDocument("Front", 200, 200);
  ASSERT_TRUE(TurnUntilActive(front));
  TurnFor(std::chrono::milliseconds(200));
  // The user, through a window manager, activates the floater, then the
  // front document: each is in front of its kind already (the document
  // behind the floater, as documents always are), so nothing moves.
  Widget(floater)->activateWindow();
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(500)), 0);
  Widget(front)->activateWindow();
  EXPECT_TRUE(TurnUntilActive(front));
  EXPECT_EQ(TurnFor(std::chrono::milliseconds(500)), 0);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), front);
  // Then the back document: one click in its title bar brings it to the
  // front, and the activation that click asks for posts nothing more.
  Widget(back)->activateWindow();
  int clicks = 0;
  EXPECT_TRUE(TurnUntil([back] { return CABCWindow::GetNonFloatingSelected() == back; }, &clicks));
  EXPECT_TRUE(TurnUntilActive(back, &clicks));
  clicks += TurnFor(std::chrono::milliseconds(500));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), back);
  EXPECT_EQ(CABCWindow::GetSelected(), floater);
}

// ---------------------------------------------------------------- the window the user activates

enum class EWindowSystem { kBare, kOpenbox };

// One thing that happens to the windows.
struct SWindowStep {
  enum EKind {
    kActivate,     // the user activates document `target` (window manager, keyboard switch)
    kShowFloater,  // the framework shows the floater, which comes to the front
    kHideFloater,
    kOpen,         // a new document
    kClose,        // document `target` closes
    kWindowMenu,   // document `target` brought forward from the Window menu
  };
  EKind fKind;
  size_t fTarget = 0;
  int fPauseMS = 0;      // after the step has settled
  bool fAtOnce = false;  // the next step follows before this one settles
};

std::string Describe(const SWindowStep& step) {
  static const char* const kNames[] = {"activate", "show floater", "hide floater", "open", "close", "window menu"};
  std::ostringstream text;
  text << kNames[step.fKind];
  if (step.fKind == SWindowStep::kActivate || step.fKind == SWindowStep::kClose ||
      step.fKind == SWindowStep::kWindowMenu)
    text << " " << step.fTarget;
  if (step.fPauseMS > 0) text << ", " << step.fPauseMS << " ms";
  if (step.fAtOnce) text << ", at once";
  return text.str();
}

class QtWindowActivationTest : public QtWindowXvfbTest, public ::testing::WithParamInterface<EWindowSystem> {
 protected:
  bool WantsWindowManager() const override { return GetParam() == EWindowSystem::kOpenbox; }

  void SetUp() override {
    QtWindowXvfbTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fUserReady) << "a second X client with the test extension must open on the Xvfb";
    // Away from every window: X's focus, while it follows the pointer
    // (as the server starts), rests on no window of the program.
    gUser->MovePointer(1020, 4);
    fFloater = OpenFloater();
    if (WantsWindowManager()) {
      // The user works with the program a moment: Qt learns of the window
      // manager, and its clock passes the manager's start (Qt stamps its
      // activation requests with the time of the last event it saw, and
      // the manager refuses ones older than the user's last action).
      TurnFor(std::chrono::milliseconds(100));
      gUser->ActivateThroughWindowManager(Widget(fFloater)->winId());
      TurnUntilActive(fFloater);
      gUser->TypeLetter('k');
      TurnFor(std::chrono::milliseconds(50));
    }
    fFloater->Hide();
  }

  // The framework window X shows active (none: no window of the program).
  CABCWindow* XActive() const {
    const uint64_t active = gUser->ActiveWindow();
    if (active == 0) return nullptr;
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
      CABCWindow* window = CABCWindow::GetEnumWindow(i);
      if (Widget(window)->winId() == active) return window;
    }
    return nullptr;
  }

  std::string Name(const CABCWindow* window) const {
    if (window == nullptr) return "none";
    if (window == fFloater) return "the floater";
    for (size_t i = 0; i < fDocuments.size(); ++i)
      if (fDocuments[i] == window) return "document " + std::to_string(i);
    return "another window";
  }

  // What is wrong with the windows now (empty: nothing): the framework's
  // front window is the one X shows active and Qt has seen it, and the
  // floater, when shown, lies above every document.
  std::string Wrong() const {
    CABCWindow* active = XActive();
    CABCWindow* front = active == fFloater ? CABCWindow::GetSelected() : CABCWindow::GetNonFloatingSelected();
    if (active == nullptr || active != front)
      return "X shows " + Name(active) + " active, the framework has " + Name(front) + " in front";
    if (QApplication::activeWindow() != Widget(active)) return "Qt has not seen the activation of " + Name(active);
    if (fFloater->IsShown()) {
      const std::vector<uint64_t> order = gUser->StackingOrder();
      size_t floater = 0, topDocument = 0;
      for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == Widget(fFloater)->winId()) floater = i + 1;
        for (CRecordingWindow* document : fDocuments)
          if (order[i] == Widget(document)->winId()) topDocument = i + 1;
      }
      if (floater <= topDocument) return "the floater lies under a document";
    }
    return {};
  }

  // Turns until nothing is wrong, then once more after X has done all the
  // user asked, to take in what came late; an answer that came late (a
  // loaded machine's window manager answers in its own time) is followed
  // until all is right again, within the same limit. Clicks activations
  // posted are added to `clicks`.
  std::string Settle(int* clicks) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !TurnUntil([this] { return Wrong().empty(); }, clicks, left)) return Wrong();
      gUser->Sync();
      *clicks += TurnFor(std::chrono::milliseconds(30));
      if (Wrong().empty()) return {};
    }
  }

  // A key typed goes to the document X shows active (the menu commands'
  // window too: the framework's front document).
  std::string TypeKey() {
    auto* active = dynamic_cast<CRecordingWindow*>(XActive());
    if (active == nullptr) return {};  // the floater takes no keys
    std::vector<size_t> before;
    for (CRecordingWindow* document : fDocuments) before.push_back(document->fKeys.size());
    gUser->TypeLetter('k');
    const auto typed = [&] {
      for (size_t i = 0; i < fDocuments.size(); ++i)
        if (fDocuments[i]->fKeys.size() > before[i]) return true;
      return false;
    };
    if (!TurnUntil(typed)) return "the key reached no document";
    for (size_t i = 0; i < fDocuments.size(); ++i)
      if (fDocuments[i] != active && fDocuments[i]->fKeys.size() != before[i])
        return "the key reached " + Name(fDocuments[i]) + ", not " + Name(active);
    if (CABCWindow::GetNonFloatingSelected() != active) return "menu commands go elsewhere";
    return {};
  }

  void Do(const SWindowStep& step) {
    CRecordingWindow* target = step.fTarget < fDocuments.size() ? fDocuments[step.fTarget] : nullptr;
    switch (step.fKind) {
      case SWindowStep::kActivate:
        // Without a window manager, a keyboard switch through the
        // program's own connection (X takes focus requests in the order
        // of their times: one from another client at the current time
        // would hold off the program's own for a while).
        if (WantsWindowManager())
          gUser->ActivateThroughWindowManager(Widget(target)->winId());
        else
          Widget(target)->activateWindow();
        break;
      case SWindowStep::kShowFloater:
        fFloater->Show();
        fFloater->Select();
        break;
      case SWindowStep::kHideFloater:
        fFloater->Hide();
        break;
      case SWindowStep::kOpen: {
        const auto n = static_cast<int16_t>(fOpened++ % 6);
        fDocuments.push_back(OpenDocument("Document", static_cast<int16_t>(30 * n), static_cast<int16_t>(60 + 40 * n)));
        break;
      }
      case SWindowStep::kClose:
        fDocuments.erase(fDocuments.begin() + static_cast<std::ptrdiff_t>(step.fTarget));
        target->TryClosing();
        CABCWindow::CloseAllMarkedForClosing();
        break;
      case SWindowStep::kWindowMenu:
        for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
          if (CABCWindow::GetEnumWindow(i) != target) continue;
          CMenuBar bar;
          bar.HandleMenuSelection(kFirstWindowListCommandID + i);
        }
        break;
    }
  }

  // Runs the steps; after each has settled, checks the windows and types
  // a key. A failure names the seed (if any) and the steps so far.
  void Run(const std::vector<SWindowStep>& steps, const std::string& seed = {}) {
    std::string done;
    int unsettled = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      done += "  " + std::to_string(i) + ": " + Describe(steps[i]) + "\n";
      Do(steps[i]);
      ++unsettled;
      if (steps[i].fAtOnce && i + 1 < steps.size()) continue;
      int clicks = 0;
      std::string wrong = Settle(&clicks);
      if (wrong.empty()) wrong = TypeKey();
      // One click for a user's activation, and one for an answer the front
      // moved on from, at most, per step.
      if (wrong.empty() && clicks > 2 * unsettled) wrong = std::to_string(clicks) + " clicks posted";
      unsettled = 0;
      if (!wrong.empty()) {
        ADD_FAILURE() << wrong << "\n" << seed << "steps:\n" << done;
        return;
      }
      if (steps[i].fPauseMS > 0) TurnFor(std::chrono::milliseconds(steps[i].fPauseMS));
    }
  }

  // Opens `count` documents, the last in front and active.
  void OpenDocuments(int count) {
    for (int i = 0; i < count; ++i) Do({SWindowStep::kOpen});
    int clicks = 0;
    ASSERT_EQ(Settle(&clicks), "");
  }

  CFloaterWindow* fFloater = nullptr;
  std::vector<CRecordingWindow*> fDocuments;
  int fOpened = 0;
};

// A modal dialog with a text field that has the keys, as the name dialog.
class CFieldDialog : public CModalDialog {
 public:
  explicit CFieldDialog(CApplication* application) : CModalDialog(application, kNoContextHelp, "Name") {
    fField = new CSingleLineTextEditView(GetRootView(), 16, CSingleLineTextEditView::kPassEnterToSuperView);
    CLocalRect place(10, 10, 190, static_cast<int16_t>(10 + CSingleLineTextEditView::kHeight));
    fField->Position(&place);
    AddToEndOfTabOrder(fField);
    SetFocusView(fField);
  }
  ~CFieldDialog() override { delete fField; }
  void HandleChangeRequests() override {
    fField->GetRequestedChange();
    CModalDialog::HandleChangeRequests();
  }
  std::string Text() const {
    char text[CSingleLineTextEditView::kMaxLength + 1] = {};
    fField->GetString(text);
    return text;
  }

 private:
  CSingleLineTextEditView* fField;
};

TEST_P(QtWindowActivationTest, AModalDialogKeepsTheKeysFromItsFirstKeyOn) {
  // When the keys are typed: as the dialog opens (X still has the document
  // active), or once it is active and the document's activation is
  // answered after its own (a click on the toolbar asks for the document's
  // and opens the dialog).
  for (const bool lateActivation : {false, true}) {
    SCOPED_TRACE(lateActivation ? "the document's activation answered late" : "typed as the dialog opens");
    OpenDocuments(1);
    CRecordingWindow* document = fDocuments.back();
    auto* dialog = new CFieldDialog(fApp.get());
    const CGlobalRect frame(400, 300, 600, 340);
    dialog->PrimeAtPos(&frame);
    dialog->SetModalFlag(true);
    if (lateActivation) {
      ASSERT_TRUE(TurnUntil([&] { return XActive() == dialog && QApplication::activeWindow() == Widget(dialog); }));
      // At X's time now, later than any the program has seen: X refuses
      // the program's own requests with older times until it sees a key.
      if (WantsWindowManager())
        gUser->ActivateThroughWindowManager(Widget(document)->winId());
      else
        gUser->Focus(Widget(document)->winId());
    }
    for (const char letter : {'n', 'a', 'm', 'e'}) gUser->TypeLetter(letter);
    EXPECT_TRUE(TurnUntil([&] { return dialog->Text() == "name"; })) << "the field holds \"" << dialog->Text() << "\"";
    EXPECT_TRUE(document->fKeys.empty()) << "a key reached the document under the dialog";
    EXPECT_TRUE(TurnUntil([&] { return XActive() == dialog; })) << "X shows " << Name(XActive()) << " active";
    delete dialog;
    Do({SWindowStep::kClose, 0});
  }
}

// Two documents, Back (0) and Front (1), Front in front; the rows of what
// follows.
struct SWindowRow {
  const char* fName;
  std::vector<SWindowStep> fSteps;
};

TEST_P(QtWindowActivationTest, TheFrontWindowFollowsTheUsersActivations) {
  using S = SWindowStep;
  const std::vector<SWindowRow> rows = {
      {"Back, Front, Back 0.3 s apart",
       {{S::kActivate, 0, 300}, {S::kActivate, 1, 300}, {S::kActivate, 0, 300}}},
      {"the floater raised first, back to Front 1 s after Back",
       {{S::kShowFloater}, {S::kActivate, 0, 1000}, {S::kActivate, 1}}},
      {"a floater shown and hidden between activations",
       {{S::kActivate, 0}, {S::kShowFloater}, {S::kHideFloater}, {S::kActivate, 1}, {S::kShowFloater},
        {S::kActivate, 0}, {S::kHideFloater}, {S::kActivate, 1}}},
      {"Back activated and closed before X has answered",
       {{S::kActivate, 0, 0, true}, {S::kClose, 0}}},
  };
  for (const SWindowRow& row : rows) {
    SCOPED_TRACE(row.fName);
    OpenDocuments(2);
    Run(row.fSteps);
    fFloater->Hide();
    while (!fDocuments.empty()) Do({SWindowStep::kClose, 0});
  }
}

TEST_P(QtWindowActivationTest, TheFrontWindowFollowsASeededRandomSequence) {
  const char* seedText = std::getenv("QUORVEX_WINDOW_SEED");
  const char* stepsText = std::getenv("QUORVEX_WINDOW_STEPS");
  const uint32_t seed = seedText != nullptr ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10)) : 1216;
  const int count = stepsText != nullptr ? std::atoi(stepsText) : 100;
  std::mt19937 random(seed);
  const auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  OpenDocuments(2);
  // The sequence is made as it runs: what may happen depends on what is open.
  std::vector<SWindowStep> steps;
  size_t documents = 2;
  bool floaterShown = false;
  for (int i = 0; i < count; ++i) {
    SWindowStep step{SWindowStep::kActivate};
    const size_t roll = below(10);
    if (roll < 5) {
      step = {SWindowStep::kActivate, below(documents)};
    } else if (roll < 7) {
      step = {floaterShown ? SWindowStep::kHideFloater : SWindowStep::kShowFloater};
      floaterShown = !floaterShown;
    } else if (roll < 8) {
      step = {SWindowStep::kWindowMenu, below(documents)};
    } else if (roll < 9 && documents < 5) {
      step = {SWindowStep::kOpen};
      ++documents;
    } else if (documents > 1) {
      step = {SWindowStep::kClose, below(documents)};
      --documents;
    }
    // Now and then a pause, as a user's, or after an activation the next
    // step at once, before the window system has answered. (Not after a
    // floater shown or hidden: a window manager may take a window shown
    // again at once for a new one and drop its keep-above state.)
    const size_t timing = below(10);
    const bool activates = step.fKind == SWindowStep::kActivate || step.fKind == SWindowStep::kWindowMenu;
    if (timing == 0) step.fPauseMS = 300;
    if (timing >= 8 && activates) step.fAtOnce = true;
    steps.push_back(step);
  }
  Run(steps, "seed " + std::to_string(seed) + " (QUORVEX_WINDOW_SEED), ");
}

// ---------------------------------------------------------------- the first clicks after an activation

// How a document comes to be the active one.
enum class EActivation {
  kOpened,              // a new document (File New or Open, a file handed over)
  kWindowMenu,          // chosen in the Window menu
  kWindowManager,       // a task bar's request (no window manager: a keyboard switch)
  kAltTab,              // the window manager's task switcher
  kTitleBar,            // a click in its title bar
  kMenuEscape,          // a context menu in the active document closed by Escape
  kMenuClickElsewhere,  // or by a click elsewhere in the document
  kFromAnotherProgram,  // the front document, from another program's window
};

struct SActivationRow {
  const char* fName;
  EActivation fHow;
  bool fNeedsWindowManager = false;
};

// Whatever way a document became active, the first right-click in it opens
// the context menu of the view under it and the first left click reaches
// that view. The loop here turns no idle pass: the clicks come before any
// pass saw the pointer arrive, as when the user clicks the moment the
// pointer gets there or before the program has heard it is in front again.
TEST_P(QtWindowActivationTest, TheFirstClicksAfterEveryActivationReachTheViewsUnderThem) {
  const std::vector<SActivationRow> rows = {
      {"a new document", EActivation::kOpened},
      {"the Window menu", EActivation::kWindowMenu},
      {"the window manager or a keyboard switch", EActivation::kWindowManager},
      {"Alt+Tab", EActivation::kAltTab, true},
      {"a click in the title bar", EActivation::kTitleBar, true},
      {"a context menu closed by Escape", EActivation::kMenuEscape},
      {"a context menu closed by a click elsewhere", EActivation::kMenuClickElsewhere},
      {"back from another program, clicked at once", EActivation::kFromAnotherProgram},
  };
  // Two views in each document, the left and the right half, in the
  // documents' order.
  std::vector<std::unique_ptr<shelltest::CRestingMouseView>> views;
  const auto addViews = [&views](CRecordingWindow* document) {
    const CLocalRect halves[] = {{0, 0, 140, 150}, {150, 0, 290, 150}};
    for (const CLocalRect& half : halves) {
      views.push_back(std::make_unique<shelltest::CRestingMouseView>(document->GetRootView()));
      views.back()->Position(&half);
    }
  };
  // The left (0) or right (1) view of a document.
  const auto viewOf = [&](CRecordingWindow* document, size_t half) -> shelltest::CRestingMouseView& {
    const auto index = static_cast<size_t>(std::find(fDocuments.begin(), fDocuments.end(), document) -
                                           fDocuments.begin());
    return *views.at(2 * index + half);
  };
  const auto screenPoint = [](CABCWindow* window, int16_t x, int16_t y) {
    CGlobalRect client;
    window->GetClientRect(&client);
    return QPoint(client.fLeft + x, client.fTop + y);
  };
  constexpr int16_t kLeftX = 70, kRightX = 220, kY = 75;
  OpenDocuments(2);
  for (CRecordingWindow* document : fDocuments) addViews(document);
  for (const SActivationRow& row : rows) {
    if (row.fNeedsWindowManager && !WantsWindowManager()) continue;
    SCOPED_TRACE(row.fName);
    auto* front = dynamic_cast<CRecordingWindow*>(CABCWindow::GetNonFloatingSelected());
    ASSERT_NE(front, nullptr);
    // A document behind the front one, of the first two: their title bars
    // lie clear of the other documents.
    CRecordingWindow* back = fDocuments[0] != front ? fDocuments[0] : fDocuments[1];
    const size_t backIndex = back == fDocuments[0] ? 0 : 1;
    const QPoint right = screenPoint(front, kRightX, kY), left = screenPoint(front, kLeftX, kY);
    // A context menu of the front document's right view, ended by the user
    // once it shows.
    bool menuEnded = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* popUp = QApplication::activePopupWidget();
      if (popUp == nullptr || popUp->windowHandle() == nullptr || !popUp->windowHandle()->isExposed())
        return;
      user.stop();
      if (row.fHow == EActivation::kMenuEscape)
        gUser->TypeKey(XK_Escape);
      else
        gUser->Click(left.x(), left.y());
    });
    // Another program's window, closed with the row.
    struct SOtherWindow {
      uint64_t fId = 0;
      ~SOtherWindow() {
        if (fId != 0) gUser->CloseWindow(fId);
      }
    } other;
    QTimer watchdog;  // a menu that never ends fails the row, not the run
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      while (QWidget* popUp = QApplication::activePopupWidget()) popUp->close();
    });
    switch (row.fHow) {
      case EActivation::kOpened:
        Do({SWindowStep::kOpen});
        addViews(fDocuments.back());
        break;
      case EActivation::kWindowMenu:
        Do({SWindowStep::kWindowMenu, backIndex});
        break;
      case EActivation::kWindowManager:
        Do({SWindowStep::kActivate, backIndex});
        break;
      case EActivation::kAltTab:
        gUser->PressAltTab(1);
        break;
      case EActivation::kTitleBar: {
        const auto frame = gUser->FrameRect(Widget(back)->winId());
        gUser->Click((frame.fLeft + frame.fRight) / 2, frame.fTop + 5);
        break;
      }
      case EActivation::kMenuEscape:
      case EActivation::kMenuClickElsewhere: {
        shelltest::CRestingMouseView& view = viewOf(front, 1);
        view.fOnContextMenu = [&](const CLocalPoint&) {
          CMenu menu("Context", 0, 0);
          menu.AppendItem("Cut", 0u);
          uint16_t index = 0;
          CMenu* chosen = nullptr;
          user.start(10);
          watchdog.start(10000);
          EXPECT_FALSE(menu.DoContextMenu(front, static_cast<int16_t>(right.x()),
                                          static_cast<int16_t>(right.y()), &index, &chosen));
          menuEnded = true;
        };
        gUser->Click(right.x(), right.y(), 3);
        EXPECT_TRUE(TurnUntil([&] { return menuEnded; })) << "the context menu did not open";
        view.fOnContextMenu = nullptr;
        break;
      }
      case EActivation::kFromAnotherProgram: {
        // The program hears it is in front again a little after it is: the
        // user clicks before that.
        other.fId = gUser->OpenWindow("Other", 600, 420, 300, 200);
        ASSERT_NE(other.fId, 0U);
        const auto activate = [this](uint64_t window) {
          if (WantsWindowManager())
            gUser->ActivateThroughWindowManager(window);
          else
            gUser->FocusWindow(window);
        };
        activate(other.fId);
        ASSERT_TRUE(TurnUntil([this] { return !fApp->IsActive(); }))
            << "the program never went to the background";
        activate(Widget(front)->winId());
        ASSERT_TRUE(TurnUntilActive(front));
        break;
      }
    }
    const bool atOnce = row.fHow == EActivation::kFromAnotherProgram;
    int clicks = 0;
    if (!atOnce) {
      ASSERT_EQ(Settle(&clicks), "");
    }
    auto* active = dynamic_cast<CRecordingWindow*>(CABCWindow::GetNonFloatingSelected());
    ASSERT_NE(std::find(fDocuments.begin(), fDocuments.end(), active), fDocuments.end());
    shelltest::CRestingMouseView& leftView = viewOf(active, 0);
    shelltest::CRestingMouseView& rightView = viewOf(active, 1);
    // The pointer rests off every window, where an idle pass saw it last.
    if (!atOnce) {
      gUser->MovePointer(1020, 760);
      TurnFor(std::chrono::milliseconds(30));
      CABCWindow::AdjustMouse();
      ASSERT_EQ(CView::GetMouseView(), nullptr);
    }
    const int menus = rightView.fContextMenus, leftClicks = leftView.fClicks;
    const QPoint rightPoint = screenPoint(active, kRightX, kY),
                 leftPoint = screenPoint(active, kLeftX, kY);
    gUser->Click(rightPoint.x(), rightPoint.y(), 3);
    EXPECT_TRUE(TurnUntil([&] { return rightView.fContextMenus > menus; }))
        << "the first right-click opened no context menu";
    gUser->Click(leftPoint.x(), leftPoint.y());
    EXPECT_TRUE(TurnUntil([&] { return leftView.fClicks > leftClicks; }))
        << "the first left click did not reach the view";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, QtWindowActivationTest,
                         ::testing::Values(EWindowSystem::kBare, EWindowSystem::kOpenbox),
                         [](const ::testing::TestParamInfo<EWindowSystem>& info) {
                           return info.param == EWindowSystem::kBare ? "NoWindowManager" : "Openbox";
                         });

}  // namespace
