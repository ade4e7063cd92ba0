// Assembly of received fragments into complete messages and the receive
// ring, on input as hostile as a cable can deliver.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "portable/Port/SysexCircularBuffer.h"
#include "portable/Port/SysexMIDIInput.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using Bytes = std::vector<unsigned char>;
using NSRavlin::CLoopbackBackend;

// A message of `size` bytes whose body tells its number.
Bytes Message(int number, size_t size) {
  Bytes m(size < 4 ? 4 : size);
  m.front() = 0xF0;
  m[1] = static_cast<unsigned char>(number & 0x7F);
  m[2] = static_cast<unsigned char>((number >> 7) & 0x7F);
  for (size_t i = 3; i + 1 < m.size(); ++i) m[i] = static_cast<unsigned char>((number * 7 + i) & 0x7F);
  m.back() = 0xF7;
  return m;
}

// Compares message lists without printing thousands of bytes.
testing::AssertionResult SameMessages(const std::vector<Bytes>& got, const std::vector<Bytes>& want) {
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    if (got[i] != want[i])
      return testing::AssertionFailure() << "message " << i << " differs: " << got[i].size() << " bytes, want "
                                         << want[i].size();
  }
  if (got.size() != want.size())
    return testing::AssertionFailure() << got.size() << " messages, want " << want.size();
  return testing::AssertionSuccess();
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class SysexAssembly : public testing::Test {
 protected:
  void Feed(const Bytes& bytes) { fInput.InterruptAddSysexFragment(bytes.data(), static_cast<int32_t>(bytes.size())); }
  void FeedCut(const Bytes& bytes, std::initializer_list<size_t> cuts) {
    size_t at = 0;
    for (size_t cut : cuts) {
      Feed(Bytes(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(cut)));
      at = cut;
    }
    Feed(Bytes(bytes.begin() + static_cast<long>(at), bytes.end()));
  }
  std::vector<Bytes> PopAll() {
    std::vector<Bytes> messages;
    while (fInput.IsMessageAvailable()) {
      std::unique_ptr<CRawSysex> m(fInput.PopNextCompleteSysex());
      if (!m) break;
      messages.emplace_back(m->GetBinary(), m->GetBinary() + m->GetSize());
    }
    return messages;
  }

  CSysexMIDIInput fInput;
};

TEST_F(SysexAssembly, MessageSplitOverThreeFragmentsComesOnceWhole) {
  const Bytes m = Message(1, 20);
  FeedCut(m, {3, 11});
  EXPECT_EQ(PopAll(), std::vector<Bytes>{m});
  EXPECT_TRUE(PopAll().empty());
}

TEST_F(SysexAssembly, FragmentEndingOneMessageAndStartingTheNext) {
  const Bytes a = Message(1, 10), b = Message(2, 12);
  const Bytes both = Join({a, b});
  Feed(Bytes(both.begin(), both.begin() + 14));
  EXPECT_EQ(PopAll(), std::vector<Bytes>{a});
  Feed(Bytes(both.begin() + 14, both.end()));
  EXPECT_EQ(PopAll(), std::vector<Bytes>{b});
}

TEST_F(SysexAssembly, EachMessageOfOneFragmentIsJudgedOnItsOwn) {
  // Two or three whole messages in one fragment are delivered apart, not
  // as one message from the first start to the last end.
  const Bytes a = Message(1, 9), b = Message(2, 6), c = Message(3, 30);
  Feed(Join({a, b, c}));
  EXPECT_EQ(PopAll(), (std::vector<Bytes>{a, b, c}));
}

TEST_F(SysexAssembly, BytesOutsideMessagesAndRealTimeBytesInsideAreIgnored) {
  const Bytes a = Message(1, 8), b = Message(2, 8);
  Bytes withClock = b;
  withClock.insert(withClock.begin() + 4, 0xF8);  // a timing clock on the cable
  Feed(Join({{0x01, 0x7F, 0xF7}, a, {0x22, 0x33}, withClock, {0x44}}));
  EXPECT_EQ(PopAll(), (std::vector<Bytes>{a, b}));
}

TEST_F(SysexAssembly, MessageCutShortByANewStartOrAStatusByteIsDropped) {
  const Bytes a = Message(1, 10), b = Message(2, 10), c = Message(3, 10);
  Feed(Bytes(a.begin(), a.begin() + 6));  // end lost
  Feed(b);
  Feed(Join({Bytes(c.begin(), c.begin() + 5), {0x90, 0x40, 0x7F}}));  // a note-on ends it
  Feed(c);
  EXPECT_EQ(PopAll(), (std::vector<Bytes>{b, c}));
  EXPECT_EQ(fInput.GetCutShortCount(), 2u);
}

