/*
 * Runs the editor's life from start to quit. Initialize builds the global managers, factories,
 * clipboard and menus in an order the later steps rely on, reads the preferences and restores the
 * floating windows from them; Dispose takes these objects down again and may run more than once.
 * In between, menu commands go through HandleMenuSelection to DoMenuCommand, and a failure there
 * is stored as an alert that a later Idle pass shows. Idle also gives the ports and the patches
 * their turn. On quit, SaveAllPriorToCloseAll settles unsaved edits, and CleanUp saves the
 * preferences and frees the rest.
 */
#include "portable/Application/EditorApp.h"

#include <cstring>
#include <vector>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Platform/QtFileDialogs.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/Application/EditorServices.h"
#include "portable/Application/KeyboardFloater.h"
#include "portable/Application/KnobFloater.h"
#include "portable/Application/TBWindow.h"
#include "portable/Browser/Browser.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/Cables/PatchView.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/Dialogs/DialogAbout.h"
#include "portable/Dialogs/DialogMIDI.h"
#include "portable/Dialogs/DialogNotes.h"
#include "portable/Dialogs/DialogOptions.h"
#include "portable/Dialogs/DialogPatchDownload.h"
#include "portable/Dialogs/DialogPatchUpload.h"
#include "portable/Dialogs/DialogSlot.h"
#include "portable/Dialogs/DialogSynthSettings.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/FlashDumper.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/File/PrefManager.h"
#include "portable/File/XFileBase.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/KnobGUI.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "portable/ShortcutKeys/PatchWindowKeys.h"
#include "portable/clipboard/PatchClipboard.h"
#include "portable/Port/PortManager.h"
#include "portable/Replace/ReplaceDataBase.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/AssortedUtils.h"
#include "portable/Utility/EditorConstants.h"
#include "portable/clipboard/Clipboard.h"
#include "portable/clipboard/CursorLoader.h"

using namespace NSRavlin;

