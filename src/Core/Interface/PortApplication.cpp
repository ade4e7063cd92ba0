// The application object: run cycle, idle pass, quit path, event dispatch,
// open-document requests.

#include "Core/Interface/PortApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "Core/Interface/ApplicationToolbar.h"
#include "Core/Graphics/BitmapCache.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/NativeControlView.h"
#include "Core/Foundation/OpenDocumentRequest.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Foundation/StringResource.h"
#include "Core/Foundation/Timer.h"
#include "Core/Foundation/TraceClient.h"

namespace NSRavlin {

CPreviousMouseDown gPreviousMouseDown;

namespace {

int32_t gDebugApplicationIdleCount = 0;
int32_t gDebugIdleCount = 0;

// The last keys typed, for debug key sequences.
constexpr int kDebugKeyCount = 16;
char gDebugKeysArray[kDebugKeyCount] = {};
int gDebugKeysIndex = 0;

constexpr uint16_t kAllButHighLevelEvents = kEveryEventMask & ~kHighLevelEventMask;

void PublishTraceVariable(const char* name, int32_t value) {
  if (!CTraceClient::IsCreated()) return;
  char text[32];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  CTraceClient::GetInstance()->WriteVariableString("Ravlin Graphics", name, text);
}

void SyncSuperPort() {
  if (CGraphicManager::gGraphicMgr != nullptr) CGraphicManager::gGraphicMgr->MacSyncSuperPort();
}

void PollSeed() {
  if (CGraphicManager::gGraphicMgr != nullptr) CGraphicManager::gGraphicMgr->MacPollForSeedChange();
}

}  // namespace

// ---------------------------------------------------------------- small records

CApplicationStartupInfo::CApplicationStartupInfo(const char* name, const CFileSpec& fileSpec)
    : fFileSpec(fileSpec) {
  std::strncpy(fApplicationName, name != nullptr ? name : "", kMaxNameLength);
  fApplicationName[kMaxNameLength] = 0;
}

CApplicationStartupInfo::~CApplicationStartupInfo() = default;

CExitTask::~CExitTask() = default;

// ---------------------------------------------------------------- life

CApplication::CApplication(const CApplicationStartupInfo* info)
    : CLowLevelApplication(info->fApplicationName, info->fFileSpec, MacCurResFile()),
      fMacGrowZoneReserveSize(info->fMacGrowZoneReserveSize) {
  try {
    // The first idle pass is due at once, whatever the clock reads.
    fPreviousIdleMS = CTimer::GetSystemMS() - 1000000;
    fLastQuietPartMS = CTimer::GetSystemMS();
    const CGDevice* mainDevice = CGraphicManager::MacGetMainDevice();
    const uint8_t depth = mainDevice != nullptr ? mainDevice->fPixelSize : 0;
    if (depth != 8 && depth != 16 && depth != 32) {
      CEventQueue::Flush(kEveryEventMask);
      char text[512];
      std::snprintf(text, sizeof text,
                    "%s cannot run!\rYour screen is set to an unsupported color depth. Please "
                    "Quit, increase the color depth and try again.",
                    info->fApplicationName);
      // The alert box is placed on the screens of the graphic manager,
      // which Initialize would make; Dispose deletes it again.
      if (CGraphicManager::gGraphicMgr == nullptr) {
        CGraphicManager::gGraphicMgr = new CGraphicManager;
        fMadeGraphicManager = true;
      }
      MacStopAlert(kUnsupportedDepthAlertID, text);
      throw XBase();
    }
    CEventQueue::Flush(kEveryEventMask);
    fMacGrowZoneReserve.reset(new char[static_cast<size_t>(std::max<int32_t>(fMacGrowZoneReserveSize, 1))]);
    CTraceClient::Create(info->fApplicationName);
  } catch (...) {
    Dispose();
    throw;
  }
}

CApplication::~CApplication() { Dispose(); }

void CApplication::Dispose() {
  RemoveAssertionAlert();
  DisposeDocumentRequestList();
  fMacGrowZoneReserve.reset();
  delete fDefaultBitmapCache;
  fDefaultBitmapCache = nullptr;
  if (CGraphicsClient::GetCurrent() == this) CGraphicsClient::SetCurrent(nullptr);
  if (CABCWindow::CountWindows() != 0) _Assert(__FILE__, __LINE__);  // windows left over
  if (fMadeStringManager) {
    delete CStringManager::gStringMgr;
    CStringManager::gStringMgr = nullptr;
    fMadeStringManager = false;
  }
  fActiveFlag = false;
  if (fMadeGraphicManager) {
    delete CGraphicManager::gGraphicMgr;
    CGraphicManager::gGraphicMgr = nullptr;
    fMadeGraphicManager = false;
  }
  CTraceClient::Destroy();
}

CApplication* CApplication::Get() {
  CApplication* application = CLowLevelApplication::IsCreated()
                                  ? dynamic_cast<CApplication*>(CLowLevelApplication::Get())
                                  : nullptr;
  if (application == nullptr) _Assert(__FILE__, __LINE__);
  return application;
}

// ---------------------------------------------------------------- run cycle

void CApplication::Initialize() {
  SetIdleRate(50);
  fDefaultBitmapCache = new CBitmapCache;
  if (CGraphicManager::gGraphicMgr == nullptr) {
    CGraphicManager::gGraphicMgr = new CGraphicManager;
    fMadeGraphicManager = true;
  }
  CGraphicManager::gGraphicMgr->ScreenBitDepthOrPaletteChanged();
  if (CStringManager::gStringMgr == nullptr) {
    CStringManager::gStringMgr = new CStringManager;
    fMadeStringManager = true;
  }
  CGraphicsClient::SetCurrent(this);
  CNativeControlView::SetTrackingIdleDriver([] {
    if (CLowLevelApplication::IsCreated()) {
      if (auto* application = dynamic_cast<CApplication*>(CLowLevelApplication::Get()))
        application->DriveIdle();
    }
  });
  CEventQueue::SetSystemEventMask(kEveryEventMask);
  MacInitAppleEvents();
  CMouse::SetArrowShape();
  // From here on an assertion can be shown in the alert box.
  InstallAssertionAlert();
}

void CApplication::Run() {
  fRunState = kInitializing;
  Initialize();
  fRunState = kRunningEventLoop;
  while (fRunState != kQuitting) DriveCompleteEventLoop();
  CleanUp();
}

void CApplication::CleanUp() {
  RemoveAssertionAlert();
  // The quit may already have closed the toolbar with every other window.
  delete GetToolbar();
  fToolbar = nullptr;
}

void CApplication::RequestQuit() {
  if (fRunState == kQuitting) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fRunState = kRequestingQuit;
}

void CApplication::Suspend() {
  CView::DismissToolTip();
  HideFloaters();
  MacSetFloatingWindowsSuspended(true);
  CABCWindow::DeactivateApplicationWindows();
  fActiveFlag = false;
  if (CABCWindow* selected = CABCWindow::GetSelected()) selected->GetRidOfCaptures();
}

void CApplication::Resume() {
  fActiveFlag = true;
  CABCWindow::ActivateApplicationWindows();
  if (CABCWindow* selected = CABCWindow::GetSelected()) selected->GetRidOfCaptures();
  MacSetFloatingWindowsSuspended(false);
  ShowFloaters();
}

bool CApplication::SaveAllPriorToCloseAll() { return true; }
CMenuBar* CApplication::GetMenuBar() { return nullptr; }
void CApplication::SetupMenus(CMenuBar*) {}

void CApplication::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  if (menuBar != nullptr) menuBar->HandleMenuSelection(commandID);
}

