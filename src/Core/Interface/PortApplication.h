#pragma once
// The one application object of a program built on the framework: the run
// cycle (initialise, event loop, clean up), the run state and the quit
// path, the idle pass and its rate, the update cycle over all windows, the
// standard edit command ids, the application toolbar window, the low-memory
// reserve and the framework singletons made at start (bitmap cache, graphic
// manager, string manager).
//
// The event loop is the framework's own: each turn waits for the next event
// of the framework's queue (Core/EventQueue.h), hands it to its handler and,
// when no event came, acts on a pending quit or runs the rate-limited idle
// pass. Events that keep coming without a pause cannot hold that quiet part
// of the turn off for long: once kMaxQuietWaitMS has passed since it last
// ran, a turn runs it after its event too. Modal dialogs turn the same loop
// (DriveEventLoop) without high-level events and without the quit attempt;
// a quit request from outside closes them as Cancel would.
//
// Open-document requests (files on the command line, dropped on a window,
// handed over by a second start of the program) and quit requests arrive as
// high-level events; documents are opened one after the other from the idle
// pass, only while the application is in its normal running state.
//
// A program provides APPMain (see below); the framework's main builds the
// start-up record and calls it. Main thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Interface/ABCApplication.h"
#include "Core/Foundation/ApplicationPreferences.h"
#include "Core/Graphics/BitmapID.h"
#include "Core/Foundation/Clipping.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Graphics/GraphicsClient.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"
#include "Core/Foundation/PosixUtils.h"

namespace NSRavlin {

class CABCBitmap;
class CABCWindow;
class CApplicationToolbar;
class CBitmapCache;
class CBitmapDest;
class CKeySpec;
class CMenuBar;
class COpenDocumentRequest;

// What main hands to the program.
class CApplicationStartupInfo {
 public:
  static constexpr int kMaxNameLength = 128;

  // The caller guarantees a name of at most 128 characters; a longer one is
  // cut.
  CApplicationStartupInfo(const char* name, const CFileSpec& fileSpec);
  ~CApplicationStartupInfo();

  char fApplicationName[kMaxNameLength + 1];
  CFileSpec fFileSpec;
  int32_t fMacGrowZoneReserveSize = 40000;
};

// A task the application keeps a pointer to (never deleted by it).
class CExitTask {
 public:
  virtual ~CExitTask();
};

// The last single click in a window, for double clicks.
struct CPreviousMouseDown {
  int16_t fX = -1000;
  int16_t fY = -1000;
  CABCWindow* fWindow = nullptr;
  uint32_t fTick = 0;
};
extern CPreviousMouseDown gPreviousMouseDown;

class CApplication : public CLowLevelApplication, public CABCApplication, public CGraphicsClient {
 public:
  enum ERunState : uint8_t {
    kInitializing = 44,
    kRunningEventLoop = 45,
    kRequestingQuit = 46,
    kQuitting = 47
  };

  // Throws XBase for a screen depth the framework cannot draw on (after
  // telling the user), std::bad_alloc when the memory reserve cannot be had.
  explicit CApplication(const CApplicationStartupInfo* info);
  ~CApplication() override;

  // The current application; asserts that one exists.
  static CApplication* Get();
  // The running program's file; XInternalError when it cannot be found.
  static CFileSpec GetFileSpecForCurrentApplication();

  // --- virtual slots
  void Idle() override;
  virtual void Initialize();
  // Deletes the toolbar window.
  virtual void CleanUp();
  virtual void Suspend();
  virtual void Resume();
  bool SaveAllPriorToCloseAll() override;
  virtual CMenuBar* GetMenuBar();
  void SetupMenus(CMenuBar* menuBar) override;
  // Hands the id to the menu bar (window-list items).
  void HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) override;
  void HandleKeyDownUp(const CKeySpec* key) override;
  void ScreenBitmapDestChanged(const CBitmapDest* dest) override;
  CABCBitmap* GetBitmap(const CBitmapDest* dest, TBitmapID bitmapID) override;
  void FlushBitmap(TBitmapID bitmapID) override;
  virtual void OpenDragNDropDirectory(const CDirSpec* folder);
  virtual void OpenDragNDropFile(const CFileSpec* file, const CUnknownFileType* type,
                                 const CFileCreator* creator);
  virtual void OpenDefaultDocument();
  virtual void MacHandleDiskMount(const CMacDiskMountInfo* info);

