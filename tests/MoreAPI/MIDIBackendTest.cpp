// The back end over the loopback service: registration by name, input
// handling on the receive thread, and paced system-exclusive transfers
// with their bounded queues.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

namespace {

using namespace NSRavlin;
using Bytes = std::vector<unsigned char>;

// The size counts both frame bytes, so Sysex(4, 0x11) is F0 11 11 F7. It must be at least 2, and
// the fill must stay below 0x80, or the message holds a status byte and a write refuses it.
Bytes Sysex(size_t size, unsigned char fill) {
  Bytes m(size, fill);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Keeps what each handler receives in a list of its own, so a test can tell delivery during Send
// from delivery during IdleCoreMIDI. A handler is reached only after the test has enabled it on
// the parser.
class RecordingParser : public CMIDIInputParser {
 public:
  void InterruptHandleSysex(CMIDIInput*, int32_t, const unsigned char* bytes, int32_t size) override {
    // Throws before recording, as a handler that fails halfway through a receive would.
    if (fThrow) throw std::runtime_error("receive failed");
    fSysex.emplace_back(bytes, bytes + size);
  }
  void InterruptHandleMessage(CMIDIInput*, const CMIDIEvent& event) override { fEvents.push_back(event); }
  void SafeHandleSysex(CMIDIInput*, int32_t, const unsigned char* bytes, int32_t size) override {
    fSafeSysex.emplace_back(bytes, bytes + size);
  }
  void SafeHandleMessage(CMIDIInput*, const CMIDIEvent& event) override { fSafeEvents.push_back(event); }
  void SafeHandleReceiveError(CMIDIInput*) override { ++fErrors; }

  bool fThrow = false;
  std::vector<Bytes> fSysex, fSafeSysex;
  std::vector<CMIDIEvent> fEvents, fSafeEvents;
  int fErrors = 0;
};

// Runs the back end against peers in memory. Start hands the loopback service to InitCoreMIDI, the
// registries then list its devices, and OpenInput and OpenOutput open them by name. A test sends
// through a peer or writes to an output, then lets RunCompletions or IdleCoreMIDI carry the work
// on, and looks at what arrived.
class LoopbackBackendTest : public testing::Test {
 protected:
  // Peers "Synth A" (source "Synth A out", destination "Synth A in") and
  // "Synth B"; completions run when the test says so.
  void Start(CLoopbackBackend::ECompletion mode = CLoopbackBackend::ECompletion::kManual) {
    auto loopback = std::make_unique<CLoopbackBackend>(mode);
    // The raw pointer is taken before the move below gives up ownership; it and the peer pointers
    // serve only until TearDown.
    fLoopback = loopback.get();
    fA = &loopback->AddPeer("Synth A out", "Synth A in");
    fB = &loopback->AddPeer("Synth B out", "Synth B in");
    fLong = &loopback->AddPeer("A source with a name much longer than the registry keeps",
                               "A destination with a name much longer than the registry keeps");
    // The peers are added before this call, and the registries, being fixture members, already
    // exist, so they list all three peers afterwards.
    InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
  }
  void TearDown() override {
    // Ports close before the service they run on is shut down.
    fOutputA.reset();
    fOutputB.reset();
    fInput.reset();
    DeinitCoreMIDI();
  }
  CMIDIInput* OpenInput(const char* name, CMIDIInputParser* parser) {
    uint16_t index = 0;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(fInputs.GetIndexFromName(name, index)) << name;
    // Create runs before reset deletes the previous input. A test that reopens with the same
    // parser therefore has to reset fInput first.
    fInput.reset(fInputs.GetRegistered(index)->Create(parser));
    return fInput.get();
  }
  std::unique_ptr<CMIDIOutput> OpenOutput(const char* name) {
    uint16_t index = 0;
    EXPECT_TRUE(fOutputs.GetIndexFromName(name, index)) << name;
    return std::unique_ptr<CMIDIOutput>(fOutputs.GetRegistered(index)->Create());
  }
  int16_t Write(CMIDIOutput& output, const Bytes& bytes) {
    return output.OutputSync(bytes.data(), static_cast<int32_t>(bytes.size()));
  }

  CMIDIInputRegistry fInputs;
  CMIDIOutputRegistry fOutputs;
  CLoopbackBackend* fLoopback = nullptr;
  CLoopbackPeer* fA = nullptr;
  CLoopbackPeer* fB = nullptr;
  CLoopbackPeer* fLong = nullptr;
  RecordingParser fParser;  // outlives the input
  // Declared after the registries and the parser, so it is destroyed before them.
  std::unique_ptr<CMIDIInput> fInput;
  std::unique_ptr<CMIDIOutput> fOutputA, fOutputB;
};

// ------------------------------------------------------------ devices

TEST_F(LoopbackBackendTest, RegistersEveryDeviceInOrderUnderItsCutName) {
  Start();
  ASSERT_EQ(fInputs.Count(), 3);
  ASSERT_EQ(fOutputs.Count(), 3);
  EXPECT_STREQ(fInputs.GetRegistered(0)->GetName(), "Synth A out");
  EXPECT_STREQ(fOutputs.GetRegistered(1)->GetName(), "Synth B in");
  // The cut leaves 32 characters.
  EXPECT_STREQ(fInputs.GetRegistered(2)->GetName(), "A source with a name much longer");
  EXPECT_STREQ(fInputs.GetRegistered(0)->GetOSAPI(), "Loopback");
  EXPECT_TRUE(IsCoreMIDIInstalled());
  CVersion version;
  EXPECT_TRUE(IsCoreMIDIInstalled(&version));
  EXPECT_EQ(version.GetLongVersion(), 0x010100u);
}

TEST_F(LoopbackBackendTest, DeviceWithALongNameOpensByItsCutName) {
  Start();
  // The fixture's parser is used because the input stays open until TearDown, after the locals of
  // the test are gone.
  RecordingParser& parser = fParser;
  parser.EnableInterruptHandleSysex(true);
  OpenInput("A source with a name much longer", &parser);
  EXPECT_TRUE(fLong->IsSourceConnected());
  fLong->Send(Sysex(5, 1));
  EXPECT_EQ(parser.fSysex.size(), 1u);
}

TEST_F(LoopbackBackendTest, ADeviceThatIsGoneCannotBeOpened) {
  Start();
  // Puts a name in the registry that the service does not list. The three peers hold indices 0 to
  // 2, so this entry is number 3.
  fInputs.Register(new CBackendRegisteredInput(gCoreMIDI, "Unplugged"));
  fOutputs.Register(new CBackendRegisteredOutput(gCoreMIDI, "Unplugged"));
  RecordingParser parser;
  EXPECT_THROW(std::unique_ptr<CMIDIInput>(fInputs.GetRegistered(3)->Create(&parser)), XCoreMIDI);
  // A failed open must leave no trace: the parser is free again and no half-built input stays in
  // the open list.
  EXPECT_EQ(parser.GetAttachedMIDIInput(), nullptr);
  EXPECT_TRUE(CMIDIInput::GetOpenInputList().empty());
  EXPECT_THROW(std::unique_ptr<CMIDIOutput>(fOutputs.GetRegistered(3)->Create()), XCoreMIDI);
}

TEST_F(LoopbackBackendTest, NamesAreRegisteredInMacRomanCutByCharactersAndStillOpen) {
  auto loopback = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
  // "Synth \u00C4 out": the service lists UTF-8, the program keeps Mac Roman.
  CLoopbackPeer& umlaut = loopback->AddPeer("Synth \xC3\x84 out", "Synth \xC3\x84 in");
  // 31 letters and an A-umlaut: a cut by bytes would split the character.
  const std::string longName = std::string(31, 'x') + "\xC3\x84yz";
  CLoopbackPeer& cut = loopback->AddPeer(longName, longName);
  InitCoreMIDI("QvxI", "QvxO", std::move(loopback));

  ASSERT_EQ(fInputs.Count(), 2);
  // The A-umlaut is two bytes in UTF-8, C3 84, but the single byte 80 in Mac Roman.
  EXPECT_STREQ(fInputs.GetRegistered(0)->GetName(), "Synth \x80 out");
  EXPECT_STREQ(fOutputs.GetRegistered(0)->GetName(), "Synth \x80 in");
  // The name has 34 characters, and 32 remain: the 31 letters and the umlaut. Cutting the UTF-8 at
  // 32 bytes would have kept C3 without its 84.
  EXPECT_EQ(std::string(fInputs.GetRegistered(1)->GetName()), std::string(31, 'x') + "\x80");

  RecordingParser& parser = fParser;
  parser.EnableInterruptHandleSysex(true);
  OpenInput("Synth \x80 out", &parser);
  EXPECT_TRUE(umlaut.IsSourceConnected());
  fOutputA = OpenOutput("Synth \x80 in");
  EXPECT_EQ(Write(*fOutputA, {0x90, 60, 100}), kMIDINoErr);
  EXPECT_EQ(umlaut.TakeReceived(), (Bytes{0x90, 60, 100}));

  // Closes the first input before the second one takes over the same parser.
  fInput.reset();
  OpenInput((std::string(31, 'x') + "\x80").c_str(), &parser);
  EXPECT_TRUE(cut.IsSourceConnected());
}

// ------------------------------------------------------------ receiving

TEST_F(LoopbackBackendTest, ListEndingOneMessageAndStartingAnotherStaysInSysex) {
  Start();
  RecordingParser& parser = fParser;
  parser.EnableInterruptHandleSysex(true);
  parser.EnableInterruptHandleMessage(true);
  OpenInput("Synth A out", &parser);
  fA->Send({0xF0, 0x01, 0x02});
  // Ends the first message and begins another. The F0 behind the F7 decides the state, so the next
  // list counts as system-exclusive although it starts with a data byte.
  fA->Send({0x03, 0xF7, 0xF0, 0x04});
  fA->Send({0x05, 0xF7});  // no start, yet still system-exclusive
  fA->Send({0x90, 0x40, 0x00});
  // One call per list, not per message: three lists carried system-exclusive bytes.
  ASSERT_EQ(parser.fSysex.size(), 3u);
  EXPECT_EQ(parser.fSysex[2], (Bytes{0x05, 0xF7}));
  ASSERT_EQ(parser.fEvents.size(), 1u);
  EXPECT_EQ(parser.fEvents[0].fStatus, 0x80);  // note-on at velocity 0
  EXPECT_EQ(parser.fEvents[0].fData1, 0x40);
}

TEST_F(LoopbackBackendTest, StartBehindAStrayByteIsNotTakenForAShortMessage) {
  Start();
  RecordingParser& parser = fParser;
  parser.EnableInterruptHandleSysex(true);
  parser.EnableInterruptHandleMessage(true);
  OpenInput("Synth A out", &parser);
  // Three bytes long, like a short message, but the F0 in the middle opens a system-exclusive, so
  // the lone F7 that follows belongs to it.
  fA->Send({0x12, 0xF0, 0x01});
  fA->Send({0xF7});
  EXPECT_EQ(parser.fSysex.size(), 2u);
  EXPECT_TRUE(parser.fEvents.empty());
}

TEST_F(LoopbackBackendTest, StatusByteEndsASysexWhoseEndWasLost) {
  Start();
  RecordingParser& parser = fParser;
  parser.EnableInterruptHandleSysex(true);
  parser.EnableInterruptHandleMessage(true);
  OpenInput("Synth A out", &parser);
  fA->Send({0xF0, 0x01});       // the end never comes
  // A list that begins with a data byte would continue the open message; one that begins with this
  // status byte closes it and is read as an event.
  fA->Send({0xB0, 0x07, 0x64});  // a controller
  ASSERT_EQ(parser.fEvents.size(), 1u);
  EXPECT_EQ(parser.fEvents[0].fStatus, 0xB0);
}

TEST_F(LoopbackBackendTest, SafeHandlersGetTheirQueuesAtIdle) {
  Start();
  RecordingParser& parser = fParser;
  parser.EnableSafeHandleSysex(true);
  parser.EnableSafeHandleMessage(true);
  OpenInput("Synth A out", &parser);
  fA->Send({0x90, 0x30, 0x10});
  fA->Send(Sysex(514, 0x11));
  fA->Send(Sysex(515, 0x22));  // too long for a slot
  // The 514-byte message holds one of the 32 slots, so 31 of these 40 fit and nine are dropped.
  for (int i = 0; i < 40; ++i) fA->Send(Sysex(4, static_cast<unsigned char>(i)));
  EXPECT_TRUE(parser.fSafeSysex.empty());
  IdleCoreMIDI();
  ASSERT_EQ(parser.fSafeEvents.size(), 1u);
  EXPECT_EQ(parser.fSafeEvents[0].fStatus, 0x90);
  ASSERT_EQ(parser.fSafeSysex.size(), 32u);  // the slots that were free
  EXPECT_EQ(parser.fSafeSysex[0].size(), 514u);
  // The entry after the long message is the first short one, filled with 0, so the 515-byte
  // message took no slot.
  EXPECT_EQ(parser.fSafeSysex[1][1], 0);
  // Idle has emptied the slots, so a new message is taken again.
  fA->Send(Sysex(4, 0x55));
  IdleCoreMIDI();
  EXPECT_EQ(parser.fSafeSysex.back()[1], 0x55);
}

TEST_F(LoopbackBackendTest, ExceptionOnTheReceiveThreadBecomesAnErrorAtIdle) {
  Start();
  RecordingParser& parser = fParser;
  parser.EnableInterruptHandleSysex(true);
  parser.fThrow = true;
  OpenInput("Synth A out", &parser);
  fA->Send(Sysex(6, 1));  // must not escape to the sender
  EXPECT_EQ(parser.fErrors, 0);
  IdleCoreMIDI();
  EXPECT_EQ(parser.fErrors, 1);
  // The error is handed over once; a second idle must not repeat it.
  IdleCoreMIDI();
  EXPECT_EQ(parser.fErrors, 1);
}

// ------------------------------------------------------------ transfers

TEST_F(LoopbackBackendTest, TenByteSysexLeavesInRequestsOfThreeThreeThreeOneAndNothing) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  const Bytes m = Sysex(10, 0x21);
  EXPECT_EQ(Write(*fOutputA, m), kMIDINoErr);
  // Completions are manual, so only the first request is out until RunCompletions.
  EXPECT_TRUE(StillSending());
  fLoopback->RunCompletions();
  // Each completion starts the next request of at most three bytes, and a request of none closes
  // the transfer.
  EXPECT_EQ(fLoopback->TakeRequestSizes(), (std::vector<int32_t>{3, 3, 3, 1, 0}));
  EXPECT_EQ(fA->TakeReceived(), m);
  EXPECT_FALSE(StillSending());
}

TEST_F(LoopbackBackendTest, MessageWrittenDuringATransferStartsARequestOfItsOwn) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  std::vector<Bytes> packets;
  // Keeps the packets apart, so the test sees where each request ended.
  fA->SetReceiveHandler([&](const unsigned char* b, int32_t n) { packets.emplace_back(b, b + n); });
  const Bytes first = Sysex(7, 0x01), second = Sysex(5, 0x02);
  Write(*fOutputA, first);
  EXPECT_EQ(Write(*fOutputA, second), kMIDINoErr);  // queued
  fLoopback->RunCompletions();
  // The seven bytes go as 3, 3, 1. The odd byte is not filled up from the second message, which
  // begins a request of its own, so packet 3 starts with F0. The closing empty request reaches no
  // handler.
  EXPECT_EQ(fLoopback->TakeRequestSizes(), (std::vector<int32_t>{3, 3, 1, 3, 2, 0}));
  ASSERT_EQ(packets.size(), 5u);
  EXPECT_EQ(packets[3].front(), 0xF0);
  Bytes all;
  for (const Bytes& p : packets) all.insert(all.end(), p.begin(), p.end());
  EXPECT_EQ(all, Join({first, second}));
}