void CApplication::HandleKeyDownUp(const CKeySpec*) {}

void CApplication::SetMenuItemEnable(CMenuBar* menuBar, uint32_t commandID, bool enable) {
  if (menuBar != nullptr) menuBar->SetMenuItemEnable(commandID, enable);
}

void CApplication::OpenDragNDropDirectory(const CDirSpec*) {}
void CApplication::OpenDragNDropFile(const CFileSpec*, const CUnknownFileType*, const CFileCreator*) {}
void CApplication::OpenDefaultDocument() {}

void CApplication::MacHandleDiskMount(const CMacDiskMountInfo* info) {
  if (info == nullptr) _Assert(__FILE__, __LINE__);
}

// ---------------------------------------------------------------- bitmaps

void CApplication::ScreenBitmapDestChanged(const CBitmapDest*) {
  if (fDefaultBitmapCache != nullptr) fDefaultBitmapCache->FlushAll();
}

CABCBitmap* CApplication::GetBitmap(const CBitmapDest* dest, TBitmapID bitmapID) {
  if (dest == nullptr) _Assert(__FILE__, __LINE__);
  if (fDefaultBitmapCache == nullptr) return nullptr;
  if (CABCBitmap* cached = fDefaultBitmapCache->Find(bitmapID)) return cached;
  _Trace("Missed Bitmap Cache for:%ld", static_cast<long>(bitmapID.GetID()));
  return fDefaultBitmapCache->LoadAndRegisterFromJPEGResource(dest, bitmapID);
}

void CApplication::FlushBitmap(TBitmapID bitmapID) {
  if (fDefaultBitmapCache != nullptr) fDefaultBitmapCache->Flush(bitmapID);
}

// ---------------------------------------------------------------- idle

