/*
 * Runs the MIDI ports from start to quit and holds the one editing focus their synthesizers share.
 * The constructor brings up the registries, the MIDI layer and the device menus;
 * InitFromPreferences needs those registries to turn saved names into open ports. Repeated Idle
 * calls then serve the open ports in turn, and a port in error mode is destroyed there while its
 * alert waits in fAlertsOwed. Focus changes leave a mark per port, read through
 * GetSlotFocusUpdateAction and cleared by SlotFocusUpdateActionDone.
 */
#include "portable/Port/PortManager.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortMenu.h"
#include "MoreAPI/MIDIBackend.h"
#include "MoreAPI/MIDIPort.h"
#include "portable/Port/LinkApplication.h"
#include "portable/Port/PortPreferencesABC.h"
#include "portable/Port/RunningClock.h"
#include "portable/Port/SynthModelABC.h"

CPortManager* CPortManager::gManager = nullptr;
const std::string CPortManager::CPortData::kNoInfo;

namespace {

constexpr unsigned char kNoPort = CPortManager::kPortCount;
constexpr unsigned char kNoSlot = 4;

template <typename TRegistry>
std::string RegisteredName(const TRegistry* registry, int16_t index) {
  // The selections are signed, so a negative index is refused before the cast to unsigned. With no
  // devices listed even selection 0 is out of range: 0 >= 0 asserts and gives an empty name.
  if (registry == nullptr || index < 0 || index >= registry->Count()) {
    _Assert("PortManager", __LINE__);
    return std::string();
  }
  return registry->GetRegistered(static_cast<uint16_t>(index))->GetName();
}

template <typename TRegistry>
void FillDeviceMenu(const TRegistry* registry, NSRavlin::CMenu& menu) {
  for (uint16_t i = 0; i < registry->Count(); ++i) menu.AppendItem(registry->GetRegistered(i)->GetName(), 0);
}

}  // namespace

// ---------------------------------------------------------------- parts

CPortManager::CPortData::~CPortData() { delete fSynthPort; }

std::string CPortManager::CPortData::GetInfo() const {
  return fSynthPort != nullptr ? fSynthPort->GetInfoString() : kNoInfo;
}

CPortManager::CFocusedSlot::CFocusedSlot() : fSlot(0), fPort(kNoPort) {
  for (bool& mark : fSynthNeedsUpdate) mark = true;
}

void CPortManager::CFocusedSlot::SetFocusedSlotNoUpdate(TPortOrNone port, TSlotNumber slot) {
  if (port == fPort && slot == fSlot) return;
  // The port losing the focus must learn of it, whereas the new port's mark stays as it was.
  // Moving from port 1 to port 2 marks 1 here; SetFocusedSlot adds the mark for 2.
  if (port != fPort && fPort != kNoPort) fSynthNeedsUpdate[fPort] = true;
  fPort = port;
  fSlot = slot;
}

void CPortManager::CFocusedSlot::SetFocusedSlot(TPortOrNone port, TSlotNumber slot) {
  // Tested here as well as in the call below: without it, setting the same port and slot again
  // would still mark the synthesizer for a needless update.
  if (port == fPort && slot == fSlot) return;
  SetFocusedSlotNoUpdate(port, slot);
  if (port != kNoPort) fSynthNeedsUpdate[port] = true;
}

void CPortManager::CFocusedSlot::RemoveFocusedSlot() {
  fPort = kNoPort;
  for (bool& mark : fSynthNeedsUpdate) mark = true;
}

// ---------------------------------------------------------------- life

