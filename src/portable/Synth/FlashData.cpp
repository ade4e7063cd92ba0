/*
 * Mirrors the program names in flash memory and carries out the user's load, store and delete
 * commands. While fDirty is set, each CleanDirtyData call requests names from fNexEntryToClean on,
 * and HandleFlashDataDump stores the reply and moves that entry forward until the end is reached.
 * Commands go out through the synth model, and their outcome arrives later in
 * HandleFlashCommandResult. One command is tracked at a time through fCurrentAction.
 */
#include "portable/Synth/FlashData.h"

#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/Synth/Synth.h"

namespace {

constexpr unsigned char kLastProgram = 98;

}  // namespace

CFlashData::CFlashData(CSynth& synth, unsigned char bankCount)
    : fSynth(&synth), kBankCount(bankCount <= kMaxBankCount ? bankCount : kMaxBankCount) {
  // A count that is too large has already been cut to the size of fBank in the initialiser.
  if (bankCount < 1 || bankCount > kMaxBankCount) _Assert(__FILE__, __LINE__);
}

CFlashData::~CFlashData() = default;

std::string CFlashData::GetEntry(const CFlashEntry& entry) const {
  const TNameList& bank = fBank[entry.fBank];
  const auto found = bank.find(entry.fProgram);
  if (found == bank.end()) {
    _Assert(__FILE__, __LINE__);
    return "Unused";
  }
  return found->second;
}

void CFlashData::SetEntry(const CFlashEntry& entry, const std::string& name) {
  fBank[entry.fBank][entry.fProgram] = name;
}

bool CFlashData::RemoveEntry(const CFlashEntry& entry) { return fBank[entry.fBank].erase(entry.fProgram) > 0; }

void CFlashData::SetLastResult(ELastResult result, const std::string& text) {
  fLastResult = result;
  fLastResultString = text;
}

// ---------------------------------------------------------------- names

bool CFlashData::CleanDirtyData() {
  // The start entry moves on only when a reply arrives, so a pass before that asks for the same
  // names again.
  if (!fDirty) return false;
  SendFlashDumpRequest(fNexEntryToClean);
  return true;
}

void CFlashData::SendFlashDumpRequest(const CFlashEntry& entry) {
  CBubble bubble;
  bubble.push_back(new CMFlashDataRequest(entry));
  fSynth->SendCleanerBubble(bubble);
}

void CFlashData::HandleFlashDataDump(const CMFlashDataDump& dump) {
  // Names from unrequested dumps are stored as well, but they leave the position of the background
  // fetch alone.
  for (const CFlashNameDumpEntry& item : dump.fNameList) SetEntry(item.fEntry, item.fName);
  if (dump.fResponseToRequest) {
    if (dump.fEndOfData) {
      fDirty = false;
    } else {
      // The next request starts right after the last name received. With nine banks, bank 2
      // program 40 leads to bank 2 program 41, bank 2 program 98 leads to bank 3 program 0, and
      // bank 8 program 98 ends the fetch.
      const CFlashEntry last = dump.fNameList.empty() ? CFlashEntry(0, 0) : dump.fNameList.back().fEntry;
      if (last.fProgram < kLastProgram) {
        fNexEntryToClean = CFlashEntry(last.fBank, static_cast<unsigned char>(last.fProgram + 1));
      } else if (last.fBank + 1 < kBankCount) {
        fNexEntryToClean = CFlashEntry(static_cast<unsigned char>(last.fBank + 1), 0);
      } else {
        // Past the last place of the model: nothing can follow.
        if (last.fBank + 1 >= kMaxBankCount) _Assert(__FILE__, __LINE__);
        fDirty = false;
      }
    }
  }
  // The cast keeps the low 32 bits, which wrap after about 49.7 days, so compare stamps for being
  // different and not for being later.
  fChangedTimeStampMS = static_cast<uint32_t>(NSRavlin::CTimer::GetSystemMS());
}

void CFlashData::HandleFlashDeleteDump(const CMFlashDeleteDump& dump) {
  if (RemoveEntry(dump.fEntry)) fChangedTimeStampMS = static_cast<uint32_t>(NSRavlin::CTimer::GetSystemMS());
}

// ---------------------------------------------------------------- commands

void CFlashData::LoadPatch(const CFlashEntry& entry, TSlotNumber slot) {
  SendCommand(new CMFlashLoadCommand(slot, entry), kLoad);
}

void CFlashData::StorePatch(const CFlashEntry& entry, TSlotNumber slot) {
  SendCommand(new CMFlashStoreCommand(slot, entry), kSave);
}

void CFlashData::DeletePatch(const CFlashEntry& entry) {
  SendCommand(new CMFlashDeleteCommand(entry, kFlashData), kDelete);
}

void CFlashData::SendCommand(CMolecule* command, EAction action) {
  // Owned from the first line on, so the early return for a locked synth frees the command;
  // release() then hands it to the bubble.
  std::unique_ptr<CMolecule> owned(command);
  if (fSynth->IsSynthLocked()) {
    _Assert(__FILE__, __LINE__);
    SetLastResult(kLocked, std::string());
    return;
  }
  try {
    CBubble bubble;
    bubble.push_back(owned.release());
    fSynth->SendUserBubble(bubble);
    // Set after the send, so a send that throws does not leave an action waiting for a result.
    fCurrentAction = action;
  } catch (...) {
    _Assert(__FILE__, __LINE__);
    SetLastResult(kOutOfMem, std::string());
  }
}

void CFlashData::HandleFlashCommandResult(const CMFlashCommandResult& result) {
  // A result without a running command is reported but still recorded below.
  if (fCurrentAction == kNoAction) _Assert(__FILE__, __LINE__);
  switch (result.fResult) {
    case CMFlashCommandResult::kLoadOK:
    case CMFlashCommandResult::kSaveOK:
    case CMFlashCommandResult::kDeleteOK: SetLastResult(kOK, std::string()); break;
    case CMFlashCommandResult::kLoadError: SetLastResult(kLoadError, "Can't load from flash"); break;
    case CMFlashCommandResult::kMemFull: SetLastResult(kMemFull, "Flash memory full"); break;
    case CMFlashCommandResult::kMemProt: SetLastResult(kMemProtected, "Memory protect on"); break;
    default:
      _Assert(__FILE__, __LINE__);
      SetLastResult(kNoResult, std::string());
      break;
  }
  fCurrentAction = kNoAction;
}
