#pragma once
// The editor's mirror of one synthesizer's flash memory: the name of every
// occupied program, the memory usage and the outcome of the last load,
// store or delete the user asked for. The names are fetched once in the
// background, one request per clean-up pass; dumps the synthesizer sends
// on its own keep them up to date.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "portable/BubbleAndMolecules/FlashEntry.h"
#include "portable/Utility/FlashBankNames.h"

class CMFlashCommandResult;
class CMolecule;
class CMFlashDataDump;
class CMFlashDeleteDump;
class CSynth;

class CFlashData : public CFlashBankNames {
 public:
  enum EAction : uint8_t { kNoAction = 0, kLoad = 1, kSave = 2, kDelete = 3 };
  enum ELastResult : uint8_t {
    kNoResult = 0,
    kMemFull = 1,
    kMemProtected = 2,
    kLoadError = 3,
    kOK = 4,
    kOutOfMem = 5,
    kLocked = 6
  };

  static constexpr unsigned char kMaxBankCount = 9;

  CFlashData(CSynth& synth, unsigned char bankCount);
  ~CFlashData() override;
  CFlashData(const CFlashData&) = delete;
  CFlashData& operator=(const CFlashData&) = delete;

  const TNameList& GetBank(TFlashBank bank) const override { return fBank[bank]; }
  bool IsBankEmpty(TFlashBank bank) const { return fBank[bank].empty(); }
  // "Unused" (reported) for a program without name.
  std::string GetEntry(const CFlashEntry& entry) const;
  uint16_t GetUsage() const { return fUsage; }
  std::string GetLastResultDescription() const { return fLastResultString; }

  // --- the user's commands; the result is polled (fLastResult)
  void LoadPatch(const CFlashEntry& entry, TSlotNumber slot);
  void StorePatch(const CFlashEntry& entry, TSlotNumber slot);
  void DeletePatch(const CFlashEntry& entry);

  // --- from the synth model
  void HandleFlashDataDump(const CMFlashDataDump& dump);
  void HandleFlashDeleteDump(const CMFlashDeleteDump& dump);
  void HandleFlashUsageDump(uint16_t usage) { fUsage = usage; }
  void HandleFlashCommandResult(const CMFlashCommandResult& result);
  // Asks for the next names; true when a request went out.
  bool CleanDirtyData();

  EAction fCurrentAction = kNoAction;
  ELastResult fLastResult = kNoResult;
  std::string fLastResultString;
  CFlashEntry fNexEntryToClean;
  bool fDirty = true;
  CSynth* fSynth;
  TNameList fBank[kMaxBankCount];
  // System time in ms of the last change of the names.
  uint32_t fChangedTimeStampMS = 0;
  const unsigned char kBankCount;
  uint16_t fUsage = 0;

 private:
  void SetEntry(const CFlashEntry& entry, const std::string& name);
  bool RemoveEntry(const CFlashEntry& entry);
  void SetLastResult(ELastResult result, const std::string& text);
  void SendFlashDumpRequest(const CFlashEntry& entry);
  // Sends one command molecule as a user bubble.
  void SendCommand(CMolecule* command, EAction action);
};
