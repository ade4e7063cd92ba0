#include "portable/File/PatchFileOperations.h"

#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortFile.h"
#include "portable/File/FilePortUtils.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Port/PortManager.h"
#include "portable/Utility/AssortedUtils.h"

namespace {
constexpr const char* kSource = "PatchFileOperations";

void Alert(int32_t id, const std::string& message) {
  if (CPatchAppABC* app = CPatchAppABC::Get()) app->DoDefaultAlert(id, message);
}

std::string FileNameOnly(const NSRavlin::CFileSpec& spec) {
  char name[64] = {};
  spec.GetFileNameOnly(name);
  return name;
}

// Saves; a file error is shown. False when the save failed.
template <typename Save>
bool SaveShowingErrors(Save save) {
  try {
    return save();
  } catch (XFileBase& error) {
    if (CPatchAppABC* app = CPatchAppABC::Get()) {
      app->DoScriptAlert("[STOP][File Save Error]" + error.fMessage + "[OK]");
    }
    return false;
  } catch (...) {
    return false;
  }
}

// The dialog opens in the folder of the patch's own file, where the user
// keeps it; a patch without one gets the folder last used.
bool SaveWithDialog(CPatch& patch, const std::string& suggested) {
  return SaveShowingErrors([&] {
    std::unique_ptr<NSRavlin::CDirSpec> folder;
    if (const NSRavlin::CFileSpec* own = patch.GetDefaultFileSpec()) {
      folder.reset(NSRavlin::CDirSpec::NewParentDirForFile(own));
    }
    std::unique_ptr<NSRavlin::CFileSpec> spec;
    if (CFilePortUtils::SaveAsPatchDialog(spec, suggested, folder.get()) == 0 || !spec) return false;
    PatchFileOperations::SaveToFile(patch, *spec);
    return true;
  });
}

// Loads into a new patch without window; null when the file cannot be
// used (the alert is shown), else the patch and any message of content the
// patch refused.
CPatch* LoadNewPatch(const NSRavlin::CFileSpec& spec, std::string& problem) {
  CPatch* patch = CPatchManager::gManager->CreateEmptyPatch(false);
  try {
    PatchFileOperations::LoadFromFile(*patch, spec);
  } catch (XFileBase& error) {
    // Only content refused while applying leaves a usable patch: the
    // reader's own failures discarded everything it read.
    if (error.fResult != XFileBase::kNotSpecified) {
      Alert(PatchFileOperations::kAlertNotOpened, error.fMessage);
      return nullptr;
    }
    problem = error.fMessage;
  } catch (...) {
    Alert(PatchFileOperations::kAlertNotOpened, "");
    return nullptr;
  }
  return patch;
}
}  // namespace

namespace PatchFileOperations {

void LoadFromFile(CPatch& patch, const NSRavlin::CFileSpec& spec) {
  patch.SetFlashName(Utils::MakePatchNameFromFileName(spec));
  try {
    CPatchFilePort port;
    CPatchFilePort::SPatchFileContainer container;
    port.Load(spec, container);
    patch.BubbleInput(container.fBubble);
    patch.SetNotesString(container.fNotes);
    patch.SetDefaultFileSpec(spec);
    if (patch.IsPatchDirty()) {
      patch.ClearAllDirtyFlags();
      _Assert(kSource, __LINE__);
    }
  } catch (XFileBase& error) {
    patch.ClearAllDirtyFlags();
    // The reader discarded what it read: whatever it says, nothing of the
    // file reached the patch.
    if (error.fResult == XFileBase::kNotSpecified) {
      throw XFileBase(XFileBase::kMajorAbort, error.fMessage);
    }
    throw;
  } catch (XBrelinBase& error) {
    patch.ClearAllDirtyFlags();
    // Content the patch refused: everything else was applied.
    patch.SetDefaultFileSpec(spec);
    throw XFileBase(XFileBase::kNotSpecified, error.fMessage);
  } catch (...) {
    _Assert(kSource, __LINE__);
    patch.ClearAllDirtyFlags();
    throw;
  }
}

void SaveToFile(CPatch& patch, const NSRavlin::CFileSpec& spec) {
  if (patch.IsPatchDirty()) {
    // Not everything is known yet: a file of it would lose content.
    _Assert(kSource, __LINE__);
    throw XFileBase(XFileBase::kMajorAbort,
                    "The patch is still being read from the synthesizer and cannot be saved yet");
  }
  try {
    CPatchFilePort port;
    CPatchFilePort::SPatchFileContainer container;
    patch.GetCompletePatchDump(container.fBubble);
    container.fNotes = patch.GetNotesString();
    port.Save(spec, container);
  } catch (XFileBase&) {
    throw;
  } catch (std::exception& error) {
    _Assert(kSource, __LINE__);
    throw XFileBase(XFileBase::kMajorAbort, error.what());
  }
  patch.SetDefaultFileSpec(spec);
  // A slot still locked (a patch just sent to it) takes the name once free.
  std::string name = Utils::MakePatchNameFromFileName(spec);
  patch.SendSavedFlashName(name);
  patch.ClearEditedFlag();
  patch.ForceSetup();
}

bool SavePatch(CPatch& patch) {
  const NSRavlin::CFileSpec* spec = patch.GetDefaultFileSpec();
  if (spec != nullptr && Utils::MakePatchNameFromFileName(*spec) == patch.GetFlashName()) {
    return SaveShowingErrors([&] {
      SaveToFile(patch, *spec);
      return true;
    });
  }
  return SaveWithDialog(patch, Utils::MakeFileNameFromPatchName(patch.GetFlashName()));
}

bool SavePatchAs(CPatch& patch) {
  std::string suggested = Utils::MakeFileNameFromPatchName(patch.GetFlashName());
  const NSRavlin::CFileSpec* spec = patch.GetDefaultFileSpec();
  if (spec != nullptr && Utils::MakePatchNameFromFileName(*spec) == patch.GetFlashName()) {
    suggested = FileNameOnly(*spec);
  }
  return SaveWithDialog(patch, suggested);
}

void CreateLocalPatchFromFile(const NSRavlin::CFileSpec& spec) {
  if (CPatchManager::gManager == nullptr) return;
  std::string problem;
  CPatch* patch = LoadNewPatch(spec, problem);
  if (patch == nullptr) return;
  patch->OpenPatchView();
  if (!problem.empty()) Alert(kAlertOpenedWithProblems, problem);
}

void CreateDownloadPatchFromFile(TPortNumber port, TSlotNumber slot,
                                 const NSRavlin::CFileSpec& spec) {
  CPatchManager* manager = CPatchManager::gManager;
  CPortManager* ports = CPortManager::gManager;
  if (manager == nullptr || ports == nullptr || !ports->IsPortActive(port) ||
      slot >= ports->GetNumberOfSlots(port)) {
    _Assert(kSource, __LINE__);
    return;
  }
  try {
    std::string problem;
    CPatch* patch = LoadNewPatch(spec, problem);
    if (patch == nullptr) return;
    manager->HandlePatchConnection(patch, true, port, slot);
    patch->ConnectSynth(ports->GetSynth(port), slot, true);
    if (!problem.empty()) Alert(kAlertOpenedWithProblems, problem);
  } catch (...) {
    _Assert(kSource, __LINE__);
    ports->PortFatalExceptionHandler(port);
    throw;
  }
}

void Install() { CPatchManager::gSavePatch = &SavePatch; }

}  // namespace PatchFileOperations
