/*
 * Runs a transfer as a small state machine: fDumpAction says what is running and fDumpIndex which
 * place is due. The start methods only fill this state, inside Start; CleanDirtyData then sends
 * the command for fDumpIndex, and the Handle methods take the answer and either advance fDumpIndex
 * or finish through EndDump or AbortDump. Both endings drop the log pointer, so a log line has to
 * be written before them. In a bank transfer fDumpList runs parallel to the programs: entry n
 * belongs to program n, and an empty string stands for an empty place.
 */
#include "portable/File/FlashDumper.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <new>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Interface/TerminalView.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/PatchList.h"
#include "portable/File/XFileBase.h"
#include "portable/Patch/Patch.h"
#include "portable/Port/LinkApplication.h"
#include "portable/Synth/Synth.h"
#include "portable/Utility/AssortedUtils.h"
#include "portable/Utility/EditorConstants.h"

namespace {

constexpr const char* kSource = "FlashDumper";
constexpr const char* kOutOfMemoryText = "Out of memory";
constexpr const char* kOutOfMemoryStepText = "Out of memory!";
constexpr const char* kAbortedText = "Aborted by user";
constexpr const char* kMemoryProtectText = "Memory protect on!";
constexpr const char* kMemoryFullText = "Memory full!";
constexpr const char* kDumpErrorText = "Dump error";
constexpr const char* kNoPatchesText = "No patches to upload.";
constexpr const char* kNameChangedText = "Name changed to ";
constexpr const char* kNotInFolderText = "Not a file of the folder";
// Programs count from 0, so the last one is one below the count. A bank transfer finishes on the
// answer for this index instead of advancing.
constexpr int kLastProgramIndex = static_cast<int>(PatchList::kProgramCount) - 1;

// Where a dump stands in a complete patch dump, the order the patch file
// reader expects; -1 for molecules a patch file has no section for.
int FileOrder(const CMolecule* molecule) {
  // Sections kept per area take two numbers, kPoly the first and any other context the second: a
  // kPoly cable dump gives 4, the other one 5. The numbers must stay distinct, because
  // SaveUploadedPatch treats two dumps with equal numbers as the same section.
  auto area = [](EContext context) { return context == kPoly ? 0 : 1; };
  if (dynamic_cast<const CMPatchHeaderDump*>(molecule)) return 0;
  if (auto* m = dynamic_cast<const CMModuleDump*>(molecule)) return 1 + area(m->fContext);
  if (dynamic_cast<const CMCurrentNotesDump*>(molecule)) return 3;
  if (auto* m = dynamic_cast<const CMCableDump*>(molecule)) return 4 + area(m->fContext);
  if (auto* m = dynamic_cast<const CMModuleParamDump*>(molecule)) return 6 + area(m->fContext);
  if (dynamic_cast<const CMMorphMapDump*>(molecule)) return 8;
  if (dynamic_cast<const CMKnobMapDump*>(molecule)) return 9;
  if (dynamic_cast<const CMCtrlMapDump*>(molecule)) return 10;
  if (auto* m = dynamic_cast<const CMModuleCustomDataDump*>(molecule)) return 11 + area(m->fContext);
  if (auto* m = dynamic_cast<const CMModuleNameDump*>(molecule)) return 13 + area(m->fContext);
  return -1;
}

}  // namespace

// The synth model is held by pointer and never deleted here, so it has to outlive the dumper.
CFlashDumper::CFlashDumper(CSynth& synth) : fSynth(&synth) {}

// Defined here because the header only forward-declares the folder and file specs, and unique_ptr
// needs the complete types to delete them.
CFlashDumper::~CFlashDumper() = default;

void CFlashDumper::Install() {
  CBankTransferABC::SetCreator([](CSynth& synth) -> CBankTransferABC* { return new CFlashDumper(synth); });
}

// ------------------------------------------------------------------ starting

