// SIGTERM and SIGINT become the quit request through the event queue; a
// quit request from outside (a signal, the session ending) closes an open
// dialog, alert or pop-up menu as Cancel would, then quits as Quit does,
// whether the program or another one has the focus, innermost window
// first, and once a Cancel that could not act can.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMetaMethod>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Interface/EventQueue.h"
#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Platform/PosixQuitSignals.h"
#include "Core/Platform/QtFileDialogs.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using shelltest::CRecordingApplication;
using shelltest::CRecordingWindow;

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

class QuitSignals : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    CEventQueue::Reset();
    MacInstallQtPlatform();
    ASSERT_TRUE(CQuitSignals::Install());
  }
  void TearDown() override {
    CQuitSignals::Remove();
    MacRemoveQtPlatform();
    CEventQueue::Reset();
  }
};

TEST_P(QuitSignals, BecomeOneQuitRequest) {
  raise(GetParam());
  raise(GetParam());  // two in a row: still one request
  EventRecord event;
  bool got = false;
  for (int i = 0; i < 50 && !got; ++i) got = CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 1);
  ASSERT_TRUE(got);
  ASSERT_NE(event.fHighLevel, nullptr);
  EXPECT_EQ(event.fHighLevel->fEventID, kQuitApplicationEvent);
  for (int i = 0; i < 5; ++i) CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 1);
  EXPECT_FALSE(CEventQueue::IsPending(kHighLevelEventMask));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignals, ::testing::Values(SIGTERM, SIGINT));

// --- a quit request from outside while something modal is open

// How the request comes.
enum class EOrigin { kSignal, kSessionEnd };

// What is open when it comes.
enum class EOpen {
  kDialog,            // a modal dialog with OK and Cancel
  kAlert,             // an alert box offering Cancel
  kPopUpInDialog,     // a pop-up button's menu inside a modal dialog
  kPopUpOverRequest,  // the same, opened while a request to open a file waits
  kFileDialog,        // the platform's file dialog (a loop of Qt's own)
  kReplaceQuestion,   // the file dialog's question whether to replace a file
};

struct SQuitRow {
  EOpen fOpen;
  EOrigin fOrigin;
  bool fUnsavedWork;  // a document whose Quit question the user cancels
};

// Far beyond any stall of a loaded machine: only a dialog or a menu that
// never ends meets it.
constexpr std::chrono::seconds kWatchdog{20};

// The desktop session ends, as Qt's session management reports it (the
// session manager itself is not looked at).
void EndSession() {
  const QMetaMethod signal = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest);
  void* arguments[] = {nullptr, nullptr};
  QMetaObject::activate(qApp, &QGuiApplication::staticMetaObject,
                        signal.methodIndex() - QGuiApplication::staticMetaObject.methodOffset(), arguments);
}

// A modal dialog as the program's are: OK the default, Cancel the cancel
// button (the alert box's layout gives their places), and a pop-up button.
class CAnswerDialog : public CModalDialog {
 public:
  CAnswerDialog(CApplication* owner, std::string* answer)
      : CModalDialog(owner, kNoContextHelp, kAlertBoxDialogID), fAnswer(answer) {}
  ~CAnswerDialog() override {
    SetDefaultItem(nullptr);
    SetCancelItem(nullptr);
  }
  void PrimeAtPos(const CGlobalRect* frame) override {
    fOK = std::make_unique<CPushButtonView>(GetRootView(), GetDialogItemInfo(1));
    fCancel = std::make_unique<CPushButtonView>(GetRootView(), GetDialogItemInfo(2));
    fPopUp = std::make_unique<CPopupButtonView>(GetRootView());
    const CLocalRect place(10, 10, 160, 31);
    fPopUp->Position(&place);
    fMenu.AppendItem("Port 1", 0u);
    fMenu.AppendItem("Port 2", 0u);
    fPopUp->ConnectMenu(&fMenu);
    SetDefaultItem(fOK.get());
    SetCancelItem(fCancel.get());
    CModalDialog::PrimeAtPos(frame);
  }
  void HandleChangeRequests() override {
    CModalDialog::HandleChangeRequests();
    int16_t index = 0;
    if (fPopUp->GetRequestedSelection(&index)) *fAnswer = "chose from the pop-up";
    for (auto* button : {fOK.get(), fCancel.get()}) {
      if (!button->IsActionRequested()) continue;
      *fAnswer = button == fOK.get() ? "OK" : "Cancel";
      if (fOnAnswer) fOnAnswer(*fAnswer);
      TryClosing();
    }
  }
  // Cancel is disabled while `fBusy` holds, as a transfer dialog's Exit is
  // while its transfer runs.
  void SetupState() override {
    if (fCancel != nullptr && fBusy) fCancel->SetEnabled(!fBusy());
    CModalDialog::SetupState();
  }
  void OpenPopUp() { fPopUp->Click(CClickSpec(CClickSpec::kClick, 50, 20, 0, CModifierKeyStatus())); }

