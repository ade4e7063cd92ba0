/*
 * Keeps one patch in memory: two module areas, three assignment maps, header, name, notes and
 * focus, optionally tied to a synthesizer slot and a window. An edit becomes a bubble of molecules
 * that is sent to the slot, if one is connected, and then applied here by BubbleInput; undoable
 * edits are first built as a pair of redo and undo bubbles. Dirty flags mark data still awaited
 * from the slot. CleanDirtyData requests that data one step per call, and then sends the header
 * and name changes that were held back meanwhile.
 */
#include "portable/Patch/Patch.h"

#include <new>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/Timer.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Exceptions/XBrelinBase.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/ModuleDragHostABC.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchParameterIterator.h"
#include "portable/Patch/PatchViewABC.h"
#include "portable/Port/LedBlinkData.h"
#include "portable/Port/PortManager.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/AssortedUtils.h"

namespace {
constexpr const char* kSource = "Patch";
constexpr int32_t kAlertStreamOverflow = 500128004;
constexpr int32_t kAlertOutOfMemory = 500128006;
constexpr int32_t kTextNameUnknown = 400128040;
constexpr int32_t kTextNewName = 400128041;

// Install only stores the pointer and takes no ownership. It is null until then, which is why
// callers test Get() before using it.
CPatchAppABC* gApp = nullptr;

// The cut to 32 bits makes the value wrap after 2^32 ms, about 49.7 days, so times from here must
// be compared by difference and not by size.
uint32_t NowMS() { return static_cast<uint32_t>(NSRavlin::CTimer::GetSystemMS()); }

}  // namespace

CPatchAppABC* CPatchAppABC::Get() { return gApp; }
void CPatchAppABC::Install(CPatchAppABC* app) { gApp = app; }

// Stands in for the name while fFlashNameDirty is set. It starts empty and the constructor loads
// it from the resources as long as it is empty, so one text serves all patches.
std::string CPatch::kFlashNameDirtyName;

// ------------------------------------------------------------------ creation

CPatch::CPatch(bool openWindow, const CPatchViewABC* like)
    : fWantsToClose(false),
      fIsBlinkSyncronized(false),
      fUndoManager(new CUndoRedo),
      fIsFocusSyncronized(false),
      fEdited(false),
      fPatchView(nullptr),
      fSelection(new CPatchSelection),
      fSynth(nullptr),
      fSlotNumber(0),
      fFocus(CParamSpec::kDefaultFocus),
      fPatchLoad(new CPatchLoad),
      fFlashNameDirty(true),
      fRequestedFlashNameChanged(false),
      fRequestedFlashNameSaved(false),
      fPatchHeader(new CPatchHeader),
      fPatchHeaderDirty(true),
      fPatchHeaderTimeStamp(0),
      fRequestedPatchHeader(new CPatchHeader),
      fRequestedPatchHeaderChanged(false),
      fRequestPatchHeaderTimeStamp(0),
      fRequestPatchHeaderDumpTime(0),
      fCurrentNotesDirty(true) {
  // Without an installed app both areas stay null, which is why many methods below test them
  // before use.
  CPatchAppABC* app = CPatchAppABC::Get();
  if (app == nullptr) _Assert(kSource, __LINE__);
  if (app != nullptr) {
    fMonoPatch.reset(app->CreatePatchArea(*this, kMono));
    fPolyPatch.reset(app->CreatePatchArea(*this, kPoly));
  }
  fCtrlMap.reset(new CCtrlMap);
  fMorphMap.reset(new CMorphMap);
  fKnobMap.reset(new CKnobMap);
  if (kFlashNameDirtyName.empty()) kFlashNameDirtyName = Utils::GetResourceString(kTextNameUnknown);
  fFlashName = Utils::GetResourceString(kTextNewName);
  fWindowName.reserve(100);
  // Needs kFlashNameDirtyName loaded: fFlashNameDirty starts out true, so the first title shows
  // that text and not the new name set just above.
  SetWindowName();
  // Comes last because the view is created on *this and should find the areas, the maps and the
  // title in place.
  if (openWindow) OpenPatchView(like);
}

CPatch::~CPatch() {
  // The window must be gone before its patch is.
  if (fPatchView != nullptr) _Assert(kSource, __LINE__);
  // Runs while the members still exist, since disconnecting may still set the name, rebuild the
  // title and call back into the patch.
  DisconnectSynth();
  fRequestedPatchHeader.reset();
  fPatchHeader.reset();
  fKnobMap.reset();
  fMorphMap.reset();
  fCtrlMap.reset();
  // Drops the module pointers before the areas that hold those modules go. The selection object
  // itself stays until later, because RemoveFromSelection uses it without a null test.
  fSelection->clear();
  fPolyPatch.reset();
  fMonoPatch.reset();
  // The areas gave their modules back to the load as they went.
  fPatchLoad.reset();
  fSelection.reset();
  fDefaultFileSpec.reset();
  fUndoManager.reset();
}

// -------------------------------------------------------------------- window

void CPatch::OpenPatchView(const CPatchViewABC* like) {
  // A patch has at most one window; a second call only selects the open one and ignores like.
  if (fPatchView != nullptr) {
    fPatchView->Select();
    return;
  }
  ClearEditedFlag();
  CPatchAppABC* app = CPatchAppABC::Get();
  if (app == nullptr) return;
  fPatchView = app->CreatePatchView(*this, like);
  if (fPatchView == nullptr) return;
  // SetWindowName had no view to pass the title to until now, so the new view is given the text
  // already built.
  fPatchView->SetTitle(fWindowName);
  fPatchView->UpdateQuorvexGraphics();
  fPatchView->Prime();
}