void CFlashDumper::BeginStart(NSRavlin::CStringList& log) {
  // Set before ClearLog, which works through fLog. The caller's list is held by address and must
  // stay alive until EndDump or AbortDump lets go of it.
  fLog = &log;
  ClearLog();
  fLastDumpedPatchName.clear();
  fPendingStop = false;
  fSkippedFile = false;
  fDumpDir.reset();
  fDumpListFile.reset();
  fSingleDumpFileSpec.reset();
}

// Leaves fDumpList alone, since the caller has just filled it. Setting fDumpAction is what makes
// the next CleanDirtyData act, so this comes only after the list was read successfully.
void CFlashDumper::StartDown(TFlashBank bank) {
  fDumpIndex = CFlashEntry(bank, 0);
  fDumpAction = kDown;
  fDumpResult = kNoResult;
}

void CFlashDumper::StartUp(const CFlashEntry& entry, EDumpAction action) {
  // An upload builds the list answer by answer; entries left from an earlier transfer would shift
  // every name to a wrong program.
  fDumpList.clear();
  fDumpIndex = entry;
  fDumpAction = action;
  fPatchCount = 0;
  fDumpResult = kNoResult;
}

bool CFlashDumper::Start(NSRavlin::CStringList& log, const std::function<bool()>& build) {
  // Refusing before BeginStart keeps the log, list and place of the running transfer untouched.
  if (fDumpAction != kNone) {
    _Assert(kSource, __LINE__);
    return false;
  }
  BeginStart(log);
  try {
    if (build()) return true;
  } catch (const std::exception&) {
    AddToLog(kOutOfMemoryText);
  }
  // Reached when build returned false or threw. The reason is in the log by now, and AbortDump
  // leaves kDumpError behind as the result.
  AbortDump();
  return false;
}

void CFlashDumper::SendListToFlash(const NSRavlin::CFileSpec& listFile, TFlashBank bank,
                                   NSRavlin::CStringList& log) {
  Start(log, [&] {
    // The patch files are looked up in the folder that holds the list file, so the folder and the
    // list come from the same spec.
    fDumpDir.reset(NSRavlin::CDirSpec::NewParentDirForFile(&listFile));
    fDumpListFile.reset(listFile.Clone());
    if (!ReadDumpList()) return false;
    StartDown(bank);
    return true;
  });
}

void CFlashDumper::SendDirToFlash(const NSRavlin::CDirSpec& dir, TFlashBank bank, NSRavlin::CStringList& log) {
  Start(log, [&] {
    fDumpDir = std::make_unique<NSRavlin::CDirSpec>(dir);
    if (!ReadPatcesInDir()) return false;
    StartDown(bank);
    return true;
  });
}

void CFlashDumper::GetListFromFlash(const NSRavlin::CFileSpec& listFile, TFlashBank bank,
                                    NSRavlin::CStringList& log) {
  Start(log, [&] {
    fDumpDir.reset(NSRavlin::CDirSpec::NewParentDirForFile(&listFile));
    fDumpListFile.reset(listFile.Clone());
    StartUp(CFlashEntry(bank, 0), kUp);
    return true;
  });
}

void CFlashDumper::SendPatchFileToFlash(const NSRavlin::CFileSpec& file, const CFlashEntry& entry,
                                        NSRavlin::CStringList& log) {
  Start(log, [&] {
    fSingleDumpFileSpec.reset(file.Clone());
    // The place is the caller's, not program 0 of a bank, and no list is involved:
    // HandleDowndumpEvent ends a kDownOne transfer after its one answer, whatever the program.
    fDumpIndex = entry;
    fDumpAction = kDownOne;
    fDumpResult = kNoResult;
    return true;
  });
}

void CFlashDumper::GetPatchFileFromFlash(const NSRavlin::CDirSpec& dir, const CFlashEntry& entry,
                                         NSRavlin::CStringList& log) {
  Start(log, [&] {
    fDumpDir = std::make_unique<NSRavlin::CDirSpec>(dir);
    StartUp(entry, kUpOne);
    return true;
  });
}

