#pragma once
// Test equipment of the synthesizer link tests: a stand-in application
// (active flag, version, update cycles, alerts), a stand-in synth model
// that sends and re-sends one message at a time, stand-in preferences, and
// a small scripted peer on the loopback MIDI service that answers as a
// synthesizer would, byte by byte.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "portable/Exceptions/XMHostMidi.h"
#include "portable/Exceptions/XMUnregisteredMolecule.h"
#include "portable/Port/LinkApplication.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/PortPreferencesABC.h"
#include "portable/Port/RawSysex.h"
#include "portable/Port/SynthModelABC.h"
#include "portable/Port/SynthPort.h"

namespace linktest {

using Bytes = std::vector<unsigned char>;

// The application: version 2.3.4, so the editor asks with 02 22 (3 * 10 + 4)
// and takes synthesizer versions 2.30 to 2.39.
class StandInApplication : public CLinkApplicationABC {
 public:
  StandInApplication() { Install(this); }
  ~StandInApplication() override { Install(nullptr); }

  bool IsActive() const override { return fActive; }
  void ForceSetup() override { ++fForceSetupCount; }
  void ShowAlert(const std::string& script) override { fAlerts.push_back(script); }
  bool MayShowAlert() const override { return fMayShowAlert; }
  NSRavlin::CRavlinFileVersion GetVersion() const override { return NSRavlin::CRavlinFileVersion(2, 3, 4); }
  void IdleNow() override { ++fIdleNowCount; }  // from the receive thread

  bool fActive = true;
  bool fMayShowAlert = true;
  std::atomic<int> fIdleNowCount{0};
  int fForceSetupCount = 0;
  std::vector<std::string> fAlerts;
};

inline Bytes Copy(const CRawSysex* message) {
  return Bytes(message->GetBinary(), message->GetBinary() + message->GetSize());
}

// The synth model's side of the port, reduced to what the port relies on:
// one message out at a time, a cleaner message may be re-sent, a user
// message never; answers are recorded, and the two answer tokens are read
// as the bubble port reads them (0x7F: nothing more; 0x7E n: the
// synthesizer's error n; any other first byte above 0x60: an unknown id).
class StandInModel : public CSynthModelABC {
 public:
  StandInModel(CSynthPort& port, CSynthPort::ESynthModel model, uint8_t slots, std::function<void()> onDelete)
      : fPort(port), fModel(model), fSlots(slots), fOnDelete(std::move(onDelete)) {}
  ~StandInModel() override {
    if (fOnDelete) fOnDelete();
  }

  bool CleanDirtyData() override {
    ++fCleanCount;
    if (fCleanerPayload.empty()) return false;
    SendCleaner(fCleanerPayload);
    fCleanerPayload.clear();
    return true;
  }
  void SendPendingMessages() override { ++fSendPendingCount; }
  void HandleRequestedData(CRawSysex* message) override {
    fRequested.push_back(Copy(message));
    ReadTokens(message);
  }
  void HandleSynthInitiatedData(CRawSysex* message) override {
    fInitiated.push_back(Copy(message));
    ReadTokens(message);
  }
  bool ReSendBubble() override {
    ++fReSendCount;
    if (!fSaved || !fSavedIsCleaner) return false;
    fPort.SendMessage(fSaved.get());
    return true;
  }
  uint8_t GetNumberOfSlots() const override { return fSlots; }
  bool IsSynthNameAvailable() const override { return !fName.empty(); }
  std::string GetSynthName() const override { return fName; }
  CSynth* GetSynth() override { return nullptr; }
  bool IsSlotEnabled(TSlotNumber slot) const override { return (fEnabledSlots >> slot) & 1; }
  bool IsPatchConnected(TSlotNumber) const override { return true; }
  std::string GetSlotPatchName(TSlotNumber slot) const override { return "Patch " + std::to_string(int(slot)); }
  CFlashData* GetFlashData() override { return nullptr; }
  CFlashDumper* GetFlashDumper() override { return nullptr; }
  CSynthDataSystemInfo* GetSynthDataSystemInfo() override { return nullptr; }
  uint32_t GetSynthDataSystemInfoTimeStamp() const override { return 0; }
  bool TrySendingSynthDataSystemInfo(const CSynthDataSystemInfo&) override { return false; }

  void SendCleaner(const Bytes& payload) { Send(payload, true); }
  void SendUser(const Bytes& payload) { Send(payload, false); }
  void SendRealTime(const Bytes& payload) {
    CPortMessage::CMessageInfo info = Info(payload);
    info.fRealTime = true;
    info.fVoidSession = false;
    CPortMessage message(info);
    fPort.SendRealTimeMessage(&message);
  }

  CSynthPort& fPort;
  CSynthPort::ESynthModel fModel;
  uint8_t fSlots;
  std::function<void()> fOnDelete;
  std::string fName;
  unsigned fEnabledSlots = 0;
  Bytes fCleanerPayload;  // sent by the next clean-up
  int fCleanCount = 0;
  int fSendPendingCount = 0;
  int fReSendCount = 0;
  std::vector<Bytes> fRequested;
  std::vector<Bytes> fInitiated;

