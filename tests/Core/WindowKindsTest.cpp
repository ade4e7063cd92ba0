// The window kinds: what each asks of the platform window, size boxes,
// floaters and their keyboard capture, the modal dialog's Return and Escape
// keys, the splash screen's minimum time and the alert icons.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/HeadlessWindow.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/WindowKinds.h"
#include "ShellTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Runs the window classes under a recording application, checking the platform window spec each
// one asks for and how windows behave next to each other. The fixture starts an application before
// each test and empties the event queue around it; most windows are made with plain new and left
// for the teardown to delete. Tests that depend on front-to-back order or on drawn pixels prime or
// open their windows first. Keys are fed straight to the dialog's handler, and pictures are
// checked by reading pixels back from the window's port.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

class WindowKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::ApplicationResources();
    CEventQueue::Reset();
    fApp = std::make_unique<shelltest::CRecordingApplication>();
    fApp->Initialize();
    fApp->BeginRunning();
    // A second reset, so that anything posted while the application started is not waiting in the
    // queue when the test begins.
    CEventQueue::Reset();
  }
  void TearDown() override {
    // Windows go before the application, because dialogs here are constructed with fApp.get() and
    // it should still exist while they are destroyed.
    shelltest::DeleteAllWindows();
    fApp.reset();
    CEventQueue::Reset();
  }
  std::unique_ptr<shelltest::CRecordingApplication> fApp;
};

struct SDocumentCase {
  CDocumentWindow::EStyle fStyle;
  bool fSizeable;
  bool fZoom;
  // Held apart from fSizeable because the two can differ: kMacFloat expects a size box view on a
  // platform window that is not sizeable.
  bool fSizeBox;
  ENativeWindowLayer fLayer;
};

class DocumentStyles : public WindowKinds, public ::testing::WithParamInterface<SDocumentCase> {};

TEST_P(DocumentStyles, PlatformWindowAndSizeBox) {
  const SDocumentCase& c = GetParam();
  auto* window = new CDocumentWindow(c.fStyle, "Doc");
  const SNativeWindowSpec& spec = window->GetNative()->GetSpec();
  EXPECT_TRUE(spec.fHasCloseBox);
  EXPECT_EQ(spec.fSizeable, c.fSizeable);
  EXPECT_EQ(spec.fHasZoomBox, c.fZoom);
  EXPECT_EQ(spec.fLayer, c.fLayer);
  EXPECT_EQ(spec.fTitle, "Doc");
  EXPECT_EQ(window->GetRootGroupView()->GetSizeBoxView() != nullptr, c.fSizeBox);
  EXPECT_FALSE(window->IsShown());  // until primed
  EXPECT_TRUE(window->WantsCloseMenu());
  EXPECT_TRUE(window->WantsToBeOnWindowsMenu());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, DocumentStyles,
    ::testing::Values(
        SDocumentCase{CDocumentWindow::kFixedSizeDocument, false, false, false, ENativeWindowLayer::kDocument},
        SDocumentCase{CDocumentWindow::kFixedSizeContextHelpDocument, false, false, false,
                      ENativeWindowLayer::kDocument},
        SDocumentCase{CDocumentWindow::kFreeSizeableDocument, true, true, true, ENativeWindowLayer::kDocument},
        SDocumentCase{CDocumentWindow::kNonFreeSizeableDocument, true, false, true, ENativeWindowLayer::kDocument},
        SDocumentCase{CDocumentWindow::kMacFloat, false, false, true, ENativeWindowLayer::kFloating}));

TEST_F(WindowKinds, AnUnknownStyleMakesNoPlatformWindow) {
  // Has to exist before the constructor runs, since the assertion it counts is raised in there.
  testsupport::AssertionRecorder rec;
  auto* window = new CDocumentWindow(static_cast<CDocumentWindow::EStyle>(9), "Bad");
  EXPECT_GE(rec.Count(), 1);
  EXPECT_EQ(window->GetNative(), nullptr);
  delete window;
}