CPortManager::CPortManager() : fPortIndex(0) {
  if (NSRavlin::CMIDIInputRegistry::gRegistry != nullptr || NSRavlin::CMIDIOutputRegistry::gRegistry != nullptr) {
    _Assert(__FILE__, __LINE__);
  }
  if (gManager == nullptr) gManager = this;
  try {
    fInputRegistry = std::make_unique<NSRavlin::CMIDIInputRegistry>();
    fOutputRegistry = std::make_unique<NSRavlin::CMIDIOutputRegistry>();
    NSRavlin::InitCoreMIDI("QvxI", "QvxO");
    // Set only after the start has returned, so Dispose won't shut down a MIDI layer whose start
    // threw.
    fMIDIStarted = true;
    fMenuInDev = new NSRavlin::CMenu();
    FillDeviceMenu(fInputRegistry.get(), *fMenuInDev);
    fMenuOutDev = new NSRavlin::CMenu();
    FillDeviceMenu(fOutputRegistry.get(), *fMenuOutDev);
    fInDevCount = fInputRegistry->Count();
    fOutDevCount = fOutputRegistry->Count();
  } catch (...) {
    // The destructor doesn't run for an object whose constructor threw, so the raw menu pointers
    // and the MIDI layer must be released here.
    Dispose();
    if (gManager == this) gManager = nullptr;
    throw;
  }
}

CPortManager::~CPortManager() {
  Dispose();
  if (gManager == this) gManager = nullptr;
}

// Ports go first, while the MIDI layer and the registries still exist; the registries go last.
// Pointers and flag are reset on the way, so the destructor may follow an explicit call.
void CPortManager::Dispose() {
  for (unsigned char port = 0; port < kPortCount; ++port) DestroyPort(port);
  delete fMenuInDev;
  fMenuInDev = nullptr;
  delete fMenuOutDev;
  fMenuOutDev = nullptr;
  if (fMIDIStarted) {
    NSRavlin::DeinitCoreMIDI();
    fMIDIStarted = false;
  }
  fInputRegistry.reset();
  fOutputRegistry.reset();
}

// ---------------------------------------------------------------- ports

void CPortManager::CreateMidiPort(TPortNumber port, uint16_t inputIndex, uint16_t outputIndex) {
  CPortData& data = fPort[port];
  if (data.IsOpen()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Made before anything is recorded: if it throws, fSynthPort is still null, and
  // InitFromPreferences relies on that to record the selection afterwards.
  data.fSynthPort = new CSynthPort(port, inputIndex, outputIndex);
  data.fInDevSel = static_cast<int16_t>(inputIndex);
  data.fOutDevSel = static_cast<int16_t>(outputIndex);
  data.fKeepsSavedSetting = false;
}

void CPortManager::SetMidiPortSelection(TPortNumber port, uint16_t inputIndex, uint16_t outputIndex) {
  CPortData& data = fPort[port];
  if (data.IsOpen()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  data.fInDevSel = static_cast<int16_t>(inputIndex);
  data.fOutDevSel = static_cast<int16_t>(outputIndex);
  data.fKeepsSavedSetting = false;
}

// A closed port is fine here, since deleting null does nothing. The device selections stay, so
// after an open port is destroyed a save still names its devices, with the port off.
void CPortManager::DestroyPort(TPortNumber port) {
  // Closed before it is deleted: while it goes, the port no longer counts
  // as open or active.
  CSynthPort* synthPort = fPort[port].fSynthPort;
  fPort[port].fSynthPort = nullptr;
  delete synthPort;
}

void CPortManager::PortFatalExceptionHandler(TPortNumber port) {
  if (IsPortActive(port)) fPort[port].fSynthPort->FatalExceptionHandler();
}

bool CPortManager::IsPortActive(TPortNumber port) const { return fPort[port].IsActive(); }

uint8_t CPortManager::GetActivePortCount() const {
  uint8_t count = 0;
  for (const CPortData& data : fPort) count += data.IsActive() ? 1 : 0;
  return count;
}

// Common gate for the queries below, which turn its null into null, 0 or false after the
// assertion.
CSynthModelABC* CPortManager::ActiveModel(TPortNumber port) const {
  if (!IsPortActive(port)) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return fPort[port].fSynthPort->GetSynth();
}

CSynthModelABC* CPortManager::GetSynthModel(TPortNumber port) const { return ActiveModel(port); }

CSynth* CPortManager::GetSynth(TPortNumber port) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr ? model->GetSynth() : nullptr;
}

uint8_t CPortManager::GetNumberOfSlots(TPortNumber port) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr ? model->GetNumberOfSlots() : 0;
}