TEST_F(SysexAssembly, LongestMessageFitsOneByteMoreIsDroppedAndTheNextIsIntact) {
  const Bytes longest = Message(1, 8191), tooLong = Message(2, 8192), next = Message(3, 40);
  FeedCut(longest, {100, 5000});
  EXPECT_TRUE(SameMessages(PopAll(), {longest}));

  testsupport::AssertionRecorder rec;
  FeedCut(Join({tooLong, next}), {4000, 8190, 8200});
  EXPECT_EQ(PopAll(), std::vector<Bytes>{next});
  EXPECT_EQ(fInput.GetTooLongCount(), 1u);
  EXPECT_EQ(rec.Count(), 1);  // reported once, on the main thread
}

TEST_F(SysexAssembly, MessageWrappingRoundTheRingComesOutIntact) {
  // 63 messages of 1000 bytes, read as they come, push the writer past the
  // end of the 65536-byte ring.
  for (int n = 0; n < 70; ++n) {
    const Bytes m = Message(n, 1000);
    Feed(m);
    const std::vector<Bytes> got = PopAll();
    ASSERT_TRUE(SameMessages(got, {m})) << n;
  }
}

TEST_F(SysexAssembly, OverrunStopsDeliveryUntilFlush) {
  const Bytes m = Message(1, 1000);
  for (int n = 0; n < 65; ++n) Feed(m);  // 65,000 bytes fit
  EXPECT_FALSE(fInput.IsOverRun());
  Feed(Message(2, 600));  // this one does not
  EXPECT_TRUE(fInput.IsOverRun());
  EXPECT_FALSE(fInput.IsMessageAvailable());  // though bytes are stored
  Feed(Message(3, 10));                       // dropped too
  EXPECT_EQ(fInput.GetOverRunDropCount(), 2u);

  fInput.Flush();
  EXPECT_FALSE(fInput.IsOverRun());
  EXPECT_FALSE(fInput.IsMessageAvailable());
  const Bytes after = Message(4, 10);
  Feed(after);
  EXPECT_EQ(PopAll(), std::vector<Bytes>{after});
}

TEST_F(SysexAssembly, FlushKeepsTheMessageBeingCollected) {
  const Bytes a = Message(1, 10), b = Message(2, 10);
  Feed(a);
  Feed(Bytes(b.begin(), b.begin() + 4));
  fInput.Flush();
  Feed(Bytes(b.begin() + 4, b.end()));
  EXPECT_EQ(PopAll(), std::vector<Bytes>{b});
}

// The link pairs an answer only with a sending made before it arrived: a
// message's arrival is the count of bytes received before it, what was
// flushed or popped counted too, what the ring dropped not.
TEST_F(SysexAssembly, EachMessageKnowsHowManyBytesWereReceivedBeforeIt) {
  const Bytes a = Message(1, 10), b = Message(2, 20), c = Message(3, 5), d = Message(4, 7);
  EXPECT_EQ(fInput.ReceivedSoFar(), 0u);
  Feed(a);
  Feed(b);
  EXPECT_EQ(fInput.ReceivedSoFar(), 30u);
  uint64_t arrival = 99;
  std::unique_ptr<CRawSysex> popped(fInput.PopNextCompleteSysex(&arrival));
  EXPECT_EQ(arrival, 0u);
  Feed(c);
  popped.reset(fInput.PopNextCompleteSysex(&arrival));
  EXPECT_EQ(arrival, 10u);
  EXPECT_EQ(fInput.ReceivedSoFar(), 35u);
  fInput.Flush();  // c goes unread
  EXPECT_EQ(fInput.ReceivedSoFar(), 35u);
  for (int n = 0; n < 66; ++n) Feed(Message(5, 1000));  // the last one overruns the ring
  fInput.Flush();
  EXPECT_EQ(fInput.ReceivedSoFar(), 35u + 65000u);
  Feed(d);
  popped.reset(fInput.PopNextCompleteSysex(&arrival));
  ASSERT_NE(popped, nullptr);
  EXPECT_EQ(arrival, 35u + 65000u);
  EXPECT_EQ(fInput.ReceivedSoFar(), 35u + 65000u + d.size());
}