void CPatch::PatchViewSelect() {
  if (fPatchView != nullptr) fPatchView->Select();
}

void CPatch::ViewTryClosing() {
  if (fPatchView == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  fPatchView->TryClosing();
}

void CPatch::HandlePatchViewDestruction() {
  // The view is going away on its own, so it is forgotten and not deleted. With the edited flag
  // cleared as well, NeedToBeSaved is false from here on.
  fPatchView = nullptr;
  fEdited = false;
}

void CPatch::SetStatusWantsToClose() {
  // Expects an open window and nothing left to save; the question whether to save must be settled
  // before this call.
  if (NeedToBeSaved() || fPatchView == nullptr) _Assert(kSource, __LINE__);
  fWantsToClose = true;
}

void CPatch::SetWindowName() {
  // Builds name, synthesizer and slot. A patch named Bass on port 0, slot 1, whose synthesizer
  // name is not available, becomes "Bass<-->Port 1, Slot B": ports count from 0 inside and from 1
  // on screen, and slots turn into letters. Without a synthesizer the name stands alone.
  fWindowName = GetFlashName();
  if (fSynth != nullptr) {
    if (fSynth->IsSynthNameAvailable()) {
      fWindowName += "<-->" + fSynth->GetSynthName();
    } else {
      fWindowName += "<-->Port " + std::to_string(fSynth->GetPortNumber() + 1);
    }
    fWindowName += ", Slot ";
    fWindowName += static_cast<char>('A' + fSlotNumber);
  }
  if (fPatchView != nullptr) fPatchView->SetTitle(fWindowName);
}

void CPatch::ForceSetup() {
  if (CPatchAppABC* app = CPatchAppABC::Get()) app->ForceSetup();
}

void CPatch::AbortUserActions() {
  // Comes before the test for a window, so a running module drag is ended even when the patch has
  // none.
  if (CModuleDragHostABC* host = CModuleDragHostABC::Get()) host->Abort();
  if (fPatchView == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  fPatchView->ReleaseAllDragOperations();
  if (fMonoPatch) fMonoPatch->ReleaseAllDragOperations();
  if (fPolyPatch) fPolyPatch->ReleaseAllDragOperations();
}

void CPatch::SetDefaultFileSpec(const NSRavlin::CFileSpec& spec) {
  if (&spec == fDefaultFileSpec.get()) return;
  fDefaultFileSpec = std::make_unique<NSRavlin::CFileSpec>(spec);
}

std::string CPatch::GetNameFromDefaultFileSpec() const {
  if (fDefaultFileSpec == nullptr) {
    _Assert(kSource, __LINE__);
    return "";
  }
  // Room for the longest name and its terminator. The returned string copies the text, so the
  // buffer may end with the call.
  char name[NSRavlin::kMaxSpecNameLength + 1] = {};
  fDefaultFileSpec->GetFileNameWithExtension(name);
  return name;
}

// ----------------------------------------------------------------- selection

void CPatch::AddToSelection(CPatchModuleABC* panel) { fSelection->AddToSelection(panel); }
void CPatch::RemoveFromSelection(CPatchModuleABC* panel) {
  fSelection->RemoveFromSelection(panel);
}
void CPatch::ClearSelection() { fSelection->ClearSelection(); }
// The host gets a plain pointer to the patch's own selection, which the patch goes on owning.
void CPatch::TriggCopyDragSelection(NSRavlin::CView* panel, int16_t x, int16_t y) {
  if (CModuleDragHostABC* host = CModuleDragHostABC::Get())
    host->BeginMoveOrDragCopyOperation(panel, fSelection.get(), x, y);
}
bool CPatch::IsSelectionEmpty() const { return fSelection->IsEmpty(); }

// ---------------------------------------------------------------- connection

CSynth* CPatch::GetSynth() const {
  if (fSynth == nullptr) _Assert(kSource, __LINE__);
  return fSynth;
}

TPortNumber CPatch::GetPortNumber() const {
  if (fSynth == nullptr) {
    _Assert(kSource, __LINE__);
    return TPortNumber(0);
  }
  return fSynth->GetPortNumber();
}

TSlotNumber CPatch::GetSlotNumber() const {
  // Valid slots are 0 to 3, and DisconnectSynth leaves 4 behind. The 0 returned on failure does
  // not name a slot, so callers test fSynth first, as IsSlotEnabled does.
  if (fSynth == nullptr || fSlotNumber > 3) {
    _Assert(kSource, __LINE__);
    return TSlotNumber(0);
  }
  return TSlotNumber(static_cast<unsigned char>(fSlotNumber));
}

bool CPatch::IsSlotEnabled() const {
  return fSynth != nullptr && fSynth->IsSlotEnabled(GetSlotNumber());
}

// Wider than IsSlotLocked: it also holds while data is still awaited. Edits are refused on the
// slot lock alone, whereas name and header changes are held back on either.
bool CPatch::IsLocked() const { return IsSlotLocked() || IsPatchDirty(); }

bool CPatch::IsSlotLocked() const { return fSynth != nullptr && fSynth->IsSlotLocked(GetSlotNumber()); }

unsigned char CPatch::GetCurrentNumberOfVoices(bool& valid) const {
  if (fSynth == nullptr) {
    // Tells the caller that the 0 returned is not a voice count.
    valid = false;
    return 0;
  }
  return fSynth->GetCurrentNumberOfVoices(valid, GetSlotNumber());
}

void CPatch::ConnectSynth(CSynth* synth, TSlotNumber slot, bool download) {
  if (synth == nullptr || fSynth != nullptr || (download && IsPatchDirty())) {
    _Assert(kSource, __LINE__);
    // A missing synthesizer or an existing connection ends the call. A download of a patch that is
    // still dirty is reported too, but goes on.
    if (synth == nullptr || fSynth != nullptr) return;
  }
  // Both fields are set before ConnectPatch, so whatever that call does with the patch already
  // finds the connection and the right slot.
  fSynth = synth;
  fSlotNumber = static_cast<unsigned char>(slot);
  synth->ConnectPatch(slot, this, download);
  SetWindowName();
}

void CPatch::DisconnectSynth() {
  if (fSynth != nullptr) {
    CSynth* synth = fSynth;
    // Must be read while fSynth is still set: with a null fSynth, GetSlotNumber asserts and
    // answers slot 0. A nested call from DisconnectPatch then finds fSynth null and skips this
    // block, so the slot is released once.
    TSlotNumber slot = GetSlotNumber();
    // Forgotten first: the model's own disconnection calls back here.
    fSynth = nullptr;
    synth->DisconnectPatch(slot);
    // One past the last slot, so that GetSlotNumber's range test catches any use of the stale
    // number.
    fSlotNumber = 4;
  }
  // A name still waiting for the slot is the local patch's now; one a save
  // wrote leaves the patch as saved.
  if (fRequestedFlashNameChanged) {
    fRequestedFlashNameChanged = false;
    if (!fRequestedFlashNameSaved) SetEdited();
    SetFlashName(fRequestedFlashName);
  }
  // No more LED data will come for this patch, so lit LEDs would otherwise stay on.
  ZeroLedBlinkData();
  SetWindowName();
  ForceSetup();
}

// -------------------------------------------------------------- edited state

void CPatch::SetEdited() {
  if (fEdited) return;
  fEdited = true;
  SetWindowName();
}

void CPatch::ClearEditedFlag() {
  if (!fEdited) return;
  fEdited = false;
  SetWindowName();
}

// A patch that is still incomplete is not reported as needing a save. For example, an edited patch
// in an open window whose notes have not arrived yet gives false.
bool CPatch::NeedToBeSaved() const { return fEdited && HasPatchView() && !IsPatchDirty(); }

// ------------------------------------------------------------ name and notes

std::string CPatch::GetFlashName() const {
  return fFlashNameDirty ? kFlashNameDirtyName : fFlashName;
}

void CPatch::SetFlashName(const std::string& name) {
  fFlashName = name;
  // Counts the name as received, so CleanDirtyData no longer requests it. It has to be cleared
  // before SetWindowName, or the title would still show the text for an unknown name.
  fFlashNameDirty = false;
  SetWindowName();
}

void CPatch::SendFlashNameDump(const std::string& name) { SendOrHoldFlashName(name, false); }

void CPatch::SendSavedFlashName(const std::string& name) {
  // The save is the user's last word on the name: it replaces a rename
  // still waiting, even with the name the slot has now.
  if (name == GetFlashName() && !fRequestedFlashNameChanged) return;
  SendOrHoldFlashName(name, true);
}

void CPatch::SendOrHoldFlashName(const std::string& name, bool saved) {
  // As a header change: a name sent while the slot is still read could be
  // overwritten by the slot's own answer, so it waits for the clean-up.
  if (fSynth != nullptr && IsLocked()) {
    fRequestedFlashName = name;
    fRequestedFlashNameChanged = true;
    fRequestedFlashNameSaved = saved;
    return;
  }
  // A name sent now replaces one still held. If "Bass" were left waiting while "Lead" goes out,
  // the next clean-up would rename the patch back to "Bass".
  fRequestedFlashNameChanged = false;
  SendPatchNameBubble(name);
}

void CPatch::SendHeldFlashName() {
  fRequestedFlashNameChanged = false;
  // A name a save wrote is the file's already: unless the patch was edited
  // since, it stays as saved.
  const bool staysUnedited = fRequestedFlashNameSaved && !fEdited;
  SendPatchNameBubble(fRequestedFlashName);
  if (staysUnedited) ClearEditedFlag();
}

void CPatch::SendPatchNameBubble(const std::string& name) {
  CBubble bubble;
  bubble.push_back(new CMPatchNameDump(name));
  UserBubbleOutput(bubble);
}

void CPatch::SetNotesString(const std::string& text) {
  fNotesString = text;
  SetEdited();
}

void CPatch::MarkCurrentNotesAsDirty() {
  // The edited flag alone does not make the patch ask to be saved: with the notes dirty,
  // NeedToBeSaved stays false until they are in.
  SetEdited();
  fCurrentNotesDirty = true;
}

// ------------------------------------------------------------------ settings

void CPatch::RequestPatchHeaderChange(const CPatchHeader& header) {
  // While the header is still awaited there is nothing to compare with, so the request is dropped;
  // an unchanged header needs no bubble either.
  if (fPatchHeaderDirty || header == *fPatchHeader) return;
  *fRequestedPatchHeader = header;
  uint32_t now = NowMS();
  fRequestPatchHeaderTimeStamp = now;
  // Without a slot there is nothing to wait for, so the change is applied at once.
  if (fSynth == nullptr) {
    SendPatchHeaderBubble(*fRequestedPatchHeader);
    return;
  }
  bool relink = !header.IsRelinkParamsSame(*fPatchHeader);
  // Goes out directly when the slot is free, no earlier change is waiting and no relink is needed.
  // If one is waiting, the copy made above has already replaced its contents, and a single later
  // send carries the newest header.
  if (!IsLocked() && !fRequestedPatchHeaderChanged && !relink) {
    SendPatchHeaderBubble(*fRequestedPatchHeader);
    return;
  }
  // A relink waits kRelinkDelayMS from the latest request: requests at 1000 and 1100 ms give a due
  // time of 1100 plus the delay, so a quick series ends in one send. Other changes are due at once
  // and go out from CleanDirtyData.
  fRequestPatchHeaderDumpTime = relink ? now + kRelinkDelayMS : now;
  fRequestedPatchHeaderChanged = true;
}

void CPatch::SendPatchHeaderBubble(const CPatchHeader& header) {
  CBubble bubble;
  bubble.push_back(new CMPatchHeaderDump(header));
  UserBubbleOutput(bubble);
}

void CPatch::SendControllerSnapCommandBubble() {
  CBubble bubble;
  bubble.push_back(new CMSendCtrlSnap);
  UserBubbleOutput(bubble);
}

// ---------------------------------------------------- areas and parameters

CPatchBackground* CPatch::GetBkg(EContext context) const {
  // May return null for a valid context too, when the area was never created, so callers have to
  // test the result.
  if (context == kPoly) return fPolyPatch.get();
  if (context == kMono) return fMonoPatch.get();
  _Assert(kSource, __LINE__);
  return nullptr;
}

CPatchBackground& CPatch::AreaOrThrow(EContext context) const {
  CPatchBackground* area = (context == kPoly)   ? fPolyPatch.get()
                           : (context == kMono) ? fMonoPatch.get()
                                                : nullptr;
  // For callers that use the area straight away: an unknown context or a missing area throws here,
  // where GetBkg would return null.
  if (area == nullptr) throw XPOutOfRange(XPOutOfRange::kContext);
  return *area;
}

bool CPatch::IsParamValid(const CParamSpec& param) const {
  switch (param.fContext) {
    case kMono:
    case kPoly: {
      const CPatchBackground* area = param.fContext == kPoly ? fPolyPatch.get() : fMonoPatch.get();
      return area != nullptr && area->IsParamValid(param);
    }
    case kToolbar:
      // The toolbar counts as module 1 with parameters 0 to 3, one for each morph knob; parameter
      // 4 is already invalid.
      return param.fModuleID == 1 && param.fParamNo < 4;
    default:
      return false;
  }
}

bool CPatch::IsParamMorphable(const CParamSpec& param) const {
  // The toolbar's own parameters are the morph knobs and cannot be morphed themselves.
  if (param.fContext != kMono && param.fContext != kPoly) return false;
  const CPatchBackground* area = param.fContext == kPoly ? fPolyPatch.get() : fMonoPatch.get();
  return area != nullptr && area->IsParamMorphable(param);
}

CPnlControl* CPatch::GetControllerFromParamSpec(const CParamSpec& param) const {
  // The lookup below uses the module without a null test and relies on this check to have turned
  // away specs that name no existing module.
  if (!IsParamValid(param)) return nullptr;
  if (param.fContext == kToolbar) {
    CPatchAppABC* app = CPatchAppABC::Get();
    return app != nullptr ? app->GetMorphController(param.fParamNo) : nullptr;
  }
  CPatchModuleABC* module = AreaOrThrow(param.fContext).GetModuleList().GetModule(param.fModuleID);
  return module->GetParamControl(param.fParamNo);
}

CPatchModuleABC* CPatch::GetModuleFromParamSpec(const CParamSpec& param) const {
  // A toolbar spec has no module, and GetBkg asserts on it, so callers should pass specs of the
  // two areas only.
  CPatchBackground* area = GetBkg(param.fContext);
  return area != nullptr ? area->GetModuleList().GetModule(param.fModuleID) : nullptr;
}

void CPatch::AddModuleToPatchLoad(CPatchModuleABC* module) { fPatchLoad->AddModule(*module); }
void CPatch::RemoveModuleFromPatchLoad(CPatchModuleABC* module) {
  fPatchLoad->RemoveModule(*module);
}

// --------------------------------------------------------------------- focus

void CPatch::PossibleSetNewFocus() {
  // A valid focus is left alone. Otherwise the iterator's first parameter is taken, and in a patch
  // without parameters the old value stays. The field is set directly, with nothing sent to the
  // slot.
  if (HasFocusedParam()) return;
  CPatchParameterIterator it(this);
  if (!it.IsAtEnd()) fFocus = it.GetParamSpec();
}

void CPatch::RemoveFocusFrom(EContext context, unsigned char moduleID) {
  if (fFocus.fContext != context || fFocus.fModuleID != moduleID) return;
  // The iterator is not told which module to leave out, so the module should already be out of its
  // area, or its own parameter could be picked again. With no parameter left, the focus becomes
  // module 0, which stands for no module.
  CPatchParameterIterator it(this);
  fFocus = it.IsAtEnd() ? CParamSpec(kPoly, 0, 0) : it.GetParamSpec();
}

uint32_t CPatch::GetContextIdForFocus() {
  if (!HasFocusedParam()) {
    _Assert(kSource, __LINE__);
    return 0;
  }
  return GetContextIdForParameter(fFocus);
}

uint32_t CPatch::GetContextIdForParameter(const CParamSpec& spec) {
  if (spec.fContext == kToolbar) return kToolbarContextHelpID;
  // No module there: no help of its own.
  if (spec.fModuleID == 0) return 0;
  // Places the iterator on the spec; being at the end means that the patch has no such parameter.
  // The fallback focus (kPoly, 0, 0) never gets this far and yields 0 above.
  CPatchParameterIterator it(this, spec);
  if (it.IsAtEnd() || it.GetContext() == kToolbar) return 0;
  const CPatchModuleABC* module = it.GetModule();
  if (module == nullptr) return 0;
  return Utils::GetContextHelpIDForParameter(module->GetType(), spec.fParamNo);
}

unsigned char CPatch::GetMorphIndicator(TMorphGroup group) const {
  // There are four morph groups, 0 to 3; the test keeps the index inside the array.
  if (group > 3) {
    _Assert(kSource, __LINE__);
    return 0;
  }
  return fMorphIndicator[group];
}

void CPatch::SetMorphIndicator(TMorphGroup group, unsigned char value) {
  if (group > 3) {
    _Assert(kSource, __LINE__);
    return;
  }
  fMorphIndicator[group] = value;
}

void CPatch::InternalSetFocus(const CParamSpec& spec) {
  if (spec == fFocus) return;
  CBubble bubble;
  // The focus changes through a bubble and not by assignment, so a connected slot learns of it
  // too. While the slot is locked the bubble is refused and the focus stays where it was. No undo
  // step is made.
  bubble.push_back(new CMParamFocusDump(spec));
  RealTimeBubbleOutput(bubble);
}

bool CPatch::IsSelected() const {
  if (fSynth == nullptr) return false;
  CSlotSelectionInfo* info = fSynth->GetSlotSelectionInfo();
  return info != nullptr && info->GetStatus(GetSlotNumber());
}

bool CPatch::IsTrulyFocused() const {
  CPortManager* manager = CPortManager::gManager;
  // fSynth is tested first because GetPortNumber and GetSlotNumber assert without one. Port and
  // slot must both match, since the same slot number exists on other ports.
  return fSynth != nullptr && manager != nullptr && manager->DoesSlotFocusExist() &&
         manager->GetFocusedPort() == GetPortNumber() &&
         manager->GetFocusedSlot() == GetSlotNumber();
}

void CPatch::SetTrulyFocused() {
  // IsSelected is false without a synthesizer, so it also guards the two calls below.
  if (IsSelected() && CPortManager::gManager != nullptr) {
    CPortManager::gManager->SetFocusedSlot(GetPortNumber(), GetSlotNumber());
  }
}

// ----------------------------------------------------------------- LED blink

void CPatch::ShowBlink(const CLedBlinkData& data) {
  // The common area's LEDs follow the voice area's in the data.
  unsigned char dual = 0;
  unsigned char multi = 0;
  // The counters are passed on to the second call without a reset, so the poly area has to come
  // first: if it moves dual from 0 to 5, the mono area reads on from 5. Swapping the calls would
  // give the LEDs each other's data.
  if (fPolyPatch) fPolyPatch->UpdateBlink(data, dual, multi);
  if (fMonoPatch) fMonoPatch->UpdateBlink(data, dual, multi);
}

void CPatch::Idle() {
  // Also guards fSynth, which is used untested on the next line. Data for a patch without the
  // focus is not marked as read, so it is still pending when the focus arrives.
  if (!IsTrulyFocused()) return;
  CLedBlinkData& data = fSynth->GetLedBlinkData(GetSlotNumber());
  if (!data.IsChanged()) return;
  ShowBlink(data);
  data.MarkAllAsRead();
}

void CPatch::ZeroLedBlinkData() {
  if (fPatchView == nullptr) return;
  // Uses a local, zeroed set, so the LEDs go dark without touching the slot's own blink data or
  // needing a connection.
  CLedBlinkData off;
  off.ZeroData();
  ShowBlink(off);
  _Trace("Zero BlinkLed local ");
}

void CPatch::SetCableStyle(unsigned char style) {
  if (fPolyPatch) fPolyPatch->SetCableStyle(style);
  if (fMonoPatch) fMonoPatch->SetCableStyle(style);
}

void CPatch::ShakeCables() {
  if (fPolyPatch) fPolyPatch->ShakeCables();
  if (fMonoPatch) fMonoPatch->ShakeCables();
}

// --------------------------------------------------------------------- input

void CPatch::BubbleInput(const CBubble& bubble) {
  if (bubble.empty()) _Assert(kSource, __LINE__);
  // One failing molecule does not stop those after it. If the second of three fails with 1 error
  // and the third with 2, the total is 3 and the exception carries the second's message.
  // Exceptions other than XPatchError leave the loop at once.
  uint32_t total = 0;
  std::string firstMessage;
  for (const CMolecule* molecule : bubble) {
    try {
      molecule->UseOnPatch(*this);
    } catch (XPatchError& error) {
      if (total == 0) firstMessage = error.GetErrorMessage();
      total += error.fAccumErrors;
    }
  }
  // Comes before the throw, because some molecules may have changed the patch even when others
  // failed.
  ForceSetup();
  if (total != 0) throw XBrelinBase(firstMessage);
}

// -------------------------------------------------------------------- output

bool CPatch::RefusedWhileSlotLocked() const {
  // The window refuses edits while the slot is locked; an edit that reaches
  // here all the same (a dialog or menu that closed after the lock began,
  // the toolbar's morph knobs) is refused too: neither sent nor applied, so
  // window and slot stay alike.
  if (!IsSlotLocked()) return false;
  _Trace("Patch edit refused: its slot is locked");
  return true;
}

void CPatch::UserBubbleOutput(CBubble& bubble) {
  if (bubble.empty()) _Assert(kSource, __LINE__);
  // Tested before sending and applying, so a refused bubble leaves both sides untouched.
  if (RefusedWhileSlotLocked()) return;
  bubble.fSlot = fSlotNumber;
  if (fSynth != nullptr) {
    // A change the synthesizer cannot be sent is still the user's: it is
    // applied below, and the port stays open.
    auto refused = [] {
      _Assert(kSource, __LINE__);
      if (CPatchAppABC* app = CPatchAppABC::Get()) app->DoDefaultAlert(kAlertStreamOverflow, "");
    };
    try {
      // Sent first, applied second. The two exceptions caught below still let the local change
      // happen; any other one leaves the method before BubbleInput.
      fSynth->SendPatchUserBubble(bubble);
    } catch (const XMStreamOverflow&) {
      refused();
    } catch (const XMMalformedMolecule&) {
      refused();
    }
  }
  try {
    BubbleInput(bubble);
  } catch (XBrelinBase& error) {
    _Trace("Patch throwed exception in BubbleInput: %s", error.fMessage.c_str());
    _Assert(kSource, __LINE__);
    // The caller learns of the failure, unlike in RealTimeBubbleOutput. In SendPair this keeps a
    // step that failed out of the undo history.
    throw;
  }
}

void CPatch::RealTimeBubbleOutput(CBubble& bubble) {
  if (bubble.empty()) _Assert(kSource, __LINE__);
  if (RefusedWhileSlotLocked()) return;
  bubble.fSlot = fSlotNumber;
  // Not guarded: an exception from sending reaches the caller and the bubble is not applied here.
  if (fSynth != nullptr) fSynth->SendPatchRealTimeBubble(bubble);
  try {
    BubbleInput(bubble);
  } catch (...) {
    // Errors from applying the bubble end here, so the caller gets no sign of them beyond the
    // assertion.
    _Assert(kSource, __LINE__);
  }
}

void CPatch::CleanerBubbleOutput(CBubble& bubble) const {
  if (bubble.empty()) _Assert(kSource, __LINE__);
  bubble.fSlot = fSlotNumber;
  // Sends without applying anything locally and without the lock test, since these bubbles ask the
  // slot for data or tell it to flush. Without a synthesizer the bubble goes nowhere.
  if (fSynth != nullptr) fSynth->SendPatchCleanerBubble(bubble);
}

// ------------------------------------------------------------ undo and redo

void CPatch::SendPair(std::unique_ptr<CUndoRedoPair>& pair, bool realTime) {
  // A pair marked for the other kind of sending is reported but still sent in the way the caller
  // chose; a missing pair ends the call.
  if (!pair || pair->fIsRealTime != realTime) {
    _Assert(kSource, __LINE__);
    if (!pair) return;
  }
  if (pair->fRedo->empty() || RefusedWhileSlotLocked()) {
    // The step was not carried out, so it must not enter the history, where an undo would take
    // back something that never happened.
    pair.reset();
    return;
  }
  SendStored(*pair->fRedo, realTime);
  // Recorded only after sending: if SendStored throws, the pair stays with the caller and the
  // history is unchanged.
  fUndoManager->AddUndoRedoBubblePair(pair);
}

void CPatch::UndoUserBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) { SendPair(pair, false); }
void CPatch::UndoRealTimeBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) {
  SendPair(pair, true);
}
void CPatch::AddUndoRedoBubblePair(std::unique_ptr<CUndoRedoPair>& pair) {
  fUndoManager->AddUndoRedoBubblePair(pair);
}
bool CPatch::AnyUndo() const { return fUndoManager->AnyUndo(); }
bool CPatch::AnyRedo() const { return fUndoManager->AnyRedo(); }