// ------------------------------------------------------------------ watching

unsigned CFlashDumper::GetProgress() const {
  if (fDumpAction == kNone) return 0;
  // Multiplied before dividing, as integer division the other way round would give 0 for every
  // program below the count. Halfway through the bank this gives 500.
  return static_cast<unsigned>(fDumpIndex.fProgram) * 1000u / static_cast<unsigned>(PatchList::kProgramCount);
}

std::string CFlashDumper::GetLastPatchName() const {
  return fDumpAction != kNone ? fLastDumpedPatchName : std::string();
}

// ------------------------------------------------------------------- steps

bool CFlashDumper::CleanDirtyData() {
  // True means a step was taken, even one that ended in AbortDump. Only answers move fDumpIndex,
  // so a further pass before the answer repeats the command for the same place.
  switch (fDumpAction) {
    case kNone: return false;
    case kDown: DumpNextDownPatch(); return true;
    case kUp:
    case kUpOne: GetNextUpPatch(); return true;
    case kDownOne: DumpSingleDownPatch(); return true;
  }
  _Assert(kSource, __LINE__);
  return false;
}

void CFlashDumper::DumpNextDownPatch() {
  // The list has to reach the current program; a shorter one aborts the transfer instead of being
  // read past its end.
  if (fDumpAction != kDown || !fDumpDir || fDumpIndex.fProgram >= fDumpList.size()) {
    _Assert(kSource, __LINE__);
    AbortDump();
    return;
  }
  try {
    const std::string name = fDumpList[fDumpIndex.fProgram];
    if (name.empty()) {
      // An empty entry is a place to be emptied, so a bank sent from a list also clears the
      // programs the list leaves blank.
      fLastDumpedPatchName = kNoneName;
      SendDeleteInFlash(fDumpIndex);
      return;
    }
    std::string plain = name;
    Utils::RemovePatchFileExtention(plain);
    fLastDumpedPatchName = plain;
    // Only a plain name of the list's own folder is a file to send.
    std::unique_ptr<NSRavlin::CFileSpec> file;
    const std::vector<std::string> candidates = PatchList::FileCandidates(name);
    if (!candidates.empty()) {
      // The first candidate that exists in the folder wins. With none there, the first candidate
      // is kept, so that loading still has a file to report on.
      std::string onDisk = candidates.front();
      try {
        const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const std::string& candidate) {
          return fDumpDir->DoesDirItemExist(candidate.c_str());
        });
        if (found != candidates.end()) onDisk = *found;
      } catch (const std::exception&) {
        // The load below reports the file.
      }
      file.reset(fDumpDir->BuildFileSpecForFileInDir(onDisk.c_str()));
    }
    if (file == nullptr) {
      AddToLog(fDumpIndex, plain, std::string(kNotInFolderText) + "-skipped");
      fSkippedFile = true;
      // The delete keeps the bank moving: its answer reaches HandleDowndumpEvent, which advances
      // to the next program. Without a command no answer would come. It also means that a skipped
      // program ends up empty rather than keeping its former patch.
      SendDeleteInFlash(fDumpIndex);
      return;
    }
    if (!SendFileToFlash(*file, plain)) {
      fSkippedFile = true;
      SendDeleteInFlash(fDumpIndex);
    }
  } catch (const std::exception&) {
    AddToLog(kOutOfMemoryStepText);
    AbortDump();
  }
}

void CFlashDumper::DumpSingleDownPatch() {
  if (fDumpAction != kDownOne || !fSingleDumpFileSpec) {
    _Assert(kSource, __LINE__);
    AbortDump();
    return;
  }
  try {
    char name[NSRavlin::kMaxFileNameLength + 1] = {};
    fSingleDumpFileSpec->GetFileNameWithExtension(name);
    fLastDumpedPatchName = name;
    // An unusable file ends the transfer: nothing was sent, so no answer
    // would move it on.
    if (!SendFileToFlash(*fSingleDumpFileSpec, name)) AbortDump();
  } catch (const std::exception&) {
    AddToLog(kOutOfMemoryStepText);
    AbortDump();
  }
}

