// Framed messages both ways between the editor's RtMidi ports and a peer,
// through a real MIDI server: a JACK server with its dummy driver, which
// needs no sound hardware. The test starts its own server under a name of
// its own and stops it again, also when a check fails; where JACK cannot
// run, it fails and says why.
//
// A server that leaves a late client behind (JACK's default) hands it one
// period's events twice and drops those of the period before: the rows
// that hold the editor to every message once run a server that waits for
// late clients. What the editor makes of a late period on either server is
// shown by making its client late on purpose, and so is what the editor's
// link makes of the copies the default server then hands on.

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <deque>
#include <functional>

#include "MoreAPI/MIDIBackend.h"
#include "MoreAPI/RtMidiBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexMIDIInput.h"
#include "support/JackServer.h"
#include "support/TempHome.h"
#include "support/TestResources.h"

// libjack passes MIDI events from a sending thread to JACK's process thread
// through its own lock-free ring, ordered by barriers inside the library
// that ThreadSanitizer does not see. Races inside libjack are its own.
extern "C" const char* __tsan_default_suppressions() { return "race:libjack.so\n"; }

namespace {

using namespace NSRavlin;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

// The editor's receiving side as the synth port builds it: parser and
// assembler in one.
class AssemblingParser : public CMIDIInputParser, public CSysexMIDIInput {
 public:
  AssemblingParser() { EnableInterruptHandleSysex(true); }
  void InterruptHandleSysex(CMIDIInput*, int32_t, const unsigned char* bytes, int32_t size) override {
    InterruptAddSysexFragment(bytes, size);
  }
};

// The peer's input: everything the editor sends, as one byte stream.
class PeerReceiver {
 public:
  static void Callback(double, std::vector<unsigned char>* message, void* user) {
    auto* self = static_cast<PeerReceiver*>(user);
    std::lock_guard<std::mutex> lock(self->fLock);
    self->fBytes.insert(self->fBytes.end(), message->begin(), message->end());
    self->fChanged.notify_all();
  }
  Bytes WaitFor(size_t size, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock<std::mutex> lock(fLock);
    fChanged.wait_for(lock, limit, [&] { return fBytes.size() >= size; });
    return fBytes;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(fLock);
    fBytes.clear();
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  Bytes fBytes;
};

Bytes Framed(const Bytes& payload, bool code, unsigned char slot, unsigned char session) {
  CPortMessage::CMessageInfo info;
  info.fRawData = payload.data();
  info.fSize = static_cast<int32_t>(payload.size());
  info.fChannel = slot;
  info.fDo8To7Convert = code;
  info.fBubbleBegin = info.fBubbleEnd = true;
  info.fVoidSession = false;
  info.fSessionNumber = session;
  CPortMessage message(info);
  return Bytes(message.GetData(), message.GetData() + message.GetMessageSize());
}

Bytes Payload(size_t size, unsigned seed, bool eightBit) {
  Bytes p(size);
  for (size_t i = 0; i < size; ++i)
    p[i] = static_cast<unsigned char>((seed * 57 + i * 13) & (eightBit ? 0xFF : 0x7F));
  return p;
}

// What passes between a scripted peer and the editor's receiving end, seen
// from both sides: how many periods the peer has written, and every event
// the editor's input was handed, in order.
class HandOver {
 public:
  void Handed(Bytes event) {
    std::lock_guard<std::mutex> lock(fLock);
    fHanded.push_back(std::move(event));
    fChanged.notify_all();
  }
  void Wrote(int periods) {
    std::lock_guard<std::mutex> lock(fLock);
    fWritten = periods;
    fChanged.notify_all();
  }
  int Written() {
    std::lock_guard<std::mutex> lock(fLock);
    return fWritten;
  }
  std::vector<Bytes> HandedSoFar() {
    std::lock_guard<std::mutex> lock(fLock);
    return fHanded;
  }
  size_t HandedCount() {
    std::lock_guard<std::mutex> lock(fLock);
    return fHanded.size();
  }
  // Whether `events` were handed one right behind the other, from the
  // `from`th event on, waiting for them up to `limit`.
  bool WaitUntilHandedInARow(const std::vector<Bytes>& events, std::chrono::milliseconds limit, size_t from = 0) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, limit, [&] {
      return fHanded.size() >= from &&
             std::search(fHanded.begin() + static_cast<std::ptrdiff_t>(from), fHanded.end(), events.begin(),
                         events.end()) != fHanded.end();
    });
  }
  bool WaitUntilWritten(int periods, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, limit, [&] { return fWritten >= periods; });
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Bytes> fHanded;
  int fWritten = 0;
};