void CPatch::SendStored(CBubble& bubble, bool realTime) {
  if (realTime) {
    RealTimeBubbleOutput(bubble);
  } else {
    UserBubbleOutput(bubble);
  }
}

void CPatch::Undo() {
  // The lock is tested here although the output methods test it too: by then Undo() would already
  // have taken the step from the history, and a refusal would lose it.
  if (!AnyUndo() || RefusedWhileSlotLocked()) return;
  // Asked before Undo(), since the answer belongs to the step that is about to be taken.
  bool realTime = fUndoManager->IsUndoRealTimeBubble();
  SendStored(fUndoManager->Undo(), realTime);
}

void CPatch::Redo() {
  if (!AnyRedo() || RefusedWhileSlotLocked()) return;
  // As in Undo, the kind is read before the step is taken.
  bool realTime = fUndoManager->IsRedoRealTimeBubble();
  SendStored(fUndoManager->Redo(), realTime);
}

// --------------------------------------------------------------------- edits

namespace {
// Builds an edit's pair; out of memory drops the edit with a later alert.
template <typename Build>
std::unique_ptr<CUndoRedoPair> BuildPair(Build build) {
  try {
    // False marks the pair as ordinary, which must agree with UndoUserBubbleOutput, through which
    // the edits below send it.
    auto pair = std::make_unique<CUndoRedoPair>(false);
    build(*pair);
    return pair;
  } catch (std::bad_alloc&) {
    // Building only collects molecules and sends nothing, so giving up here leaves patch and slot
    // as they were; the null result makes the callers stop. Other exceptions, such as the one from
    // AreaOrThrow, pass through.
    if (CPatchAppABC* app = CPatchAppABC::Get()) app->ActivateAlertBox(kAlertOutOfMemory);
    return nullptr;
  }
}
}  // namespace