// False means that no patch went out, so the caller can still delete the program or abort. A patch
// logged with "-fixed" is sent with what could be read of it. Other standard exceptions pass
// through to the step methods, which abort the transfer.
bool CFlashDumper::SendFileToFlash(const NSRavlin::CFileSpec& file, const std::string& logName) {
  CPatch patch(false);
  try {
    PatchFileOperations::LoadFromFile(patch, file);
  } catch (const XFileBase& error) {
    // Only content the patch refused leaves the rest of the file in it;
    // with any other error nothing of the file was read, and sending the
    // empty patch would replace the program with nothing.
    if (error.fResult != XFileBase::kNotSpecified) {
      AddToLog(fDumpIndex, logName, error.fMessage + "-skipped");
      return false;
    }
    AddToLog(fDumpIndex, logName, error.fMessage + "-fixed");
  }
  CBubble bubble;
  patch.GetCompletePatchDump(bubble);
  try {
    SendPatchToFlash(bubble, fDumpIndex, Utils::MakePatchNameFromFileName(file));
  } catch (const XBrelinBase& error) {
    // Refused before anything went out (the synth model passes on only
    // what the protocol cannot carry): the file stays as it is, the
    // program is skipped like an unreadable file.
    AddToLog(fDumpIndex, logName, CSynth::DescribeUnsendable(error) + "-skipped");
    return false;
  }
  return true;
}

void CFlashDumper::GetNextUpPatch() { SendRequestPatchFromFlash(fDumpIndex); }

void CFlashDumper::SendPatchToFlash(CBubble& bubble, const CFlashEntry& entry, const std::string& name) {
  if (fSynth->IsSynthLocked()) _Assert(kSource, __LINE__);
  auto* destination = new CMDumpBubbleDestination;
  // The destination stands in front of the dumps it applies to. It is filled in after the push,
  // through the pointer the bubble now holds too.
  bubble.push_front(destination);
  destination->fDestination = CMDumpBubbleDestination::kFlash;
  destination->fFlashIndex = entry;
  destination->fPatchName = name;
  fSynth->SendUserBubble(bubble);
}

void CFlashDumper::SendDeleteInFlash(const CFlashEntry& entry) {
  if (fSynth->IsSynthLocked()) _Assert(kSource, __LINE__);
  CBubble bubble;
  bubble.push_back(new CMFlashDeleteCommand(entry, kFlashDumper));
  fSynth->SendUserBubble(bubble);
}

// Catches its own exceptions because GetNextUpPatch has no handler, unlike the download steps,
// which wrap their sending in one.
void CFlashDumper::SendRequestPatchFromFlash(const CFlashEntry& entry) {
  try {
    CBubble bubble;
    bubble.push_back(new CMFlashDumpRequest(entry));
    fSynth->SendCleanerBubble(bubble);
  } catch (const std::exception&) {
    AddToLog(kOutOfMemoryStepText);
    AbortDump();
  }
}

// ---------------------------------------------------------------- answers

void CFlashDumper::HandleFlashCommandResult(const CMFlashCommandResult& result) {
  // A confirmed delete counts like a confirmed patch: either way the current place is done and the
  // download moves on.
  switch (result.fResult) {
    case CMFlashCommandResult::kDeleteOK: HandleDowndumpEvent(); break;
    case CMFlashCommandResult::kMemProt: HandleMemoryProtected(); break;
    default: _Assert(kSource, __LINE__); break;
  }
}

void CFlashDumper::HandleDumpDownOK() { HandleDowndumpEvent(); }