namespace {

const char kSource[] = "EditorApp.cpp";

constexpr int32_t kAboutStringID = 400128015;
constexpr int32_t kFileMenuID = 600128011;
constexpr int32_t kEditMenuID = 600128002;
constexpr int32_t kPatchMenuID = 600128003;
constexpr int32_t kSynthMenuID = 600128004;
constexpr int32_t kSetupMenuID = 600128005;
constexpr int32_t kToolsMenuID = 600128010;
constexpr int32_t kWindowMenuID = 600128008;

// Works on a null pointer too, which is what lets Dispose run twice. The pointer is cleared only
// after the delete, so code reached from the destructor still finds the old address in it.
template <class T>
void DeleteAndNull(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

// The arguments are forwarded, so an lvalue stays one: the record that ChooseSlot passes reaches
// the dialog's constructor itself, not a copy made here. The dialog is placed before its modal run
// starts and is not deleted here.
template <class TDialog, class... Args>
void RunCentredModal(Args&&... args) {
  auto* dialog = new TDialog(std::forward<Args>(args)...);
  dialog->PrimeAtCentre();
  CModalDialog::DoModalDialog(dialog);
}

// True while OpenDragNDropFile is at work; a drop that arrives meanwhile is ignored.
bool gOpeningDroppedFile = false;

}  // namespace

CEditorApp::CEditorApp(const CApplicationStartupInfo* info) : CApplication(info) {}

// Also covers an exit that never came through CleanUp. After CleanUp this second Dispose finds
// null pointers and no fServices, and so deletes nothing again.
CEditorApp::~CEditorApp() { Dispose(); }

// The cast is unchecked: it holds only while the one application object is a CEditorApp.
CEditorApp* CEditorApp::GetApp() { return static_cast<CEditorApp*>(CApplication::Get()); }

// ------------------------------------------------------------------ start-up

void CEditorApp::Initialize() {
  CApplication::Initialize();

  // Held by a local owner, so the splash screen also goes away when a later step of the start-up
  // throws.
  auto splash = std::make_unique<CSplashScreen>(TBitmapID(kSplashBitmapID, 0), kSplashTicks, nullptr);
  splash->Open();

  SetCloseMenuCommandID(kCmdClose);
  SetCutMenuCommandID(kCmdCut);
  SetCopyMenuCommandID(kCmdCopy);
  SetPasteMenuCommandID(kCmdPaste);
  SetDeleteMenuCommandID(kCmdDelete);

  KnobGUI::InitBitmaps();
  ButtonGUI::InitBitmaps();
  Graph::InitBitmaps();

  fMenuBar = new CMenuBar;
  fAppleMenu = new CMacAppleMenu(kAboutStringID, kCmdAbout);
  fMenuBar->AppendMenu(fAppleMenu);
  // Each pair holds the address of a menu member and its ID, so one loop fills all seven members.
  // The order of the pairs is their order in the menu bar, after the Apple menu. The first pair is
  // spelled out because the braced ones take their type from it.
  for (auto [menu, id] : {std::pair{&fFileMenu, kFileMenuID}, {&fEditMenu, kEditMenuID},
                          {&fPatchMenu, kPatchMenuID}, {&fSynthMenu, kSynthMenuID},
                          {&fSetupMenu, kSetupMenuID}, {&fToolsMenu, kToolsMenuID},
                          {&fWindowMenu, kWindowMenuID}}) {
    *menu = new CMenu(id);
    fMenuBar->AppendMenu(*menu);
  }
  fMenuBar->Enable();

  // The services the lower layers call up through.
  fServices = std::make_unique<CEditorServices>();
  // Set before any window of the editor is created below.
  CMouse::SetUserCursorLoader(&CursorLoader::LoadUserCursor);

  CMoleculeFactory::gFactory = new CMoleculeFactory;
  CModuleFactory::gFactory = new CModuleFactory;
  // Needs no patch manager object yet: the link comes from a static function. It has to come
  // before the port manager, whose ports create the synth models.
  CSynth::InstallSynthModels(CPatchManager::GetSynthPatchLink());
  // Every synth model a port creates gets its bank transfer engine.
  CFlashDumper::Install();
  CPortManager::gManager = new CPortManager;
  CPatchManager::gManager = new CPatchManager;
  PatchFileOperations::Install();
  CClipboard::gClipboard = new CClipboard;
  // Keeps to the general clipboard it is given here, so that one must exist first. The canvas
  // services get a plain pointer; fPatchClipboard stays the owner, and Dispose clears the plain
  // pointer before the owner lets go.
  fPatchClipboard = std::make_unique<CPatchClipboard>(*CClipboard::gClipboard);
  CPatchCanvasServices::gClipboard = fPatchClipboard.get();
  CPatchWindowKeys::Install(&CPatchWindowKeys::Get());
  CPatchBkgBitmap::gPatchBkgBitmap = new CPatchBkgBitmap;
  SetToolbar(new CTBWindow);
  CPrefManager::gPrefManager = new CPrefManager;
  // The null test matters in Dispose, where the patch manager is deleted some steps before this
  // hook is removed.
  CPrefManager::gCableStyleHook = [](CPrefManager::ERenderStyle style) {
    if (CPatchManager::gManager != nullptr) CPatchManager::gManager->SetCableStyle(style);
  };
  CPrefManager::gKnobModeHook = &CEditorServices::SetKnobMode;
  try {
    CPrefManager::gPrefManager->ReadFile();
    // Damage can also be found without an exception, so a read that returned normally is asked
    // about it as well.
    fPrefsUnreadable = CPrefManager::gPrefManager->WasFileDamaged();
  } catch (const XFileBase&) {
    // A damaged or unreadable file: the defaults stay, and the user is told
    // from the first idle pass (a modal alert needs the running loop).
    fPrefsUnreadable = true;
  }
  // Both settings are applied by hand once, so the values in force reach the patches and knobs
  // whether they came from the file or are the defaults left after a failed read.
  CPrefManager::gCableStyleHook(CPrefManager::gPrefManager->fPrefData.fCableStyle);
  CEditorServices::SetKnobMode(CPrefManager::gPrefManager->fPrefData.fKnobMode);

  CReplaceDataBase::Create();
  // From here on the steps read the preferences, so they must stay below ReadFile. The four
  // floaters come back in the state that SaveAllPriorToCloseAll recorded.
  CPortManager::gManager->InitFromPreferences();

  CKeyboardFloaterToggler::InitFromPreferences();
  CKnobFloaterToggler::InitFromPreferences();
  CNotesFloaterToggler::InitFromPreferences();
  CBrowserToggler::InitFromPreferences();

  splash.reset();
  _Trace("Editor started");
}

// ------------------------------------------------------------------ menus

void CEditorApp::SetupMenus(CMenuBar* menuBar) {
  SetMenuItemEnable(menuBar, kCmdNew, true);
  SetMenuItemEnable(menuBar, kCmdOpen, true);
  // Counts only patches that have a window: with patches loaded but none in view, Close All and
  // Save All stay disabled.
  const bool withViews =
      CPatchManager::gManager != nullptr && CPatchManager::gManager->GetNumberOfPatchesWithView() != 0;
  SetMenuItemEnable(menuBar, kCmdCloseAll, withViews);
  SetMenuItemEnable(menuBar, kCmdSaveAll, withViews);
  CPortManager* ports = CPortManager::gManager;
  SetMenuItemEnable(menuBar, kCmdSynthSettings, ports != nullptr && ports->IsSynthSettingsEditable());
  const bool slotFocus = ports != nullptr && ports->DoesSlotFocusExist();
  SetMenuItemEnable(menuBar, kCmdOpenSlotPatch, slotFocus);
  SetMenuItemEnable(menuBar, kCmdBankUpload, slotFocus);
  SetMenuItemEnable(menuBar, kCmdBankDownload, slotFocus);
  SetMenuItemEnable(menuBar, kCmdMIDISetup, true);
  SetMenuItemEnable(menuBar, kCmdOptions, true);
  // These four commands are enabled at all times; what changes is the check mark, which shows
  // whether the window is open now.
  for (auto [command, open] : {std::pair{kCmdKnobFloater, CKnobFloaterToggler::IsOpen()},
                               {kCmdKeyboardFloater, CKeyboardFloaterToggler::IsOpen()},
                               {kCmdNotes, CNotesFloaterToggler::IsOpen()},
                               {kCmdBrowser, CBrowserToggler::IsOpen()}}) {
    if (menuBar != nullptr) menuBar->SetMenuItem(command, true, open);
  }
  SetMenuItemEnable(menuBar, kCmdAbout, true);
  SetMenuItemEnable(menuBar, kCmdQuit, true);
  if (fWindowMenu != nullptr) fWindowMenu->InsertWindowList(0, 0);
  CApplication::SetupMenus(menuBar);
}

void CEditorApp::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  // The one place where a failed command is reported: the alert shows from
  // the idle pass, outside the command, and the program goes on.
  try {
    DoMenuCommand(menuBar, commandID);
  } catch (const std::bad_alloc&) {
    // Handled apart from the file errors, which bring a text of their own; running out of memory
    // gets the same fixed alert as an unknown failure.
    ActivateAlertBox(kCommandFailedAlert);
  } catch (const XFileBase& error) {
    ActivateFileErrorAlert(error.fMessage);
  } catch (...) {
    ActivateAlertBox(kCommandFailedAlert);
  }
}