void CPatch::InternalDeleteSelection() {
  if (fSelection->IsEmpty()) return;
  auto pair = BuildPair([&](CUndoRedoPair& p) {
    // Gathers the assignments that point at each module before the delete molecules. Without them
    // the three maps would keep entries for module IDs that no longer exist.
    for (CPatchModuleABC* module : *fSelection) {
      PatchMaps::GetDeleteModuleMolecules(*fKnobMap, p, module->fContext, module->fID);
      PatchMaps::GetDeleteModuleMolecules(*fCtrlMap, p, module->fContext, module->fID);
      PatchMaps::GetDeleteModuleMolecules(*fMorphMap, p, module->fContext, module->fID);
    }
    // The whole selection goes to a single area, so its modules must share one context.
    AreaOrThrow(fSelection->GetContext()).MolGetModuleDeleteMolecules(p, *fSelection);
  });
  if (pair) UndoUserBubbleOutput(pair);
}

void CPatch::InternalReplaceModule(EContext context, unsigned char, unsigned char moduleID,
                                   unsigned char newType) {
  auto pair = BuildPair([&](CUndoRedoPair& p) {
    // Assignments name parameters by number, and a number of the old type need not exist in the
    // new one, so they are dropped along with the old module.
    PatchMaps::GetDeleteModuleMolecules(*fKnobMap, p, context, moduleID);
    PatchMaps::GetDeleteModuleMolecules(*fCtrlMap, p, context, moduleID);
    PatchMaps::GetDeleteModuleMolecules(*fMorphMap, p, context, moduleID);
    AreaOrThrow(context).MolGetModuleReplaceMolecules(p, moduleID, newType);
  });
  if (pair) UndoUserBubbleOutput(pair);
}