TEST_F(WindowKinds, DocumentWindowsByType) {
  auto* document = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "D");
  auto* dialog = new CModelessDialog(CModelessDialog::kTitledDialog, "M");
  CDocumentWindow* found = nullptr;
  EXPECT_TRUE(WindowToDocumentWindow(document, &found));
  EXPECT_EQ(found, document);
  // The variable still holds the document from the call above, so the null check that follows
  // proves that a failed conversion clears its output.
  EXPECT_FALSE(WindowToDocumentWindow(dialog, &found));
  EXPECT_EQ(found, nullptr);
  document->MarkAsAutoDelete(true);
  // This marks windows and does not destroy them, so both pointers can still be queried below.
  CDocumentWindow::CloseAllAutoDeleteDocumentWindows();
  EXPECT_TRUE(document->IsMarkedForClosing());
  EXPECT_FALSE(dialog->IsMarkedForClosing());
}

TEST_F(WindowKinds, FloatersFloatAndAreNotListed) {
  auto* sizeable = new CFloaterWindow("Browser", true, false);
  auto* fixed = new CFloaterWindow("Knobs", false, false);
  EXPECT_EQ(sizeable->GetNative()->GetLayer(), ENativeWindowLayer::kFloating);
  EXPECT_EQ(sizeable->GetNative()->GetSpec().fTitle, "");  // untitled unless set
  ASSERT_NE(sizeable->GetRootGroupView()->GetSizeBoxView(), nullptr);
  EXPECT_FALSE(sizeable->GetRootGroupView()->GetSizeBoxView()->IsBigSize());
  EXPECT_EQ(fixed->GetRootGroupView()->GetSizeBoxView(), nullptr);
  EXPECT_FALSE(sizeable->WantsToBeOnWindowsMenu());
  EXPECT_TRUE(sizeable->WantsCloseMenu());

  // A floater above a document: the document stays the non-floating front.
  auto* document = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "D");
  const CGlobalRect frame(0, 0, 50, 50);
  document->PrimeAtPos(&frame);
  // Primed last and floating, so it becomes the front window. The sizeable floater is never primed
  // and does not compete for that place.
  fixed->PrimeAtPos(&frame);
  EXPECT_EQ(CABCWindow::GetSelected(), fixed);
  EXPECT_EQ(CABCWindow::GetNonFloatingSelected(), document);
  document->Select();
  EXPECT_EQ(CABCWindow::GetSelected(), fixed);  // floaters stay above

  // The capture is a single static pointer shared by the floaters. It is taken by a different
  // window from the one marked next, so the test shows that the holder itself need not close.
  fixed->BeginFloaterKeyboardCapture();
  sizeable->MarkForClosing();  // any floater marked ends the capture
  EXPECT_EQ(CFloaterWindow::gFloaterKeyboardCapture, nullptr);
}

TEST_F(WindowKinds, ModalDialogsStayInFront) {
  auto* document = new CDocumentWindow(CDocumentWindow::kFixedSizeDocument, "D");
  auto* dialog = new CModalDialog(fApp.get(), CModalDialog::kNoContextHelp, "Ask");
  const CGlobalRect frame(0, 0, 50, 50);
  document->PrimeAtPos(&frame);
  dialog->PrimeAtPos(&frame);
  // Set before the document tries to come forward: Select then returns false and the dialog keeps
  // the front.
  dialog->SetModalFlag(true);
  EXPECT_FALSE(document->Select());
  EXPECT_EQ(CABCWindow::GetSelected(), dialog);
  EXPECT_FALSE(dialog->WantsToBeOnWindowsMenu());
  EXPECT_FALSE(dialog->GetNative()->GetSpec().fHasCloseBox);
  // Built on a window where the first dialog was built on the application. It is never primed, as
  // only its spec is read.
  auto* fixed = new CModalDialog(document, CModalDialog::kNonMovable, "Fixed");
  EXPECT_FALSE(fixed->GetNative()->GetSpec().fHasTitleBar);
}