// The editor's receiving side telling `handOver` of every event it is
// handed. Handed the short message `hold`, it holds the editor's JACK
// client (RtMidi calls it from the client's period) until the peer has
// written its next period, for three seconds at most: the client is then
// late for that period, and the rest of the period it was reading is read
// after the hold.
class HandOverParser : public AssemblingParser {
 public:
  HandOverParser(HandOver& handOver, Bytes hold) : fHandOver(handOver), fHold(std::move(hold)) {
    EnableInterruptHandleMessage(true);
  }
  void InterruptHandleSysex(CMIDIInput* input, int32_t time, const unsigned char* bytes,
                            int32_t size) override {
    fHandOver.Handed(Bytes(bytes, bytes + size));
    AssemblingParser::InterruptHandleSysex(input, time, bytes, size);
  }
  void InterruptHandleMessage(CMIDIInput*, const CMIDIEvent& event) override {
    const Bytes bytes = {event.fStatus, event.fData1, event.fData2};
    // Counted before the handing, which may let the peer on.
    const int written = fHandOver.Written();
    fHandOver.Handed(bytes);
    if (bytes != fHold || fWrittenWhileHeld.load() >= 0) return;
    fHandOver.WaitUntilWritten(written + 1, std::chrono::seconds(3));
    fWrittenWhileHeld.store(fHandOver.Written() - written);
  }
  // The periods the peer wrote while the editor was held.
  int WrittenWhileHeld() const { return fWrittenWhileHeld.load(); }

 private:
  HandOver& fHandOver;
  const Bytes fHold;
  std::atomic<int> fWrittenWhileHeld{-1};
};

// A peer that is a plain JACK client, so that the test chooses which events
// share a period. Probing, it writes `probe` until the editor has been
// handed it; then, once played, one period of the script each period,
// each only once the editor has been handed the gate of the period before
// (events one right behind the other). The editor running late by chance
// thus misses no period: only a gate that opens early lets the peer rewrite
// its buffer under the editor.
class ScriptedPeer {
 public:
  struct Period {
    std::vector<Bytes> events;
    std::vector<Bytes> gate;
  };

