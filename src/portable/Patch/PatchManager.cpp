/*
 * Owns the open patches, ties them to synthesizer slots and keeps the order of their windows. A
 * patch enters the list in CreateEmptyPatch and is deleted only in Idle, once it reports itself
 * deletable, or in DeleteAll. Connecting to a slot first releases the patch that holds it, and a
 * slot whose patch is taken away gets a fresh one. Window order lives in each view's fZOrderIndex,
 * where 0 is the front, and fCurrentTopPatch remembers the front patch between calls. The synth
 * code reaches all this through a link object that looks up gManager at each call.
 */
#include "portable/Patch/PatchManager.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchViewABC.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/Synth.h"
#include "portable/Synth/SynthPatchLinkABC.h"

namespace {
constexpr const char* kSource = "PatchManager";

// Without an application object, windows are not recycled.
bool Recycle() {
  CPatchAppABC* app = CPatchAppABC::Get();
  return app != nullptr && app->IsRecycleWindows();
}

// The synth model's side of the patches: forwards to the patch and the
// manager.
class CPatchLink final : public CSynthPatchLinkABC {
 public:
  std::string GetFlashName(const CPatch& patch) const override { return patch.GetFlashName(); }
  void DisconnectSynth(CPatch& patch) override { patch.DisconnectSynth(); }
  void PatchViewSelect(CPatch& patch) override { patch.PatchViewSelect(); }
  void BubbleInput(CPatch& patch, const CBubble& bubble) override { patch.BubbleInput(bubble); }
  bool CleanDirtyData(CPatch& patch) override { return patch.CleanDirtyData(); }
  void GetCompletePatchDump(const CPatch& patch, CBubble& bubble) const override {
    patch.GetCompletePatchDump(bubble);
  }
  void CreateInitialPatchForSynth(CSynth& synth, TSlotNumber slot) override {
    // Without a manager the request is dropped.
    if (CPatchManager::gManager) CPatchManager::gManager->CreateInitialPatchForSynth(synth, slot);
  }
  void CreateEmptyUploadPatch(TPortNumber port, TSlotNumber slot, bool withWindow) override {
    if (CPatchManager::gManager) {
      CPatchManager::gManager->CreateEmptyUploadPatch(port, slot, withWindow);
    }
  }
  bool IsAutoUpload() const override {
    CPatchAppABC* app = CPatchAppABC::Get();
    return app != nullptr && app->IsAutoUpload();
  }
};

}  // namespace

CSynthPatchLinkABC& CPatchManager::GetSynthPatchLink() {
  // The link holds no state of its own, so one object, built at the first call, serves every
  // manager that comes and goes.
  static CPatchLink link;
  return link;
}

CPatchManager* CPatchManager::gManager = nullptr;
CPatchManager::TSavePatch CPatchManager::gSavePatch = nullptr;

CPatchManager::CPatchManager() : fCurrentTopPatch(nullptr), fIgnoreMoveToTop(false) { gManager = this; }

// The destructor deletes no patches, so DeleteAll has to run first; a list that still has entries
// is reported.
CPatchManager::~CPatchManager() {
  if (!fPatchList.empty()) _Assert(kSource, __LINE__);
  gManager = nullptr;
}

// ------------------------------------------------------------------ creation

CPatch* CPatchManager::CreateEmptyPatch(bool openWindow) {
  auto* patch = new CPatch(openWindow);
  // The list takes over the patch only once push_back has succeeded. If it throws, nobody else
  // holds the pointer, so the patch is deleted here.
  try {
    fPatchList.push_back(patch);
  } catch (...) {
    delete patch;
    throw;
  }
  return patch;
}

// Slots count from 0, so a port with 4 slots accepts 0 to 3. The order of the tests matters: the
// port manager must exist before it is asked anything.
bool CPatchManager::IsSlotValid(TPortNumber port, TSlotNumber slot) const {
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr || !ports->IsPortActive(port) || slot >= ports->GetNumberOfSlots(port)) {
    _Assert(kSource, __LINE__);
    return false;
  }
  return true;
}