bool CPortManager::IsSlotConnected(TPortNumber port, TSlotNumber slot) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr && slot < model->GetNumberOfSlots() && model->IsPatchConnected(slot);
}

std::string CPortManager::GetSlotPatchName(TPortNumber port, TSlotNumber slot) const {
  if (!IsSlotConnected(port, slot)) {
    _Assert(__FILE__, __LINE__);
    return std::string();
  }
  return ActiveModel(port)->GetSlotPatchName(slot);
}

CFlashData* CPortManager::GetFlashData(TPortNumber port) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr ? model->GetFlashData() : nullptr;
}

CFlashDumper* CPortManager::GetFlashDumper(TPortNumber port) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr ? model->GetFlashDumper() : nullptr;
}

CSynthDataSystemInfo* CPortManager::GetSynthDataSystemInfo(TPortNumber port) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr ? model->GetSynthDataSystemInfo() : nullptr;
}

uint32_t CPortManager::GetSynthDataSystemInfoTimeStamp(TPortNumber port) const {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr ? model->GetSynthDataSystemInfoTimeStamp() : 0;
}

bool CPortManager::TrySendingSynthDataSystemInfo(TPortNumber port, const CSynthDataSystemInfo& info) {
  CSynthModelABC* model = ActiveModel(port);
  return model != nullptr && model->TrySendingSynthDataSystemInfo(info);
}

// ---------------------------------------------------------------- focus

bool CPortManager::DoesSlotFocusExist() const {
  // No focus is a normal answer, but a focus on a port without a synthesizer breaks the rule that
  // the focused port is active, and asserts.
  if (fFocusedSlot.fPort == kNoPort) return false;
  if (!IsPortActive(static_cast<unsigned char>(fFocusedSlot.fPort))) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  return true;
}

TPortNumber CPortManager::GetFocusedPort() const {
  if (!DoesSlotFocusExist()) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  return static_cast<unsigned char>(fFocusedSlot.fPort);
}

TSlotNumber CPortManager::GetFocusedSlot() const {
  if (!DoesSlotFocusExist()) _Assert(__FILE__, __LINE__);
  return fFocusedSlot.fSlot;
}

TSlotOrNone CPortManager::GetFocusedSlot(TPortNumber port) const {
  if (fFocusedSlot.fPort != port || !DoesSlotFocusExist()) return kNoSlot;
  return static_cast<unsigned char>(fFocusedSlot.fSlot);
}

bool CPortManager::IsPortFocused(TPortNumber port) const { return fFocusedSlot.fPort == port; }

void CPortManager::SetFocusedSlot(TPortNumber port, TSlotNumber slot) {
  fFocusedSlot.SetFocusedSlot(static_cast<unsigned char>(port), slot);
  fFocusedSlotDirty = false;
}

void CPortManager::FocusedSlotChangedFromSynth(TPortNumber port, TSlotOrNone slot) {
  if (!IsPortActive(port)) _Assert(__FILE__, __LINE__);
  fFocusedSlotDirty = false;
  if (slot == kNoSlot) {
    // The synthesizer has no slot in focus, so slot 0 is chosen for it and, when that moves the
    // focus, it is marked to be told. A slot it reported itself needs no such mark.
    fFocusedSlot.SetFocusedSlot(static_cast<unsigned char>(port), 0);
  } else {
    fFocusedSlot.SetFocusedSlotNoUpdate(static_cast<unsigned char>(port), static_cast<unsigned char>(slot));
  }
}