  ScriptedPeer(HandOver& handOver, Bytes probe, std::vector<Period> script)
      : fHandOver(handOver), fProbe(std::move(probe)), fScript(std::move(script)) {}
  ~ScriptedPeer() {
    if (fClient != nullptr) jack_client_close(fClient);
  }
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Empty on success, else what failed.
  std::string Open(const char* clientName, const char* portName) {
    jack_status_t status{};
    fClient = jack_client_open(clientName, JackNoStartServer, &status);
    if (fClient == nullptr) return "the peer's client does not open";
    fPort = jack_port_register(fClient, portName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (fPort == nullptr) return "the peer's port does not register";
    if (jack_set_process_callback(fClient, &ScriptedPeer::Process, this) != 0 ||
        jack_activate(fClient) != 0)
      return "the peer's client does not start";
    return std::string();
  }
  // Sends the probe until the editor has been handed it.
  void Probe() { fStage.store(EStage::kProbing); }
  void Play() { fStage.store(EStage::kPlaying); }
  bool Done() const { return fDone.load(); }
  // Empty when every period was written and every gate opened.
  std::string Failure() const {
    std::lock_guard<std::mutex> lock(fFailureLock);
    return fFailure;
  }

 private:
  static int Process(jack_nframes_t frames, void* self) {
    static_cast<ScriptedPeer*>(self)->WritePeriod(
        jack_port_get_buffer(static_cast<ScriptedPeer*>(self)->fPort, frames));
    return 0;
  }

  // The buffer is cleared only once the editor has been handed what the
  // peer waits for: a late editor may still be reading it.
  void WritePeriod(void* buffer) {
    if (fDone.load() || fStage.load() == EStage::kQuiet) {
      jack_midi_clear_buffer(buffer);
      return;
    }
    if (fStage.load() == EStage::kProbing) {
      const auto wait = fProbeWritten ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(0);
      const bool through = fHandOver.WaitUntilHandedInARow({fProbe}, wait);
      jack_midi_clear_buffer(buffer);
      if (!through) Write(buffer, {fProbe});
      fProbeWritten = !through;
      return;
    }
    if (fNext > 0 && !fHandOver.WaitUntilHandedInARow(fScript[fNext - 1].gate, std::chrono::seconds(10)))
      Fail("the editor was not handed the gate of period " + std::to_string(fNext - 1));
    jack_midi_clear_buffer(buffer);
    if (fDone.load()) return;
    if (fNext == fScript.size()) {
      fDone.store(true);
      return;
    }
    Write(buffer, fScript[fNext].events);
    fHandOver.Wrote(static_cast<int>(++fNext));
  }

  void Write(void* buffer, const std::vector<Bytes>& events) {
    for (const Bytes& event : events) {
      if (jack_midi_event_write(buffer, 0, event.data(), event.size()) != 0)
        Fail("an event does not fit a period");
    }
  }

  void Fail(const std::string& why) {
    {
      std::lock_guard<std::mutex> lock(fFailureLock);
      if (fFailure.empty()) fFailure = why;
    }
    fDone.store(true);
  }

  HandOver& fHandOver;
  const Bytes fProbe;
  const std::vector<Period> fScript;
  jack_client_t* fClient = nullptr;
  jack_port_t* fPort = nullptr;
  enum class EStage { kQuiet, kProbing, kPlaying };
  std::atomic<EStage> fStage{EStage::kQuiet};
  std::atomic<bool> fDone{false};
  // The peer's JACK thread only.
  bool fProbeWritten = false;
  size_t fNext = 0;
  mutable std::mutex fFailureLock;
  std::string fFailure;
};

class JackTransport : public testing::Test {
 protected:
  void StartServer(testsupport::JackServer::ELateClient late) {
    const std::string why =
        fServer.Start(fDir / "jackd.log", testsupport::JackServer::kQuickPeriod, late);
    ASSERT_EQ(why, "") << "JACK must run here (jackd2, scripts/install-deps)";
  }
  // The editor's MIDI service, once the peer's ports are there to list.
  void StartEditorMIDI() {
    InitCoreMIDI("QvxI", "QvxO", std::make_unique<CRtMidiBackend>(CRtMidiBackend::EApi::kJack));
    ASSERT_NE(GetMIDIService(), nullptr);
    EXPECT_STREQ(GetMIDIService()->GetAPIName(), "JACK");
  }
  // The editor's input from the peer's port `device`, handing to `parser`.
  void OpenInput(const char* device, CMIDIInputParser* parser) {
    uint16_t index = 0;
    ASSERT_TRUE(fInputs.GetIndexFromName(device, index)) << device;
    fInput.reset(fInputs.GetRegistered(index)->Create(parser));
  }
  void TearDown() override {
    fInput.reset();
    fOutput.reset();
    DeinitCoreMIDI();
    fServer.Stop();
    if (HasFailure()) {
      std::ifstream in(fDir / "jackd.log");
      std::cerr << "jackd said:\n" << in.rdbuf() << "\n";
    }
  }