void CEditorApp::DoMenuCommand(CMenuBar* menuBar, uint32_t commandID) {
  // Runs for every command, also for those this switch does not know, and inside the caller's try
  // block: an exception from it is reported as a failed command and the command is not carried
  // out.
  if (gBeforeCommand) gBeforeCommand(commandID);
  switch (commandID) {
    case kCmdNew:
      HandleMenuFileNew();
      return;
    case kCmdOpen:
      HandleMenuFileOpen();
      return;
    case kCmdCloseAll:
      CPatchManager::gManager->TryClosingAllPatchViews();
      return;
    case kCmdSaveAll:
      CPatchManager::gManager->SaveAllPatches();
      return;
    case kCmdQuit:
      RequestQuit();
      return;
    case kCmdSynthSettings:
      RunCentredModal<CDialogSynthSettings>(static_cast<unsigned char>(CPortManager::gManager->GetFocusedPort()));
      return;
    case kCmdOpenSlotPatch: {
      CPortManager* ports = CPortManager::gManager;
      // Asks for the focus at the moment of use instead of relying on the state in which the menu
      // was last set up; without a focused slot the command does nothing.
      if (ports->DoesSlotFocusExist())
        CPatchManager::gManager->OpenPatchView(ports->GetFocusedPort(), ports->GetFocusedSlot());
      return;
    }
    case kCmdBankUpload:
      RunBankDialog<CDialogPatchUpload>();
      return;
    case kCmdBankDownload:
      RunBankDialog<CDialogPatchDownload>();
      return;
    // Unlike the dialogs run through RunCentredModal, this one is only primed and is not handed to
    // DoModalDialog.
    case kCmdOptions:
      (new CDialogOptions)->Prime();
      return;
    case kCmdKnobFloater:
      CKnobFloaterToggler::Toggle();
      return;
    case kCmdKeyboardFloater:
      CKeyboardFloaterToggler::Toggle();
      return;
    case kCmdNotes:
      CNotesFloaterToggler::Toggle();
      return;
    case kCmdBrowser:
      CBrowserToggler::Toggle();
      return;
    case kCmdMIDISetup:
      RunCentredModal<CDialogMIDI>();
      return;
    case kCmdAbout:
      RunCentredModal<CDialogAbout>();
      return;
    default:
      break;
  }
  // Only commands without a case of their own get here, since each case returns. The menu bar sees
  // them first, then the base class.
  if (menuBar != nullptr) menuBar->HandleMenuSelection(commandID);
  CApplication::HandleMenuSelection(menuBar, commandID);
}