CPortManager::ESlotFocusUpdateAction CPortManager::GetSlotFocusUpdateAction(TPortNumber port) const {
  if (!IsPortActive(port)) _Assert(__FILE__, __LINE__);
  if (fFocusedSlotDirty) {
    // Only the lowest active synthesizer is asked.
    bool lowerActive = false;
    for (unsigned char other = 0; other < port; ++other) lowerActive = lowerActive || IsPortActive(other);
    // With the focus unknown and ports 1 and 2 active, port 1 gets kRequestNeeded. Port 2 sees an
    // active port below it and falls through to its own mark.
    if (!lowerActive) return kRequestNeeded;
  }
  return fFocusedSlot.fSynthNeedsUpdate[port] ? kDumpNeeded : kNoUpdate;
}

void CPortManager::SlotFocusUpdateActionDone(TPortNumber port) {
  if (GetSlotFocusUpdateAction(port) == kNoUpdate) _Assert(__FILE__, __LINE__);
  // Only the port's mark is cleared. fFocusedSlotDirty stays until a focus is set or reported, so
  // a request remains due until then.
  fFocusedSlot.fSynthNeedsUpdate[port] = false;
}

void CPortManager::DefocusPort(TPortNumber port) {
  fFocusedSlot.fSynthNeedsUpdate[port] = true;
  if (fFocusedSlot.fPort == port) {
    for (unsigned char other = 0; other < kPortCount; ++other) {
      if (other == port || !IsPortActive(other)) continue;
      CSynthModelABC* model = fPort[other].fSynthPort->GetSynth();
      // The first enabled slot is taken: with slots 0 and 1 off and 2 on, the search stops at 2.
      // Reaching the slot count means none was found.
      unsigned char slot = 0;
      while (slot < model->GetNumberOfSlots() && !model->IsSlotEnabled(slot)) ++slot;
      // No slot selected there, or the selection not yet received (also
      // the normal case while ports close at quit): its first slot.
      if (slot >= model->GetNumberOfSlots()) {
        _Trace("CPortManager::DefocusPort: no selected slot on port %d", int(other));
        slot = 0;
      }
      SetFocusedSlot(other, slot);
      return;
    }
  }
  fFocusedSlot.RemoveFocusedSlot();
  fFocusedSlotDirty = true;
}

bool CPortManager::IsSynthSettingsEditable() const {
  // The order matters: the first test proves that a focus exists on an active port, so
  // GetFocusedPort does not assert and ActiveModel is not null.
  return DoesSlotFocusExist() && ActiveModel(GetFocusedPort())->IsSynthNameAvailable();
}

// ---------------------------------------------------------------- idle

std::string CPortManager::PortErrorAlertScript(const std::string& status, const std::string& extra) {
  // The texts may come from the synthesizer: they stay text in the script.
  // A sentence gets its full stop unless it already has one.
  auto sentence = [](const std::string& text) {
    // back() needs a text that isn't empty, which both uses below check. "No reply" gains a full
    // stop and a return, while "No reply." gains only the return.
    return NSRavlin::EscapeAlertText(text) + (text.back() == '.' ? "\r" : ".\r");
  };
  std::string script = "[STOP]";
  if (!status.empty()) script += sentence(status);
  if (!extra.empty()) script += sentence(extra);
  return script + "Open the MIDI dialog and enable the port again.[OK]";
}

void CPortManager::Idle() {
  // Every pass moves the running clock, whether a port is served or not: a
  // port that opens later starts on a clock that has kept up.
  CRunningClock::NowMS();
  NSRavlin::IdleCoreMIDI();
  while (fPortIndex < kNoPort && !fPort[fPortIndex].IsOpen()) ++fPortIndex;
  // A search that runs off the end stops at port 0, open or not. With only port 1 open, the index
  // after serving it is 2; the next pass runs to 4, wraps to 0, finds it closed and leaves 1, so
  // the pass after that serves port 1.
  if (fPortIndex == kNoPort) fPortIndex = 0;
  const unsigned char port = fPortIndex;
  if (fPort[port].IsOpen()) {
    CSynthPort* synthPort = fPort[port].fSynthPort;
    synthPort->Idle();
    if (synthPort->IsInErrorMode()) {
      // Both texts are copied while the port still exists, because DestroyPort deletes it and
      // synthPort may not be used after that.
      const std::string status = synthPort->GetInfoString();
      const std::string extra = synthPort->fErrorExtraInfo;
      DestroyPort(port);
      CLinkApplicationABC::Get().ForceSetup();
      fAlertsOwed.push_back(PortErrorAlertScript(status, extra));
    }
  }
  // The next pass starts behind this port, so one busy port can't keep the others from their turn.
  fPortIndex = static_cast<unsigned char>((port + 1) % kPortCount);
  CLinkApplicationABC& application = CLinkApplicationABC::Get();
  if (!fAlertsOwed.empty() && application.MayShowAlert()) {
    // Taken first: the alert's own loop runs this pass again.
    const std::string script = fAlertsOwed.front();
    fAlertsOwed.erase(fAlertsOwed.begin());
    application.ShowAlert(script);
  }
}

