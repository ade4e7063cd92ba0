#pragma once
// The editor's four MIDI ports. Each port is closed, open (a synth port
// exists and looks for its synthesizer) or active (the synth port found it
// and made its synth model). The manager serves one open port per idle
// pass, closes a port that has failed and tells the user why, keeps the
// one editing focus (a port and a slot across all synthesizers) and
// decides for each synthesizer whether it must be told the focus or asked
// for it, and stores and restores the ports' devices, by name, through the
// preferences.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "portable/Port/SynthPort.h"
#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CMenu;
class CMIDIInputRegistry;
class CMIDIOutputRegistry;
}  // namespace NSRavlin

class CFlashData;
class CFlashDumper;
class CSynth;
class CSynthDataSystemInfo;
class CSynthModelABC;

class CPortManager {
 public:
  static constexpr int kPortCount = 4;

  enum ESlotFocusUpdateAction : uint8_t { kNoUpdate = 0, kRequestNeeded = 1, kDumpNeeded = 2 };

  class CPortData {
   public:
    CPortData() = default;
    ~CPortData();
    CPortData(const CPortData&) = delete;
    CPortData& operator=(const CPortData&) = delete;

    bool IsOpen() const { return fSynthPort != nullptr; }
    bool IsActive() const { return fSynthPort != nullptr && fSynthPort->HasSynth(); }
    // The port's status text, or kNoInfo when it is closed.
    std::string GetInfo() const;

    static const std::string kNoInfo;

    int16_t fInDevSel = 0;
    int16_t fOutDevSel = 0;
    CSynthPort* fSynthPort = nullptr;  // owned; null while closed

    // A saved device that is gone: the port stays closed and its saved
    // setting is written back as it was read, until the user chooses.
    bool fKeepsSavedSetting = false;
    bool fSavedOn = false;
    std::string fSavedInName;
    std::string fSavedOutName;
  };

  class CFocusedSlot {
   public:
    CFocusedSlot();
    // Moves the focus; the synthesizers involved must be told.
    void SetFocusedSlot(TPortOrNone port, TSlotNumber slot);
    // The same, but the new port's synthesizer already knows.
    void SetFocusedSlotNoUpdate(TPortOrNone port, TSlotNumber slot);
    void RemoveFocusedSlot();

    TSlotNumber fSlot;
    TPortOrNone fPort;  // 4: no focus
    bool fSynthNeedsUpdate[kPortCount];
  };

  // Creates the device registries, starts the MIDI layer and lists the
  // devices. When a step throws, what was made is undone.
  CPortManager();
  virtual ~CPortManager();
  CPortManager(const CPortManager&) = delete;
  CPortManager& operator=(const CPortManager&) = delete;

  void Dispose();

  // --- ports
  // Opens the port on the two devices and records them; when opening
  // throws, the port stays closed and nothing is recorded.
  void CreateMidiPort(TPortNumber port, uint16_t inputIndex, uint16_t outputIndex);
  // Records the devices of a closed port without opening it.
  void SetMidiPortSelection(TPortNumber port, uint16_t inputIndex, uint16_t outputIndex);
  void DestroyPort(TPortNumber port);
  void PortFatalExceptionHandler(TPortNumber port);
  bool IsPortActive(TPortNumber port) const;
  uint8_t GetActivePortCount() const;

  // --- an active port's synthesizer (each asserts that the port is active)
  CSynth* GetSynth(TPortNumber port) const;
  CSynthModelABC* GetSynthModel(TPortNumber port) const;
  uint8_t GetNumberOfSlots(TPortNumber port) const;
  bool IsSlotConnected(TPortNumber port, TSlotNumber slot) const;
  std::string GetSlotPatchName(TPortNumber port, TSlotNumber slot) const;
  CFlashData* GetFlashData(TPortNumber port) const;
  CFlashDumper* GetFlashDumper(TPortNumber port) const;
  CSynthDataSystemInfo* GetSynthDataSystemInfo(TPortNumber port) const;
  uint32_t GetSynthDataSystemInfoTimeStamp(TPortNumber port) const;
  bool TrySendingSynthDataSystemInfo(TPortNumber port, const CSynthDataSystemInfo& info);

  // --- the editing focus
  bool DoesSlotFocusExist() const;
  TPortNumber GetFocusedPort() const;
  TSlotNumber GetFocusedSlot() const;
  // The focused slot when the focus lies on the port, else 4.
  TSlotOrNone GetFocusedSlot(TPortNumber port) const;
  bool IsPortFocused(TPortNumber port) const;
  void SetFocusedSlot(TPortNumber port, TSlotNumber slot);
  // A synthesizer reported its focused slot (4: none).
  void FocusedSlotChangedFromSynth(TPortNumber port, TSlotOrNone slot);
  ESlotFocusUpdateAction GetSlotFocusUpdateAction(TPortNumber port) const;
  void SlotFocusUpdateActionDone(TPortNumber port);
  // The port's synthesizer is going away.
  void DefocusPort(TPortNumber port);
  bool IsSynthSettingsEditable() const;

  // --- idle and preferences
  void Idle();
  void InitFromPreferences();
  void SavePreferences();

  static CPortManager* gManager;

  uint16_t fInDevCount = 0;
  uint16_t fOutDevCount = 0;
  NSRavlin::CMenu* fMenuInDev = nullptr;   // owned
  NSRavlin::CMenu* fMenuOutDev = nullptr;  // owned
  CPortData fPort[kPortCount];
  TPortOrNone fPortIndex;
  CFocusedSlot fFocusedSlot;
  bool fFocusedSlotDirty = true;
  // Why ports were closed, told once an alert may come (oldest first);
  // dropped with the manager, as at the end of a quit.
  std::vector<std::string> fAlertsOwed;

 private:
  // The alert that tells why a failed port was closed.
  static std::string PortErrorAlertScript(const std::string& status, const std::string& extra);
  CSynthModelABC* ActiveModel(TPortNumber port) const;

  std::unique_ptr<NSRavlin::CMIDIInputRegistry> fInputRegistry;
  std::unique_ptr<NSRavlin::CMIDIOutputRegistry> fOutputRegistry;
  bool fMIDIStarted = false;
};