// Runs work and, on any exception, reports it, hands the port to the port manager's fatal handler
// and throws again. Callers therefore still see the failure and must be ready for it.
template <typename Work>
void CPatchManager::PortGuard(TPortNumber port, Work work) {
  try {
    work();
  } catch (...) {
    _Assert(kSource, __LINE__);
    if (CPortManager::gManager) CPortManager::gManager->PortFatalExceptionHandler(port);
    throw;
  }
}

// This patch gets a window but no slot. Failures are reported and end here, unlike in the
// functions that go through PortGuard.
void CPatchManager::CreateEmptyLocalPatch() {
  try {
    CPatch* patch = CreateEmptyPatch(false);
    patch->ClearAllDirtyFlags();
    patch->SetAllSyncronizationFlags();
    patch->OpenPatchView();
    patch->ForceSetup();
  } catch (...) {
    _Assert(kSource, __LINE__);
  }
}

void CPatchManager::CreateEmptyUploadPatch(TPortNumber port, TSlotNumber slot, bool openWindow) {
  if (!IsSlotValid(port, slot)) return;
  PortGuard(port, [&] {
    CPatch* patch = CreateEmptyPatch(false);
    // The old patch must leave the slot before the new one connects. Otherwise two patches in the
    // list would claim the same port and slot, and GetConnectedPatch would return whichever comes
    // first.
    HandlePatchConnection(patch, openWindow, port, slot);
    patch->ConnectSynth(CPortManager::gManager->GetSynth(port), slot, false);
  });
}

// Differs from CreateEmptyUploadPatch in setting up the patch's flags before the connection, in
// always asking for a window and in passing true to ConnectSynth.
void CPatchManager::CreateEmptyDownloadPatch(TPortNumber port, TSlotNumber slot) {
  if (!IsSlotValid(port, slot)) return;
  PortGuard(port, [&] {
    CPatch* patch = CreateEmptyPatch(false);
    patch->ClearAllDirtyFlags();
    patch->SetAllSyncronizationFlags();
    HandlePatchConnection(patch, true, port, slot);
    patch->ConnectSynth(CPortManager::gManager->GetSynth(port), slot, true);
  });
}

// Neither checks the slot nor releases a patch already in it, and exceptions pass straight to the
// caller. The slot must therefore be valid and free.
void CPatchManager::CreateInitialPatchForSynth(CSynth& synth, TSlotNumber slot) {
  CPatchAppABC* app = CPatchAppABC::Get();
  CPatch* patch = CreateEmptyPatch(app != nullptr && app->IsAutoUpload());
  patch->ConnectSynth(&synth, slot, false);
}

// Releases the patch that holds the slot and, if wanted, gives the new patch a window, but leaves
// connecting to the caller. The port manager is used unchecked because both callers have passed
// IsSlotValid.
void CPatchManager::HandlePatchConnection(CPatch* patch, bool openWindow, TPortNumber port,
                                          TSlotNumber slot) {
  if (patch->HasPatchView()) _Assert(kSource, __LINE__);
  bool opened = false;
  if (CPortManager::gManager->IsSlotConnected(port, slot)) {
    CPatch* old = GetConnectedPatch(port, slot);
    // The slot reports a patch the list does not have: stop here.
    if (old == nullptr) return;
    old->DisconnectSynth();
    // The old window is taken over only if the new patch wants one, recycling is on and the old
    // patch has nothing left to save; an unsaved patch keeps its window.
    if (old->HasPatchView() && Recycle() && !old->NeedToBeSaved() && openWindow) {
      patch->OpenPatchView(old->GetPatchView());
      // The old patch is only marked here; Idle deals with it later.
      old->SetStatusWantsToClose();
      opened = true;
    }
  }
  if (openWindow && !opened) patch->OpenPatchView();
}

// --------------------------------------------------------------------- slots

