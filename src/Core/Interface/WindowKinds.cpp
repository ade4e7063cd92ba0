// The window kinds: what each makes of the platform window, the modal loop,
// the splash screen and the alert icons.

#include "Core/Interface/WindowKinds.h"

#include <chrono>
#include <optional>
#include <thread>

#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticBitmapView.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Foundation/Timer.h"

namespace NSRavlin {

namespace {

// How often a modal dialog tries again to end as Cancel would while a quit
// request from outside waits.
constexpr int32_t kQuitRetryMS = 250;

// Gives the rest of the process a turn while waiting for a clock.
void SleepTicksUntil(int32_t startTick, int32_t ticks) {
  while (static_cast<int32_t>(CTimer::GetSystemTick() - static_cast<uint32_t>(startTick)) < ticks)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

SNativeWindowSpec TitledSpec(const char* title) {
  SNativeWindowSpec spec;
  spec.fTitle = title != nullptr ? title : "";
  return spec;
}

SNativeWindowSpec FramelessSpec() {
  SNativeWindowSpec spec;
  spec.fHasTitleBar = false;
  return spec;
}

// The platform window of each style; none for a style that does not exist.
std::optional<SNativeWindowSpec> DocumentSpec(CDocumentWindow::EStyle style, const char* title) {
  SNativeWindowSpec spec = TitledSpec(title);
  spec.fHasCloseBox = true;
  switch (style) {
    case CDocumentWindow::kFixedSizeDocument:
    case CDocumentWindow::kFixedSizeContextHelpDocument:
      return spec;
    case CDocumentWindow::kFreeSizeableDocument:
      spec.fSizeable = true;
      spec.fHasZoomBox = true;
      return spec;
    case CDocumentWindow::kNonFreeSizeableDocument:
      spec.fSizeable = true;
      return spec;
    case CDocumentWindow::kMacFloat:
      spec.fLayer = ENativeWindowLayer::kFloating;
      return spec;
  }
  return std::nullopt;
}

bool DocumentHasSizeBox(CDocumentWindow::EStyle style) {
  return style == CDocumentWindow::kFreeSizeableDocument || style == CDocumentWindow::kNonFreeSizeableDocument ||
         style == CDocumentWindow::kMacFloat;
}

std::optional<SNativeWindowSpec> ModalSpec(CModalDialog::EStyle style, const char* title) {
  SNativeWindowSpec spec = TitledSpec(title);
  spec.fLayer = ENativeWindowLayer::kModal;
  switch (style) {
    case CModalDialog::kNoContextHelp:
    case CModalDialog::kContextHelp:
      return spec;
    case CModalDialog::kNonMovable:
      spec.fHasTitleBar = false;
      return spec;
  }
  return std::nullopt;
}

std::optional<SNativeWindowSpec> ModelessSpec(CModelessDialog::EStyle style, const char* title) {
  SNativeWindowSpec spec = TitledSpec(title);
  spec.fHasCloseBox = true;
  switch (style) {
    case CModelessDialog::kTitledDialog:
    case CModelessDialog::kTitledContextHelpDialog:
      return spec;
    case CModelessDialog::kResizeableTitledDialog:
      spec.fSizeable = true;
      return spec;
  }
  return std::nullopt;
}

// A title given: the platform window carries it; none: the layout gives it.
std::optional<int16_t> LayoutUnlessTitled(const char* title, int16_t resourceID) {
  if (title != nullptr) return std::nullopt;
  return resourceID;
}

}  // namespace

// ---------------------------------------------------------------- CDocumentWindow

CDocumentWindow::CDocumentWindow(EStyle style, const char* title) : fStyle(style) {
  BuildKind(DocumentSpec(style, title), DocumentHasSizeBox(style), std::nullopt);
}

CDocumentWindow::CDocumentWindow(EStyle style, int16_t resourceID) : fStyle(style) {
  BuildKind(DocumentSpec(style, ""), DocumentHasSizeBox(style), resourceID);
}

void CDocumentWindow::CloseAllAutoDeleteDocumentWindows() {
  for (uint16_t i = 0; i < CountWindows(); ++i) {
    CDocumentWindow* document = nullptr;
    if (!WindowToDocumentWindow(GetEnumWindow(i), &document) || !document->fAutoDelete) continue;
    if (!document->IsCloseOK()) _Assert(__FILE__, __LINE__);
    document->MarkForClosing();
  }
}

void CDocumentWindow::MarkAllAsNotAutoDeleteDocumentWindows() {
  for (uint16_t i = 0; i < CountWindows(); ++i) {
    CDocumentWindow* document = nullptr;
    if (WindowToDocumentWindow(GetEnumWindow(i), &document)) document->fAutoDelete = false;
  }
}

bool WindowToDocumentWindow(CABCWindow* window, CDocumentWindow** documentWindow) {
  if (documentWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  *documentWindow = dynamic_cast<CDocumentWindow*>(window);
  return *documentWindow != nullptr;
}

// ---------------------------------------------------------------- CModalDialog

CModalDialog::CModalDialog(CABCWindow* owner, EStyle style, const char* title) {
  if (owner == nullptr) _Assert(__FILE__, __LINE__);
  Create(style, title, 0);
}

CModalDialog::CModalDialog(CABCWindow* owner, EStyle style, int16_t resourceID) {
  if (owner == nullptr) _Assert(__FILE__, __LINE__);
  Create(style, nullptr, resourceID);
}

CModalDialog::CModalDialog(CApplication* owner, EStyle style, const char* title) {
  if (owner == nullptr) _Assert(__FILE__, __LINE__);
  Create(style, title, 0);
}

CModalDialog::CModalDialog(CApplication* owner, EStyle style, int16_t resourceID) {
  if (owner == nullptr) _Assert(__FILE__, __LINE__);
  Create(style, nullptr, resourceID);
}

void CModalDialog::Create(EStyle style, const char* title, int16_t resourceID) {
  CApplication::Get();  // asserts that there is one
  BuildKind(ModalSpec(style, title), false, LayoutUnlessTitled(title, resourceID));
}

void CModalDialog::SetDefaultItem(CPushButtonView* button) {
  if (button == fDefaultButton) return;
  if (fDefaultButton != nullptr) fDefaultButton->SetDefault(false);
  fDefaultButton = button;
  if (fDefaultButton != nullptr) fDefaultButton->SetDefault(true);
}

// Pressed for a moment, as if clicked: the button records the click when
// it is enabled.
void CModalDialog::PressButton(CPushButtonView* button) {
  button->Push(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(CTimer::TicksToMS(8)));
  button->Push(false);
}

// The request comes wherever the focus is: behind another program's window
// or under another dialog the dialog is inactive and its views disabled,
// and only the cancel button's own state may refuse it.
void CModalDialog::Cancel() {
  if (fCancelButton == nullptr)
    TryClosing();
  else if (fCancelButton->IsEnabledWhenActive())
    fCancelButton->RequestChange();
}

void CModalDialog::HandleKeyDownUp(const CKeySpec* key) {
  if (key == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (key->fState == CKeySpec::kDown) {
    const bool confirm =
        key->fVirtualKey == CKeySpec::kReturn || key->fVirtualKey == CKeySpec::kNumberPadEnter;
    if (confirm && fDefaultButton != nullptr)
      PressButton(fDefaultButton);
    else if (key->fVirtualKey == CKeySpec::kEscape && fCancelButton != nullptr)
      PressButton(fCancelButton);
  }
  CABCWindow::HandleKeyDownUp(key);
}

void CModalDialog::DoModalDialog(CModalDialog* dialog) {
  CApplication* application = CApplication::Get();
  if (application == nullptr || dialog == nullptr) return;
  CMenuBar* menuBar = application->GetMenuBar();
  if (menuBar != nullptr) menuBar->Disable();
  dialog->SetModalFlag(true);
  // The list check alone could mistake a new window made at the freed
  // address for the dialog; a new window is never modal. A quit request
  // stands until the dialog has gone: a Cancel that could not act (a
  // transfer running) is tried again.
  bool cancelled = false;
  int32_t cancelledMS = 0;
  while (CABCWindow::IsWindow(dialog) && dialog->IsModal()) {
    const int32_t now = CTimer::GetSystemMS();
    // Clock values wrap: compared by difference.
    const bool due = !cancelled || static_cast<int32_t>(static_cast<uint32_t>(now) -
                                                        static_cast<uint32_t>(cancelledMS)) >= kQuitRetryMS;
    if (due && application->IsQuitRequestWaiting()) {
      cancelled = true;
      cancelledMS = now;
      dialog->Cancel();
    }
    application->DriveEventLoop();
  }
  // The loop drew into other windows and may have deleted the one it drew
  // in last: a caller inside an update pass goes on from the port as it is.
  if (CGraphicManager::gGraphicMgr != nullptr) CGraphicManager::gGraphicMgr->MacSyncSuperPort();
  if (menuBar != nullptr) menuBar->Enable();
}

// ---------------------------------------------------------------- CModelessDialog

CModelessDialog::CModelessDialog(EStyle style, const char* title) : fStyle(style) {
  Create(title != nullptr ? title : "", 0);
}

CModelessDialog::CModelessDialog(EStyle style, int16_t resourceID) : fStyle(style) {
  Create(nullptr, resourceID);
}

void CModelessDialog::Create(const char* title, int16_t resourceID) {
  CApplication::Get();
  BuildKind(ModelessSpec(fStyle, title), fStyle == kResizeableTitledDialog, LayoutUnlessTitled(title, resourceID));
}

// ---------------------------------------------------------------- CNoFrameWindow

CNoFrameWindow::CNoFrameWindow() { BuildKind(FramelessSpec(), false, std::nullopt); }

CNoFrameWindow::CNoFrameWindow(int16_t resourceID) { BuildKind(FramelessSpec(), false, resourceID); }

// ---------------------------------------------------------------- CSplashScreen

CSplashScreen::CSplashScreen(TBitmapID bitmapID, int32_t minimumTicks, CPalette* palette)
    : fOpenTick(static_cast<int32_t>(CTimer::GetSystemTick())),
      fStayForMinimumTicks(minimumTicks),
      fBitmapID(bitmapID) {
  CApplication::Get();
  CreateNative(FramelessSpec());
  fBitmapView = new CStaticBitmapView(GetRootView(), bitmapID);
  int16_t width = 0;
  int16_t height = 0;
  CABCCanvas::GetBitmapSize(bitmapID, &width, &height);
  const CGlobalRect frame = SuggestCenterPositionClient(width, height);
  SetPositionRecommendedByClass(&frame);
  SetPalette(palette);
  AddWindow();
}

CSplashScreen::~CSplashScreen() {
  // Sleeps rather than spins: the rest of the system gets the time.
  SleepTicksUntil(fOpenTick, fStayForMinimumTicks);
  CABCCanvas::FlushBitmap(fBitmapID);
  delete fBitmapView;
  fBitmapView = nullptr;
}

void CSplashScreen::Open() {
  Prime();
  DrawComplete();
  MacShowDrawingNow(this);
}

void CSplashScreen::Close() { UnPrime(); }

void CSplashScreen::PositionSubViews() {
  CABCWindow::PositionSubViews();
  if (fBitmapView != nullptr) {
    const CLocalRect inner = GetInnerRect();
    fBitmapView->Position(&inner);
  }
}

// ---------------------------------------------------------------- CIconView

CIconView::CIconView(CGroupView* parent, const CDialogItemInfo* item) : CView(parent, item) {
  SetTransparentMode(kViewRectAllTransparent);
}

void CIconView::Draw() {
  if (fIcon == kNoIcon) return;
  int16_t iconID = 0;
  switch (fIcon) {
    case kStopIcon: iconID = 0; break;
    case kNoteIcon: iconID = 1; break;
    case kWarnIcon: iconID = 2; break;
    default: _Assert(__FILE__, __LINE__); break;
  }
  CCanvas canvas(GetCanvasSpec());
  MacDrawStandardAlertIcon(&canvas, GetRect(), iconID, GetBackgroundColor());
}

}  // namespace NSRavlin
