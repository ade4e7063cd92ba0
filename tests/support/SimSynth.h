#pragma once
// A simulated synthesizer: test equipment that answers the editor as the
// instrument does, over the loopback MIDI service in-process or over real
// MIDI ports (tests/simsynth_program/, the standalone program).
//
// It never sleeps and starts no thread: bytes from the editor are fed in
// (Receive, or pulled from an attached loopback peer by Pump), and Pump
// answers every complete message. Answers held back by the late fault leave
// at the Pump after their time has come (the framework clock, which a
// test's TestClock drives).
//
//   auto service = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
//   simsynth::SimSynth synth(simsynth::Model::kRack);
//   synth.AttachLoopback(service->AddPeer("Quorvex Out", "Quorvex In"));  // editor reads Out, writes In
//   InitCoreMIDI(..., std::move(service));
//   ... the editor's idle pass sends; the test runs the service's completions ...
//   synth.Pump();  // answers reach the editor's input on this thread
//   EXPECT_EQ(synth.SlotModules(0, 1).modules.size(), 3u);

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/SimSynthCodec.h"
#include "support/SimSynthFaults.h"
#include "support/SimSynthState.h"

namespace NSRavlin {
class CLoopbackPeer;
}

namespace simsynth {

// One message the synthesizer received, as it understood it.
struct LoggedMessage {
  int32_t timeMS = 0;
  Bytes raw;
  bool versionRequest = false;
  bool frame = false;            // a synthesizer frame (else ignored)
  FrameInfo info;                // of a frame
  bool checksumOK = false;       // of a frame with a checksum
  bool realTime = false;         // a frame without checksum
  std::vector<Bytes> bodies;     // the molecules of a frame (those readable)
  bool sessionMismatch = false;  // a patch edit stamped with another session than the slot's
};

class SimSynth {
 public:
  explicit SimSynth(Model model, uint32_t faultSeed = 1);
  ~SimSynth();
  SimSynth(const SimSynth&) = delete;
  SimSynth& operator=(const SimSynth&) = delete;

  // --- Transport -----------------------------------------------------------
  // Where the synthesizer's bytes go: one call per piece (a split message
  // gives two calls).
  using Sink = std::function<void(const Bytes&)>;
  void SetSink(Sink sink) { fSink = std::move(sink); }
  // Sends through the peer and takes the editor's bytes from it in Pump.
  void AttachLoopback(NSRavlin::CLoopbackPeer& peer);
  // Bytes from the editor, cut anywhere.
  void Receive(const unsigned char* bytes, size_t size);
  void Receive(const Bytes& bytes) { Receive(bytes.data(), bytes.size()); }
  // Takes the attached peer's bytes, answers every complete message and
  // sends answers whose time has come. Returns the messages handled.
  int Pump();
  // Answers held back (late fault).
  size_t PendingAnswers() const { return fPending.size(); }
  // A busy synthesizer, as the instrument is: it answers in the order it
  // was asked, so an answer held back by the late fault holds back every
  // answer after it. Off by default: a late answer is overtaken.
  void SetAnswersInOrder(bool on) { fAnswersInOrder = on; }
  // The ports-gone fault calls this (the standalone program closes its
  // ports); until Reconnect the synthesizer ignores everything.
  void SetPortsGoneHandler(std::function<void()> handler) { fPortsGone = std::move(handler); }
  bool IsGone() const { return fGone; }
  void Reconnect() { fGone = false; }

  // --- Identity --------------------------------------------------------------
  Model GetModel() const { return fState.model; }
  // Version bytes and serial number of the answer; update mode answers with
  // serial group 127; the old 11-byte answer has no model byte.
  void SetVersion(unsigned char high, unsigned char low) { fVersion.verHigh = high, fVersion.verLow = low; }
  void SetSerial(unsigned char group, unsigned char high, unsigned char low);
  void SetUpdateMode(bool on) { fUpdateMode = on; }
  void SetOldVersionAnswer(bool on) { fOldAnswer = on; }
  // Most payload bytes (before coding) in one answer message; answers are
  // cut between molecules, never inside one.
  void SetMaxAnswerPayload(size_t bytes) { fMaxPayload = bytes; }

  // --- State -------------------------------------------------------------------
  SynthState& State() { return fState; }
  const SynthState& State() const { return fState; }
  ModuleTypes& Types() { return fTypes; }
  const ModuleTypes& Types() const { return fTypes; }

  // Slot content, decoded (an empty dump of the area when none is stored).
  unsigned char SlotSession(int slot) const { return fState.slots.at(slot).session; }
  const PatchContent& SlotPatch(int slot) const { return fState.slots.at(slot).patch; }
  ModuleDump SlotModules(int slot, unsigned char area) const;
  ParamDump SlotParams(int slot, unsigned char area) const;
  NameDump SlotNames(int slot, unsigned char area) const;
  CableDump SlotCables(int slot, unsigned char area) const;
  CustomDump SlotCustomData(int slot, unsigned char area) const;
  KnobMap SlotKnobs(int slot) const;
  CtrlMap SlotCtrls(int slot) const;
  MorphMap SlotMorphs(int slot) const;
  PatchHeader SlotHeader(int slot) const;
  std::string SlotPatchName(int slot) const { return SlotPatch(slot).name; }

  // Preparing: a slot's patch (bodies as dumps, e.g. Encode(ModuleDump));
  // sets a new session number.
  void SetSlotPatch(int slot, const std::string& name, const std::vector<Bytes>& bodies);
  void SetFlashPatch(int bank, int program, const std::string& name, const std::vector<Bytes>& bodies);
  void ClearFlash(int bank, int program);
  const FlashEntry& Flash(int bank, int program) const { return fState.banks.at(bank).at(program); }
  // Every stored name, bank by bank.
  std::vector<FlashName> FlashNames() const;
  // Names per flash data dump before "more follows".
  void SetNamesPerDump(size_t n) { fNamesPerDump = n; }

