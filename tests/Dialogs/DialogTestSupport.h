#pragma once
// Test equipment of the dialog tests: the framework application driven
// through the event layer, clicks posted at a view's middle, typing into
// the focused field, a stand-in for the editor application's part (the
// deferred alert, version, picture), and the picture of a window written
// to a file.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Interface/InputSource.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/SingleLineTextEditView.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/ShellTestSupport.h"
#include "portable/Dialogs/DialogsApplicationABC.h"

namespace dialogtest {

class CRecordingDialogsApplication : public CDialogsApplicationABC {
 public:
  CRecordingDialogsApplication() { Install(this); }
  ~CRecordingDialogsApplication() override { Install(nullptr); }
  void ActivateAlertBox(int32_t alertID) override { fAlerts.push_back(alertID); }
  NSRavlin::CRavlinFileVersion GetVersion() const override { return fVersion; }
  NSRavlin::TBitmapID GetAboutBitmap() const override { return NSRavlin::TBitmapID(kAboutBitmapID); }

  std::vector<int32_t> fAlerts;
  NSRavlin::CRavlinFileVersion fVersion{3, 0, 11};
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::EnsureQApplication();
    shelltest::ApplicationResources();
    NSRavlin::CEventQueue::Reset();
    fApp = std::make_unique<shelltest::CRecordingApplication>();
    fApp->Initialize();
    fApp->BeginRunning();
    // Every loop turn is an idle pass, whatever the (test) clock says.
    fApp->StartBoostIdle();
    NSRavlin::CEventQueue::Reset();
  }
  void TearDown() override {
    fApp->fOnIdle = nullptr;
    shelltest::DeleteAllWindows();
    fApp->StopBoostIdle();
    fApp.reset();
    NSRavlin::CEventQueue::Reset();
  }

  // Clicks the middle of the view of the window, and lets the loop take
  // the click (a click's tracking script is its own).
  void Click(NSRavlin::CABCWindow* window, const NSRavlin::CView& view) {
    NSRavlin::CGlobalRect client;
    window->GetClientRect(&client);
    const NSRavlin::CLocalPoint at = ctltest::Middle(view.GetRect());
    fTracking.Clear();
    fTracking.Hold(at.fX, at.fY);
    const auto x = static_cast<int16_t>(client.fLeft + at.fX);
    const auto y = static_cast<int16_t>(client.fTop + at.fY);
    fMouse.MoveTo(x, y);
    shelltest::PostMouse(NSRavlin::kMouseDown, x, y, fWhen += 100);
    shelltest::PostMouse(NSRavlin::kMouseUp, x, y, fWhen += 10);
    Turns(3);
  }
  static void Type(const std::string& text) {
    for (char c : text) {
      const auto key = static_cast<NSRavlin::CKeySpec::EVirtualKey>(
          c == '-' ? NSRavlin::CKeySpec::kMinus : c == '0' ? NSRavlin::CKeySpec::k0 : NSRavlin::CKeySpec::k1 + (c - '1'));
      shelltest::PostKey(NSRavlin::kKeyDown, key, c);
    }
  }
  // Types into the number field (replacing its text), then Tab ends the
  // entry.
  void Enter(NSRavlin::CABCWindow* dialog, NSRavlin::CSingleLineTextEditView& field, const std::string& text) {
    dialog->SetFocusView(&field);
    field.SelectAll();
    Type(text);
    shelltest::PostKey(NSRavlin::kKeyDown, NSRavlin::CKeySpec::kTab, '\t');
    Turns(6);
  }
  // Loop turns until the condition holds (false after `turns`).
  bool Turn(const std::function<bool()>& condition, int turns = 60) { return fApp->TurnUntil(condition, turns); }
  void Turns(int count) {
    for (int i = 0; i < count; ++i) fApp->DriveCompleteEventLoop();
  }
  // Answers an alert box that is up with its first button, once, and
  // records its title. Call from the idle hook.
  void AnswerAlert() {
    for (int i = 0; i < NSRavlin::CABCWindow::CountWindows(); ++i) {
      auto* box = dynamic_cast<NSRavlin::CAlertBox*>(NSRavlin::CABCWindow::GetEnumWindow(i));
      if (box == nullptr || box == fAnswered || box->GetButton(0) == nullptr) continue;
      fAnswered = box;
      char title[1001] = {};
      if (box->GetTitleTextView() != nullptr) box->GetTitleTextView()->GetString(title);
      fAlertTitles.push_back(title);
      box->GetButton(0)->RequestChange();
    }
  }
  static void WritePicture(NSRavlin::CABCWindow* window, const char* name) {
    NSRavlin::CABCApplication::ForceSetup();
    window->Invalidate();
    window->ForcePaint();
    NSRavlin::CGrafPort* port = window->MacGetGrafPort();
    ASSERT_NE(port, nullptr);
    const std::string path = (std::filesystem::current_path() / name).string();
    ASSERT_TRUE(port->ToImage().save(QString::fromStdString(path)));
    std::printf("dialog written to %s\n", path.c_str());
  }

  std::unique_ptr<shelltest::CRecordingApplication> fApp;
  CRecordingDialogsApplication fDialogsApp;
  ctltest::CScriptedMouse fTracking;
  NSRavlin::CScriptedInput fMouse;
  uint32_t fWhen = 1000;
  std::vector<std::string> fAlertTitles;
  const NSRavlin::CAlertBox* fAnswered = nullptr;
};

}  // namespace dialogtest