void CPatch::InternalRecolorSelection(EModuleColor color) {
  if (fSelection->IsEmpty()) return;
  auto pair = BuildPair([&](CUndoRedoPair& p) {
    for (CPatchModuleABC* module : *fSelection) {
      p.PushRedoMolecule(new CMModuleRecolor(module->fContext, module->fID, color));
      // Each undo molecule keeps the module's own colour, read before the redo is applied. Two
      // modules with colours 1 and 2 recoloured to 5 give redo 5 and 5, but undo 1 and 2.
      p.PushUndoMolecule(new CMModuleRecolor(module->fContext, module->fID, module->fColor));
    }
  });
  if (pair) UndoUserBubbleOutput(pair);
}

void CPatch::InternalCableConnect(EContext context, const CCableSegmentSpec& cable) {
  auto pair = BuildPair([&](CUndoRedoPair& p) { AreaOrThrow(context).MolGetConnectCableMolecules(p, cable); });
  if (pair) UndoUserBubbleOutput(pair);
}

void CPatch::InternalCableDisconnect(EContext context, const CConnector& connector) {
  auto pair = BuildPair(
      [&](CUndoRedoPair& p) { AreaOrThrow(context).MolGetDisconnectCableNodeMolecules(p, connector); });
  // An empty redo bubble means that the area found nothing to change at this connector; the pair
  // ends with the method and no undo step arises.
  if (pair && !pair->fRedo->empty()) UndoUserBubbleOutput(pair);
}