TEST_F(LoopbackBackendTest, ShortMessagesWaitForTheTransferThenLeaveTogether) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  const Bytes m = Sysex(6, 0x33);
  Write(*fOutputA, m);
  fOutputA->OutputSync(0x90, 60, 100);
  fOutputA->OutputSync(0xC0, 5, 0);
  EXPECT_TRUE(fA->TakeReceived().empty());
  fLoopback->RunCompletions();
  // The program change goes out as two bytes, its unused third argument dropped.
  EXPECT_EQ(fA->TakeReceived(), Join({m, {0x90, 60, 100, 0xC0, 5}}));
}

TEST_F(LoopbackBackendTest, TransferToOneDestinationDoesNotHoldUpAnother) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  fOutputB = OpenOutput("Synth B in");
  Write(*fOutputA, Sysex(30, 0x01));
  fOutputB->OutputSync(0xB0, 1, 2);
  EXPECT_EQ(fB->TakeReceived(), (Bytes{0xB0, 1, 2}));
  Write(*fOutputB, Sysex(4, 0x02));
  // One first request for each destination: both transfers are under way at the same time.
  EXPECT_EQ(fLoopback->TakeRequestSizes(), (std::vector<int32_t>{3, 3}));
  fLoopback->RunCompletions();
  EXPECT_EQ(fB->TakeReceived(), Sysex(4, 0x02));
  EXPECT_EQ(fA->TakeReceived(), Sysex(30, 0x01));
}