  std::function<void(const std::string&)> fOnAnswer;
  std::function<bool()> fBusy;

 private:
  std::string* fAnswer;
  CMenu fMenu;
  std::unique_ptr<CPushButtonView> fOK;
  std::unique_ptr<CPushButtonView> fCancel;
  std::unique_ptr<CPopupButtonView> fPopUp;
};

bool AModalWindowIsOpen() {
  if (qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr) return true;
  for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
    if (CABCWindow::GetEnumWindow(i)->IsModal()) return true;
  }
  return false;
}

class QuitUnderModal : public ::testing::TestWithParam<SQuitRow> {
 protected:
  void SetUp() override {
    fApp = shelltest::StartQtApplication();
    ASSERT_TRUE(CQuitSignals::Install());
  }
  void TearDown() override {
    CQuitSignals::Remove();
    shelltest::EndQtApplication(&fApp);
  }

  static void RequestQuit(EOrigin origin) {
    if (origin == EOrigin::kSignal)
      std::raise(SIGTERM);
    else
      EndSession();
  }

  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_P(QuitUnderModal, ClosesItAsCancelAndQuits) {
  const SQuitRow& row = GetParam();
  CRecordingWindow* document = nullptr;
  if (row.fUnsavedWork) {
    document = new CRecordingWindow("Unsaved");
    document->fCloseAnswer = false;  // the user cancels Quit's question
    const CGlobalRect frame(20, 40, 320, 240);
    document->PrimeAtPos(&frame);
  }
  // Once the dialog or the menu shows, the quit request comes; should
  // neither ever end, the watchdog ends them.
  const bool popUp = row.fOpen == EOpen::kPopUpInDialog || row.fOpen == EOpen::kPopUpOverRequest;
  bool asked = false;
  bool stuck = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (asked || !(popUp ? QApplication::activePopupWidget() != nullptr : AModalWindowIsOpen())) return;
    asked = true;
    RequestQuit(row.fOrigin);
  });
  user.start(10);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    stuck = true;
    while (QWidget* open = QApplication::activePopupWidget()) open->close();
    while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
      if (CABCWindow::GetEnumWindow(i)->IsModal()) CABCWindow::GetEnumWindow(i)->MarkForClosing();
    }
  });
  watchdog.start(kWatchdog);

  std::string answer = "none";
  if (row.fOpen == EOpen::kAlert) {
    const CAlertBox::EResult result = CAlertBox::DoDefaultAlert("[NOTE]Send the patch?[Cancel][Send]");
    answer = result == CAlertBox::kResult2 ? "Cancel" : result == CAlertBox::kDefaultResult1 ? "Send" : "none";
  } else if (row.fOpen == EOpen::kFileDialog || row.fOpen == EOpen::kReplaceQuestion) {
    CFileDialogChooser* platform = CFileDialogChooser::Get();
    SFileDialogRequest request;
    request.fKind = row.fOpen == EOpen::kFileDialog ? SFileDialogRequest::kOpenFile : SFileDialogRequest::kSaveFile;
    request.fClientName = "Shell Test";
    request.fFilters.push_back({"Patch", {".pch"}});
    if (row.fOpen == EOpen::kFileDialog)
      answer = platform->Choose(request).fConfirmed ? "Open" : "Cancel";
    else
      answer = platform->ConfirmReplace(request, "/tmp/Existing.pch") ? "Replace" : "Cancel";
  } else {
    auto* dialog = new CAnswerDialog(fApp.get(), &answer);
    dialog->PrimeAtCentre();
    bool opened = false;
    fApp->fOnIdle = [&] {
      if (popUp && !opened) {
        opened = true;
        // Under the dialog a request from outside waits for the main loop.
        if (row.fOpen == EOpen::kPopUpOverRequest)
          MacPostHighLevelEvent(kOpenDocumentsEvent, {std::filesystem::temp_directory_path().string()});
        dialog->OpenPopUp();
      }
    };
    CModalDialog::DoModalDialog(dialog);
    fApp->fOnIdle = nullptr;
  }
  EXPECT_TRUE(asked);
  EXPECT_FALSE(stuck) << "still open " << kWatchdog.count() << " s after the quit request";
  EXPECT_EQ(answer, "Cancel");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // Then Quit: the windows are asked; unsaved work's question is answered
  // by the user, else the program quits.
  const auto done = [&] {
    return fApp->GetRunState() == CApplication::kQuitting || (document != nullptr && document->fCloseAsked > 0);
  };
  EXPECT_TRUE(fApp->TurnUntil(done, 1000));
  EXPECT_EQ(fApp->fSaveAllCount, 1);
  if (row.fUnsavedWork) {
    EXPECT_EQ(fApp->GetRunState(), CApplication::kRunningEventLoop);
    EXPECT_EQ(CABCWindow::CountWindows(), 1);
  } else {
    EXPECT_EQ(fApp->GetRunState(), CApplication::kQuitting);
  }
}