void CFlashDumper::HandleDowndumpEvent() {
  // An answer that belongs to no running download is the synthesizer's
  // mistake: nothing to move on.
  if (fDumpAction != kDown && fDumpAction != kDownOne) {
    _Assert(kSource, __LINE__);
    return;
  }
  // A stop takes effect here, once the current place has been answered for. Places already done
  // keep their new contents, and the later ones are not touched.
  if (fPendingStop) {
    AddToLog(kAbortedText);
    AbortDump();
    return;
  }
  // Only the index moves here; the next CleanDirtyData sends the command. Stopping at the last
  // program keeps the index inside fDumpList.
  if (fDumpAction == kDown && fDumpIndex.fProgram != kLastProgramIndex) {
    ++fDumpIndex.fProgram;
    return;
  }
  // A skipped file does not cut the bank short. The remaining programs are still sent, and only
  // then does the transfer end with kDumpError.
  if (fSkippedFile) {
    AbortDump();
    return;
  }
  EndDump();
}

void CFlashDumper::HandleMemoryProtected() {
  if (fDumpAction != kDown && fDumpAction != kDownOne) {
    _Assert(kSource, __LINE__);
    // Without a transfer there is nothing to end and no log to write to. During an upload the
    // message is unexpected, but it still ends the transfer.
    if (fDumpAction == kNone) return;
  }
  AddToLog(kMemoryProtectText);
  AbortDump();
}

void CFlashDumper::HandleMemoryFull() {
  if (fDumpAction != kDown && fDumpAction != kDownOne) {
    _Assert(kSource, __LINE__);
    if (fDumpAction == kNone) return;
  }
  AddToLog(fDumpIndex, kMemoryFullText);
  AbortDump();
}

void CFlashDumper::HandleDumpUp(const CBubble& bubble, const std::string& patchName) {
  if (fDumpAction != kUp && fDumpAction != kUpOne) {
    _Assert(kSource, __LINE__);
    return;
  }
  // The marker names the place the patch comes from.
  const auto marker = std::find_if(bubble.begin(), bubble.end(), [](const CMolecule* molecule) {
    return dynamic_cast<const CMFlashDumpMarker*>(molecule) != nullptr;
  });
  // A bubble without a marker is taken as the answer for the current place. One that names another
  // place is dropped before any state changes.
  if (marker != bubble.end() && !IsAnswerForCurrentPlace(static_cast<const CMFlashDumpMarker*>(*marker)->fIndex))
    return;
  // SaveUploadedPatch starts at the second molecule, so at least two are needed for anything to be
  // left to save.
  if (bubble.size() < 2) {
    _Assert(kSource, __LINE__);
    AddToLog(kDumpErrorText);
    AbortDump();
    return;
  }
  // Set before saving, because SaveUploadedPatch derives the file name from it.
  fLastDumpedPatchName = patchName;
  std::string fileName;
  if (!SaveUploadedPatch(bubble, fileName)) {
    AbortDump();
    return;
  }
  // The list entry and the count have to be in place before HandleUpdumpEvent, which on the last
  // program writes the list and looks at the count.
  if (fDumpAction == kUp) fDumpList.push_back(fileName + kPatchFileExtention);
  ++fPatchCount;
  HandleUpdumpEvent();
}