// ---------------------------------------------------------------- preferences

void CPortManager::InitFromPreferences() {
  CPortPreferencesABC* preferences = CPortPreferencesABC::gPreferences;
  if (preferences == nullptr || !fInputRegistry || !fOutputRegistry) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  for (unsigned char port = 0; port < kPortCount; ++port) {
    try {
      const bool on = preferences->IsMIDIPortOn(port);
      const std::string inName = preferences->GetMIDIPortIn(port);
      const std::string outName = preferences->GetMIDIPortOut(port);
      uint16_t input = 0;
      uint16_t output = 0;
      const bool found = fInputRegistry->GetIndexFromName(inName.c_str(), input) &&
                         fOutputRegistry->GetIndexFromName(outName.c_str(), output);
      // The setting as saved, kept for a port that cannot open now, so that
      // saving writes it back unchanged.
      auto keepSavedSetting = [&](uint16_t inputSel, uint16_t outputSel) {
        // Must come before the flag is set, because SetMidiPortSelection clears it.
        SetMidiPortSelection(port, inputSel, outputSel);
        CPortData& data = fPort[port];
        data.fKeepsSavedSetting = true;
        data.fSavedOn = on;
        data.fSavedInName = inName;
        data.fSavedOutName = outName;
      };
      if (!found) {
        // A device that is gone: opening another in its place would let the
        // handshake reach a wrong or shared synthesizer. The port stays
        // closed until the device is back.
        keepSavedSetting(0, 0);
        continue;
      }
      bool open = on;
      for (unsigned char lower = 0; lower < port; ++lower) {
        const CPortData& other = fPort[lower];
        // Sharing either device with a lower open port keeps this one closed. If port 0 has input
        // 2 and output 1, a port 1 saved with input 3 and output 1 stays closed, and the next save
        // stores it as off.
        if (other.IsOpen() && (other.fInDevSel == input || other.fOutDevSel == output)) open = false;
      }
      if (open) {
        try {
          CreateMidiPort(port, input, output);
        } catch (...) {
          // The port was saved as on, so fSavedOn is true and the next save still says on.
          keepSavedSetting(input, output);  // listed, but it would not open
        }
      } else {
        SetMidiPortSelection(port, input, output);
      }
    } catch (...) {
      // The other ports still open.
    }
  }
}

void CPortManager::SavePreferences() {
  CPortPreferencesABC* preferences = CPortPreferencesABC::gPreferences;
  if (preferences == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  for (unsigned char port = 0; port < kPortCount; ++port) {
    const CPortData& data = fPort[port];
    // A kept setting is written back from its copies, since the port's own state would give closed
    // and, for a missing device, the name of device 0.
    if (data.fKeepsSavedSetting) {
      preferences->SetMIDIPort(port, data.fSavedOn, data.fSavedInName, data.fSavedOutName);
    } else {
      preferences->SetMIDIPort(port, data.IsOpen(), RegisteredName(fInputRegistry.get(), data.fInDevSel),
                               RegisteredName(fOutputRegistry.get(), data.fOutDevSel));
    }
  }
  preferences->SaveFile();
}