 private:
  static CPortMessage::CMessageInfo Info(const Bytes& payload) {
    CPortMessage::CMessageInfo info;
    info.fRawData = payload.data();
    info.fSize = static_cast<int32_t>(payload.size());
    info.fBubbleBegin = true;
    info.fBubbleEnd = true;
    info.fCompleteMoleculeCount = 1;
    return info;
  }
  void Send(const Bytes& payload, bool cleaner) {
    fSaved = std::make_unique<CPortMessage>(Info(payload));
    fSavedIsCleaner = cleaner;
    fPort.SendMessage(fSaved.get());
  }
  static void ReadTokens(const CRawSysex* message) {
    const unsigned char* bytes = message->GetBinary();
    const int32_t payloadEnd = message->GetSize() - 2;  // before checksum and 0xF7
    if (payloadEnd <= CSysexFrame::kPosMessageStart) return;
    const unsigned char first = bytes[CSysexFrame::kPosMessageStart];
    if (first == CSynthPort::kMesAck) return;
    if (first == CSynthPort::kMesException && payloadEnd > CSysexFrame::kPosMessageStart + 1) {
      throw XMHostMidi("Synth MIDI in error", bytes[CSysexFrame::kPosMessageStart + 1]);
    }
    if (first > 0x60) throw XMUnregisteredMolecule();
  }

  std::unique_ptr<CPortMessage> fSaved;
  bool fSavedIsCleaner = false;
};

// Saved MIDI settings as the preferences file would hold them.
class StandInPreferences : public CPortPreferencesABC {
 public:
  StandInPreferences() { gPreferences = this; }
  ~StandInPreferences() override { gPreferences = nullptr; }

  bool IsMIDIPortOn(TPortNumber port) const override { return fOn[port]; }
  std::string GetMIDIPortIn(TPortNumber port) const override { return fIn[port]; }
  std::string GetMIDIPortOut(TPortNumber port) const override { return fOut[port]; }
  void SetMIDIPort(TPortNumber port, bool on, const std::string& inName, const std::string& outName) override {
    fOn[port] = on;
    fIn[port] = inName;
    fOut[port] = outName;
  }
  void SaveFile() override { ++fSaveCount; }

  void Set(int port, bool on, const std::string& in, const std::string& out) {
    fOn[port] = on;
    fIn[port] = in;
    fOut[port] = out;
  }

  bool fOn[4] = {};
  std::string fIn[4];
  std::string fOut[4];
  int fSaveCount = 0;
};

// One synthesizer on the loopback service, scripted by the test.
class ScriptedPeer {
 public:
  ScriptedPeer(NSRavlin::CLoopbackBackend* backend, NSRavlin::CLoopbackPeer* peer) : fBackend(backend), fPeer(peer) {}

  // Every complete message the editor sent since the last call.
  std::vector<Bytes> TakeMessages() {
    fBackend->RunCompletions();
    const Bytes bytes = fPeer->TakeReceived();
    std::vector<Bytes> messages;
    Bytes current;
    for (unsigned char b : bytes) {
      if (b == 0xF0) current.clear();
      current.push_back(b);
      if (b == 0xF7) messages.push_back(current);
    }
    return messages;
  }
  void Send(const Bytes& bytes) { fPeer->Send(bytes); }
  // As a MIDI server that has failed: what the editor sends is refused.
  void SetFailing(bool failing) { fPeer->SetFailing(failing); }

  static Bytes VersionRequest() { return {0xF0, 0x33, 0x00, 0x06, 0x00, 0x02, 0x22, 0xF7}; }
  // modelByte < 0: the 11-byte answer without a model byte.
  static Bytes VersionAnswer(unsigned char high, unsigned char low, int modelByte = -1, unsigned char snGroup = 1,
                             unsigned char snHigh = 2, unsigned char snLow = 3) {
    Bytes answer = {0xF0, 0x33, 0x00, 0x06, 0x01, high, low, snGroup, snHigh, snLow};
    if (modelByte >= 0) answer.push_back(static_cast<unsigned char>(modelByte));
    answer.push_back(0xF7);
    return answer;
  }
  enum class ECheckSum { kGood, kWrong, kNone };
  // A framed message from the synthesizer; `complete` sets the flag that
  // ends the answer to the outstanding request.
  static Bytes Reply(const Bytes& payload, bool complete, ECheckSum checksum = ECheckSum::kGood,
                     unsigned char slot = 0) {
    Bytes framed(payload.size() + 8);
    const int32_t size = CSysexFrame::Pack(payload.data(), static_cast<int32_t>(payload.size()), framed.data(),
                                           static_cast<int32_t>(framed.size()), false, checksum != ECheckSum::kNone,
                                           false, complete, slot, 1, true);
    framed.resize(size);
    if (checksum == ECheckSum::kWrong) framed[size - 2] ^= 0x01;
    return framed;
  }

  NSRavlin::CLoopbackBackend* fBackend;
  NSRavlin::CLoopbackPeer* fPeer;
};

// Starts the MIDI layer on a loopback service (completions run by the
// test) with one scripted synthesizer on it, "Synth A"; the test ends it
// with DeinitCoreMIDI after running the completions.
inline std::unique_ptr<ScriptedPeer> StartLoopbackSynth(NSRavlin::CLoopbackBackend*& service) {
  auto loopback = std::make_unique<NSRavlin::CLoopbackBackend>(NSRavlin::CLoopbackBackend::ECompletion::kManual);
  service = loopback.get();
  auto peer = std::make_unique<ScriptedPeer>(service, &loopback->AddPeer("Synth A out", "Synth A in"));
  NSRavlin::InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
  return peer;
}

}  // namespace linktest