std::vector<SQuitRow> QuitRows() {
  std::vector<SQuitRow> rows;
  for (const EOpen open :
       {EOpen::kDialog, EOpen::kAlert, EOpen::kPopUpInDialog, EOpen::kPopUpOverRequest, EOpen::kFileDialog,
        EOpen::kReplaceQuestion}) {
    for (const EOrigin origin : {EOrigin::kSignal, EOrigin::kSessionEnd}) {
      for (const bool unsaved : {false, true}) rows.push_back({open, origin, unsaved});
    }
  }
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<SQuitRow>& info) {
  const SQuitRow& row = info.param;
  static const char* const kOpenNames[] = {"Dialog",     "Alert",          "PopUpInDialog", "PopUpOverRequest",
                                           "FileDialog", "ReplaceQuestion"};
  std::string name = kOpenNames[static_cast<int>(row.fOpen)];
  name += row.fOrigin == EOrigin::kSignal ? "_Sigterm" : "_SessionEnd";
  name += row.fUnsavedWork ? "_UnsavedWork" : "_NothingUnsaved";
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, QuitUnderModal, ::testing::ValuesIn(QuitRows()), RowName);

// --- a quit request from outside whatever is open and wherever the focus is

// What is open when the request comes.
enum class EStack {
  kDialog,             // a modal dialog
  kAlert,              // an alert offering Cancel
  kDialogUnderAlert,   // an alert the dialog opened
  kDialogUnderDialog,  // a second dialog the first opened
  kTransfer,           // a dialog whose Cancel waits for its transfer to end
};

// Where the focus is when it comes.
enum class EFocus {
  kOtherProgram,  // the user went to another program: the windows are inactive
  kEditor,        // the innermost window has the keys
};

struct SStackRow {
  EStack fStack;
  EFocus fFocus;
};

constexpr const char* kAlertScript = "[NOTE]Send the patch?[Cancel][Send]";
// The program's clock moves this much on every turn of the loop.
constexpr uint32_t kTurnMS = 50;
// How long the transfer runs on after the request.
constexpr int32_t kTransferLeftMS = 200;
// What the request may take, on the program's clock, to close everything.
constexpr int32_t kCarriedOutMS = 1000;
// Past this on the program's clock the request counts as lost.
constexpr int32_t kLostMS = 6000;

const char* AlertAnswer(CAlertBox::EResult result) {
  return result == CAlertBox::kResult2 ? "Cancel" : result == CAlertBox::kDefaultResult1 ? "Send" : "none";
}

// The other program becomes active, as the platform reports it.
void PostSuspend() {
  EventRecord suspend;
  suspend.what = kOSEvent;
  suspend.message = kSuspendResumeMessage << 24;
  CEventQueue::Post(suspend);
}

class QuitWhateverIsOpen : public ::testing::TestWithParam<SStackRow> {
 protected:
  void SetUp() override {
    fApp = shelltest::StartQtApplication();
    // Every turn is an idle pass, without a sleep: the idle hook moves the
    // clock.
    fApp->StartBoostIdle();
    fApp->SetIdleRate(0);
    ASSERT_TRUE(CQuitSignals::Install());
  }
  void TearDown() override {
    CQuitSignals::Remove();
    fApp->fOnIdle = nullptr;
    fApp->StopBoostIdle();
    shelltest::EndQtApplication(&fApp);
  }

  testsupport::TestClock fClock;
  std::unique_ptr<CRecordingApplication> fApp;
};

