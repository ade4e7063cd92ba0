// The transfer log dialog: its layout, the scroll bar over the log's lines,
// keys that scroll but never close, and "Close" through the event layer.
// Writes dialog-log.png (in the working folder) for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Interface/InputSource.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/ShellTestSupport.h"
#include "portable/Dialogs/DialogLog.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using ctltest::RectIs;

namespace {

// Initialised before main, so the Qt environment is registered before gtest runs its first test.
// gtest takes ownership of the object; the pointer exists only to give the call a place to run.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

// Gives each test a running application, a parent window and an empty log that the dialog reads.
// Tests then either call the controls directly after a ForceSetup pass, or hand the dialog to
// RunModal and drive it with posted events.
class DialogLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::ApplicationResources();
    // The queue is emptied here and again after BeginRunning, so neither an earlier test's events
    // nor any posted during start-up reach the test.
    CEventQueue::Reset();
    fApp = std::make_unique<shelltest::CRecordingApplication>();
    fApp->Initialize();
    fApp->BeginRunning();
    CEventQueue::Reset();
    fParent = new shelltest::CRecordingWindow("Bank download");
    const CGlobalRect frame(50, 50, 450, 350);
    fParent->PrimeAtPos(&frame);
  }
  void TearDown() override {
    // The callback goes first because it may refer to locals of a finished test. The windows are
    // deleted while the application still exists, and fLog, a member, outlives them both.
    fApp->fOnIdle = nullptr;
    shelltest::DeleteAllWindows();
    fApp.reset();
    CEventQueue::Reset();
  }

  CDialogLog* OpenLog(const std::string& title = "Log") {
    auto* dialog = new CDialogLog(fParent, fLog, title);
    dialog->PrimeAtCentre();
    return dialog;
  }
  void AddLines(int count) {
    for (int i = 1; i <= count; ++i) fLog.AddString(("Patch " + std::to_string(i) + " stored").c_str());
  }
  // Runs the dialog modally; `step` is called on each idle pass with its
  // number and ends the run early by answering false. Fails rather than
  // hang when the dialog never closes.
  void RunModal(CDialogLog* dialog, const std::function<void(int)>& step) {
    int turn = 0;
    fApp->fOnIdle = [&] {
      ++turn;
      // ADD_FAILURE records the failure without leaving the function, so TryClosing can still end
      // the modal loop. From pass 301 on, step is no longer called.
      if (turn > 300) {
        ADD_FAILURE() << "the dialog did not close";
        dialog->TryClosing();
        return;
      }
      step(turn);
    };
    CModalDialog::DoModalDialog(dialog);
    // The callback holds references to turn and step, which end with this call.
    fApp->fOnIdle = nullptr;
  }
  // Builds a key press for calling HandleKeyDownUp directly, without the event queue that PostKey
  // goes through.
  static CKeySpec Key(CKeySpec::EVirtualKey key) {
    CKeySpec spec;
    spec.fVirtualKey = key;
    spec.fState = CKeySpec::kDown;
    return spec;
  }

  CStringList fLog{200, 80};
  std::unique_ptr<shelltest::CRecordingApplication> fApp;
  shelltest::CRecordingWindow* fParent = nullptr;
};