// A dialog with OK and Cancel that records what its buttons requested.
class CButtonDialog : public CModalDialog {
 public:
  explicit CButtonDialog(CApplication* application) : CModalDialog(application, kNoContextHelp, "Buttons") {
    fOK = new CPushButtonView(GetRootView(), "OK");
    fCancel = new CPushButtonView(GetRootView(), "Cancel");
  }
  // A derived destructor runs before its base's, so the buttons are deleted before the dialog they
  // were built in is torn down.
  ~CButtonDialog() override {
    delete fOK;
    delete fCancel;
  }
  void HandleChangeRequests() override {
    // Both requests are read before the base class runs, so the counters do not depend on what it
    // does with them.
    if (fOK->IsActionRequested()) ++fOKPressed;
    if (fCancel->IsActionRequested()) ++fCancelPressed;
    CModalDialog::HandleChangeRequests();
  }
  CPushButtonView* fOK;
  CPushButtonView* fCancel;
  int fOKPressed = 0;
  int fCancelPressed = 0;
};

CKeySpec Key(CKeySpec::EVirtualKey virtualKey, CKeySpec::EState state = CKeySpec::kDown) {
  CKeySpec key;
  key.fVirtualKey = virtualKey;
  key.fState = state;
  return key;
}

TEST_F(WindowKinds, ReturnAndEscapePressTheDefaultAndCancelButtons) {
  auto* dialog = new CButtonDialog(fApp.get());
  const CKeySpec enter = Key(CKeySpec::kReturn);
  dialog->HandleKeyDownUp(&enter);  // no default button yet: passed on only
  EXPECT_EQ(dialog->fOKPressed, 0);
  EXPECT_EQ(fApp->fKeys.size(), 1u);

  dialog->SetDefaultItem(dialog->fOK);
  dialog->SetCancelItem(dialog->fCancel);
  EXPECT_TRUE(dialog->fOK->IsDefault());
  dialog->HandleKeyDownUp(&enter);
  const CKeySpec padEnter = Key(CKeySpec::kNumberPadEnter);
  dialog->HandleKeyDownUp(&padEnter);
  // One press from Return and one from the number pad's Enter; the earlier Return came before a
  // default was set and added nothing. It does count among the application's three keys.
  EXPECT_EQ(dialog->fOKPressed, 2);
  EXPECT_EQ(fApp->fKeys.size(), 3u);  // every key still goes on

  const CKeySpec release = Key(CKeySpec::kReturn, CKeySpec::kUp);
  dialog->HandleKeyDownUp(&release);
  // Still 2, because the button acts on the key going down and the release must not press it
  // again.
  EXPECT_EQ(dialog->fOKPressed, 2);

  const CKeySpec escape = Key(CKeySpec::kEscape);
  dialog->HandleKeyDownUp(&escape);
  EXPECT_EQ(dialog->fCancelPressed, 1);

  dialog->fOK->SetEnabled(false);
  dialog->HandleKeyDownUp(&enter);
  EXPECT_EQ(dialog->fOKPressed, 2);  // a disabled button records nothing

  dialog->SetDefaultItem(dialog->fCancel);  // the default look moves
  EXPECT_FALSE(dialog->fOK->IsDefault());
  EXPECT_TRUE(dialog->fCancel->IsDefault());
  // Clearing the default must also take the default look off the button that had it.
  dialog->SetDefaultItem(nullptr);
  EXPECT_FALSE(dialog->fCancel->IsDefault());
  EXPECT_EQ(dialog->GetDefaultItem(), nullptr);
}

TEST_F(WindowKinds, NoFrameWindowsHaveNoDecoration) {
  auto* window = new CNoFrameWindow();
  EXPECT_FALSE(window->GetNative()->GetSpec().fHasTitleBar);
  EXPECT_FALSE(window->GetNative()->GetSpec().fHasCloseBox);
}

// --- splash screen and icons

constexpr int16_t kSplashJPEG = 9200;