void CPatch::InternalCableMove(EContext context, const CConnector& from, const CConnector& to) {
  auto pair = BuildPair(
      [&](CUndoRedoPair& p) { AreaOrThrow(context).MolGetMoveCableNodeMolecules(p, from, to); });
  if (pair && !pair->fRedo->empty()) UndoUserBubbleOutput(pair);
}

void CPatch::InternalCableBreak(EContext context, const CConnector& connector) {
  auto pair = BuildPair(
      [&](CUndoRedoPair& p) { AreaOrThrow(context).MolGetBreakCableNodeMolecules(p, connector); });
  if (pair && !pair->fRedo->empty()) UndoUserBubbleOutput(pair);
}

void CPatch::InternalCableDelete(EContext context, const CConnector& connector) {
  auto pair = BuildPair(
      [&](CUndoRedoPair& p) { AreaOrThrow(context).MolGetDeleteCableChainMolecules(p, connector); });
  if (pair && !pair->fRedo->empty()) UndoUserBubbleOutput(pair);
}

void CPatch::InternalRecolorCable(EContext context, const CConnector& connector,
                                  ECableColor color) {
  auto pair = BuildPair([&](CUndoRedoPair& p) {
    AreaOrThrow(context).MolGetCableRecolorMolecules(p, connector, color);
  });
  if (!pair) return;
  // Recolouring expects a cable at the connector, so an empty result is reported here, while the
  // edits above pass over it quietly. SendPair then drops the pair.
  if (pair->fRedo->empty()) _Assert(kSource, __LINE__);
  UndoUserBubbleOutput(pair);
}

