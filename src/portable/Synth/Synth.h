#pragma once
// The editor's model of one connected synthesizer: its slots, each with the
// patch connected to it and the synthesizer's session number for that
// patch; the system settings, slot selection and voice counts; the flash
// memory mirror and the bank transfer. It sends the patches' bubbles and
// its own through its bubble port, routes every received bubble to itself
// or to the patch of the bubble's slot, and keeps everything in step in
// the background: on every idle pass without an outstanding answer it
// sends one bubble for the most urgent stale item.
//
// The synth port creates it once the handshake has found the model and
// deletes it when the port closes or the synthesizer is lost. It does not
// own the patches.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "portable/Port/SynthModelABC.h"
#include "portable/Utility/CheckedEnum.h"

class CBankTransferABC;
class CBubble;
class CBubblePort;
class CCurrentVoiceInfo;
class CFlashData;
class CFlashEntry;
class CLedBlinkData;
class CMFlashCommandResult;
class CMFlashDataDump;
class CMFlashDeleteDump;
class CMNumberOfVoicesDump;
class CMSessionNumberDump;
class CMSessionPatchRelease;
class CMSlotFocusDump;
class CMSlotSelectionDump;
class CMSynthDataDump;
class CPatch;
class CSlotSelectionInfo;
class CSynthPatchLinkABC;
class CSynthPort;
class XBrelinBase;

class CSynth : public CSynthModelABC {
 public:
  enum EPhysicalPanelType : uint8_t { kQuorvexPanel = 0, kPinnetPanel = 1 };
  enum EPatchState : uint8_t { kPendingDownLoad = 0, kNormal = 1 };

  class CSlotData {
   public:
    void SetSessionNumber(unsigned char number) {
      fSessionNumber = number;
      fSessionNumberDirty = false;
    }

    CPatch* fPatch = nullptr;  // not owned
    EPatchState fState = kNormal;
    unsigned char fSessionNumber = 0;
    bool fSessionNumberDirty = true;
  };

  // Makes CQuorvex, CQuorvexRack or CPinnet for the model the handshake
  // found, each handed `patches` (not owned: it outlives every model), and
  // installs the molecules' handlers. Called once at start-up.
  static void InstallSynthModels(CSynthPatchLinkABC& patches);
  // The model for a found synthesizer; null (reported) for an unknown one.
  static CSynth* CreateSynthModel(CSynthPort& port, uint8_t model, CSynthPatchLinkABC& patches);

  ~CSynth() override;
  CSynth(const CSynth&) = delete;
  CSynth& operator=(const CSynth&) = delete;

  // --- slots and patches
  uint8_t GetNumberOfSlots() const override { return kSlotCount; }
  TPortNumber GetPortNumber() const { return kPortNumber; }
  bool IsPatchConnected(TSlotNumber slot) const override;
  CPatch* GetPatch(TSlotNumber slot) const;
  std::string GetSlotPatchName(TSlotNumber slot) const override;
  void ConnectPatch(TSlotNumber slot, CPatch* patch, bool pendingDownload);
  void DisconnectPatch(TSlotNumber slot);
  void DisconnectAllPatches();
  bool IsSlotLocked(TSlotNumber slot) const;
  bool IsSynthLocked() const;
  unsigned char GetSessionNumber(TSlotNumber slot) const;
  CLedBlinkData& GetLedBlinkData(TSlotNumber slot) const;
  void ZeroLedBlinkData(TSlotNumber slot);
  const CSlotData& GetSlotData(TSlotNumber slot) const { return fSlot[slot]; }

  CSynth* GetSynth() override { return this; }
  CFlashData* GetFlashData() override { return fFlashData.get(); }
  CFlashDumper* GetFlashDumper() override;
  CSynthDataSystemInfo* GetSynthDataSystemInfo() override { return fSystemInfo.get(); }
  uint32_t GetSynthDataSystemInfoTimeStamp() const override { return fSystemInfoTimeStamp; }
  CSlotSelectionInfo* GetSlotSelectionInfo() { return fSlotSelectionInfo.get(); }
  CCurrentVoiceInfo* GetCurrentVoiceInfo() { return fCurrentVoiceInfo.get(); }
  CBubblePort& GetBubblePort() { return *fBubblePort; }

  // --- sending (none while the synthesizer is locked)
  // The two user sends refuse a bubble the protocol cannot carry (longer
  // than one bubble: XMStreamOverflow; a dump whose counts do not fit their
  // fields: XMMalformedMolecule) by passing the exception on, with nothing
  // of the bubble queued and the port left open: the caller tells the
  // user. Any other failure stops the port at its next idle pass.
  void SendPatchUserBubble(CBubble& bubble);
  void SendPatchRealTimeBubble(CBubble& bubble);
  void SendPatchCleanerBubble(CBubble& bubble);
  // The synth model's own bubbles: no session.
  void SendUserBubble(CBubble& bubble);
  void SendCleanerBubble(CBubble& bubble);
  // Sends the bubble and applies it to the model at once.
  void BubbleOutput(CBubble& bubble);
  // Why a refused bubble could not be sent, as a sentence for the user.
  static std::string DescribeUnsendable(const XBrelinBase& error);
  void SendPendingMessages() override;
  bool ReSendBubble() override;