TEST_F(SysexAssembly, PoppingNothingIsReported) {
  testsupport::AssertionRecorder rec;
  EXPECT_EQ(fInput.PopNextCompleteSysex(), nullptr);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(SysexKeep, RefusedMessagesNeverReachTheRing) {
  struct KeepNone : CSysexMIDIInput {
    bool InterruptKeepSysex(const CSysexReference& m) override {
      ++fAsked;
      fLastSize = m.fSize;
      return false;
    }
    int fAsked = 0;
    int32_t fLastSize = 0;
  } input;
  const Bytes m = Message(1, 12);
  input.InterruptAddSysexFragment(m.data(), 12);
  EXPECT_EQ(input.fAsked, 1);
  EXPECT_EQ(input.fLastSize, 12);
  EXPECT_FALSE(input.IsMessageAvailable());
}

TEST(SysexKeep, EachMessageInAFragmentIsAskedAboutOnItsOwn) {
  // A foreign message first, then one of ours, in one fragment: ours must
  // not be judged (and dropped) by the foreign header.
  struct KeepEven : CSysexMIDIInput {
    bool InterruptKeepSysex(const CSysexReference& m) override { return m.fSize > 1 && m.fData[1] % 2 == 0; }
  } input;
  const Bytes foreign = Message(1, 9), ours = Message(2, 9);
  const Bytes fragment = Join({foreign, ours});
  input.InterruptAddSysexFragment(fragment.data(), static_cast<int32_t>(fragment.size()));
  ASSERT_TRUE(input.IsMessageAvailable());
  std::unique_ptr<CRawSysex> got(input.PopNextCompleteSysex());
  EXPECT_EQ(Bytes(got->GetBinary(), got->GetBinary() + got->GetSize()), ours);
  EXPECT_FALSE(input.IsMessageAvailable());
}

TEST(SysexDispose, FragmentsAfterDisposeAreIgnored) {
  CSysexMIDIInput input;
  input.Dispose();
  const Bytes m = Message(1, 12);
  input.InterruptAddSysexFragment(m.data(), 12);
  EXPECT_FALSE(input.IsMessageAvailable());
}

TEST(RawSysex, ValidatesAndOnlyShrinks) {
  CRawSysex m(4);
  const unsigned char bytes[4] = {0xF0, 0x01, 0x02, 0xF7};
  std::copy(bytes, bytes + 4, m.GetBinary());
  EXPECT_TRUE(m.IsValid());
  m.GetBinary()[1] = 0x80;
  EXPECT_FALSE(m.IsValid());
  testsupport::AssertionRecorder rec;
  m.DebugValidate();
  m.SetSize(5);
  EXPECT_EQ(m.GetSize(), 4);
  EXPECT_EQ(rec.Count(), 2);
  m.SetSize(2);
  EXPECT_EQ(m.GetSize(), 2);
}

TEST(SysexSelfTest, TracesTheTwoCompleteMessages) {
  testsupport::TraceRecorder trace;
  SysexComUnitTest();
  EXPECT_EQ(trace.Lines(),
            (std::vector<std::string>{"Sysex: 240 16 17 18 247 ", "Sysex: 240 32 33 34 35 247 "}));
}

// ------------------------------------------ through the loopback back end

// Stands where the synth port stands: the MIDI input's parser and the
// assembler in one object.
class AssemblingParser : public NSRavlin::CMIDIInputParser, public CSysexMIDIInput {
 public:
  AssemblingParser() { EnableInterruptHandleSysex(true); }
  void InterruptHandleSysex(NSRavlin::CMIDIInput*, int32_t, const unsigned char* bytes, int32_t size) override {
    InterruptAddSysexFragment(bytes, size);
  }
};

class HostileLoopback : public testing::Test {
 protected:
  void SetUp() override {
    auto loopback = std::make_unique<CLoopbackBackend>();
    fPeer = &loopback->AddPeer("Synth out", "Synth in");
    NSRavlin::InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
    fInput.reset(NSRavlin::CMIDIInputRegistry::gRegistry->GetRegistered(0)->Create(&fParser));
  }
  void TearDown() override {
    fInput.reset();
    NSRavlin::DeinitCoreMIDI();
  }
  std::vector<Bytes> PopAll() {
    std::vector<Bytes> messages;
    while (fParser.IsMessageAvailable()) {
      std::unique_ptr<CRawSysex> m(fParser.PopNextCompleteSysex());
      messages.emplace_back(m->GetBinary(), m->GetBinary() + m->GetSize());
    }
    return messages;
  }

  NSRavlin::CMIDIInputRegistry fInputs;
  NSRavlin::CMIDIOutputRegistry fOutputs;
  AssemblingParser fParser;
  NSRavlin::CLoopbackPeer* fPeer = nullptr;
  std::unique_ptr<NSRavlin::CMIDIInput> fInput;
};

TEST_F(HostileLoopback, EveryCutAndJoinDeliversEveryMessageInOrder) {
  // A stream of messages of many sizes with stray bytes between some.
  Bytes stream;
  std::vector<Bytes> sent;
  for (int n = 0; n < 200; ++n) {
    sent.push_back(Message(n, 4 + static_cast<size_t>((n * 37) % 300)));
    stream.insert(stream.end(), sent.back().begin(), sent.back().end());
    if (n % 7 == 0) stream.push_back(0x55);
  }
  const std::vector<std::vector<int32_t>> plans = {{1}, {2}, {3}, {5, 1, 9}, {64}, {4096}, {100000}};
  for (const auto& plan : plans) {
    fPeer->SetFragmentSizes(plan);
    fPeer->Send(stream);
    ASSERT_TRUE(SameMessages(PopAll(), sent)) << "fragments of " << plan.front();
  }
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    fPeer->SetRandomFragments(seed, static_cast<int32_t>(seed * 23));
    fPeer->Send(stream);
    ASSERT_TRUE(SameMessages(PopAll(), sent)) << "seed " << seed;
  }
}

}  // namespace