// ----------------------------------------------------------- synchronisation

bool CPatch::IsPatchDirty() const {
  // True as long as any part is still awaited from the slot. A new patch starts dirty through its
  // header, name and notes; an area that was never created counts as complete.
  return fPatchHeaderDirty || fFlashNameDirty || fCurrentNotesDirty || fMorphMap->fIsDirty ||
         fKnobMap->fIsDirty || fCtrlMap->fIsDirty || (fPolyPatch && fPolyPatch->IsDirty()) ||
         (fMonoPatch && fMonoPatch->IsDirty());
}

void CPatch::ClearAllDirtyFlags() {
  fPatchHeaderDirty = false;
  fFlashNameDirty = false;
  // Has to follow the clearing of fFlashNameDirty, so the title shows the real name.
  SetWindowName();
  fCurrentNotesDirty = false;
  fMorphMap->fIsDirty = false;
  fKnobMap->fIsDirty = false;
  fCtrlMap->fIsDirty = false;
  if (fPolyPatch) fPolyPatch->ClearAllDirtyFlags();
  if (fMonoPatch) fMonoPatch->ClearAllDirtyFlags();
}

void CPatch::SetAllSyncronizationFlags() {
  // Marks both steps as done without sending, so CleanDirtyData skips the blink flush and the
  // focus request.
  fIsBlinkSyncronized = true;
  fIsFocusSyncronized = true;
}