  testsupport::TempDir fDir;
  testsupport::JackServer fServer{"quorvex-transport"};
  CMIDIInputRegistry fInputs;
  CMIDIOutputRegistry fOutputs;
  std::unique_ptr<CMIDIInput> fInput;
  std::unique_ptr<CMIDIOutput> fOutput;
};

class JackLink : public JackTransport {
 protected:
  AssemblingParser fParser;
};

TEST_F(JackLink, FramedMessagesTravelBothWays) {
  // The peer: one port each way. Each RtMidi object is a JACK client of
  // its own; JACK would number a repeated client name.
  ASSERT_NO_FATAL_FAILURE(StartServer(testsupport::JackServer::ELateClient::kWaitedFor));
  PeerReceiver received;
  RtMidiIn peerIn(RtMidi::UNIX_JACK, "QvxPeerIn");
  peerIn.ignoreTypes(false, true, true);
  peerIn.setCallback(&PeerReceiver::Callback, &received);
  peerIn.openVirtualPort("from editor");
  RtMidiOut peerOut(RtMidi::UNIX_JACK, "QvxPeerOut");
  peerOut.openVirtualPort("to editor");

  ASSERT_NO_FATAL_FAILURE(StartEditorMIDI());
  ASSERT_NO_FATAL_FAILURE(OpenInput("QvxPeerOut:to editor", &fParser));
  uint16_t out = 0;
  ASSERT_TRUE(fOutputs.GetIndexFromName("QvxPeerIn:from editor", out));
  fOutput.reset(fOutputs.GetRegistered(out)->Create());

  // The editor's own ports, now open, are listed to nobody.
  CRtMidiBackend lister(CRtMidiBackend::EApi::kJack);
  for (const auto& names : {lister.GetSourceNames(), lister.GetDestinationNames()}) {
    for (const std::string& name : names)
      EXPECT_FALSE(CRtMidiBackend::IsOwnPort(name, CRtMidiBackend::kClientName)) << name;
  }

  // The server may drop a cycle's events while new clients start up (more
  // so under a sanitizer): wait until each way carries a probe.
  const auto settle = Clock::now() + std::chrono::seconds(20);
  while (received.WaitFor(1, std::chrono::milliseconds(200)).empty() && Clock::now() < settle)
    fOutput->OutputSync(0xB0, 0x7B, 0x00);
  const unsigned char probe[] = {0xF0, 0x7D, 0x00, 0xF7};
  while (!fParser.IsMessageAvailable() && Clock::now() < settle) {
    peerOut.sendMessage(probe, sizeof probe);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_LT(Clock::now(), settle) << "the server never carried a message";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // late probes
  while (fParser.IsMessageAvailable()) delete fParser.PopNextCompleteSysex();
  received.Clear();

  // Editor to peer: framed messages, coded and plain, one at a time and
  // queued behind each other.
  Bytes expected;
  for (unsigned n = 0; n < 6; ++n) {
    const Bytes frame = Framed(Payload(1 + n * 33, n, n % 2 == 0), n % 2 == 0, n % 4, n);
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(fOutput->OutputSync(frame.data(), static_cast<int32_t>(frame.size())), kMIDINoErr);
  }
  EXPECT_EQ(received.WaitFor(expected.size()), expected);

  // Peer to editor: one whole, two in one event, one split in two events.
  std::vector<Bytes> payloads;
  std::vector<Bytes> frames;
  for (unsigned n = 0; n < 4; ++n) {
    payloads.push_back(Payload(20 + n * 40, 100 + n, true));
    frames.push_back(Framed(payloads.back(), true, 1, 7));
  }
  peerOut.sendMessage(frames[0].data(), frames[0].size());
  Bytes two = frames[1];
  two.insert(two.end(), frames[2].begin(), frames[2].end());
  peerOut.sendMessage(two.data(), two.size());
  const size_t half = frames[3].size() / 2;
  peerOut.sendMessage(frames[3].data(), half);
  peerOut.sendMessage(frames[3].data() + half, frames[3].size() - half);

  std::vector<Bytes> got;
  const auto limit = Clock::now() + std::chrono::seconds(5);
  while (got.size() < frames.size() && Clock::now() < limit) {
    if (!fParser.IsMessageAvailable()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    std::unique_ptr<CRawSysex> message(fParser.PopNextCompleteSysex());
    const CSysexReference ref(message->GetBinary(), message->GetSize());
    ASSERT_TRUE(CSysexFrame::IsQuorvexSysex(ref));
    ASSERT_TRUE(CSysexFrame::IsCheckSumOK(ref));
    unsigned char unpacked[7159];
    int32_t size = 0;
    ASSERT_TRUE(
        CSysexFrame::Unpack(message->GetBinary(), message->GetSize(), unpacked, sizeof unpacked, size));
    EXPECT_EQ(unpacked[2], 1);
    EXPECT_EQ(unpacked[4], 7);
    got.emplace_back(unpacked + 5, unpacked + size - 1);
  }
  EXPECT_EQ(got, payloads);
}

// The editor's JACK client late for one period on purpose: held inside the
// first event of the period of framed message kHeld, until the peer has
// written its next period (three seconds at most). Each period carries a
// short message and then a framed message, so the framed message of a
// period is read after the hold.
struct LatePeriodCase {
  const char* name;
  testsupport::JackServer::ELateClient server;
  int writtenWhileHeld;
  // The framed messages handed on, by number, a copy right behind its
  // original counted once.
  std::vector<int> handed;
  // The message the server hands on twice, or -1 for none.
  int copied;
};

void PrintTo(const LatePeriodCase& row, std::ostream* out) { *out << row.name; }

constexpr int kPeriods = 6;
constexpr int kHeld = 2;

const LatePeriodCase kLatePeriodCases[] = {
    // The server waits for the editor: every message once, in order.
    {"ServerWaits", testsupport::JackServer::ELateClient::kWaitedFor, 0, {0, 1, 2, 3, 4, 5}, -1},
    // The server runs on: the rest of the held period is read from the
    // peer's next one, which the editor then reads again; the held period's
    // framed message is never handed on.
    {"ServerRunsOn", testsupport::JackServer::ELateClient::kLeftBehind, 1, {0, 1, 3, 4, 5}, 3},
};

class JackLateEditor : public JackTransport, public testing::WithParamInterface<LatePeriodCase> {
 protected:
  static Bytes Marker(int period) { return {0xB0, 0x10, static_cast<unsigned char>(period)}; }

  HandOver fHandOver;
  HandOverParser fParser{fHandOver, Marker(kHeld)};
};

TEST_P(JackLateEditor, HandsOnExactlyWhatTheServerHandsIt) {
  const LatePeriodCase& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartServer(row.server));
  std::vector<Bytes> frames;
  std::vector<ScriptedPeer::Period> script;
  for (int n = 0; n < kPeriods; ++n) {
    frames.push_back(Framed(Payload(24 + 8 * n, 200 + n, true), true, 2, static_cast<unsigned char>(n)));
    ScriptedPeer::Period period{{Marker(n), frames.back()}, {Marker(n), frames.back()}};
    // The held period lets the peer on as soon as the editor is held.
    if (n == kHeld) period.gate = {Marker(n)};
    script.push_back(period);
  }
  const Bytes probe = {0xF0, 0x7D, 0x00, 0xF7};
  ScriptedPeer peer(fHandOver, probe, script);
  ASSERT_EQ(peer.Open("QvxScriptedPeer", "to editor"), "");
  ASSERT_NO_FATAL_FAILURE(StartEditorMIDI());
  ASSERT_NO_FATAL_FAILURE(OpenInput("QvxScriptedPeer:to editor", &fParser));

  // The server may drop a cycle's events while a client starts up: the
  // peer sends its probe until it got through.
  peer.Probe();
  ASSERT_TRUE(fHandOver.WaitUntilHandedInARow({probe}, std::chrono::seconds(20)))
      << "the server never carried a message";
  peer.Play();
  const auto limit = Clock::now() + std::chrono::seconds(30);
  while (!peer.Done() && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(peer.Done()) << "the peer's script did not end";
  EXPECT_EQ(peer.Failure(), "");
  fInput.reset();  // nothing more is handed on
  EXPECT_EQ(fParser.WrittenWhileHeld(), row.writtenWhileHeld)
      << "periods the peer wrote while the editor was held";

  // What the server handed the editor: exact copies of framed messages, in
  // the order sent.
  std::vector<Bytes> handedFrames;
  std::vector<int> handed;
  std::vector<int> copied;
  for (const Bytes& event : fHandOver.HandedSoFar()) {
    if (event.empty() || event[0] != 0xF0 || event == probe) continue;
    handedFrames.push_back(event);
    const auto sent = std::find(frames.begin(), frames.end(), event);
    ASSERT_NE(sent, frames.end()) << "handed a message never sent";
    const int number = static_cast<int>(sent - frames.begin());
    if (!handed.empty() && handed.back() == number) {
      copied.push_back(number);
      continue;
    }
    handed.push_back(number);
  }
  EXPECT_EQ(handed, row.handed);
  if (row.copied < 0)
    EXPECT_EQ(copied, std::vector<int>());
  else  // and any the server copies by chance
    EXPECT_NE(std::find(copied.begin(), copied.end(), row.copied), copied.end())
        << "no copy of " << row.copied;

  // What the editor's receiving side makes of it: each message it was
  // handed, copies included, whole and in order, and nothing else.
  std::vector<Bytes> assembled;
  while (fParser.IsMessageAvailable()) {
    std::unique_ptr<CRawSysex> message(fParser.PopNextCompleteSysex());
    ASSERT_NE(message, nullptr);
    const Bytes bytes(message->GetBinary(), message->GetBinary() + message->GetSize());
    if (bytes != probe) assembled.push_back(bytes);
  }
  EXPECT_EQ(assembled, handedFrames);
}

INSTANTIATE_TEST_SUITE_P(Transport, JackLateEditor, testing::ValuesIn(kLatePeriodCases),
                         [](const testing::TestParamInfo<LatePeriodCase>& info) {
                           return std::string(info.param.name);
                         });

// ------------------------------------------------------------ the link

// The editor's link over a server that runs on without a late client: the
// editor's synth port, its model reading and editing, and a synthesizer
// that answers each message no sooner than the link's round trip after it
// came (the fixture's figure). The editor's client is held late twice
// around the answer to request 1: first in the period before it, so that
// the server hands the answer on twice, right behind itself; then, in the
// period of the copy, until the model has sent request 2, so that the copy
// arrives just after request 2 left.
constexpr uint32_t kLinkRoundTripUS = 300000;

// The synthesizer: reads with an RtMidi client of its own, never held;
// writes one period a JACK period, each once the editor was handed its
// gate. Its thread answers each message the round trip after it came.
class AnsweringPeer {
 public:
  struct Period {
    std::vector<Bytes> events;
    std::vector<Bytes> gate;
  };

  AnsweringPeer(HandOver& handOver, std::function<std::vector<Period>(const Bytes&)> answer)
      : fHandOver(handOver), fAnswer(std::move(answer)) {}
  ~AnsweringPeer() {
    fIn.reset();  // its callback fills the inbox
    {
      std::lock_guard<std::mutex> lock(fLock);
      fStop.store(true);
    }
    fArrived.notify_all();
    if (fThread.joinable()) fThread.join();
    if (fClient != nullptr) jack_client_close(fClient);
  }

  std::string Open() {
    fIn = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "QvxLinkPeerIn");
    fIn->ignoreTypes(false, true, true);
    fIn->setCallback(&AnsweringPeer::Received, this);
    fIn->openVirtualPort("from editor");
    jack_status_t status{};
    fClient = jack_client_open("QvxLinkPeer", JackNoStartServer, &status);
    if (fClient == nullptr) return "the peer's client does not open";
    fPort = jack_port_register(fClient, "to editor", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (fPort == nullptr) return "the peer's port does not register";
    if (jack_set_process_callback(fClient, &AnsweringPeer::Process, this) != 0 || jack_activate(fClient) != 0)
      return "the peer's client does not start";
    fThread = std::thread([this] { Answer(); });
    return std::string();
  }
  std::string Failure() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fFailure;
  }
  // Writes nothing more and waits for no gate: the editor is going.
  void Quiet() { fQuiet.store(true); }

 private:
  static void Received(double, std::vector<unsigned char>* message, void* user) {
    auto* self = static_cast<AnsweringPeer*>(user);
    std::lock_guard<std::mutex> lock(self->fLock);
    self->fInbox.push_back({Clock::now(), *message});
    self->fArrived.notify_all();
  }
  void Answer() {
    std::unique_lock<std::mutex> lock(fLock);
    while (!fStop.load()) {
      fArrived.wait(lock, [&] { return fStop.load() || !fInbox.empty(); });
      if (fStop.load()) return;
      const auto [came, message] = fInbox.front();
      fInbox.pop_front();
      lock.unlock();
      std::this_thread::sleep_until(came + std::chrono::microseconds(kLinkRoundTripUS));
      std::vector<Period> periods = fAnswer(message);
      lock.lock();
      for (Period& period : periods) fOutbox.push_back(std::move(period));
    }
  }
  static int Process(jack_nframes_t frames, void* self) {
    static_cast<AnsweringPeer*>(self)->WritePeriod(jack_port_get_buffer(static_cast<AnsweringPeer*>(self)->fPort, frames));
    return 0;
  }
  // As the scripted peer: the buffer is rewritten only once the editor was
  // handed the gate of what it holds.
  void WritePeriod(void* buffer) {
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!fGate.empty() && !fQuiet.load() &&
           !fHandOver.WaitUntilHandedInARow(fGate, std::chrono::milliseconds(50), fGateFrom)) {
      if (Clock::now() < limit) continue;
      std::lock_guard<std::mutex> lock(fLock);
      if (fFailure.empty()) fFailure = "the editor was not handed a period's gate";
      break;
    }
    fGate.clear();
    jack_midi_clear_buffer(buffer);
    if (fQuiet.load()) return;
    Period period;
    {
      std::lock_guard<std::mutex> lock(fLock);
      if (fOutbox.empty()) return;
      period = std::move(fOutbox.front());
      fOutbox.pop_front();
    }
    fGateFrom = fHandOver.HandedCount();
    for (const Bytes& event : period.events) jack_midi_event_write(buffer, 0, event.data(), event.size());
    fGate = period.gate;
    fHandOver.Wrote(++fWritten);
  }

  HandOver& fHandOver;
  const std::function<std::vector<Period>(const Bytes&)> fAnswer;
  std::unique_ptr<RtMidiIn> fIn;
  jack_client_t* fClient = nullptr;
  jack_port_t* fPort = nullptr;
  std::thread fThread;
  std::atomic<bool> fStop{false};
  std::atomic<bool> fQuiet{false};
  mutable std::mutex fLock;
  std::condition_variable fArrived;
  std::deque<std::pair<Clock::time_point, Bytes>> fInbox;
  std::deque<Period> fOutbox;
  std::string fFailure;
  // The peer's JACK thread only.
  std::vector<Bytes> fGate;
  size_t fGateFrom = 0;
  int fWritten = 0;
};

// The editor's synth port, telling `handOver` of every event it is handed,
// and held late at the two markers.
class HeldSynthPort : public CSynthPort {
 public:
  HeldSynthPort(HandOver& handOver, uint16_t in, uint16_t out, std::atomic<bool>& secondSent)
      : CSynthPort(TPortNumber(0), in, out), fHandOver(handOver), fSecondSent(secondSent) {
    // The port let its input call in before this object was whole: let it
    // in again now, so that the receiving thread sees the finished object.
    EnableInterruptHandleSysex(true);
    EnableInterruptHandleMessage(true);
  }
  ~HeldSynthPort() override {
    EnableInterruptHandleMessage(false);
    EnableInterruptHandleSysex(false);
  }
  static Bytes HoldUntilWritten() { return {0xB0, 0x10, 0x01}; }
  static Bytes HoldUntilSent() { return {0xB0, 0x10, 0x02}; }