TEST_F(LoopbackBackendTest, QueueBehindATransferIsBoundedAndReportsTheOverflow) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  const uint32_t refusedBefore = GetRefusedWriteCount();
  std::vector<Bytes> taken;
  for (int i = 0; i < 10; ++i) {
    const Bytes m = Sysex(300, static_cast<unsigned char>(i));
    const int16_t result = Write(*fOutputA, m);
    // Six messages make 1800 bytes; a seventh would need 2100, more than the queue of 2048 holds.
    if (i < 6) {
      EXPECT_EQ(result, kMIDINoErr) << i;  // 1800 bytes wait
      taken.push_back(m);
    } else {
      EXPECT_EQ(result, kMIDIQueueFullErr) << i;
    }
  }
  EXPECT_EQ(GetRefusedWriteCount(), refusedBefore + 4);
  // Once some of it has gone, the queue takes messages again.
  fLoopback->RunCompletions(200);
  // Two hundred completions of three bytes have moved 600 bytes, so 1200 still wait and another
  // 300 fit.
  const Bytes late = Sysex(300, 0x7E);
  EXPECT_EQ(Write(*fOutputA, late), kMIDINoErr);
  taken.push_back(late);
  fLoopback->RunCompletions();
  Bytes all;
  for (const Bytes& m : taken) all.insert(all.end(), m.begin(), m.end());
  EXPECT_EQ(fA->TakeReceived(), all);
}