  // --- run cycle
  void Run();
  // Asserts that the state is not quitting.
  void RequestQuit();
  bool IsRunningEventLoop() const { return fRunState == kRunningEventLoop; }
  ERunState GetRunState() const { return fRunState; }
  bool IsActive() const { return fActiveFlag; }
  // The quit asks the windows to close: its questions wait for the user.
  bool IsAskingToQuit() const { return fAskingToQuit; }

  // --- idle
  void SetIdleRate(int32_t ms) { fIdleRate = ms; }
  int32_t GetIdleRate() const { return fIdleRate; }
  // One rate-limited idle pass: only when strictly more than the idle rate
  // has passed since the last one, or while boosted.
  void DriveIdle();
  void StartBoostIdle() override;
  // Asserts that the count does not go below 0.
  void StopBoostIdle() override;
  bool IsIdleBoosted() const { return fBoostIdleRefCount > 0; }
  // The next idle pass is due at once; wakes the event wait. Any thread may
  // call it: a MIDI answer asks for the pass that handles it.
  void IdleNow();

  // The update cycle over all windows.
  static void ForceSetup();

  // --- standard edit command ids (0: none)
  uint32_t GetCloseMenuCommandID() const override { return fCloseMenuCommandID; }
  void SetCloseMenuCommandID(uint32_t id) { fCloseMenuCommandID = id; }
  uint32_t GetUndoRedoMenuCommandID() const { return fUndoRedoMenuCommandID; }
  void SetUndoRedoMenuCommandID(uint32_t id) { fUndoRedoMenuCommandID = id; }
  uint32_t GetCutMenuCommandID() const { return fCutMenuCommandID; }
  void SetCutMenuCommandID(uint32_t id) { fCutMenuCommandID = id; }
  uint32_t GetCopyMenuCommandID() const { return fCopyMenuCommandID; }
  void SetCopyMenuCommandID(uint32_t id) { fCopyMenuCommandID = id; }
  uint32_t GetPasteMenuCommandID() const { return fPasteMenuCommandID; }
  void SetPasteMenuCommandID(uint32_t id) { fPasteMenuCommandID = id; }
  uint32_t GetDeleteMenuCommandID() const { return fDeleteMenuCommandID; }
  void SetDeleteMenuCommandID(uint32_t id) { fDeleteMenuCommandID = id; }
  uint32_t GetSelectAllMenuCommandID() const { return fSelectAllMenuCommandID; }
  void SetSelectAllMenuCommandID(uint32_t id) { fSelectAllMenuCommandID = id; }
  // Enables the bar's item with the id (a missing bar does nothing).
  void SetMenuItemEnable(CMenuBar* menuBar, uint32_t commandID, bool enable);

  // --- the application toolbar window (owned once set)
  void SetToolbar(CApplicationToolbar* toolbar);
  // Null when there is none, or when the quit has already closed it.
  CApplicationToolbar* GetToolbar() const;
  bool GetToolbarFrameHeight(int16_t* height) const override;
  // Nested: the toolbar is hidden from the first HideFloaters until the
  // matching ShowFloaters.
  void HideFloaters();
  void ShowFloaters();

  // --- exit tasks (not owned, never run by the framework)
  void RegisterExitTask(CExitTask* task);
  void UnregisterExitTask(CExitTask* task);
  size_t CountExitTasks() const { return fExitTaskList.size(); }

  // Whether the last keys typed (a ring of 16) end with the text.
  static bool CompareDebugString(const char* text);
  static void RecordDebugKey(char key);