bool CApplication::TakeIdleTurn() {
  const int32_t now = CTimer::GetSystemMS();
  // Clock values wrap: compared by difference.
  if (!IsIdleBoosted() && static_cast<int32_t>(now - fPreviousIdleMS.load()) <= GetIdleRate()) return false;
  fPreviousIdleMS.store(now);
  return true;
}

void CApplication::DriveIdle() {
  if (!TakeIdleTurn()) return;
  Idle();
  PublishTraceVariable("DriveIdle()->Idle() call count", gDebugIdleCount);
  ++gDebugIdleCount;
}

void CApplication::Idle() {
  PublishTraceVariable("CApplication::Idle() call count", gDebugApplicationIdleCount);
  ++gDebugApplicationIdleCount;
  PollSeed();
  // A reserve given up comes back once there is room for it again.
  if (fMacGrowZoneReserve == nullptr &&
      MacGetLargestFreeBlock() > static_cast<int64_t>(fMacGrowZoneReserveSize) + 2048) {
    fMacGrowZoneReserve.reset(new (std::nothrow) char[static_cast<size_t>(std::max<int32_t>(fMacGrowZoneReserveSize, 1))]);
    if (fMacGrowZoneReserve != nullptr) fMacWarnUserAboutLowMemFlag = false;
  }
  if (fMacWarnUserAboutLowMemFlag) {
    // Cleared first: the alert's own loop runs this idle pass too, and
    // must not show the warning again.
    fMacWarnUserAboutLowMemFlag = false;
    if (MacFindResource(MacGetApplicationResFile(), FourCharCode("ALRT"), kLowMemoryAlertID) != nullptr)
      MacCautionAlert(kLowMemoryAlertID);
  }
  IdleWindows();
  PollSeed();
  if (fRunState == kRunningEventLoop) PollForDragNDropDocuments();
}

void CApplication::IdleWindows() {
  if (IsActive()) CABCWindow::AdjustMouse();
  CABCWindow::IdleAll();
  // While a control tracks the mouse its window must stay.
  if (!CNativeControlView::IsAnyControlTracked()) CABCWindow::CloseAllMarkedForClosing();
}

void CApplication::StartBoostIdle() { ++fBoostIdleRefCount; }

void CApplication::StopBoostIdle() {
  --fBoostIdleRefCount;
  if (fBoostIdleRefCount < 0) {
    _Assert(__FILE__, __LINE__);
    fBoostIdleRefCount = 0;
  }
}

void CApplication::IdleNow() {
  fPreviousIdleMS = CTimer::GetSystemMS() - GetIdleRate() - 1;
  CEventQueue::Wake();
}

void CApplication::ForceSetup() { CABCApplication::ForceSetup(); }

uint32_t CApplication::GetIdleSleepTicks() const {
  return static_cast<uint32_t>(std::max<int32_t>(fIdleRate * 60 / 1000, 0));
}

int32_t CApplication::DoGrowZone(int32_t) {
  if (fMacGrowZoneReserve == nullptr) return 0;
  fMacGrowZoneReserve.reset();
  fMacWarnUserAboutLowMemFlag = true;
  return fMacGrowZoneReserveSize;
}

// ---------------------------------------------------------------- toolbar

void CApplication::SetToolbar(CApplicationToolbar* toolbar) {
  fToolbar = toolbar;
  if (toolbar == nullptr) return;
  toolbar->Prime();
  toolbar->DoActivate();
}

CApplicationToolbar* CApplication::GetToolbar() const {
  return CABCWindow::IsWindow(fToolbar) ? fToolbar : nullptr;
}

bool CApplication::GetToolbarFrameHeight(int16_t* height) const {
  CApplicationToolbar* toolbar = GetToolbar();
  if (toolbar == nullptr || height == nullptr) return false;
  CGlobalRect frame;
  toolbar->GetFrameRect(&frame);
  *height = frame.GetHeight();
  return true;
}

void CApplication::HideFloaters() {
  if (fHideFloatersCount == 0) {
    if (CApplicationToolbar* toolbar = GetToolbar()) toolbar->Hide();
  }
  ++fHideFloatersCount;
}

void CApplication::ShowFloaters() {
  --fHideFloatersCount;
  if (fHideFloatersCount < 0) {
    _Assert(__FILE__, __LINE__);
    fHideFloatersCount = 0;
    return;
  }
  if (fHideFloatersCount == 0) {
    if (CApplicationToolbar* toolbar = GetToolbar()) toolbar->Show();
  }
}

// ---------------------------------------------------------------- exit tasks, debug keys

void CApplication::RegisterExitTask(CExitTask* task) { fExitTaskList.push_back(task); }

void CApplication::UnregisterExitTask(CExitTask* task) {
  auto it = std::find(fExitTaskList.begin(), fExitTaskList.end(), task);
  if (it != fExitTaskList.end()) fExitTaskList.erase(it);
}