bool CFlashDumper::SaveUploadedPatch(const CBubble& bubble, std::string& fileName) {
  const std::string base = Utils::MakeFileNameFromPatchName(fLastDumpedPatchName);
  fileName = base;
  try {
    // Uploaded files carry the patch file extension: files are told apart
    // by it, and without it the folder could not be sent back.
    auto taken = [&](const std::string& name) {
      const std::string withExtension = name + kPatchFileExtention;
      return !PatchList::IsPlainName(withExtension) || fDumpDir->DoesDirItemExist(withExtension.c_str());
    };
    // The number is always added to the base name: if "Bass" is taken, "Bass1" is tried, then
    // "Bass2". A name that is not plain counts as taken as well.
    for (uint32_t number = 1; taken(fileName); ++number) fileName = base + std::to_string(number);
    if (fileName != base) AddToLog(fDumpIndex, kNameChangedText + fileName);

    CPatchFilePort::SPatchFileContainer container;
    // The container only borrows the molecules, which belong to the uploaded bubble or to the
    // blanks; deleting them here would free them twice.
    container.fBubble.fAutoDeleteMolecules = false;
    std::vector<const CMolecule*> dumps;
    for (auto it = std::next(bubble.begin()); it != bubble.end(); ++it) {
      if (FileOrder(*it) >= 0) dumps.push_back(*it);
    }
    // A patch file is known by its header, and the reader takes a file
    // that ends before a section every patch file holds for a cut one: a
    // patch that came without a dump gets it empty (without its settings,
    // the default ones), so that the file opens and can be sent back.
    File30::TDumpMolecules blankDumps;
    // Declared in the same block as the save, since the blanks picked below are passed on by
    // pointer and must live until port.Save returns.
    CBubble blanks;
    blankDumps.AppendTo(blanks);
    for (CMolecule* blank : blanks) {
      const int order = FileOrder(blank);
      if (std::none_of(dumps.begin(), dumps.end(), [order](const CMolecule* m) { return FileOrder(m) == order; }))
        dumps.push_back(blank);
    }
    // Sorted after the blanks were added at the end, so that each one moves to its section's
    // place. Dumps with equal numbers keep the order they arrived in.
    std::stable_sort(dumps.begin(), dumps.end(),
                     [](const CMolecule* a, const CMolecule* b) { return FileOrder(a) < FileOrder(b); });
    for (const CMolecule* dump : dumps) container.fBubble.push_back(const_cast<CMolecule*>(dump));
    const std::unique_ptr<NSRavlin::CFileSpec> file(
        fDumpDir->BuildFileSpecForFileInDir((fileName + kPatchFileExtention).c_str()));
    CPatchFilePort port;
    port.Save(*file, container);
  } catch (const std::exception&) {
    AddToLog("Could not save " + fileName + ". Aborting!");
    return false;
  }
  return true;
}

void CFlashDumper::HandleEntryEmpty(const CFlashEntry& entry) {
  if (fDumpAction != kUp && fDumpAction != kUpOne) {
    _Assert(kSource, __LINE__);
    return;
  }
  if (!IsAnswerForCurrentPlace(entry)) return;
  // The empty entry holds the program's place in the list: if program 5 is empty, the file of
  // program 6 still lands at index 6. fPatchCount stays as it is, since no file was saved.
  fDumpList.emplace_back();
  HandleUpdumpEvent();
  fLastDumpedPatchName = kNoneName;
}

bool CFlashDumper::IsAnswerForCurrentPlace(const CFlashEntry& entry) const {
  if (entry == fDumpIndex) return true;
  // A late or repeated answer to an earlier request (one sent again after
  // a time-out, or answered twice): filed, it would put a patch under this
  // program and shift every later file of the list. The place of this
  // step is asked again at the next pass.
  _Trace("CFlashDumper: answer for place %d:%d ignored while at %d:%d", static_cast<int>(entry.fBank),
         static_cast<int>(entry.fProgram), static_cast<int>(fDumpIndex.fBank),
         static_cast<int>(fDumpIndex.fProgram));
  return false;
}

void CFlashDumper::HandleUpdumpEvent() {
  // The patch just received is already saved, and the files stay in the folder, but a stopped bank
  // upload writes no patch list.
  if (fPendingStop) {
    AddToLog(kAbortedText);
    AbortDump();
    return;
  }
  if (fDumpAction == kUp) {
    if (fDumpIndex.fProgram != kLastProgramIndex) {
      ++fDumpIndex.fProgram;
      return;
    }
    // The list is written once, after the last program, when it has an entry for every place.
    if (!WriteDumpList()) {
      AbortDump();
      return;
    }
    EndDump();
    return;
  }
  if (fDumpAction == kUpOne) {
    EndDump();
    return;
  }
  _Assert(kSource, __LINE__);
}