  // --- the event loop
  // The longest that events arriving without a pause keep the quiet part of
  // a turn (a requested quit, the idle pass) waiting, on the framework's
  // clock: a turn that handled an event runs it too once this much has
  // passed since it last ran. The MIDI link, its time-outs and the quit
  // path then go on whatever keeps the queue full.
  static constexpr int32_t kMaxQuietWaitMS = 200;
  // One turn of the main loop.
  void DriveCompleteEventLoop();
  // One turn of a modal loop: no high-level events, no quit attempt (a
  // pending quit waits for the main loop; the idle pass goes on). Before
  // and after the main loop only the windows idle (IdleWindows).
  void DriveEventLoop();
  // Whether a quit request from outside (SIGTERM, the session ending)
  // waits while a modal loop runs: the dialog then closes as its Cancel
  // would (CModalDialog::DoModalDialog), and the main loop quits. One that
  // comes while the quit itself asks about unsaved work is that same quit:
  // it is dropped, and the question stays for the user.
  bool IsQuitRequestWaiting();
  // One wait of 6 ticks and its dispatch (nothing calls it).
  void IdleOtherApps();
  void MacHandleNativeEvent(EventRecord* event);
  void MacHandleMouseDown(EventRecord* event);
  void MacHandleMouseUp(EventRecord* event);
  // The wheel goes to the window under the mouse, whichever is in front,
  // unless a modal dialog is.
  void MacHandleWheelEvent(EventRecord* event);
  void MacHandleKeyEvent(EventRecord* event);
  void MacHandleUpdateEvent(EventRecord* event);
  void MacHandleActivateEvent(EventRecord* event);
  void MacHandleOSEvent(EventRecord* event);
  void MacHandleDiskEvent(EventRecord* event);
  void MacClickMenuBar(EventRecord* event);
  void MacClickInWindowContent(CABCWindow* window, EventRecord* event);
  void DispatchSetupMenus(CMenuBar* menuBar);
  void DispatchHandleMenuSelection(CMenuBar* menuBar, uint32_t commandID);
  void DispatchKeyDownUp(const CKeySpec* key);
  // The idle rate as ticks of sleep (50 ms: 3 ticks).
  uint32_t GetIdleSleepTicks() const;

  // --- open-document requests and high-level events
  void AddOpenDocumentRequestFile(const CFileSpec* file);
  void AddOpenDocumentRequestDir(const CDirSpec* folder);
  void AddOpenDocumentRequestNone();
  // Carries out and removes every queued request.
  void PollForDragNDropDocuments();
  void DisposeDocumentRequestList();
  size_t CountOpenDocumentRequests() const { return fOpenDocumentRequestList.size(); }
  // Installs the platform's sources of high-level events and queues the
  // launch request (called by Initialize).
  void MacInitAppleEvents();
  // Hands a high-level event to its handler.
  void AEProcessAppleEvent(const EventRecord* event);

  // --- recently used documents (the list itself is CRecentlyUsedDocuments)
  CRavlinApplicationPreferences GetPreferences() { return fRecentlyUsedDocList.GetPreferences(); }
  void SetPreferences(const CRavlinApplicationPreferences& preferences) {
    fRecentlyUsedDocList.SetPreferences(preferences);
  }
  void AddDocumentToRecentlyUsed(const CFileSpec* file) { fRecentlyUsedDocList.AddDocumentToRecentlyUsed(file); }
  void DeleteAllRecentlyUsedDocuments() { fRecentlyUsedDocList.DeleteAllRecentlyUsedDocuments(); }
  uint16_t CountRecentlyUsedDocs() const { return fRecentlyUsedDocList.CountRecentlyUsedDocs(); }
  CFileSpec* GetRecentlyUsedDoc(uint16_t index) const { return fRecentlyUsedDocList.GetRecentlyUsedDoc(index); }
  bool ValidateRecentlyUsedDoc(uint16_t index) const { return fRecentlyUsedDocList.ValidateRecentlyUsedDoc(index); }
  bool CheckRecentlyUsedDocs() { return fRecentlyUsedDocList.CheckRecentlyUsedDocs(); }