bool CPatch::SendPatchHeaderRequestBubble() const {
  // Header and name share one bubble when both are missing. The flags are not cleared by asking
  // but by the data's arrival, as in SetFlashName, so calling again before the answer repeats the
  // request.
  if (!fPatchHeaderDirty && !fFlashNameDirty) return false;
  CBubble bubble;
  if (fPatchHeaderDirty) bubble.push_back(new CMPatchHeaderRequest);
  if (fFlashNameDirty) bubble.push_back(new CMPatchNameRequest);
  CleanerBubbleOutput(bubble);
  return true;
}

bool CPatch::CleanDirtyData() {
  // Each call takes at most one step and returns true if it did. Modules are requested ahead of
  // the cables, values, names and custom data that refer to them, so those find their modules when
  // they arrive.
  if (SendPatchHeaderRequestBubble()) return true;
  CPatchBackground* areas[2] = {fPolyPatch.get(), fMonoPatch.get()};
  // Tries the poly area, then the mono area, and stops at the first that sent something; the other
  // gets its turn on a later call.
  auto eachArea = [&](bool (CPatchBackground::*send)() const) {
    for (CPatchBackground* area : areas) {
      if (area != nullptr && (area->*send)()) return true;
    }
    return false;
  };
  if (eachArea(&CPatchBackground::SendModuleRequestBubble)) return true;
  if (eachArea(&CPatchBackground::SendCableRequestBubble)) return true;
  if (eachArea(&CPatchBackground::SendModuleParamRequestBubble)) return true;
  if (PatchMaps::SendRequestBubble(*fMorphMap, *this)) return true;
  if (PatchMaps::SendRequestBubble(*fKnobMap, *this)) return true;
  if (PatchMaps::SendRequestBubble(*fCtrlMap, *this)) return true;
  if (eachArea(&CPatchBackground::SendModuleNameRequestBubble)) return true;
  if (eachArea(&CPatchBackground::SendModuleCustomDataRequestBubble)) return true;
  if (fCurrentNotesDirty) {
    CBubble bubble;
    bubble.push_back(new CMCurrentNotesRequest);
    CleanerBubbleOutput(bubble);
    return true;
  }
  // Due times are compared by difference: the clock may wrap.
  if (fRequestedPatchHeaderChanged &&
      static_cast<int32_t>(NowMS() - fRequestPatchHeaderDumpTime) > 0) {
    // With a due time of 4294967290 and a clock that has wrapped to 10, the unsigned difference is
    // 16, so the header is sent. A difference of 0 still waits for a later call.
    SendPatchHeaderBubble(*fRequestedPatchHeader);
    return true;
  }
  // Reached only when no request above was needed, so no answer from the slot is outstanding that
  // could overwrite the held name.
  if (fRequestedFlashNameChanged) {
    SendHeldFlashName();
    return true;
  }
  if (!fIsBlinkSyncronized) {
    // Set on sending and not on an answer, so the flush goes out once, unlike the requests for
    // dirty data.
    fIsBlinkSyncronized = true;
    CBubble bubble;
    bubble.push_back(new CMFlushBlink);
    CleanerBubbleOutput(bubble);
    return true;
  }
  if (!fIsFocusSyncronized) {
    // As with the blink flush, the focus is requested once and not repeated if no answer comes.
    fIsFocusSyncronized = true;
    CBubble bubble;
    bubble.push_back(new CMParamFocusRequest);
    CleanerBubbleOutput(bubble);
    return true;
  }
  // Nothing to do at present. A header change whose relink delay is still running may be waiting,
  // so later calls are still needed.
  return false;
}

void CPatch::GetCompletePatchDump(CBubble& bubble) const {
  // Header, modules, notes, cables, values, maps, custom data and module names follow in this
  // order, poly before mono, so modules precede what refers to them. The patch name is not
  // included.
  bubble.push_back(new CMPatchHeaderDump(*fPatchHeader));
  bubble.push_back(new CMModuleDump(fPolyPatch.get()));
  bubble.push_back(new CMModuleDump(fMonoPatch.get()));
  bubble.push_back(new CMCurrentNotesDump(fCurrentNotes));
  // Both areas are dereferenced here, so the dump may be taken only from a patch whose areas were
  // created.
  bubble.push_back(new CMCableDump(*fPolyPatch));
  bubble.push_back(new CMCableDump(*fMonoPatch));
  bubble.push_back(new CMModuleParamDump(static_cast<const CPatchBackground*>(fPolyPatch.get())));
  bubble.push_back(new CMModuleParamDump(static_cast<const CPatchBackground*>(fMonoPatch.get())));
  auto* morph = new CMMorphMapDump;
  // The molecule gets the map's contents and not a reference to the patch's own object, as with
  // the knob and controller maps below.
  morph->fMap = *fMorphMap;
  bubble.push_back(morph);
  auto* knob = new CMKnobMapDump;
  knob->fMap = *fKnobMap;
  bubble.push_back(knob);
  auto* ctrl = new CMCtrlMapDump;
  ctrl->fMap = *fCtrlMap;
  bubble.push_back(ctrl);
  // Modules without custom data leave no entry in these two dumps, whereas the name dumps below
  // list every module.
  bubble.push_back(new CMModuleCustomDataDump(fPolyPatch.get()));
  bubble.push_back(new CMModuleCustomDataDump(fMonoPatch.get()));
  bubble.push_back(new CMModuleNameDump(fPolyPatch.get()));
  bubble.push_back(new CMModuleNameDump(fMonoPatch.get()));
}