TEST_F(LoopbackBackendTest, ShortMessageQueueIsBoundedToo) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  // No completion runs during the loop, so this transfer stays open and every note has to queue.
  Write(*fOutputA, Sysex(10, 1));
  int refused = 0;
  for (int i = 0; i < 600; ++i) {
    const Bytes note{0x90, static_cast<unsigned char>(i & 0x7F), 1};
    if (Write(*fOutputA, note) == kMIDIQueueFullErr) ++refused;
  }
  // A waiting short message takes four bytes of the 2048, so 512 fit and 88 are refused.
  EXPECT_EQ(refused, 600 - 2048 / 4);
  fLoopback->RunCompletions();
  EXPECT_EQ(fA->TakeReceived().size(), 10u + 512u * 3u);
}

TEST_F(LoopbackBackendTest, MessagesTheTransferCannotHoldOrThatAreMalformedAreRefused) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  // Catches the assertions that the refused writes raise, so they can be counted.
  testsupport::AssertionRecorder rec;
  // One byte too many: the queue holds 2047 at most, as the accepted write further down shows.
  EXPECT_EQ(Write(*fOutputA, Sysex(2048, 1)), kMIDIQueueFullErr);
  // In turn: a status byte inside the message, a missing end, and an end byte where a short
  // message needs data.
  EXPECT_EQ(Write(*fOutputA, {0xF0, 0x01, 0x90, 0xF7}), kMIDIParamErr);
  EXPECT_EQ(Write(*fOutputA, {0xF0, 0x01, 0x02}), kMIDIParamErr);
  EXPECT_EQ(Write(*fOutputA, {0x90, 0xF7, 0x00}), kMIDIParamErr);
  fOutputA->OutputSync(0x40, 1, 2);  // a data byte is no status
  // One assertion per refused message, including the three-argument form, whose result is not
  // looked at here.
  EXPECT_EQ(rec.Count(), 5);
  EXPECT_FALSE(StillSending());
  EXPECT_TRUE(fA->TakeReceived().empty());
  EXPECT_EQ(Write(*fOutputA, Sysex(2047, 1)), kMIDINoErr);
  fLoopback->RunCompletions();
  EXPECT_EQ(fA->TakeReceived().size(), 2047u);
}