// Encodes a plain red 120 x 80 picture as JPEG in memory and stores it as the resource the splash
// screen is then asked to load.
void PutSplashPicture() {
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(QColor(200, 40, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "JPG", 95));
  MacSetResource(shelltest::ApplicationResources(), "JPEG", kSplashJPEG, bytes.constData(),
                 static_cast<size_t>(bytes.size()));
}

TEST_F(WindowKinds, TheSplashShowsItsPictureCentredAndWaitsItsMinimumTime) {
  PutSplashPicture();
  for (int32_t ticks : {0, 18}) {
    // Held by a unique_ptr, unlike the other windows, because the test has to choose the moment of
    // destruction.
    auto splash = std::make_unique<CSplashScreen>(TBitmapID(kSplashJPEG), ticks, nullptr);
    CGlobalRect client;
    splash->GetClientRect(&client);
    EXPECT_EQ(client.GetWidth(), 120);
    EXPECT_EQ(client.GetHeight(), 80);
    const CGlobalRect centred = splash->SuggestCenterPositionClient(120, 80);
    EXPECT_EQ(client.fLeft, centred.fLeft);
    EXPECT_FALSE(splash->WantsToBeOnWindowsMenu());
    splash->Open();
    EXPECT_TRUE(splash->IsShown());
    const CGrafPort* port = splash->MacGetGrafPort();
    // The point (60, 40) is the middle of the picture. Red sits in bits 16 to 23 and blue in the
    // lowest eight; the fill was 200 and 40, so limits of 150 and 100 leave room for JPEG loss.
    const uint32_t pixel = port->GetPixelRGB(60, 40);
    EXPECT_GT((pixel >> 16) & 0xFF, 150u);  // the red picture is there at once
    EXPECT_LT(pixel & 0xFF, 100u);
    const auto start = std::chrono::steady_clock::now();
    // The wait for the minimum time happens in the destructor, so this call alone is timed.
    splash.reset();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // At 60 ticks a second, 18 ticks are 300 ms. The minimum counts from construction but the
    // stopwatch starts after Open and the pixel checks, so the floor is 250.
    if (ticks == 0)
      EXPECT_LT(ms, 100);
    else
      EXPECT_GE(ms, 250);  // 18 ticks since it was made
  }
}

TEST_F(WindowKinds, AlertIconsDrawOnlyWhenSet) {
  auto* dialog = new CModalDialog(fApp.get(), CModalDialog::kNoContextHelp, "Icons");
  const CGlobalRect frame(0, 0, 100, 60);
  dialog->PrimeAtPos(&frame);
  const CDialogItemInfo item(CLocalRect(10, 10, 42, 42), CDialogItemInfo::kIcon, 1, true, "", 0);
  auto* icon = new CIconView(dialog->GetRootView(), &item);
  EXPECT_EQ(icon->GetIcon(), CIconView::kNoIcon);
  CGrafPort* port = dialog->MacGetGrafPort();
  port->SetForeColor(RGBColor{0x1234, 0x1234, 0x1234});
  // Lays down a known flat colour before the first draw.
  port->PaintRect(CPixelRect(0, 0, 100, 60));
  dialog->DrawComplete();
  // Read after a draw with no icon set. The point (26, 26) is the middle of the item's 32 x 32
  // rectangle (10 + 16), and its colour is the reference for the count below.
  const uint32_t before = port->GetPixelRGB(26, 26);
  icon->SetIcon(CIconView::kStopIcon);
  dialog->DrawComplete();
  int changed = 0;
  for (int y = 10; y < 42; ++y)
    for (int x = 10; x < 42; ++x) changed += port->GetPixelRGB(x, y) != before ? 1 : 0;
  // Out of 32 x 32 = 1024 pixels, more than 50 must differ, which shows an icon was drawn without
  // tying the test to its exact artwork.
  EXPECT_GT(changed, 50);
  // Deleted while its dialog is still alive; the teardown removes the dialog afterwards.
  delete icon;
}

}  // namespace