TEST_F(DialogLogTest, ItIsBuiltInCodeWithTheTextItsBarAndCloseIn300By300) {
  CDialogLog* dialog = OpenLog("Download log");
  const CLocalRect inner = dialog->GetInnerRect();
  EXPECT_TRUE(RectIs(inner, 0, 0, 300, 300));
  char title[256];
  dialog->GetTitle(title);
  EXPECT_STREQ(title, "Download log");
  // Text and bar share the edge x = 272, and the frame lies 2 pixels outside the pair: 13 - 2 = 11
  // on the left, 287 + 2 = 289 on the right.
  EXPECT_TRUE(RectIs(dialog->GetTextView().GetRect(), 13, 15, 272, 243));
  EXPECT_TRUE(RectIs(dialog->GetScrollBar().GetRect(), 272, 15, 287, 243));
  EXPECT_TRUE(RectIs(dialog->GetCloseButton().GetRect(), 229, 259, 287, 285));
  EXPECT_TRUE(RectIs(dialog->GetScrollTextRect(), 11, 13, 289, 245));
  // Close is both default and cancel item, yet Return and Escape must not trigger it; the modal
  // test below checks that.
  EXPECT_EQ(dialog->GetDefaultItem(), &dialog->GetCloseButton());
  EXPECT_EQ(dialog->GetCancelItem(), &dialog->GetCloseButton());
  CGlobalRect client;
  dialog->GetClientRect(&client);
  EXPECT_EQ(client.GetWidth(), 300);
  EXPECT_EQ(client.GetHeight(), 300);
}

TEST_F(DialogLogTest, ALogThatFitsShowsTheBarDisabledAtZero) {
  AddLines(3);
  CDialogLog* dialog = OpenLog();
  CABCApplication::ForceSetup();
  EXPECT_FALSE(dialog->GetScrollBar().IsEnabled());
  EXPECT_EQ(dialog->GetScrollBar().GetPos(), 0);
  dialog->GetScrollBar().RequestLineDown();  // nothing to scroll
  EXPECT_EQ(dialog->GetTextView().GetScrollPos(), 0);
  EXPECT_FALSE(dialog->GetScrollBar().IsEnabled());
}

TEST_F(DialogLogTest, AHundredLinesScrollByLinePageAndKeyWithTheBarInProportion) {
  AddLines(100);
  CDialogLog* dialog = OpenLog();
  CABCApplication::ForceSetup();
  CTerminalView& text = dialog->GetTextView();
  CScrollBarView& bar = dialog->GetScrollBar();
  // The line count is asked of the view, so the expectations hold for whatever number of lines
  // fits. More than one must fit, or a page step would look like a line step.
  const int32_t fit = text.CalcLinesThatFitInView();
  const int32_t max = text.GetMaxScrollPos();
  ASSERT_GT(fit, 1);
  ASSERT_EQ(max, 100 - fit);
  EXPECT_TRUE(bar.IsEnabled());
  EXPECT_EQ(bar.GetPos(), 0);

  bar.RequestLineDown();
  EXPECT_EQ(text.GetScrollPos(), 1);
  // The bar runs from 0 to 999 and its position is scroll * 999 / max, rounded down. If 20 lines
  // fit, max is 80: one line down gives 12, a further page gives 21 * 999 / 80 = 262, and the end
  // gives 999.
  EXPECT_EQ(bar.GetPos(), 999 / max);
  bar.RequestPageDown();
  EXPECT_EQ(text.GetScrollPos(), 1 + fit);
  EXPECT_EQ(bar.GetPos(), (1 + fit) * 999 / max);
  bar.RequestLineUp();
  EXPECT_EQ(text.GetScrollPos(), fit);

  // Keys go to the bar: End and Home reach the ends, Page Up goes back a page.
  const CKeySpec end = Key(CKeySpec::kEnd);
  dialog->HandleKeyDownUp(&end);
  EXPECT_EQ(text.GetScrollPos(), max);
  EXPECT_EQ(bar.GetPos(), 999);
  const CKeySpec pageUp = Key(CKeySpec::kPageUp);
  dialog->HandleKeyDownUp(&pageUp);
  EXPECT_EQ(text.GetScrollPos(), max - fit);
  const CKeySpec home = Key(CKeySpec::kHome);
  dialog->HandleKeyDownUp(&home);
  EXPECT_EQ(text.GetScrollPos(), 0);
  EXPECT_EQ(bar.GetPos(), 0);
  bar.RequestLineUp();  // already at the top
  EXPECT_EQ(text.GetScrollPos(), 0);
}