TEST_F(LoopbackBackendTest, ATransferThatFailsOnTheServiceThreadIsReportedByTheNextWrite) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  fOutputB = OpenOutput("Synth B in");
  fA->SetFailing(true);
  // Accepted: the failure comes later, when the request completes.
  EXPECT_EQ(Write(*fOutputA, Sysex(10, 0x21)), kMIDINoErr);
  fLoopback->RunCompletions();
  EXPECT_FALSE(StillSending()) << "a failed transfer keeps its destination busy";
  EXPECT_TRUE(fA->TakeReceived().empty());
  // The next write says so, once; the other destination knows nothing of it.
  EXPECT_EQ(Write(*fOutputB, Sysex(4, 0x22)), kMIDINoErr);
  // The peer works again before the next write, so the error reported there can only be the
  // remembered one.
  fA->SetFailing(false);
  // The write that reports the old failure also drops its own message: 0x23 never arrives, 0x24
  // does.
  EXPECT_EQ(Write(*fOutputA, Sysex(4, 0x23)), kMIDISendErr);
  EXPECT_EQ(Write(*fOutputA, Sysex(4, 0x24)), kMIDINoErr);
  fLoopback->RunCompletions();
  EXPECT_EQ(fA->TakeReceived(), Sysex(4, 0x24));
  EXPECT_EQ(fB->TakeReceived(), Sysex(4, 0x22));
  // A short message to a failed server is refused at once.
  fA->SetFailing(true);
  EXPECT_EQ(Write(*fOutputA, Bytes{0x90, 0x3C, 0x40}), kMIDISendErr);
}