  void InterruptHandleSysex(CMIDIInput* input, int32_t time, const unsigned char* sysex, int32_t size) override {
    fHandOver.Handed(Bytes(sysex, sysex + size));
    CSynthPort::InterruptHandleSysex(input, time, sysex, size);
  }
  void InterruptHandleMessage(CMIDIInput*, const CMIDIEvent& event) override {
    const Bytes bytes = {event.fStatus, event.fData1, event.fData2};
    const int written = fHandOver.Written();
    fHandOver.Handed(bytes);
    if (bytes == HoldUntilWritten() && !fHeldForWriting.exchange(true)) {
      fHandOver.WaitUntilWritten(written + 1, std::chrono::seconds(3));
    } else if (bytes == HoldUntilSent() && !fHeldForSending.exchange(true)) {
      const auto limit = Clock::now() + std::chrono::seconds(3);
      while (!fSecondSent.load() && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::microseconds(200));
      fSentWhileHeld.store(fSecondSent.load());
    }
  }
  // Request 2 left while the editor was held before the copy.
  bool SentWhileHeld() const { return fSentWhileHeld.load(); }

 private:
  HandOver& fHandOver;
  std::atomic<bool>& fSecondSent;
  std::atomic<bool> fHeldForWriting{false};
  std::atomic<bool> fHeldForSending{false};
  std::atomic<bool> fSentWhileHeld{false};
};

// Reads once, then sends request 2 (an edit or a read) from the answer's
// handling or from the next idle pass; records each answer with the
// request outstanding then.
class LinkModel : public linktest::StandInModel {
 public:
  LinkModel(CSynthPort& port, CSynthPort::ESynthModel model, bool edit, bool fromAnswer, std::atomic<bool>& secondSent,
            std::vector<std::pair<Bytes, int>>& deliveries, std::function<void()> onDelete)
      : StandInModel(port, model, 4, std::move(onDelete)),
        fEdit(edit),
        fFromAnswer(fromAnswer),
        fSecondSent(secondSent),
        fDeliveries(deliveries) {}