// Shared by bank upload and download. A focused slot is required, yet only its port goes to the
// dialog. Without one it returns silently, just as the disabled menu item would.
template <class TDialog>
void CEditorApp::RunBankDialog() {
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr || !ports->DoesSlotFocusExist()) return;
  RunCentredModal<TDialog>(ports->GetFocusedPort());
}

// Reads the state from the menu item itself, so the answer is as fresh as the last SetupMenus. A
// command that is in no menu, or a call before the menu bar exists, gives false.
bool CEditorApp::IsCommandEnabled(uint32_t commandID) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (fMenuBar == nullptr || !fMenuBar->CommandIDToMenu(commandID, &menu, &index)) return false;
  CMenuItemInfo info;
  menu->GetItemInfo(index, &info);
  return !info.fDisabledFlag;
}

bool CEditorApp::IsCommandChecked(uint32_t commandID) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (fMenuBar == nullptr || !fMenuBar->CommandIDToMenu(commandID, &menu, &index)) return false;
  CMenuItemInfo info;
  menu->GetItemInfo(index, &info);
  return info.fCheckedFlag;
}

// ------------------------------------------------------------------ files

namespace {

// The slot dialog on the record when a MIDI port is active; otherwise the
// record says local, not cancelled.
void ChooseSlot(CDialogSlot::CDialogSlotInfo& info) {
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr || ports->GetActivePortCount() == 0) {
    info.SetLocalSelected();
    info.SetNotCancel();
    return;
  }
  // The dialog leaves the user's answer in the caller's record, which the caller then asks for
  // cancel, local or a port and slot.
  RunCentredModal<CDialogSlot>(info);
}

}  // namespace