void CApplication::RecordDebugKey(char key) {
  gDebugKeysArray[gDebugKeysIndex % kDebugKeyCount] = key;
  gDebugKeysIndex = (gDebugKeysIndex + 1) % kDebugKeyCount;
}

bool CApplication::CompareDebugString(const char* text) {
  if (text == nullptr) return false;
  const int length = static_cast<int>(std::strlen(text));
  if (length > kDebugKeyCount) return false;
  for (int i = 0; i < length; ++i) {
    const int position = ((gDebugKeysIndex - length + i) % kDebugKeyCount + kDebugKeyCount) % kDebugKeyCount;
    if (gDebugKeysArray[position] != text[i]) return false;
  }
  return true;
}

// ---------------------------------------------------------------- event loop

bool CApplication::TakeQuietPart(bool quiet) {
  fLastTurnFoundNoEvent = quiet;
  const int32_t now = CTimer::GetSystemMS();
  // Clock values wrap: compared by difference.
  if (!quiet && static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(fLastQuietPartMS)) <=
                    kMaxQuietWaitMS)
    return false;
  fLastQuietPartMS = now;
  return true;
}

void CApplication::DriveCompleteEventLoop() {
  try {
    CNativeMenuManager::HiliteMenu(0);
    CEventQueue::SetSystemEventMask(kEveryEventMask);
    EventRecord event;
    const bool got =
        CEventQueue::WaitNextEvent(kEveryEventMask, &event, IsIdleBoosted() ? 0 : GetIdleSleepTicks());
    SyncSuperPort();
    if (got) {
      MacHandleNativeEvent(&event);
      // Events that never run dry (a window system answering the program's
      // own requests round and round, repaints) must not hold off the quit
      // and the idle pass, which runs the MIDI link and its time-outs: once
      // they have waited long enough, this turn runs them after its event.
      if (!TakeQuietPart(false)) return;
      SyncSuperPort();
    } else {
      TakeQuietPart(true);
    }
    if (fRunState == kRequestingQuit) {
      fRunState = kRunningEventLoop;
      // A quit from outside is the session's request: its questions come
      // forward whoever has the focus.
      struct SAsking {
        SAsking(bool* flag, bool fromOutside) : fFlag(flag) {
          *fFlag = true;
          MacNoteQuitFromOutsideAsking(fromOutside);
        }
        ~SAsking() {
          *fFlag = false;
          MacNoteQuitFromOutsideAsking(false);
        }
        bool* fFlag;
      } asking(&fAskingToQuit, std::exchange(fQuitFromOutside, false));
      if (CABCWindow::TryClosingAllWindows()) fRunState = kQuitting;
    } else if (fRunState == kRunningEventLoop) {
      if (IsIdleBoosted())
        Idle();
      else
        DriveIdle();
    }
  } catch (...) {
    _Assert(__FILE__, __LINE__);  // reported and dropped: the loop goes on
  }
}

void CApplication::DriveEventLoop() {
  try {
    CNativeMenuManager::HiliteMenu(0);
    CEventQueue::SetSystemEventMask(kEveryEventMask);
    EventRecord event;
    const bool got = CEventQueue::WaitNextEvent(kAllButHighLevelEvents, &event, GetIdleSleepTicks());
    SyncSuperPort();
    if (got) {
      MacHandleNativeEvent(&event);
      // As in the main loop: the idle pass goes on under a modal dialog too.
      if (!TakeQuietPart(false)) return;
      SyncSuperPort();
    } else {
      TakeQuietPart(true);
    }
    // A quit asked for meanwhile waits for the main loop (the dialog
    // closing); the link and its time-outs go on until then.
    if (fRunState == kRunningEventLoop || fRunState == kRequestingQuit) {
      DriveIdle();
    } else if (TakeIdleTurn()) {
      // A dialog shown before the main loop runs (from Initialize) or after
      // it ended (from CleanUp) gets the windows' share of the idle pass:
      // without the deferred close it would never go and its loop never
      // end. The application's own idle waits for the main loop: it may
      // need what Initialize has not made yet.
      IdleWindows();
    }
  } catch (...) {
    _Assert(__FILE__, __LINE__);
  }
}

bool CApplication::IsQuitRequestWaiting() {
  if (!CEventQueue::IsRequestPending(kQuitApplicationEvent)) return false;
  if (!fAskingToQuit) return true;
  CEventQueue::DropRequests(kQuitApplicationEvent);
  return false;
}

void CApplication::IdleOtherApps() {
  EventRecord event;
  const bool got = CEventQueue::WaitNextEvent(kEveryEventMask, &event, 6);
  SyncSuperPort();
  if (got) MacHandleNativeEvent(&event);
}