TEST_F(DialogLogTest, ALogEmptiedWhileScrolledShowsTheBarAtZero) {
  AddLines(100);
  CDialogLog* dialog = OpenLog();
  CABCApplication::ForceSetup();
  const CKeySpec end = Key(CKeySpec::kEnd);
  dialog->HandleKeyDownUp(&end);
  // Without a scrolled start the final check would pass trivially, as the bar would already be at
  // 0.
  ASSERT_GT(dialog->GetTextView().GetScrollPos(), 0);
  fLog.Clear();
  // The log is cleared directly, not through the dialog, so a set-up pass is run before the bar is
  // read.
  CABCApplication::ForceSetup();
  EXPECT_EQ(dialog->GetScrollBar().GetPos(), 0);
}

TEST_F(DialogLogTest, ReturnAndEscapeLeaveItOpenOnlyCloseClosesIt) {
  AddLines(10);
  CDialogLog* dialog = OpenLog();
  CGlobalRect client;
  dialog->GetClientRect(&client);
  const CLocalPoint close = ctltest::Middle(dialog->GetCloseButton().GetRect());
  ctltest::CScriptedMouse tracking;  // the button goes up where it went down
  CScriptedInput mouse;
  // Stays 0 if the keys close the dialog before pass 5, since step then never gets there and the
  // check after the run fails.
  int openAfterKeys = 0;
  RunModal(dialog, [&](int turn) {
    // The keys are posted on pass 1 and judged on pass 5, which leaves the modal loop passes in
    // between to handle them.
    if (turn == 1) {
      shelltest::PostKey(kKeyDown, CKeySpec::kReturn, '\r');
      shelltest::PostKey(kKeyDown, CKeySpec::kEscape, 27);
      shelltest::PostKey(kKeyDown, CKeySpec::kNumberPadEnter, 3);
    } else if (turn == 5) {
      // IsWindow comes first so that a dialog already deleted is not dereferenced.
      openAfterKeys = CABCWindow::IsWindow(dialog) && !dialog->IsMarkedForClosing() ? 1 : 0;
      tracking.Hold(close.fX, close.fY);
      // Hold takes the dialog's local point, while the mouse position and the event are global.
      // The button's middle is (258, 272), so the client area's left and top are added to it.
      mouse.MoveTo(static_cast<int16_t>(client.fLeft + close.fX), static_cast<int16_t>(client.fTop + close.fY));
      shelltest::PostMouse(kMouseDown, static_cast<int16_t>(client.fLeft + close.fX),
                           static_cast<int16_t>(client.fTop + close.fY), 1000);
    }
  });
  EXPECT_EQ(openAfterKeys, 1);
  // The dialog is gone by now; its pointer serves only as a value to look up.
  EXPECT_FALSE(CABCWindow::IsWindow(dialog));
  EXPECT_TRUE(CABCWindow::IsWindow(fParent));
  EXPECT_EQ(fLog.CountStrings(), 10);  // the log is the owner's
}

TEST_F(DialogLogTest, ItDrawsTheNewestLinesInASunkenFrame) {
  AddLines(30);
  CDialogLog* dialog = OpenLog("Upload log");
  CABCApplication::ForceSetup();
  // Marks the window for redrawing so that ForcePaint draws it into the port, from which the
  // pixels and the picture are read.
  dialog->Invalidate();
  dialog->ForcePaint();
  CGrafPort* port = dialog->MacGetGrafPort();
  ASSERT_NE(port, nullptr);
  // The frame's outer edge is darker than the dialog's background beside it.
  const CLocalRect frame = dialog->GetScrollTextRect();
  // Compares column 11, the frame's left edge, with column 9 outside it, at a height well between
  // the frame's top and bottom.
  EXPECT_NE(port->GetPixelRGB(frame.fLeft, 100), port->GetPixelRGB(frame.fLeft - 2, 100));

  const QImage image = port->ToImage();
  const std::string path = (std::filesystem::current_path() / "dialog-log.png").string();
  ASSERT_TRUE(image.save(QString::fromStdString(path)));
  std::printf("log dialog written to %s\n", path.c_str());
}

}  // namespace
