#pragma once
// What the synth model needs of its bank transfer (the flash dumper):
// its share of the background work and the answers that belong to it.
// The bank transfer installs a creator; without one a synth model runs no
// transfers and drops their answers with a trace.

#include <functional>
#include <string>

class CBubble;
class CFlashDumper;
class CFlashEntry;
class CMFlashCommandResult;
class CSynth;

class CBankTransferABC {
 public:
  virtual ~CBankTransferABC();

  virtual CFlashDumper* GetFlashDumper() = 0;
  // Sends the next step of a running transfer; true when one went out.
  virtual bool CleanDirtyData() = 0;
  virtual void HandleFlashCommandResult(const CMFlashCommandResult& result) = 0;
  virtual void HandleDumpDownOK() = 0;
  virtual void HandleMemoryProtected() = 0;
  virtual void HandleDumpUp(const CBubble& bubble, const std::string& patchName) = 0;
  virtual void HandleMemoryFull() = 0;
  virtual void HandleEntryEmpty(const CFlashEntry& entry) = 0;

  using TCreator = std::function<CBankTransferABC*(CSynth& synth)>;
  static void SetCreator(TCreator creator);
  // A new transfer for the synth model, owned by the caller; null without
  // a creator.
  static CBankTransferABC* Create(CSynth& synth);
};