void CApplication::RunHandler(void (CApplication::*handler)(EventRecord*), EventRecord* event) {
  try {
    (this->*handler)(event);
  } catch (...) {
    _Assert(__FILE__, __LINE__);  // one failing handler never ends the program
  }
}

void CApplication::MacHandleNativeEvent(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  switch (event->what) {
    case kMouseDown: RunHandler(&CApplication::MacHandleMouseDown, event); break;
    case kMouseUp: RunHandler(&CApplication::MacHandleMouseUp, event); break;
    case kMouseWheel: RunHandler(&CApplication::MacHandleWheelEvent, event); break;
    case kKeyDown:
    case kKeyUp:
    case kAutoKey: RunHandler(&CApplication::MacHandleKeyEvent, event); break;
    case kUpdateEvent: RunHandler(&CApplication::MacHandleUpdateEvent, event); break;
    case kDiskEvent: RunHandler(&CApplication::MacHandleDiskEvent, event); break;
    case kActivateEvent: RunHandler(&CApplication::MacHandleActivateEvent, event); break;
    case kOSEvent: RunHandler(&CApplication::MacHandleOSEvent, event); break;
    case kHighLevelEvent:
      try {
        AEProcessAppleEvent(event);
      } catch (...) {
        _Assert(__FILE__, __LINE__);
      }
      break;
    default: break;
  }
}

void CApplication::MacHandleMouseDown(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!CABCWindow::ValidateWindowList()) _Assert(__FILE__, __LINE__);
  CView::DismissToolTip();
  CNativeWindow* native = nullptr;
  const int16_t part = MacFindWindow(event, &native);
  SyncSuperPort();
  CABCWindow* window = native != nullptr ? CABCWindow::FromNative(native) : nullptr;
  switch (part) {
    case kInMenuBar: MacClickMenuBar(event); break;
    case kInContent:
      if (window != nullptr) MacClickInWindowContent(window, event);
      break;
    case kInDrag:
      if (window != nullptr) MacClickInDrag(window, event);
      break;
    case kInGrow:
      if (window != nullptr) MacClickInGrow(window, event);
      break;
    case kInGoAway:
      if (window != nullptr && MacTrackGoAway(window, event)) {
        try {
          window->TryClosing();
        } catch (...) {
          _Assert(__FILE__, __LINE__);
        }
      }
      break;
    case kInZoomIn:
    case kInZoomOut:
      if (window != nullptr) MacHandleZoomButton(window, event, part);
      break;
    default: break;
  }
}