// ------------------------------------------------------- folder and list

bool CFlashDumper::ReadPatcesInDir() {
  if (!fDumpDir) {
    _Assert(kSource, __LINE__);
    return false;
  }
  NSRavlin::CMouse::SetBusyShape();
  bool result = false;
  try {
    std::vector<std::string> names;
    NSRavlin::CDirScanner scanner(fDumpDir.get());
    while (NSRavlin::CFileInfo* raw = scanner.CreateFileInfoAndStepToNext()) {
      // The scanner hands out a new object at each step and null at the end; the owner frees it on
      // the `continue` paths too.
      const std::unique_ptr<NSRavlin::CFileInfo> info(raw);
      if (info->fIsDirectoryFlag) continue;
      char code[5] = {};
      info->fFileType.Get(code);
      if (!kPatchFileType.IsEqual(info->fFileNameWithExtension, code)) continue;
      std::string name = info->fFileNameWithExtension;
      // A file can be recognised by its type code alone. Its name gets the extension here, so that
      // all names in the list have one form; DumpNextDownPatch then looks for the file under its
      // possible names.
      if (!Utils::EndsWithPatchFileExtention(name)) name += kPatchFileExtention;
      names.push_back(name);
    }
    std::string line;
    result = PatchList::FromFolderNames(names, fDumpList, line);
    // The line is logged whenever there is one, also when the list was built successfully.
    if (!line.empty()) AddToLog(line);
  } catch (const std::exception&) {
    AddToLog(kOutOfMemoryText);
    result = false;
  }
  // Placed after the catch, so the pointer shape is restored on failure as well.
  NSRavlin::CMouse::SetArrowShape();
  return result;
}

bool CFlashDumper::ReadDumpList() {
  if (!fDumpListFile) {
    _Assert(kSource, __LINE__);
    return false;
  }
  std::string error;
  if (!PatchList::ReadFile(*fDumpListFile, fDumpList, error)) {
    AddToLog(error);
    return false;
  }
  return true;
}

bool CFlashDumper::WriteDumpList() {
  if (!fDumpListFile) {
    _Assert(kSource, __LINE__);
    return false;
  }
  // A bank with nothing in it is no error: no list file is written, the log says so, and the
  // transfer still ends with kDumpOK.
  if (fPatchCount == 0) {
    AddToLog(kNoPatchesText);
    return true;
  }
  std::string error;
  if (!PatchList::WriteFile(*fDumpListFile, fDumpList, error)) {
    AddToLog(error);
    return false;
  }
  return true;
}

// ------------------------------------------------------------------ ending

void CFlashDumper::EndDump() {
  fDumpAction = kNone;
  fDumpResult = kDumpOK;
  fLog = nullptr;
}

// Callers log their reason first, because the log is let go here. Unlike EndDump, this also forces
// a setup of the link application.
void CFlashDumper::AbortDump() {
  fDumpAction = kNone;
  fDumpResult = kDumpError;
  fLog = nullptr;
  CLinkApplicationABC::Get().ForceSetup();
}

// --------------------------------------------------------------------- log

void CFlashDumper::AddToLog(const std::string& text) {
  if (fLog != nullptr) fLog->AddString(text.c_str());
}

void CFlashDumper::AddToLog(const CFlashEntry& entry, const std::string& text) {
  AddToLog(PatchList::PlaceText(entry.fBank, entry.fProgram) + " : " + text);
}

// Gives lines of the form "place : name : message", with the place text taken from PatchList.
void CFlashDumper::AddToLog(const CFlashEntry& entry, const std::string& text1, const std::string& text2) {
  AddToLog(entry, text1 + " : " + text2);
}

void CFlashDumper::ClearLog() {
  if (fLog != nullptr) fLog->Clear();
}