  // --- receiving
  void HandleRequestedData(CRawSysex* message) override;
  void HandleSynthInitiatedData(CRawSysex* message) override;
  void RouteBubble(CBubble& bubble);
  void BubbleInput(const CBubble& bubble);

  // --- the molecules' handlers
  void HandleSynthDataDump(const CMSynthDataDump& dump);
  void HandleNumberOfVoicesDump(const CMNumberOfVoicesDump& dump);
  void HandleSlotSelectionDump(const CMSlotSelectionDump& dump);
  void HandleSlotFocusDump(const CMSlotFocusDump& dump);
  void HandleFlashCommandResult(const CMFlashCommandResult& result);
  void HandleFlashUsageDump(uint16_t usage);
  void HandleFlashDeleteDump(const CMFlashDeleteDump& dump);
  void HandleFlashDataDump(const CMFlashDataDump& dump);
  void HandleSessionNumberDump(const CMSessionNumberDump& dump, TSlotOrNone slot);
  void HandleSessionPatchRelease(const CMSessionPatchRelease& release);
  // The bank transfer, null while none is built.
  CBankTransferABC* GetBankTransfer() { return fFlashDumper.get(); }

  // --- queries
  unsigned char GetCurrentNumberOfVoices(bool& valid, TSlotNumber slot) const;
  bool IsSynthNameAvailable() const override { return !fSystemInfoDirty; }
  std::string GetSynthName() const override;
  bool IsSlotEnabled(TSlotNumber slot) const override;

  // --- settings and selection
  bool TrySendingSynthDataSystemInfo(const CSynthDataSystemInfo& info) override;
  void SendSlotSlectionBubbleWhenPossible(const CSlotSelectionInfo& info);

  // --- the virtual keyboard
  void VirtualKeyboardStartNote(unsigned char note);
  void VirtualKeyboardStopNote();
  bool VirtualKeyboardIsNoteOn() const { return fVirtualKeyboardNoteOn || fVirtualKeyboardPendingNoteOn; }

  // --- background synchronisation
  bool CleanDirtyData() override;

  const EPhysicalPanelType kPhysicalPaneltype;
  bool fPendingSlotInfoDumpFlag = false;
  std::unique_ptr<CSlotSelectionInfo> fPendingSlotInfoDump;
  std::unique_ptr<CSlotData[]> fSlot;
  std::unique_ptr<CFlashData> fFlashData;
  std::unique_ptr<CBankTransferABC> fFlashDumper;  // null while no bank transfer is built
  const uint8_t kSlotCount;
  std::unique_ptr<CSynthDataSystemInfo> fSystemInfo;
  bool fSystemInfoDirty = true;
  uint32_t fSystemInfoTimeStamp = 0;
  std::unique_ptr<CSlotSelectionInfo> fSlotSelectionInfo;
  bool fSlotSelectionInfoDirty = true;
  std::unique_ptr<CCurrentVoiceInfo> fCurrentVoiceInfo;
  bool fCurrentVoiceInfoDirty = true;
  const TPortNumber kPortNumber;
  CSynthPort* fPort;
  std::unique_ptr<CBubblePort> fBubblePort;
  bool fVirtualKeyboardPendingNoteOn = false;
  bool fVirtualKeyboardNoteOn = false;
  bool fVirtualKeyboardPendingNoteOff = false;
  unsigned char fVirtualKeyboardNoteOnNr = 60;
  unsigned char fVirtualKeyboardNoteOffNr = 60;

 protected:
  // `patches` gives the slots their patches and reaches them; not owned.
  CSynth(CSynthPort& port, CSynthPatchLinkABC& patches, uint8_t slotCount, unsigned char flashBankCount,
         EPhysicalPanelType panel);

 private:
  CSynthPatchLinkABC& fPatches;

  bool CheckSlot(unsigned char slot) const;
  void Dispose();
  void SendSessionNumberRequest(TSlotNumber slot);
  bool CleanDirtySynthData();
  void SendSynthDataRequests();
  void SendSlotSlectionBubble(const CSlotSelectionInfo& info);
  bool SendPendingDownload(TSlotNumber slot);
  // A download the protocol cannot carry: the slot gets a patch that
  // fills itself from the slot, the user an alert.
  void RefuseDownload(TSlotNumber slot, const XBrelinBase& error);
  // Stamps a patch bubble with its slot's session; false (reported) when
  // it may not be sent.
  bool StampPatchBubble(CBubble& bubble) const;
  // The synth model's own bubbles: slot 0 when none, no session.
  static void MakeVoidSession(CBubble& bubble);
};