// A failure passes on to the command's report (HandleMenuSelection).
void CEditorApp::HandleMenuFileNew() {
  CDialogSlot::CDialogSlotInfo info(kNewPatchName, true);
  ChooseSlot(info);
  if (info.IsCancel()) return;
  CPatchManager* patches = CPatchManager::gManager;
  // The upload answer is tested first and so wins over the other two. It opens a view on the patch
  // of the chosen slot; the other answers create an empty patch, in the chosen slot or locally.
  if (info.IsUpload())
    patches->OpenPatchView(info.GetSelectedPort(), info.GetSelectedSlot());
  else if (!info.IsLocalSelected())
    patches->CreateEmptyDownloadPatch(info.GetSelectedPort(), info.GetSelectedSlot());
  else
    patches->CreateEmptyLocalPatch();
}

// A file that cannot be read is reported by the patch file layer itself;
// any other failure passes on to the command's report.
void CEditorApp::HandleMenuFileOpen() {
  CFileSpec* spec = nullptr;
  if (!COpenFileDialog::DoOpenDialogOneFilterType(this, "Open", kPatchFileType, &spec, nullptr)) return;
  // The dialog hands back a raw pointer. Owning it from here frees it on every way out: cancel,
  // success or an exception from the patch file layer.
  std::unique_ptr<CFileSpec> owned(spec);
  CDialogSlot::CDialogSlotInfo info(Utils::MakePatchNameFromFileName(*spec), false);
  ChooseSlot(info);
  if (info.IsCancel()) return;
  if (info.IsLocalSelected())
    PatchFileOperations::CreateLocalPatchFromFile(*spec);
  else
    PatchFileOperations::CreateDownloadPatchFromFile(info.GetSelectedPort(), info.GetSelectedSlot(), *spec);
}

void CEditorApp::OpenDragNDropFile(const CFileSpec* file, const CUnknownFileType*, const CFileCreator*) {
  // No slot dialog is shown for a dropped file: the focused slot takes it, and without one the
  // patch is opened locally. The file's type and creator are not looked at.
  if (gOpeningDroppedFile || file == nullptr) return;
  gOpeningDroppedFile = true;
  try {
    CPortManager* ports = CPortManager::gManager;
    if (ports != nullptr && ports->DoesSlotFocusExist())
      PatchFileOperations::CreateDownloadPatchFromFile(ports->GetFocusedPort(), ports->GetFocusedSlot(), *file);
    else
      PatchFileOperations::CreateLocalPatchFromFile(*file);
  } catch (...) {
    // A drop does not pass through HandleMenuSelection, so its failures end here with a beep.
    // Catching everything also makes sure that the flag below is cleared; left set, it would block
    // every later drop.
    SystemBeep();
  }
  gOpeningDroppedFile = false;
}

// ------------------------------------------------------------------ keys, idle, bitmaps

void CEditorApp::ActivateFileErrorAlert(const std::string& message) {
  // The text comes from outside (a file's name, the system): it is escaped
  // and kept short enough for the script to keep its button.
  constexpr size_t kMaxMessage = 200;
  // The cut comes before the escaping, so the limit counts the message's own bytes: of 250 bytes
  // the first 200 are kept, and escaping may lengthen them again.
  gAlertScript = FormatAlertScript("[STOP][File Error]%s[OK]", message.substr(0, kMaxMessage).c_str());
  // Idle looks at the number before the script, so a number left from an earlier alert would be
  // shown first. Clearing it lets the file error take that alert's place.
  gAlertID = 0;
}

void CEditorApp::HandleKeyDownUp(const CKeySpec* key) {
  // Only the key going down counts; acting on its release as well would move two windows for one
  // press. The base class still receives the key afterwards.
  if (key != nullptr && key->fState == CKeySpec::kDown && key->fVirtualKey == CKeySpec::kTab &&
      key->fModifiers.IsMenuShortcutKeyDown() && CPatchManager::gManager != nullptr) {
    if (key->fModifiers.IsShiftKeyDown())
      CPatchManager::gManager->SelectPrevPatchView();
    else
      CPatchManager::gManager->SelectNextPatchView();
  }
  CApplication::HandleKeyDownUp(key);
}