void CApplication::MacClickInWindowContent(CABCWindow* window, EventRecord* event) {
  if (window == nullptr || event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CFloaterWindow::EndFloaterKeyboardCapture();
  // A click in one of the program's windows brings the program to the
  // front. The window system's word of that comes later (it settles
  // first), and until then the front window's views take no click.
  if (!IsActive()) Resume();
  CGlobalRect client;
  window->GetClientRect(&client);
  const auto x = static_cast<int16_t>(event->where.fX - client.fLeft);
  const auto y = static_cast<int16_t>(event->where.fY - client.fTop);
  // Views tell a click on themselves from one on a view they hold by the
  // view the mouse rests on, which the idle pass follows. A click may come
  // before any pass saw the pointer arrive (the moment it arrived, or while
  // the program is still to hear that it is in front again): the view under
  // the click is the one it rests on.
  if (CView::GetMouseCaptureOwner() == nullptr)
    CView::SetMouseView(window->GetRootView()->GetViewAtCoord(x, y));
  const CModifierKeyStatus modifiers(static_cast<int16_t>(event->modifiers));
  if (modifiers.MacIsControlKeyDown()) {
    window->DoContextMenu(CLocalPoint(x, y));
    return;
  }
  const int32_t ms = CTimer::TicksToMS(static_cast<int32_t>(event->when));
  const bool doubleClick = gPreviousMouseDown.fWindow == window &&
                           event->when - gPreviousMouseDown.fTick <
                               static_cast<uint32_t>(CMouse::GetDoubleClickTicks()) &&
                           std::abs(x - gPreviousMouseDown.fX) < 5 &&
                           std::abs(y - gPreviousMouseDown.fY) < 5;
  if (doubleClick) {
    window->Click(CClickSpec(CClickSpec::kDoubleClick, x, y, ms, modifiers));
    gPreviousMouseDown = CPreviousMouseDown{0, 0, nullptr, 0};  // a third click is single again
  } else {
    window->Click(CClickSpec(CClickSpec::kClick, x, y, ms, modifiers));
    gPreviousMouseDown = CPreviousMouseDown{x, y, window, event->when};
  }
  // The click reached the window first; now it comes to the front.
  if (CABCWindow::IsWindow(window) && window != CABCWindow::GetSelected() && window->WantsToBeActive())
    window->Select();
}

void CApplication::MacHandleWheelEvent(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CView::DismissToolTip();
  CNativeWindow* native = CNativeWindow::FindWindowAt(event->where.fX, event->where.fY);
  CABCWindow* window = native != nullptr ? CABCWindow::FromNative(native) : nullptr;
  if (window == nullptr) return;
  CABCWindow* front = CABCWindow::GetSelected();
  if (front != nullptr && front != window && front->IsModal()) return;
  SyncSuperPort();
  CGlobalRect client;
  window->GetClientRect(&client);
  window->Wheel(CWheelSpec(static_cast<int16_t>(event->where.fX - client.fLeft),
                           static_cast<int16_t>(event->where.fY - client.fTop), event->fWheelX,
                           event->fWheelY, CModifierKeyStatus(static_cast<int16_t>(event->modifiers))));
  // The content moved under the resting mouse: what it now rests on shows
  // so with this step's drawing, not at the next idle turn (up to 50 ms on).
  if (IsActive()) CABCWindow::AdjustMouse();
}

void CApplication::MacHandleMouseUp(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CNativeWindow* native = CNativeWindow::FindWindowAt(event->where.fX, event->where.fY);
  SyncSuperPort();
  CABCWindow* window = native != nullptr ? CABCWindow::FromNative(native) : nullptr;
  if (window != nullptr) {
    CGlobalRect client;
    window->GetClientRect(&client);
    const auto x = static_cast<int16_t>(event->where.fX - client.fLeft);
    const auto y = static_cast<int16_t>(event->where.fY - client.fTop);
    window->Drop(CDropSpec(x, y, CTimer::TicksToMS(static_cast<int32_t>(event->when)),
                           CModifierKeyStatus(static_cast<int16_t>(event->modifiers))));
  }
  CABCWindow::ReleaseMouseButton();
  // What held the mouse let it go: the view it now rests on, and the one it
  // left while held, show so with the release's drawing, not at the next
  // idle turn (up to 50 ms on).
  if (IsActive()) CABCWindow::AdjustMouse();
}

namespace {

// Where keys go, in the dispatch order: the selected floater when it holds
// the keyboard, else the view holding the keyboard capture, else the front
// document window; its focus view when it has one. Neither: the
// application.
struct SKeyTarget {
  CView* fView = nullptr;
  CABCWindow* fWindow = nullptr;
};

SKeyTarget KeyTarget() {
  CABCWindow* selected = CABCWindow::GetSelected();
  CABCWindow* nonFloating = CABCWindow::GetNonFloatingSelected();
  CFloaterWindow* capture = CFloaterWindow::gFloaterKeyboardCapture;
  if (selected != nullptr && selected != nonFloating && capture != nullptr &&
      capture->CanHaveKeybaordFocus())
    return {selected->GetFocusView(), selected};
  if (CView* owner = CView::GetKeyboardCaptureOwner()) return {owner, nullptr};
  if (nonFloating != nullptr) return {nonFloating->GetFocusView(), nonFloating};
  return {};
}

// A text field that gets the key takes its own edit chords (select all,
// cut, copy, paste, undo) before the menu shortcuts, as Qt's do.
bool TextFieldTakesChord(const CKeySpec& key) {
  auto* field = dynamic_cast<CNativeControlView*>(KeyTarget().fView);
  return field != nullptr && field->IsEnabled() && field->GetNativeControl() != nullptr &&
         field->GetNativeControl()->TakesEditChord(key);
}

// Where a key pressed goes, in the trace: where typed text went shows
// when a name or a command is lost.
void TraceKeyDown(const EventRecord& event, bool active) {
  const SKeyTarget target = KeyTarget();
  std::string to = "the application";
  if (target.fWindow != nullptr && target.fWindow->GetNative() != nullptr)
    to = "\"" + target.fWindow->GetNative()->GetTitle() + "\"";
  else if (target.fView != nullptr)
    to = "the view holding the keyboard";
  const auto code = static_cast<unsigned char>(event.message & 0xFF);
  // In the background every window's views are disabled.
  if (!active) to += " (the program in the background)";
  if (code > ' ' && code < 0x7F)
    _Trace("Key '%c' to %s", code, to.c_str());
  else
    _Trace("Key %u to %s", code, to.c_str());
}

}  // namespace

void CApplication::MacHandleKeyEvent(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (event->what == kKeyDown) TraceKeyDown(*event, IsActive());
  CMenuBar* menuBar = GetMenuBar();
  if (event->what == kKeyUp) {
    const CKeySpec key = MacKeySpecFromEvent(event);
    DispatchKeyDownUp(&key);
    return;
  }
  const uint16_t modifiers = event->modifiers;
  const bool menuKey = menuBar != nullptr && menuBar->IsEnabled() &&
                       (modifiers & CModifierKeyStatus::kMacCommandKeyBit) != 0 &&
                       (modifiers & (CModifierKeyStatus::kMacOptionKeyBit |
                                     CModifierKeyStatus::kMacShiftKeyBit)) == 0;
  if (menuKey && !TextFieldTakesChord(MacKeySpecFromEvent(event))) {
    menuBar->ResetAllMenuItems();
    DispatchSetupMenus(menuBar);
    const int32_t result = CNativeMenuManager::MenuKey(static_cast<char>(event->message & 0xFF));
    const uint32_t commandID = menuBar->MacMenuToCommandID(result);
    if (commandID != 0) {
      DispatchHandleMenuSelection(menuBar, commandID);
      return;
    }
  }
  const CKeySpec key = MacKeySpecFromEvent(event);
  if (event->what == kKeyDown && key.fASCII != 0) RecordDebugKey(key.fASCII);
  DispatchKeyDownUp(&key);
}

void CApplication::MacClickMenuBar(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CMenuBar* menuBar = GetMenuBar();
  if (menuBar == nullptr || !menuBar->IsEnabled()) return;
  menuBar->ResetAllMenuItems();
  DispatchSetupMenus(menuBar);
  const int32_t result = CNativeMenuManager::MenuSelect(event->where);
  const uint32_t commandID = menuBar->MacMenuToCommandID(result);
  if (commandID == kPlatformMenuItemCommandID) {
    if (auto* appleMenu = dynamic_cast<CMacAppleMenu*>(menuBar->MacGetAppleMenu()))
      appleMenu->HandleSystemMenus(result);
  } else if (commandID != 0) {
    DispatchSetupMenus(menuBar);  // handlers see current enable and check states
    DispatchHandleMenuSelection(menuBar, commandID);
  }
}

void CApplication::DispatchSetupMenus(CMenuBar* menuBar) {
  CABCWindow* window = CABCWindow::GetNonFloatingSelected();
  if (window == nullptr) {
    SetupMenus(menuBar);
    return;
  }
  if (CView* focus = window->GetFocusView())
    focus->SetupMenus(menuBar);
  else
    window->SetupMenus(menuBar);
}

void CApplication::DispatchHandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  CABCWindow* window = CABCWindow::GetNonFloatingSelected();
  if (window == nullptr) {
    HandleMenuSelection(menuBar, commandID);
    return;
  }
  CView* focus = window->GetFocusView();
  if (focus != nullptr && focus->IsEnabled())
    focus->HandleMenuSelection(menuBar, commandID);
  else
    window->HandleMenuSelection(menuBar, commandID);
}

