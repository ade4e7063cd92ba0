#pragma once
// Owns every patch: creates one on each path by which a patch comes into
// being, binds patches to slots and frees them so that every slot of every
// connected synthesizer has exactly one patch, keeps the stacking order of
// the patch windows, and deletes the patches nobody needs any more.

#include <cstdint>
#include <list>

#include "portable/Utility/CheckedEnum.h"

class CPatch;
class CPatchViewABC;
class CSynth;
class CSynthPatchLinkABC;

class CPatchManager {
 public:
  CPatchManager();
  ~CPatchManager();
  CPatchManager(const CPatchManager&) = delete;
  CPatchManager& operator=(const CPatchManager&) = delete;

  // What the synth models are handed to reach the patches of their slots
  // and the manager in use (gManager). It lives as long as the program, so
  // a model that outlives the manager never holds a dangling link.
  static CSynthPatchLinkABC& GetSynthPatchLink();

  // ---- creating patches (the manager owns them)
  CPatch* CreateEmptyPatch(bool openWindow);
  void CreateEmptyLocalPatch();
  void CreateEmptyDownloadPatch(TPortNumber port, TSlotNumber slot);
  void CreateEmptyUploadPatch(TPortNumber port, TSlotNumber slot, bool openWindow);
  void CreateInitialPatchForSynth(CSynth& synth, TSlotNumber slot);

  // ---- slots
  void DownLoadPatch(TPortNumber port, TSlotNumber slot, CPatch* patch);
  void DisconnectPatch(CPatch* patch);
  void OpenPatchView(TPortNumber port, TSlotNumber slot);
  void SelectPatchIfOpen(TPortNumber port, TSlotNumber slot);
  // The first patch connected to the slot; an assertion and null when none.
  CPatch* GetConnectedPatch(TPortNumber port, TSlotNumber slot) const;

  // ---- windows
  CPatch* GetTopPatch() const;
  uint16_t GetNumberOfPatches() const { return static_cast<uint16_t>(fPatchList.size()); }
  uint16_t GetNumberOfPatchesWithView() const;
  void ZMoveToTop(CPatchViewABC* view);
  void SelectNextPatchView();
  void SelectPrevPatchView();
  void SetCableStyle(unsigned char style) const;
  void Idle();

  // ---- closing and saving
  uint16_t GetNrOfUnsavedPatches() const;
  // Saving goes through the save callback; answers false on a failed or
  // cancelled save.
  bool SaveAllPatchesWithAlert();
  // Saves every patch with a window, edited or not, in list order; a
  // patch without a file asks for one. The first save that fails or is
  // cancelled ends it with false (the save shows its own error).
  bool SaveAllPatches();
  void MarkAllPatchesAsNotEdited();
  bool TryClosingAllPatchViews();
  bool AllPatchViewsCloseable() const;
  // Asks about each edited patch once every window would agree to close
  // (and again after the answers); false when one refuses or the user
  // cancels. The edits left unsaved keep their mark.
  bool SaveAllPatchesBeforeClosing();
  void DeleteAll();

  const std::list<CPatch*>& GetPatchList() const { return fPatchList; }

  // Saves one patch (the patch file layer fills it in); false when the
  // save failed or was cancelled.
  using TSavePatch = bool (*)(CPatch& patch);
  static TSavePatch gSavePatch;

  static CPatchManager* gManager;

  // Hands a slot to a new patch without window: the slot's old patch
  // leaves it (its window may serve the new patch); opens the window.
  void HandlePatchConnection(CPatch* patch, bool openWindow, TPortNumber port, TSlotNumber slot);

 private:
  bool IsSlotValid(TPortNumber port, TSlotNumber slot) const;
  // Runs an operation on a port; an exception is reported to the port
  // manager and passed on.
  template <typename Work>
  void PortGuard(TPortNumber port, Work work);
  void RecomputeTopPatch();

  std::list<CPatch*> fPatchList;
  CPatch* fCurrentTopPatch;
  bool fIgnoreMoveToTop;
};