  bool CleanDirtyData() override {
    if (fOutstanding == 0) {
      fOutstanding = 1;
      SendCleaner({0x11, 1});
      return true;
    }
    if (fOutstanding == 1 && fDeliveries.size() == 1) SendSecond();
    return false;
  }
  void HandleRequestedData(CRawSysex* message) override {
    fDeliveries.push_back({linktest::Copy(message), fOutstanding});
    if (fFromAnswer && fOutstanding == 1) SendSecond();
    StandInModel::HandleRequestedData(message);  // a refusal throws
  }

 private:
  void SendSecond() {
    fOutstanding = 2;
    if (fEdit) {
      SendUser({0x21, 2});
    } else {
      SendCleaner({0x11, 2});
    }
    fSecondSent.store(true);
  }

  const bool fEdit;
  const bool fFromAnswer;
  std::atomic<bool>& fSecondSent;
  std::vector<std::pair<Bytes, int>>& fDeliveries;
  int fOutstanding = 0;
};

struct LinkCase {
  const char* name;
  bool edit;        // request 2 is an edit the synthesizer refuses, else a read
  bool fromAnswer;  // request 2 leaves from the answer's handling, else an idle pass
};

void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.name; }

const LinkCase kLinkCases[] = {
    {"RefusedEditFromTheAnswer", true, true},
    {"RefusedEditFromAnIdlePass", true, false},
    {"SecondReadFromTheAnswer", false, true},
    {"SecondReadFromAnIdlePass", false, false},
};