void CApplication::DispatchKeyDownUp(const CKeySpec* key) {
  const SKeyTarget target = KeyTarget();
  if (target.fView != nullptr)
    target.fView->HandleKeyDownUp(key);
  else if (target.fWindow != nullptr)
    target.fWindow->HandleKeyDownUp(key);
  else
    HandleKeyDownUp(key);
}

void CApplication::MacHandleUpdateEvent(EventRecord* event) {
  if (event == nullptr || event->fWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  PollSeed();
  if (!IsLiveNativeWindow(event->fWindow)) return;  // gone meanwhile
  if (CABCWindow* window = CABCWindow::FromNative(event->fWindow)) window->ForcePaint();
}

void CApplication::MacHandleActivateEvent(EventRecord* event) {
  if (event == nullptr || event->fWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!IsLiveNativeWindow(event->fWindow)) return;
  CABCWindow* window = CABCWindow::FromNative(event->fWindow);
  if (window == nullptr || !window->WantsToBeActive()) return;
  if ((event->modifiers & kActivateFlag) != 0)
    window->DoActivate();
  else
    window->DoDeactivate();
}

void CApplication::MacHandleOSEvent(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if ((event->message >> 24) != kSuspendResumeMessage) return;  // mouse moved and others
  const bool resume = (event->message & kResumeFlag) != 0;
  // A click brought the program to the front before the word came.
  if (resume == IsActive()) return;
  // In the trace: keys typed meanwhile reach only disabled views.
  if (resume) {
    _Trace("The program comes to the foreground");
    Resume();
  } else {
    _Trace("The program goes to the background");
    Suspend();
    CMouse::SetArrowShape();
  }
}

void CApplication::MacHandleDiskEvent(EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (event->what != kDiskEvent) _Assert(__FILE__, __LINE__);
  CMacDiskMountInfo info;
  info.fMessage = event->message;
  info.fErr = static_cast<int16_t>(event->message >> 16);
  info.fDriveNumber = static_cast<uint16_t>(event->message & 0xFFFF);
  // No volumes by drive number here: the name stays empty.
  if (info.fErr == 0) info.fVolumeRefNum = static_cast<int16_t>(info.fDriveNumber);
  MacHandleDiskMount(&info);
}

// ---------------------------------------------------------------- high-level events

void CApplication::AEProcessAppleEvent(const EventRecord* event) {
  if (event == nullptr || event->fHighLevel == nullptr) return;
  const CHighLevelEvent& request = *event->fHighLevel;
  if (request.fEventClass != kCoreEventClass) return;
  switch (request.fEventID) {
    case kOpenApplicationEvent: PrivateHandleOpenAppAE(); break;
    case kOpenDocumentsEvent: PrivateHandleOpenDocAE(request); break;
    case kQuitApplicationEvent: PrivateHandleQuitAE(); break;
    case kPrintDocumentsEvent: break;  // printing is refused
    default: break;
  }
}

void CApplication::PrivateHandleOpenAppAE() { AddOpenDocumentRequestNone(); }

// Paths come from outside: each is resolved (links followed) and must name
// an existing file or folder; anything else is dropped with a trace.
void CApplication::PrivateHandleOpenDocAE(const CHighLevelEvent& event) {
  for (const std::string& path : event.fPaths) {
    std::error_code error;
    if (path.empty() || path.find('\0') != std::string::npos) continue;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) {
      _Trace("Open request for a missing item ignored");
      continue;
    }
    const CFileSpec item = CFileSpec::MacFromPath(resolved.string());
    SPosixFileSpec spec;
    item.MacGetFSSpec(&spec);
    if (IsFileSpecADir(&spec)) {
      const CDirSpec folder = CDirSpec::MacFromPath(resolved.string());
      AddOpenDocumentRequestDir(&folder);
    } else if (std::filesystem::is_regular_file(resolved, error)) {
      const CFileSpec file = CFileSpec::MacFromPath(resolved.string());
      AddOpenDocumentRequestFile(&file);
    } else {
      _Trace("Open request for a special file ignored");
    }
  }
}

