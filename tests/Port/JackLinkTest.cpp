// Framed messages both ways between the editor's RtMidi ports and a peer,
// through a real MIDI server: a JACK server with its dummy driver, which
// needs no sound hardware. The test starts its own server under a name of
// its own and stops it again, also when a check fails; where JACK cannot
// run, it skips and says why.

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "MoreAPI/MIDIBackend.h"
#include "MoreAPI/RtMidiBackend.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexMIDIInput.h"
#include "support/JackServer.h"
#include "support/TempHome.h"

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
  for (size_t i = 0; i < size; ++i) p[i] = static_cast<unsigned char>((seed * 57 + i * 13) & (eightBit ? 0xFF : 0x7F));
  return p;
}

class JackLink : public testing::Test {
 protected:
  void SetUp() override {
    const std::string why = fServer.Start(fDir / "jackd.log");
    ASSERT_EQ(why, "") << "JACK must run here (jackd2, scripts/install-deps)";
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
  AssemblingParser fParser;
  std::unique_ptr<CMIDIInput> fInput;
  std::unique_ptr<CMIDIOutput> fOutput;
};

TEST_F(JackLink, FramedMessagesTravelBothWays) {
  // The peer: one port each way. Each RtMidi object is a JACK client of
  // its own; JACK would number a repeated client name.
  PeerReceiver received;
  RtMidiIn peerIn(RtMidi::UNIX_JACK, "QvxPeerIn");
  peerIn.ignoreTypes(false, true, true);
  peerIn.setCallback(&PeerReceiver::Callback, &received);
  peerIn.openVirtualPort("from editor");
  RtMidiOut peerOut(RtMidi::UNIX_JACK, "QvxPeerOut");
  peerOut.openVirtualPort("to editor");

  InitCoreMIDI("QvxI", "QvxO", std::make_unique<CRtMidiBackend>(CRtMidiBackend::EApi::kJack));
  ASSERT_NE(GetMIDIService(), nullptr);
  EXPECT_STREQ(GetMIDIService()->GetAPIName(), "JACK");
  uint16_t in = 0, out = 0;
  ASSERT_TRUE(fInputs.GetIndexFromName("QvxPeerOut:to editor", in));
  ASSERT_TRUE(fOutputs.GetIndexFromName("QvxPeerIn:from editor", out));
  fInput.reset(fInputs.GetRegistered(in)->Create(&fParser));
  fOutput.reset(fOutputs.GetRegistered(out)->Create());

  // The editor's own ports, now open, are listed to nobody.
  CRtMidiBackend lister(CRtMidiBackend::EApi::kJack);
  for (const auto& names : {lister.GetSourceNames(), lister.GetDestinationNames()}) {
    for (const std::string& name : names) EXPECT_FALSE(CRtMidiBackend::IsOwnPort(name, CRtMidiBackend::kClientName)) << name;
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
    ASSERT_TRUE(CSysexFrame::Unpack(message->GetBinary(), message->GetSize(), unpacked, sizeof unpacked, size));
    EXPECT_EQ(unpacked[2], 1);
    EXPECT_EQ(unpacked[4], 7);
    got.emplace_back(unpacked + 5, unpacked + size - 1);
  }
  EXPECT_EQ(got, payloads);
}

}  // namespace