TEST_P(QuitWhateverIsOpen, ClosesEachWindowAsCancelInnermostFirstThenQuits) {
  const SStackRow& row = GetParam();
  const bool nested = row.fStack == EStack::kDialogUnderAlert || row.fStack == EStack::kDialogUnderDialog;
  bool transferRunning = row.fStack == EStack::kTransfer;
  std::vector<std::string> closed;
  int32_t requestMS = 0;
  int32_t canActMS = 0;  // when the last window's Cancel can act
  int32_t firstAnswerMS = 0;
  int32_t lastAnswerMS = 0;
  const auto answered = [&](const std::string& who, const std::string& answer) {
    closed.push_back(who + " " + answer);
    lastAnswerMS = fClock.NowMS();
    if (closed.size() == 1) firstAnswerMS = lastAnswerMS;
  };
  // Opens the alert or a dialog, and returns once it has ended.
  const auto run = [&](bool alert, const char* who, bool busy) {
    if (alert) {
      answered("alert", AlertAnswer(CAlertBox::DoDefaultAlert(kAlertScript)));
      return;
    }
    std::string answer = "none";
    auto* dialog = new CAnswerDialog(fApp.get(), &answer);
    dialog->fOnAnswer = [&answered, who](const std::string& given) { answered(who, given); };
    if (busy) dialog->fBusy = [&] { return transferRunning; };
    dialog->PrimeAtCentre();
    CModalDialog::DoModalDialog(dialog);
  };
  bool innerOpened = false;
  bool requested = false;
  bool lost = false;
  // Each turn: the clock moves; the inner window opens; then the focus
  // leaves (for another program) and the request comes; the transfer ends
  // when its time is up; and should the request be lost, every window
  // still open is closed by hand.
  fApp->fOnIdle = [&] {
    fClock.AdvanceMS(kTurnMS);
    const int32_t now = fClock.NowMS();
    if (nested && !innerOpened) {
      innerOpened = true;
      run(row.fStack == EStack::kDialogUnderAlert, "inner dialog", false);
      return;
    }
    if (!requested) {
      if (row.fFocus == EFocus::kOtherProgram && fApp->IsActive()) {
        if (!CEventQueue::IsPending(EventMaskBit(kOSEvent))) PostSuspend();
        return;
      }
      requested = true;
      requestMS = canActMS = now;
      std::raise(SIGTERM);
      return;
    }
    if (transferRunning && now - requestMS >= kTransferLeftMS) {
      transferRunning = false;
      canActMS = now;
      CABCApplication::ForceSetup();
    }
    if (!lost && now - canActMS > kLostMS) {
      lost = true;
      for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
        if (CABCWindow::GetEnumWindow(i)->IsModal()) CABCWindow::GetEnumWindow(i)->MarkForClosing();
      }
    }
  };

  run(row.fStack == EStack::kAlert, "dialog", row.fStack == EStack::kTransfer);
  fApp->fOnIdle = nullptr;

  EXPECT_TRUE(requested);
  EXPECT_FALSE(lost) << "windows still open " << kLostMS << " ms after the request";
  const std::vector<std::string> expected =
      row.fStack == EStack::kDialogUnderAlert    ? std::vector<std::string>{"alert Cancel", "dialog Cancel"}
      : row.fStack == EStack::kDialogUnderDialog ? std::vector<std::string>{"inner dialog Cancel", "dialog Cancel"}
      : row.fStack == EStack::kAlert             ? std::vector<std::string>{"alert Cancel"}
                                                 : std::vector<std::string>{"dialog Cancel"};
  EXPECT_EQ(closed, expected);
  EXPECT_GE(firstAnswerMS, canActMS) << "closed before its Cancel could act";
  EXPECT_LE(lastAnswerMS - canActMS, kCarriedOutMS);

  // Then Quit, as usual.
  EXPECT_TRUE(fApp->TurnUntil([&] { return fApp->GetRunState() == CApplication::kQuitting; }));
  EXPECT_EQ(fApp->fSaveAllCount, 1);
}

std::vector<SStackRow> StackRows() {
  std::vector<SStackRow> rows;
  for (const EStack stack :
       {EStack::kDialog, EStack::kAlert, EStack::kDialogUnderAlert, EStack::kDialogUnderDialog, EStack::kTransfer}) {
    for (const EFocus focus : {EFocus::kOtherProgram, EFocus::kEditor}) rows.push_back({stack, focus});
  }
  return rows;
}

std::string StackRowName(const ::testing::TestParamInfo<SStackRow>& info) {
  static const char* const kStackNames[] = {"Dialog", "Alert", "DialogUnderAlert", "DialogUnderDialog",
                                            "TransferDialog"};
  return std::string(kStackNames[static_cast<int>(info.param.fStack)]) +
         (info.param.fFocus == EFocus::kOtherProgram ? "_OtherProgramActive" : "_EditorInFront");
}

INSTANTIATE_TEST_SUITE_P(Rows, QuitWhateverIsOpen, ::testing::ValuesIn(StackRows()), StackRowName);

}  // namespace