TEST_F(LoopbackBackendTest, OutputClosedDuringATransferLetsItFinish) {
  Start();
  fOutputA = OpenOutput("Synth A in");
  Write(*fOutputA, Sysex(9, 0x05));
  // The bytes still waiting must not depend on the output object, which is gone before the first
  // completion.
  fOutputA.reset();
  fLoopback->RunCompletions();
  EXPECT_EQ(fA->TakeReceived(), Sysex(9, 0x05));
}

TEST_F(LoopbackBackendTest, DumpShowsTheTrafficOnStandardError) {
  // Set only around Start, which turns it into gPrintMidi; the variable is gone again before
  // anything else can read it.
  setenv("PrintMidi", "1", 1);
  Start();
  unsetenv("PrintMidi");
  EXPECT_EQ(gPrintMidi.load(), 1);
  fOutputA = OpenOutput("Synth A in");

  testsupport::TempDir dir;
  const std::string path = (dir / "stderr.txt").string();
  FILE* capture = std::fopen(path.c_str(), "w");
  ASSERT_NE(capture, nullptr);
  // Empties the stream first, so earlier text does not land in the capture file.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  fOutputA->OutputSync(0x90, 60, 64);
  Write(*fOutputA, Sysex(4, 0x01));
  Write(*fOutputA, Sysex(4, 0x02));
  // Standard error is restored before the checks, so their failure messages are seen.
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(capture);
  // Switched off before the completions run, so the remaining requests and later tests print
  // nothing.
  gPrintMidi = 0;
  fLoopback->RunCompletions();

  std::ifstream in(path);
  const std::string stamped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each record starts with its time on the monotonic clock, in ms.
  const std::regex stamp("^[0-9]+\\.[0-9]{3} ", std::regex::multiline);
  // Three writes, one request sent and one queueing notice make five records. The lines of hex
  // bytes carry no stamp, since 0x does not match digits and a point.
  EXPECT_EQ(std::distance(std::sregex_iterator(stamped.begin(), stamped.end(), stamp), std::sregex_iterator()), 5)
      << stamped;
  const std::string text = std::regex_replace(stamped, stamp, "");
  EXPECT_EQ(text,
            "writing 3 bytes\n0x90 0x3c 0x40 \n"
            "writing 4 bytes\n0xf0 0x01 0x01 0xf7 \n"
            "sending 3 bytes\n0xf0 0x01 0x01 \n"
            "writing 4 bytes\n0xf0 0x02 0x02 0xf7 \n"
            "Already sending, queueing\n");
}

// ------------------------------------------------------------ self-test

TEST(MIDISelfTest, EasyLoopTestPassesOverACable) {
  // Stand before InitCoreMIDI so that the cable's two ends are registered in them.
  CMIDIInputRegistry inputs;
  CMIDIOutputRegistry outputs;
  // Takes the default completion mode, as nothing in this test calls RunCompletions.
  auto loopback = std::make_unique<CLoopbackBackend>();
  loopback->AddCable("Cable in", "Cable out");
  InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
  UnitTestMIDI(300);  // any failed check would be an assertion
  DeinitCoreMIDI();
}

}  // namespace