  // --- clipboard
  bool DoesClippingExist(const char* type);
  // Asks DoesClippingExist first; a type that has gone gives an empty
  // clipping of the type.
  CClipping GetClipping(const char* type);
  void ZeroClipboard();
  void AddClipping(const char* type, int32_t size, const unsigned char* data);

  // --- the low-memory reserve (connected to no allocator here)
  int32_t DoGrowZone(int32_t bytesNeeded);
  bool HasMemoryReserve() const { return fMacGrowZoneReserve != nullptr; }

 protected:
  void Dispose();
  // For a derived application that drives loop turns itself (tests).
  void SetRunState(ERunState state) { fRunState = state; }
  // Whether the last loop turn found no event: on a loaded machine a turn
  // that handled one may run the idle pass too (tests).
  bool LastTurnFoundNoEvent() const { return fLastTurnFoundNoEvent; }

 private:
  // Whether an idle pass is due now (the rate, or a boost); if so, the
  // next one is counted from now.
  bool TakeIdleTurn();
  // Whether a turn that handled an event must run the quiet part too (more
  // than kMaxQuietWaitMS since it last ran); if so, or when `quiet` (the
  // turn found no event), the next wait is counted from now.
  bool TakeQuietPart(bool quiet);
  // The windows' share of the idle pass: the mouse view, every window's
  // idle and the deferred close.
  void IdleWindows();
  void PrivateHandleOpenAppAE();
  void PrivateHandleOpenDocAE(const CHighLevelEvent& event);
  void PrivateHandleQuitAE();
  void RunHandler(void (CApplication::*handler)(EventRecord*), EventRecord* event);

  CBitmapCache* fDefaultBitmapCache = nullptr;
  uint32_t fCloseMenuCommandID = 0;
  uint32_t fUndoRedoMenuCommandID = 0;
  uint32_t fCutMenuCommandID = 0;
  uint32_t fCopyMenuCommandID = 0;
  uint32_t fPasteMenuCommandID = 0;
  uint32_t fDeleteMenuCommandID = 0;
  uint32_t fSelectAllMenuCommandID = 0;
  int16_t fBoostIdleRefCount = 0;
  std::vector<CExitTask*> fExitTaskList;
  std::atomic<int32_t> fPreviousIdleMS{0};
  // When a loop turn last ran its quiet part (framework clock, ms).
  int32_t fLastQuietPartMS = 0;
  bool fLastTurnFoundNoEvent = false;
  int32_t fIdleRate = 0;
  ERunState fRunState = kInitializing;
  bool fActiveFlag = true;
  CRecentlyUsedDocuments fRecentlyUsedDocList;
  std::vector<std::unique_ptr<COpenDocumentRequest>> fOpenDocumentRequestList;
  int32_t fMacGrowZoneReserveSize = 0;
  std::unique_ptr<char[]> fMacGrowZoneReserve;
  bool fMacWarnUserAboutLowMemFlag = false;
  CApplicationToolbar* fToolbar = nullptr;
  int16_t fHideFloatersCount = 0;
  // Which singletons this object made (and so deletes).
  bool fMadeGraphicManager = false;
  bool fMadeStringManager = false;
  bool fPollingDocuments = false;
  // The quit is asking the windows to close (and so may show questions).
  bool fAskingToQuit = false;
  // The quit asked for comes from outside the program (a signal, the
  // session ending).
  bool fQuitFromOutside = false;
};

// Whether the file spec names a folder; XFile when the
// item cannot be looked at.
bool IsFileSpecADir(const SPosixFileSpec* spec);

}  // namespace NSRavlin

// The program's entry, called once by the framework's main with the
// start-up record; the program makes its application, runs it and deletes
// it. Its result is ignored.
int APPMain(NSRavlin::CApplicationStartupInfo* info);