  // --- What happened ---------------------------------------------------------------
  const std::vector<LoggedMessage>& Log() const { return fLog; }
  void ClearLog() { fLog.clear(); }
  // Complete messages sent, in order (a cut message as sent).
  const std::vector<Bytes>& Sent() const { return fSent; }
  void ClearSent() { fSent.clear(); }

  // --- Front panel and messages of its own (no answer-complete flag) ----------------
  void FrontPanelParamChange(int slot, unsigned char context, unsigned char module, unsigned char param,
                             unsigned char value);
  void FrontPanelMorphChange(int slot, unsigned char area, unsigned char module, unsigned char param, int range);
  void FrontPanelKnobAssign(int slot, unsigned char knob, const ParamRef& param);
  // Adds a module (parameters 0 when its type is known) and sends module,
  // parameter and name dumps of the new module alone.
  void FrontPanelModuleNew(int slot, unsigned char area, const ModuleEntry& module, const std::string& name);
  // Removes a module with its cables and sends the area's dumps.
  void FrontPanelModuleDelete(int slot, unsigned char area, unsigned char module);
  // Adds a cable and sends a cable dump of it alone; removes a cable and
  // sends the area's cable dump.
  void FrontPanelCableConnect(int slot, unsigned char area, const Cable& cable);
  void FrontPanelCableDelete(int slot, unsigned char area, const Cable& cable);
  // A new patch in a slot from the front panel: new session, patch release.
  void FrontPanelLoad(int slot, int bank, int program);
  void SendSlotFocus(unsigned char slot);  // 4 = none
  void SendSlotSelection();
  void SendSynthSettings();
  void SendVoices();
  // LED data: 20 dual-bit values (0..3) or up to 5 multi-bit values.
  void SendLedDual(int slot, unsigned char first, const std::vector<unsigned char>& values);
  void SendLedMulti(int slot, unsigned char first, const std::vector<unsigned>& values);
  // Any bodies, framed as the synthesizer frames its own data: stamped with
  // the slot's session when the first is a patch kind.
  void SendOwn(int slot, const std::vector<Bytes>& bodies);

  // --- Faults ------------------------------------------------------------------------
  FaultInjector& Faults() { return fFaults; }

 private:
  struct Outgoing {
    int32_t dueMS = 0;
    Bytes bytes;
    size_t splitAt = 0;  // 0: one piece
  };
  struct Answer {
    unsigned char slot = 0;
    std::vector<Bytes> initiated;  // sent before the answer, without the flag
    std::vector<Bytes> bodies;     // the answer; empty: a bare acknowledge
    bool error = false;            // bodies hold 0x7E and the code
    bool oneMessage = false;       // never cut (a patch coming up from flash)
  };

  void HandleMessage(const Bytes& message);
  void HandleVersionRequest(const Bytes& message, LoggedMessage& log);
  void HandleFrame(const Bytes& message, LoggedMessage& log);
  void HandleBubble(unsigned char slot, const FrameInfo& info, const std::vector<Bytes>& bodies, Answer& answer,
                    LoggedMessage& log);
  void HandleDumpBubble(unsigned char slot, const std::vector<Bytes>& bodies, Answer& answer);
  void HandleRealTime(unsigned char slot, const FrameInfo& info, const std::vector<Bytes>& bodies);
  void ApplyEdit(int slot, const Bytes& body);
  void AnswerRequest(int slot, const Bytes& body, Answer& answer);
  void FlashCommand(const Bytes& body, Answer& answer);
  void Deliver(Answer answer, int firstId, bool versionAnswer, const Bytes& versionBytes);
  std::vector<Bytes> FrameBodies(unsigned char slot, const std::vector<Bytes>& bodies, bool complete,
                                 std::optional<unsigned char> session, bool oneMessage = false) const;
  void SendNow(const Bytes& bytes, size_t splitAt = 0);
  void FlushDue();
  void Queue(Outgoing out);
  void NewSession(int slot) { fState.slots[slot].session = (fState.slots[slot].session + 1) & 0x3F; }
  std::optional<unsigned char> StampFor(int slot, const std::vector<Bytes>& bodies) const;
  Bytes FlashNamesFrom(int bank, int program) const;
  void StoreFlash(int bank, int program, const std::string& name, const PatchContent& patch);
  template <typename T, typename D, typename E>
  void Edit(int slot, unsigned char moleculeId, unsigned char area, D decode, E encode,
            const std::function<void(T&)>& change);

  SynthState fState;
  ModuleTypes fTypes;
  FaultInjector fFaults;
  VersionAnswer fVersion;
  bool fUpdateMode = false;
  bool fOldAnswer = false;
  bool fAnswersInOrder = false;
  size_t fMaxPayload = 4096;
  size_t fNamesPerDump = 40;

  Sink fSink;
  NSRavlin::CLoopbackPeer* fPeer = nullptr;
  std::function<void()> fPortsGone;
  bool fGone = false;

  Bytes fAssembly;
  std::deque<Bytes> fIncoming;  // complete messages not yet handled
  bool fInSysex = false;
  std::vector<Bytes> fBubble;  // raw payload of the bubble being received, per message
  bool fBubbleOpen = false;
  // The last piece of a several-piece bubble and its answer: the editor
  // sends a piece again when the answer was lost, and gets it again.
  Bytes fLastPiece;
  std::optional<Answer> fLastPieceAnswer;
  int fLastPieceFirstId = -1;
  uint32_t fAnswered = 0;
  std::deque<Outgoing> fPending;
  std::vector<LoggedMessage> fLog;
  std::vector<Bytes> fSent;
};

}  // namespace simsynth
