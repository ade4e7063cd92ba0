/*
 * Carries requests from the lower layers to the application's windows, alerts, preferences and
 * flash dumpers. CEditorServices publishes itself and its two members in static hooks when
 * constructed and clears them when destroyed, so calls through the hooks are valid only in
 * between. It keeps no settings of its own: the preferences, the toolbar and the dumpers are
 * reached through global pointers at each call, with a fallback for when a pointer is null.
 */
#include "portable/Application/EditorServices.h"

#include <utility>

#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"
#include "portable/Application/EditorApp.h"
#include "portable/Application/TBWindow.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchView.h"
#include "portable/Dialogs/DialogMIDIControl.h"
#include "portable/File/FlashDumper.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Patch/Patch.h"
#include "portable/Port/PortManager.h"


CEditorServices::CEditorServices() {
  CPatchAppABC::Install(this);
  CPortPreferencesABC::gPreferences = this;
  CDialogsApplicationABC::Install(this);
  CModuleEditorInterface::gEditor = this;
  CBrowserFlashStoreABC::Install(&fFlashStore);
  CPatchCanvasServices::gDialogs = &fPatchWindowDialogs;
}

// Clears the hooks in reverse order. The two members are destroyed only after this body, so no
// hook is left pointing at a dead one.
CEditorServices::~CEditorServices() {
  CPatchCanvasServices::gDialogs = nullptr;
  CBrowserFlashStoreABC::Install(nullptr);
  CModuleEditorInterface::gEditor = nullptr;
  CDialogsApplicationABC::Install(nullptr);
  CPortPreferencesABC::gPreferences = nullptr;
  CPatchAppABC::Install(nullptr);
}

// The cast carries the number over unchanged, so the two EMouseMode enumerations must keep equal
// values.
void CEditorServices::SetKnobMode(CPrefManager::EMouseMode mode) {
  CPnlKnobABC::gMouseMode = static_cast<CPnlKnobABC::EMouseMode>(mode);
}

void CEditorServices::ShowPreferencesUnreadable(bool setAside) {
  NSRavlin::CAlertBox::DoDefaultAlert(setAside ? kPrefsSetAsideScript : kPrefsUnreadableScript);
}

// ---------------------------------------------------------------- patch document

CPatchBackground* CEditorServices::CreatePatchArea(CPatch& patch, EContext context) {
  return new CPatchCanvas(&patch, context);
}

CPatchViewABC* CEditorServices::CreatePatchView(CPatch& patch, const CPatchViewABC* like) {
  // Both areas must be of the class CreatePatchArea makes. A missing area, or one of another
  // class, casts to null and the caller gets no view.
  auto* poly = dynamic_cast<CPatchCanvas*>(patch.GetBkg(kPoly));
  auto* mono = dynamic_cast<CPatchCanvas*>(patch.GetBkg(kMono));
  if (poly == nullptr || mono == nullptr) return nullptr;
  // A recycled window's place serves the new one.
  NSRavlin::CGlobalRect frame;
  // A null like also casts to null; the new view then receives no frame.
  const auto* old = dynamic_cast<const CPatchView*>(like);
  if (old != nullptr) old->GetFrameRect(&frame);
  return new CPatchView(&patch, poly, mono, old != nullptr ? &frame : nullptr);
}

void CEditorServices::ForceSetup() { NSRavlin::CApplication::ForceSetup(); }

void CEditorServices::DoDefaultAlert(int32_t alertID, const std::string& message) {
  NSRavlin::CAlertBox::DoDefaultAlert(alertID, message.c_str());
}

void CEditorServices::DoScriptAlert(const std::string& script) {
  NSRavlin::CAlertBox::DoDefaultAlert(script.c_str());
}

// Unlike the two alerts above, this only stores the id, and so also drops a pending file-error
// script.
void CEditorServices::ActivateAlertBox(int32_t alertID) { CEditorApp::ActivateAlertBox(alertID); }

CPnlControl* CEditorServices::GetMorphController(unsigned char group) {
  // The groups are 0 to 3; group 4 gives null, as does a missing toolbar.
  if (CTBWindow::gToolbar == nullptr || group > 3) return nullptr;
  return CTBWindow::gToolbar->GetMorphController(group);
}

bool CEditorServices::IsRecycleWindows() const {
  // Without a preference manager recycling counts as on, while automatic upload below counts as
  // off.
  return CPrefManager::gPrefManager == nullptr || CPrefManager::gPrefManager->fPrefData.fRecycleWindows;
}

