#pragma once
// Moves patches between the disk and one synthesizer's flash memory, one
// flash place per background step: a bank from a patch list file or a
// folder of patch files into flash ("down"), a bank from flash into patch
// files and a patch list ("up"), and single patches either way.
//
// Starting only records what to do; each clean-up pass of the synth model
// that reaches the transfer sends the command for the current place, and
// the synthesizer's answer moves on to the next. Log lines go into the
// caller's list while a transfer runs.
//
// It lives with the files because it loads and saves patch files; the
// synth model reaches it through CBankTransferABC.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portable/BubbleAndMolecules/FlashEntry.h"
#include "portable/Synth/BankTransferABC.h"

namespace NSRavlin {
class CDirSpec;
class CFileSpec;
class CStringList;
}  // namespace NSRavlin

class CFlashDumper : public CBankTransferABC {
 public:
  enum EDumpResult : uint8_t { kNoResult = 0, kDumpOK = 1, kDumpError = 2 };
  enum EDumpAction : uint8_t { kNone = 0, kDown = 1, kUp = 2, kDownOne = 3, kUpOne = 4 };

  static constexpr const char* kNoneName = "None";

  explicit CFlashDumper(CSynth& synth);
  ~CFlashDumper() override;
  CFlashDumper(const CFlashDumper&) = delete;
  CFlashDumper& operator=(const CFlashDumper&) = delete;

  // Makes every synth model build one.
  static void Install();

  // --- starting (none while a transfer runs); the log is emptied and kept
  // until the transfer ends
  void SendListToFlash(const NSRavlin::CFileSpec& listFile, TFlashBank bank, NSRavlin::CStringList& log);
  void SendDirToFlash(const NSRavlin::CDirSpec& dir, TFlashBank bank, NSRavlin::CStringList& log);
  void GetListFromFlash(const NSRavlin::CFileSpec& listFile, TFlashBank bank, NSRavlin::CStringList& log);
  void SendPatchFileToFlash(const NSRavlin::CFileSpec& file, const CFlashEntry& entry, NSRavlin::CStringList& log);
  void GetPatchFileFromFlash(const NSRavlin::CDirSpec& dir, const CFlashEntry& entry, NSRavlin::CStringList& log);

  // --- watching and stopping
  // The transfer ends at the synthesizer's next answer.
  void StopDump() { fPendingStop = true; }
  // Thousandths of the bank done; 0 while idle.
  unsigned GetProgress() const;
  std::string GetLastPatchName() const;
  bool IsRunning() const { return fDumpAction != kNone; }

  // --- the synth model's share
  CFlashDumper* GetFlashDumper() override { return this; }
  bool CleanDirtyData() override;
  void HandleFlashCommandResult(const CMFlashCommandResult& result) override;
  void HandleDumpDownOK() override;
  void HandleMemoryProtected() override;
  void HandleDumpUp(const CBubble& bubble, const std::string& patchName) override;
  void HandleMemoryFull() override;
  void HandleEntryEmpty(const CFlashEntry& entry) override;

  EDumpResult fDumpResult = kNoResult;
  std::unique_ptr<NSRavlin::CDirSpec> fDumpDir;
  std::unique_ptr<NSRavlin::CFileSpec> fDumpListFile;
  std::vector<std::string> fDumpList;
  std::unique_ptr<NSRavlin::CFileSpec> fSingleDumpFileSpec;
  CFlashEntry fDumpIndex;
  EDumpAction fDumpAction = kNone;
  uint16_t fPatchCount = 0;
  bool fPendingStop = false;
  // A bank download that skipped an unreadable file ends as an error.
  bool fSkippedFile = false;
  std::string fLastDumpedPatchName;
  CSynth* fSynth;
  NSRavlin::CStringList* fLog = nullptr;

 private:
  // Records the log and runs `build`; a transfer that `build` did not
  // start (false or out of memory) is aborted at once.
  bool Start(NSRavlin::CStringList& log, const std::function<bool()>& build);
  void BeginStart(NSRavlin::CStringList& log);
  void StartDown(TFlashBank bank);
  void StartUp(const CFlashEntry& entry, EDumpAction action);

  void DumpNextDownPatch();
  void DumpSingleDownPatch();
  void GetNextUpPatch();
  // Loads the file and sends it to the place; false when the file could
  // not be used at all (logged with "-skipped").
  bool SendFileToFlash(const NSRavlin::CFileSpec& file, const std::string& logName);
  void SendPatchToFlash(CBubble& bubble, const CFlashEntry& entry, const std::string& name);
  void SendDeleteInFlash(const CFlashEntry& entry);
  void SendRequestPatchFromFlash(const CFlashEntry& entry);

  void HandleDowndumpEvent();
  void HandleUpdumpEvent();
  // False (traced) for an upload answer that names another place than
  // the current step's.
  bool IsAnswerForCurrentPlace(const CFlashEntry& entry) const;
  // Saves an uploaded patch under a free name in the folder; false when
  // it failed (logged).
  bool SaveUploadedPatch(const CBubble& bubble, std::string& fileName);

  bool ReadPatcesInDir();
  bool ReadDumpList();
  bool WriteDumpList();

  void EndDump();
  void AbortDump();

  void AddToLog(const std::string& text);
  void AddToLog(const CFlashEntry& entry, const std::string& text);
  void AddToLog(const CFlashEntry& entry, const std::string& text1, const std::string& text2);
  void ClearLog();
};