void CApplication::PrivateHandleQuitAE() {
  // A second quit while the first is being carried out changes nothing.
  if (fRunState == kQuitting) return;
  RequestQuit();
  fQuitFromOutside = true;
}

bool IsFileSpecADir(const SPosixFileSpec* spec) {
  if (spec == nullptr) throw XFile();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(spec->Path(), error);
  if (error) throw XFile();
  return std::filesystem::is_directory(status);
}

void CApplication::AddOpenDocumentRequestFile(const CFileSpec* file) {
  fOpenDocumentRequestList.push_back(std::make_unique<COpenDocumentRequest>(file));
}

void CApplication::AddOpenDocumentRequestDir(const CDirSpec* folder) {
  fOpenDocumentRequestList.push_back(std::make_unique<COpenDocumentRequest>(folder));
}

void CApplication::AddOpenDocumentRequestNone() {
  fOpenDocumentRequestList.push_back(std::make_unique<COpenDocumentRequest>());
}

// Documents never open inside another opening or under a modal dialog:
// the requests then wait for a later idle pass of the main loop.
void CApplication::PollForDragNDropDocuments() {
  if (fPollingDocuments) return;
  for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
    if (CABCWindow::GetEnumWindow(i)->IsModal()) return;
  }
  struct SPolling {
    explicit SPolling(bool* flag) : fFlag(flag) { *fFlag = true; }
    ~SPolling() { *fFlag = false; }
    bool* fFlag;
  } polling(&fPollingDocuments);
  try {
    while (!fOpenDocumentRequestList.empty()) {
      std::unique_ptr<COpenDocumentRequest> request = std::move(fOpenDocumentRequestList.front());
      fOpenDocumentRequestList.erase(fOpenDocumentRequestList.begin());
      switch (request->GetType()) {
        case COpenDocumentRequest::kOpenFile: {
          std::unique_ptr<CFileSpec> file(request->GetFile());
          const CUnknownFileType type = file->GetFileType();
          const CFileCreator creator = file->MacGetCreator();
          OpenDragNDropFile(file.get(), &type, &creator);
          break;
        }
        case COpenDocumentRequest::kOpenFolder: {
          std::unique_ptr<CDirSpec> folder(request->GetDirectory());
          OpenDragNDropDirectory(folder.get());
          break;
        }
        case COpenDocumentRequest::kOpenDefaultNewDocument:
          OpenDefaultDocument();
          break;
        default:
          _Assert(__FILE__, __LINE__);
          break;
      }
    }
  } catch (...) {
    // The request being carried out is lost; those behind it wait for the
    // next idle pass.
  }
}

void CApplication::DisposeDocumentRequestList() { fOpenDocumentRequestList.clear(); }

}  // namespace NSRavlin