class JackLinkCopies : public JackTransport, public testing::WithParamInterface<LinkCase> {};

TEST_P(JackLinkCopies, EveryAnswerReachesItsOwnRequestAndNoCopyDoes) {
  const LinkCase& row = GetParam();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  ASSERT_NO_FATAL_FAILURE(StartServer(testsupport::JackServer::ELateClient::kLeftBehind));
  HandOver handOver;
  const Bytes filler = {0xB0, 0x11, 0x00};
  const auto answer = [&](const Bytes& message) -> std::vector<AnsweringPeer::Period> {
    // A version answer the server loses is asked for again: it has no
    // gate.
    if (message == linktest::ScriptedPeer::VersionRequest())
      return {{{linktest::ScriptedPeer::VersionAnswer(2, 30, 0)}, {}}};
    unsigned char unpacked[64];
    int32_t size = 0;
    if (message.empty() || message[0] != 0xF0 ||
        !CSysexFrame::Unpack(message.data(), static_cast<int32_t>(message.size()), unpacked, sizeof unpacked, size) ||
        size < 8)
      return {};
    const unsigned char kind = unpacked[5];
    const unsigned char request = unpacked[6];
    const Bytes reply = linktest::ScriptedPeer::Reply(
        kind == 0x21 ? Bytes{CSynthPort::kMesException, 0x05, request} : Bytes{0x06, request}, true);
    if (request != 1) return {{{reply}, {reply}}};
    // Request 1's answer: read twice by the held editor, the copy's period
    // held until request 2 left.
    return {{{HeldSynthPort::HoldUntilWritten(), filler}, {HeldSynthPort::HoldUntilWritten()}},
            {{HeldSynthPort::HoldUntilSent(), reply}, {HeldSynthPort::HoldUntilSent(), reply}}};
  };
  AnsweringPeer peer(handOver, answer);
  ASSERT_EQ(peer.Open(), "");

  linktest::StandInApplication application;
  auto service = std::make_unique<CRtMidiBackend>(CRtMidiBackend::EApi::kJack);
  service->SetShortestRoundTripUS(kLinkRoundTripUS);
  InitCoreMIDI("QvxI", "QvxO", std::move(service));
  uint16_t in = 0;
  uint16_t out = 0;
  ASSERT_TRUE(fInputs.GetIndexFromName("QvxLinkPeer:to editor", in));
  ASSERT_TRUE(fOutputs.GetIndexFromName("QvxLinkPeerIn:from editor", out));
  std::atomic<bool> secondSent{false};
  std::vector<std::pair<Bytes, int>> deliveries;
  LinkModel* model = nullptr;
  CSynthPort::SetSynthModelCreator([&](CSynthPort& port, CSynthPort::ESynthModel kind) -> CSynthModelABC* {
    model = new LinkModel(port, kind, row.edit, row.fromAnswer, secondSent, deliveries, [&] { model = nullptr; });
    return model;
  });
  {
    HeldSynthPort port(handOver, in, out, secondSent);
    // The server may drop a period's events while the clients start up:
    // the port asks the version again until answered.
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < limit && deliveries.size() < 2 && !port.IsInErrorMode()) {
      port.Idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(peer.Failure(), "");
    peer.Quiet();
    EXPECT_TRUE(port.SentWhileHeld()) << "request 2 did not leave before the copy came";
    ASSERT_EQ(deliveries.size(), 2u) << port.GetInfoString();
    EXPECT_EQ(deliveries[0].second, 1);
    EXPECT_EQ(deliveries[0].first, linktest::ScriptedPeer::Reply({0x06, 1}, true));
    EXPECT_EQ(deliveries[1].second, 2);
    if (row.edit) {
      EXPECT_EQ(deliveries[1].first, linktest::ScriptedPeer::Reply({CSynthPort::kMesException, 0x05, 2}, true));
      EXPECT_EQ(port.GetStatus(), CSynthPort::kSynthException);
    } else {
      EXPECT_EQ(deliveries[1].first, linktest::ScriptedPeer::Reply({0x06, 2}, true));
      EXPECT_EQ(port.GetStatus(), CSynthPort::kFoundOK);
    }
  }
  CSynthPort::SetSynthModelCreator(nullptr);
  // The server handed request 1's answer on twice.
  const std::vector<Bytes> handed = handOver.HandedSoFar();
  EXPECT_GE(std::count(handed.begin(), handed.end(), linktest::ScriptedPeer::Reply({0x06, 1}, true)), 2);
}

INSTANTIATE_TEST_SUITE_P(Transport, JackLinkCopies, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