void CEditorApp::Idle() {
  if (CPortManager::gManager != nullptr) CPortManager::gManager->Idle();
  if (CPatchManager::gManager != nullptr) CPatchManager::gManager->Idle();
  if (fPrefsUnreadable) {
    // Cleared before the alert goes up, so that an idle pass running under the alert does not ask
    // for it again.
    fPrefsUnreadable = false;
    // The argument tells whether the unreadable file was set aside under another name, which is so
    // when that name is not empty.
    CEditorServices::ShowPreferencesUnreadable(CPrefManager::gPrefManager != nullptr &&
                                               !CPrefManager::gPrefManager->GetSetAsideName().empty());
  }
  // At most one of these two alerts shows in a pass. If a number and a script are both waiting,
  // the number goes first and the script keeps until a later pass.
  if (gAlertID != 0) {
    const int32_t id = gAlertID;
    gAlertID = 0;  // an alert asked for while this one is up shows later
    CAlertBox::DoDefaultAlert(id);
  } else if (!gAlertScript.empty()) {
    const std::string script = std::move(gAlertScript);
    // A moved-from string may hold anything; only this makes sure it is empty, so that the same
    // alert does not come back on the next pass.
    gAlertScript.clear();
    CAlertBox::DoDefaultAlert(script.c_str());
  }
  CApplication::Idle();
}

CABCBitmap* CEditorApp::GetBitmap(const CBitmapDest* dest, TBitmapID bitmapID) {
  // An ID whose application part is 0 belongs to the base class. The others are unpacked from the
  // resource file at first use and then served from fAppBitmaps.
  if (bitmapID.GetForApp() == 0) return CApplication::GetBitmap(dest, bitmapID);
  if (dest == nullptr) _Assert(kSource, __LINE__);
  auto found = fAppBitmaps.find(bitmapID.GetID());
  if (found != fAppBitmaps.end()) return found->second.get();
  _Trace("Missed Bitmap Cache for:%ld", static_cast<long>(bitmapID.GetID()));
  COpenResourceFile resources(MacGetApplicationResFile());
  std::unique_ptr<CMedia> media(resources.Read("RVTB", static_cast<int16_t>(bitmapID.GetID())));
  std::unique_ptr<CBitmap32> bitmap(CBMPUtils::UnpackBMPTo32Bit(media.get()));
  // Taken before the move, which leaves the local owner empty. The cache owns the bitmap; callers
  // hold a plain pointer that is good until Dispose clears the cache. If reading or unpacking
  // throws, nothing is stored and the next call tries again.
  CBitmap32* result = bitmap.get();
  fAppBitmaps[bitmapID.GetID()] = std::move(bitmap);
  return result;
}

// ------------------------------------------------------------------ quit

namespace {

// Closes the windows of the patches whose edits the user chose to drop, so
// that closing them asks nothing more; the window's going clears the mark.
void CloseDiscardedPatchWindows() {
  std::vector<CABCWindow*> discarded;
  // The windows are gathered first and closed afterwards, because closing changes the list that is
  // being indexed. A patch that still needs saving at this point is one whose edits the user gave
  // up, since SaveAllPatchesBeforeClosing has already returned true.
  for (uint16_t i = 0; i < CABCWindow::CountWindows(); ++i) {
    auto* view = dynamic_cast<CPatchView*>(CABCWindow::GetEnumWindow(i));
    if (view != nullptr && view->GetPatch() != nullptr && view->GetPatch()->NeedToBeSaved()) discarded.push_back(view);
  }
  for (CABCWindow* window : discarded) window->MarkForClosing();
  if (!discarded.empty()) CABCWindow::CloseAllMarkedForClosing();
}

}  // namespace