bool CEditorServices::IsAutoUpload() const {
  return CPrefManager::gPrefManager != nullptr && CPrefManager::gPrefManager->fPrefData.fAutoUpload;
}

// ---------------------------------------------------------------- port preferences

bool CEditorServices::IsMIDIPortOn(TPortNumber port) const {
  return CPrefManager::gPrefManager != nullptr && CPrefManager::gPrefManager->fPrefData.fMIDIPortOn[port];
}

std::string CEditorServices::GetMIDIPortIn(TPortNumber port) const {
  return CPrefManager::gPrefManager != nullptr ? CPrefManager::gPrefManager->fPrefData.fMIDIPortIn[port] : "";
}

std::string CEditorServices::GetMIDIPortOut(TPortNumber port) const {
  return CPrefManager::gPrefManager != nullptr ? CPrefManager::gPrefManager->fPrefData.fMIDIPortOut[port] : "";
}

void CEditorServices::SetMIDIPort(TPortNumber port, bool on, const std::string& inName,
                                  const std::string& outName) {
  // Changes the preferences in memory only; writing them out takes a separate SaveFile call.
  // Without a manager the new values are dropped silently.
  if (CPrefManager::gPrefManager == nullptr) return;
  auto& data = CPrefManager::gPrefManager->fPrefData;
  data.fMIDIPortOn[port] = on;
  data.fMIDIPortIn[port] = inName;
  data.fMIDIPortOut[port] = outName;
}

void CEditorServices::SaveFile() {
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->SaveFile();
}

// ---------------------------------------------------------------- dialogs, modules

NSRavlin::CRavlinFileVersion CEditorServices::GetVersion() const {
  return NSRavlin::CApplication::Get()->GetVersion();
}

NSRavlin::TBitmapID CEditorServices::GetAboutBitmap() const { return NSRavlin::TBitmapID(kAboutBitmapID, 0); }

// On false the group is left untouched, so the caller must test the result before using it.
bool CEditorServices::GetFocusedMorphGroup(TMorphGroup& group) {
  if (CTBWindow::gToolbar == nullptr) return false;
  group = CTBWindow::gToolbar->GetFocusedMorphGroup();
  return true;
}

void CEditorServices::RunMIDIControlDialog(const CCtrlMap& map, TMIDICtrlNumber& current,
                                           EMIDIControlAction& action) {
  // The dialog's actions have the same values.
  auto dialogAction = static_cast<CDialogMIDIControl::EAction>(action);
  // The dialog takes its own enumeration by reference, so a local carries the action in and its
  // result back out.
  CDialogMIDIControl::Run(map, current, dialogAction);
  action = static_cast<EMIDIControlAction>(dialogAction);
}

// ---------------------------------------------------------------- flash store

namespace {

// Looked up afresh for each call and may be null, so each caller tests the result.
CFlashDumper* Dumper(TPortNumber port) {
  return CPortManager::gManager != nullptr ? CPortManager::gManager->GetFlashDumper(port) : nullptr;
}

}  // namespace

bool CFlashDumperStore::IsTransferRunning(TPortNumber port) const {
  const CFlashDumper* dumper = Dumper(port);
  return dumper != nullptr && dumper->fDumpAction != CFlashDumper::kNone;
}

CBrowserFlashStoreABC::EDumpResult CFlashDumperStore::GetDumpResult(TPortNumber port) const {
  const CFlashDumper* dumper = Dumper(port);
  // The cast needs both result enumerations to keep equal values. A port without a dumper reads
  // the same as one whose result was reset.
  return dumper != nullptr ? static_cast<EDumpResult>(dumper->fDumpResult) : kNoResult;
}

void CFlashDumperStore::ResetDumpResult(TPortNumber port) {
  if (CFlashDumper* dumper = Dumper(port)) dumper->fDumpResult = CFlashDumper::kNoResult;
}

void CFlashDumperStore::SendPatchFileToFlash(TPortNumber port, const NSRavlin::CFileSpec& file,
                                             const CFlashEntry& place, NSRavlin::CStringList* log) {
  CFlashDumper* dumper = Dumper(port);
  // A refused request returns without a log entry. The null test on log must come before it is
  // dereferenced for the dumper below.
  if (dumper == nullptr || log == nullptr || dumper->IsRunning()) return;
  dumper->SendPatchFileToFlash(file, place, *log);
}
