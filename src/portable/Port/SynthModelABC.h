#pragma once
// The model of one connected synthesizer as the synth port and the port
// manager see it. The synth model of the layer above (CSynth) fills it in;
// the port creates one through the creator that layer installs
// (CSynthPort::SetSynthModelCreator) and owns it.

#include <cstdint>
#include <string>

#include "portable/Utility/CheckedEnum.h"

class CFlashData;
class CFlashDumper;
class CRawSysex;
class CSynth;
class CSynthDataSystemInfo;

class CSynthModelABC {
 public:
  virtual ~CSynthModelABC();

  // --- what the synth port calls
  // Sends at most one bubble of stale data; true when one went out.
  virtual bool CleanDirtyData() = 0;
  virtual void SendPendingMessages() = 0;
  // A message that completes the answer to the outstanding request.
  virtual void HandleRequestedData(CRawSysex* message) = 0;
  // A message the synthesizer sent on its own.
  virtual void HandleSynthInitiatedData(CRawSysex* message) = 0;
  // Sends the outstanding message again; false when it may not be.
  virtual bool ReSendBubble() = 0;
  virtual uint8_t GetNumberOfSlots() const = 0;
  // The system settings (with the synthesizer's name) have been received.
  virtual bool IsSynthNameAvailable() const = 0;
  virtual std::string GetSynthName() const = 0;

  // --- what the port manager hands out or asks
  // This model as the layer above knows it.
  virtual CSynth* GetSynth() = 0;
  virtual bool IsSlotEnabled(TSlotNumber slot) const = 0;
  virtual bool IsPatchConnected(TSlotNumber slot) const = 0;
  virtual std::string GetSlotPatchName(TSlotNumber slot) const = 0;
  virtual CFlashData* GetFlashData() = 0;
  virtual CFlashDumper* GetFlashDumper() = 0;
  virtual CSynthDataSystemInfo* GetSynthDataSystemInfo() = 0;
  // System time in ms when the settings were last received (0 before).
  virtual uint32_t GetSynthDataSystemInfoTimeStamp() const = 0;
  // False, sending nothing, while the synthesizer is locked.
  virtual bool TrySendingSynthDataSystemInfo(const CSynthDataSystemInfo& info) = 0;
};