void CPatchManager::DownLoadPatch(TPortNumber port, TSlotNumber slot, CPatch* patch) {
  if (patch == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  CPortManager* ports = CPortManager::gManager;
  // The same test as IsSlotValid, but a bad slot is passed over without a report.
  if (ports == nullptr || !ports->IsPortActive(port) || slot >= ports->GetNumberOfSlots(port)) {
    return;
  }
  // A connected patch that is still dirty is left where it is.
  if (patch->IsConnected() && patch->IsPatchDirty()) return;
  PortGuard(port, [&] {
    if (patch->IsConnected()) {
      // Port and slot are read before the patch disconnects, since they are needed afterwards to
      // refill the slot.
      TPortNumber oldPort = patch->GetPortNumber();
      TSlotNumber oldSlot = patch->GetSlotNumber();
      patch->DisconnectSynth();
      // Moving a patch from slot 0 to slot 2 would leave slot 0 empty, so a fresh patch goes
      // there. When the target is the slot it came from, the patch itself connects again below and
      // no filler is needed.
      if (oldPort != port || oldSlot != slot) {
        CPatch* fresh = CreateEmptyPatch(false);
        fresh->ConnectSynth(ports->GetSynth(oldPort), oldSlot, false);
      }
    }
    // Another patch in the target slot has to let go before this one connects.
    if (ports->IsSlotConnected(port, slot)) {
      if (CPatch* old = GetConnectedPatch(port, slot)) old->DisconnectSynth();
    }
    patch->ConnectSynth(ports->GetSynth(port), slot, true);
  });
}

void CPatchManager::DisconnectPatch(CPatch* patch) {
  if (patch == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  if (!patch->IsConnected()) return;
  try {
    // Synth and slot must be read while the patch is still connected; the fresh patch then takes
    // over exactly that slot.
    CSynth* synth = patch->GetSynth();
    TSlotNumber slot = patch->GetSlotNumber();
    patch->DisconnectSynth();
    CPatch* fresh = CreateEmptyPatch(false);
    fresh->ConnectSynth(synth, slot, false);
  } catch (...) {
    _Assert(kSource, __LINE__);
    throw;
  }
}

void CPatchManager::OpenPatchView(TPortNumber port, TSlotNumber slot) {
  PortGuard(port, [&] {
    CPatch* patch = GetConnectedPatch(port, slot);
    // No patch in the slot: nothing to show.
    if (patch == nullptr) return;
    // A patch that already has a window is brought forward instead of being given a second one.
    if (patch->HasPatchView()) {
      patch->PatchViewSelect();
    } else {
      patch->OpenPatchView();
    }
  });
}

// Searches on its own instead of calling GetConnectedPatch, because an empty slot is no error here
// and must not be reported.
void CPatchManager::SelectPatchIfOpen(TPortNumber port, TSlotNumber slot) {
  for (CPatch* patch : fPatchList) {
    if (patch->IsConnected() && patch->GetPortNumber() == port && patch->GetSlotNumber() == slot) {
      patch->PatchViewSelect();
      return;
    }
  }
}

// For callers that expect a patch in the slot: finding none is reported and gives null, which they
// still have to check.
CPatch* CPatchManager::GetConnectedPatch(TPortNumber port, TSlotNumber slot) const {
  for (CPatch* patch : fPatchList) {
    if (patch->IsConnected() && patch->GetPortNumber() == port && patch->GetSlotNumber() == slot) {
      return patch;
    }
  }
  _Assert(kSource, __LINE__);
  return nullptr;
}

// ------------------------------------------------------------------- windows

CPatch* CPatchManager::GetTopPatch() const {
  // The remembered patch may have lost its window since the last Idle, so the view is checked at
  // each call.
  return (fCurrentTopPatch != nullptr && fCurrentTopPatch->HasPatchView()) ? fCurrentTopPatch
                                                                           : nullptr;
}

uint16_t CPatchManager::GetNumberOfPatchesWithView() const {
  return static_cast<uint16_t>(std::count_if(fPatchList.begin(), fPatchList.end(),
                                             [](CPatch* p) { return p->HasPatchView(); }));
}

// Picks the patch whose view has the lowest fZOrderIndex: of 3, 1 and 2 it takes the 1. If no
// window is left, the application is told to set itself up again.
void CPatchManager::RecomputeTopPatch() {
  CPatch* top = nullptr;
  for (CPatch* patch : fPatchList) {
    // Deletable patches are passed over, as Idle is about to delete them and the pointer would
    // dangle.
    if (!patch->HasPatchView() || patch->IsDeletable()) continue;
    if (top == nullptr ||
        patch->GetPatchView()->fZOrderIndex < top->GetPatchView()->fZOrderIndex) {
      top = patch;
    }
  }
  fCurrentTopPatch = top;
  if (top == nullptr) {
    if (CPatchAppABC* app = CPatchAppABC::Get()) app->ForceSetup();
  }
}

// Views in front of this one move back a step and those behind it keep their place. With A 0, B 1,
// C 2, raising C gives C 0, A 1, B 2.
void CPatchManager::ZMoveToTop(CPatchViewABC* view) {
  // SelectNextPatchView and SelectPrevPatchView set the indices themselves, so a call that arrives
  // while they select a window must not shift them again.
  if (fIgnoreMoveToTop || view == nullptr) return;
  for (CPatch* patch : fPatchList) {
    CPatchViewABC* other = patch->GetPatchView();
    if (other != nullptr && other != view && other->fZOrderIndex < view->fZOrderIndex) {
      ++other->fZOrderIndex;
    }
  }
  view->fZOrderIndex = 0;
  fCurrentTopPatch = view->GetPatch();
}

// Sends the front window to the back and raises the one behind it. A 0, B 1, C 2 becomes B 0, C 2,
// A 3; gaps do no harm, since only the order is compared.
void CPatchManager::SelectNextPatchView() {
  // With two windows or more there is one besides the top, so next cannot be null below.
  if (GetNumberOfPatchesWithView() < 2) return;
  CPatch* top = GetTopPatch();
  if (top == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  CPatch* next = nullptr;
  uint16_t largest = 0;
  for (CPatch* patch : fPatchList) {
    if (!patch->HasPatchView()) continue;
    largest = std::max(largest, patch->GetPatchView()->fZOrderIndex);
    if (patch == top) continue;
    if (next == nullptr ||
        patch->GetPatchView()->fZOrderIndex < next->GetPatchView()->fZOrderIndex) {
      next = patch;
    }
  }
  fIgnoreMoveToTop = true;
  top->GetPatchView()->fZOrderIndex = static_cast<uint16_t>(largest + 1);
  fCurrentTopPatch = next;
  next->GetPatchView()->fZOrderIndex = 0;
  next->PatchViewSelect();
  fIgnoreMoveToTop = false;
}

// The reverse of SelectNextPatchView: the rearmost window comes to the front. A 0, B 1, C 2
// becomes C 0, A 1, B 2.
void CPatchManager::SelectPrevPatchView() {
  if (GetNumberOfPatchesWithView() < 2) return;
  CPatch* top = GetTopPatch();
  if (top == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  CPatch* prev = nullptr;
  for (CPatch* patch : fPatchList) {
    if (!patch->HasPatchView() || patch == top) continue;
    if (prev == nullptr ||
        patch->GetPatchView()->fZOrderIndex > prev->GetPatchView()->fZOrderIndex) {
      prev = patch;
    }
  }
  fIgnoreMoveToTop = true;
  // Every view moves back one step, the chosen one included, which frees index 0 for it.
  for (CPatch* patch : fPatchList) {
    if (patch->HasPatchView()) ++patch->GetPatchView()->fZOrderIndex;
  }
  fCurrentTopPatch = prev;
  prev->GetPatchView()->fZOrderIndex = 0;
  prev->PatchViewSelect();
  fIgnoreMoveToTop = false;
}

void CPatchManager::SetCableStyle(unsigned char style) const {
  for (CPatch* patch : fPatchList) patch->SetCableStyle(style);
}

// Deletion is gathered here so that patches merely get marked elsewhere and stay valid for the
// code still using them.
void CPatchManager::Idle() {
  // The top is chosen anew before the loop deletes anything, while the remembered pointer can
  // still be read.
  if (fCurrentTopPatch != nullptr &&
      (fCurrentTopPatch->IsDeletable() || !fCurrentTopPatch->HasPatchView())) {
    RecomputeTopPatch();
  }
  for (auto it = fPatchList.begin(); it != fPatchList.end();) {
    CPatch* patch = *it;
    if (patch->IsDeletable()) {
      if (patch == fCurrentTopPatch) fCurrentTopPatch = nullptr;
      delete patch;
      // The iterator to a deleted entry is invalid, so the loop goes on from the one erase returns
      // and skips the increment.
      it = fPatchList.erase(it);
      continue;
    }
    if (patch->WantsToClose()) {
      // The request is cleared before the attempt, so a window that refuses is not asked again at
      // each Idle.
      patch->ClearWantsToClose();
      if (patch->NeedToBeSaved()) _Assert(kSource, __LINE__);
      patch->ViewTryClosing();
    }
    ++it;
  }
}

// ----------------------------------------------------------- closing, saving

uint16_t CPatchManager::GetNrOfUnsavedPatches() const {
  return static_cast<uint16_t>(std::count_if(fPatchList.begin(), fPatchList.end(),
                                             [](CPatch* p) { return p->NeedToBeSaved(); }));
}

// Returns true when closing may go on, not when everything is saved: patches the user declined to
// save keep their edited state.
bool CPatchManager::SaveAllPatchesWithAlert() {
  uint16_t left = GetNrOfUnsavedPatches();
  for (CPatch* patch : fPatchList) {
    if (!patch->NeedToBeSaved()) continue;
    // The question goes through the patch's own window, so a patch that needs saving must have
    // one. The flag says whether more than one is still open to answer: for three patches it is
    // true, true, false.
    switch (patch->GetPatchView()->SaveAlert(patch->GetFlashName(), left > 1)) {
      case CPatchViewABC::kSaveThis:
        // A missing save function or a failed save stops the whole run, just as a cancel does.
        if (gSavePatch == nullptr || !gSavePatch(*patch)) return false;
        --left;
        break;
      case CPatchViewABC::kDontSave:
        --left;
        break;
      // This answer covers the remaining patches too, so they are not asked about.
      case CPatchViewABC::kSaveNone:
        return true;
      case CPatchViewABC::kCancel:
      case CPatchViewABC::kAlertBussy:
        return false;
      default:
        _Assert(kSource, __LINE__);
        break;
    }
  }
  return true;
}

bool CPatchManager::SaveAllPatches() {
  // A copy: a save can reach the synthesizer and back, which may change
  // the list while it runs.
  const std::list<CPatch*> patches = fPatchList;
  for (CPatch* patch : patches) {
    // The copy may hold pointers to patches deleted meanwhile. Only the pointer is compared with
    // the live list, before the patch is touched.
    if (std::find(fPatchList.begin(), fPatchList.end(), patch) == fPatchList.end()) continue;
    if (!patch->HasPatchView()) continue;
    // The first failure ends the run; patches saved before it stay saved.
    if (gSavePatch == nullptr || !gSavePatch(*patch)) return false;
  }
  return true;
}

void CPatchManager::MarkAllPatchesAsNotEdited() {
  for (CPatch* patch : fPatchList) patch->ClearEditedFlag();
}

// Patches without a window hold nothing back, so an empty list gives true.
bool CPatchManager::AllPatchViewsCloseable() const {
  for (const CPatch* patch : fPatchList) {
    if (patch->HasPatchView() && !patch->GetPatchView()->IsCloseable()) return false;
  }
  return true;
}

bool CPatchManager::SaveAllPatchesBeforeClosing() {
  // An edit loses its mark only as its window really closes: a window that
  // refuses keeps the close from starting, so nothing is asked for nothing.
  if (!AllPatchViewsCloseable()) return false;
  if (!SaveAllPatchesWithAlert()) return false;
  // Checked again because a window's state may have changed while the questions and saves ran.
  return AllPatchViewsCloseable();
}

bool CPatchManager::TryClosingAllPatchViews() {
  if (!SaveAllPatchesBeforeClosing()) return false;
  // Closing a window may change the list, so the loop runs over a copy and looks each patch up
  // again.
  const std::list<CPatch*> patches = fPatchList;
  for (CPatch* patch : patches) {
    if (std::find(fPatchList.begin(), fPatchList.end(), patch) == fPatchList.end()) continue;
    if (!patch->HasPatchView()) continue;
    // What is still edited was left unsaved by the user's answer: the
    // window closes without asking again.
    patch->ClearEditedFlag();
    patch->ViewTryClosing();
  }
  return true;
}

// Deletes without asking or saving. The remembered top patch is cleared first so that it never
// points to a deleted one.
void CPatchManager::DeleteAll() {
  fCurrentTopPatch = nullptr;
  for (CPatch* patch : fPatchList) delete patch;
  fPatchList.clear();
}