// Returning false calls off the close, and then neither a window has been closed here nor a
// floater's state recorded.
bool CEditorApp::SaveAllPriorToCloseAll() {
  if (CPatchManager::gManager != nullptr) {
    // The edits keep their mark until they are saved or their window has
    // gone: a window that refuses would otherwise let a later close drop
    // them without a question. So no question is asked for a quit that
    // cannot happen.
    if (!CPatchManager::gManager->SaveAllPatchesBeforeClosing()) return false;
    CloseDiscardedPatchWindows();
  }
  // Recorded while the floaters still stand as the user left them; the SaveFile call in CleanUp
  // then finds these states in the preferences.
  CKeyboardFloaterToggler::WriteStateToPreferences();
  CKnobFloaterToggler::WriteStateToPreferences();
  CNotesFloaterToggler::WriteStateToPreferences();
  CBrowserToggler::WriteStateToPreferences();
  return true;
}

void CEditorApp::CleanUp() {
  // A note the keyboard floater left sounding when it closed goes off
  // before the ports close: the ports get a few more passes for it (a
  // synthesizer that does not answer gets no more).
  constexpr int kNoteOffPasses = 4 * CPortManager::kPortCount;
  // Ends as soon as no note is pending, often before the first pass. Otherwise it gives up after
  // four times kPortCount passes, so a silent synthesizer cannot hold up the quit.
  for (int pass = 0; pass < kNoteOffPasses && CKeyboardFloater::HasPendingNoteOff(); ++pass)
    CPortManager::gManager->Idle();
  if (CPrefManager::gPrefManager != nullptr) {
    try {
      CPrefManager::gPrefManager->SaveFile();
    } catch (const XFileBase&) {
      // Only traced: no further idle pass is counted on to show an alert, and the quit goes on
      // without the saved settings.
      _Trace("preferences not saved");
    }
  }
  // The patches go while the ports, the clipboard and the services still exist; Dispose then
  // deletes the manager itself.
  if (CPatchManager::gManager != nullptr) CPatchManager::gManager->DeleteAll();
  Dispose();
}

void CEditorApp::Dispose() {
  // The patch windows stop reaching the clipboard and keys before they go.
  CPatchCanvasServices::gClipboard = nullptr;
  CPatchWindowKeys::Install(nullptr);
  // Patches go before ports, the reverse of the order in which Initialize made the two managers.
  DeleteAndNull(CPatchManager::gManager);
  DeleteAndNull(CPortManager::gManager);
  DeleteAndNull(CMoleculeFactory::gFactory);
  DeleteAndNull(CModuleFactory::gFactory);
  DeleteAndNull(CClipboard::gClipboard);
  fPatchClipboard.reset();
  DeleteAndNull(CPatchBkgBitmap::gPatchBkgBitmap);
  if (CPrefManager::gPrefManager != nullptr) {
    // The hooks go before the preferences do, so nothing done during that deletion can call
    // through them.
    CPrefManager::gCableStyleHook = nullptr;
    CPrefManager::gKnobModeHook = nullptr;
  }
  DeleteAndNull(CPrefManager::gPrefManager);
  // These static resources leave no pointer to test here, so fServices stands in as the mark that
  // start-up got that far. It is reset right after, which keeps a second Dispose from releasing
  // them twice.
  if (fServices != nullptr) {
    CReplaceDataBase::Destroy();
    KnobGUI::DisposeBitmaps();
    Graph::DisposeBitmaps();
    ButtonGUI::DisposeBitmaps();
  }
  fServices.reset();
  fAppBitmaps.clear();
  DeleteAndNull(fAppleMenu);
  DeleteAndNull(fFileMenu);
  DeleteAndNull(fEditMenu);
  DeleteAndNull(fPatchMenu);
  DeleteAndNull(fSynthMenu);
  DeleteAndNull(fSetupMenu);
  DeleteAndNull(fToolsMenu);
  DeleteAndNull(fWindowMenu);
  // The bar goes last, after the menus that were appended to it.
  DeleteAndNull(fMenuBar);
}
