// The bubble port over a synth port on the loopback service: bubbles cut
// into framed messages, one answered message at a time, the user lock,
// re-sending, real-time messages, and received messages read into bubbles
// (answer tokens, unknown ids, malformed and oversized messages).

#include <gtest/gtest.h>

#include <memory>

#include "MoreAPI/MIDIBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "portable/Port/BubblePort.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"
#include "support/TraceRecorder.h"

namespace {

using namespace NSRavlin;
using namespace linktest;

// A molecule of a given size and kind: the id, then 1, 2, 3 ...
class SizedMolecule : public CMolecule {
 public:
  SizedMolecule(int32_t size, EMessageType type = kNormal, EMSBUsage msb = kMSBNotUsed, unsigned char id = 0x30)
      : fSize(size), fType(type), fMSB(msb), fId(id) {}
  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(fId, fType, fMSB);
    // Starts at 1 because the id is the first byte: size 3 with the default id gives 0x30, 1, 2.
    // The mask keeps data bytes to seven bits, so position 128 holds 0.
    for (int32_t i = 1; i < fSize; ++i) stream.PutUByteWithMSBZero(static_cast<unsigned char>(i & 0x7F));
  }

 private:
  int32_t fSize;
  EMessageType fType;
  EMSBUsage fMSB;
  unsigned char fId;
};

// One framed message as the synthesizer's: its payload, flags and byte 4.
struct Sent {
  Bytes payload;
  bool begin = false, end = false, coded = false;
  unsigned char sessionByte = 0;
};

// Undoes the framing of one sent message. The payload comes from the unpacked copy without its
// last byte, which closes the frame, while the flags and the session byte are read from the framed
// message itself.
Sent Decode(const Bytes& message) {
  Sent sent;
  unsigned char unpacked[CBubblePort::kBubblePortInMaxExpandedSysexSize];
  int32_t size = 0;
  EXPECT_TRUE(
      CSysexFrame::Unpack(message.data(), static_cast<int32_t>(message.size()), unpacked, sizeof unpacked, size));
  sent.payload.assign(unpacked + CSysexFrame::kPosMessageStart, unpacked + size - 1);
  sent.begin = message[2] & CSysexFrame::kSysexBubbleBeginFlag;
  sent.end = message[2] & CSysexFrame::kSysexBubbleEndFlag;
  sent.coded = message[2] & CSysexFrame::kSysex8To7Flag;
  sent.sessionByte = message[CSysexFrame::kPosSession];
  return sent;
}

// A framed message from the synthesizer.
std::unique_ptr<CRawSysex> Received(const Bytes& payload, bool voidSession = true, unsigned char session = 1,
                                    unsigned char slot = 0, bool coded = false) {
  // Twice the payload plus 16 leaves room for 8-to-7 coding and the framing; a payload of 2 bytes
  // gets 20. Pack returns the length really used, and just that much is copied.
  Bytes framed(payload.size() * 2 + 16);
  const int32_t size =
      CSysexFrame::Pack(payload.data(), static_cast<int32_t>(payload.size()), framed.data(),
                        static_cast<int32_t>(framed.size()), coded, true, false, true, slot, session, voidSession);
  auto raw = std::make_unique<CRawSysex>(size);
  std::copy(framed.begin(), framed.begin() + size, raw->GetBinary());
  return raw;
}

void Fill(CBubble& bubble, const std::vector<int32_t>& sizes, unsigned char slot = 0) {
  for (int32_t size : sizes) bubble.push_back(new SizedMolecule(size));
  bubble.fSlot = slot;
}

// Wires a bubble port over a synth port to a scripted peer on a loopback backend. Tests alternate
// Take, which drains what was sent, with Answer, which plays the reply and may release the next
// queued message.
class BubblePortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseApplicationResourceFile());
    CMoleculeFactory::gFactory = &fFactory;
    auto loopback = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
    fLoopback = loopback.get();
    // The backend pointer and the peer are taken before InitCoreMIDI, because the move leaves the
    // local pointer empty. The ports are built last, on the running service.
    fPeer = std::make_unique<ScriptedPeer>(fLoopback, &loopback->AddPeer("Synth out", "Synth in"));
    InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
    fPort = std::make_unique<CSynthPort>(TPortNumber(0), 0, 0);
    fBubblePort = std::make_unique<CBubblePort>(*fPort);
  }
  void TearDown() override {
    // Goes in reverse order: the bubble port refers to the synth port, and pending completions run
    // while the synth port and the backend still exist. The global factory pointer is cleared
    // because fFactory dies with the fixture.
    fBubblePort.reset();
    fLoopback->RunCompletions();
    fPort.reset();
    DeinitCoreMIDI();
    CMoleculeFactory::gFactory = nullptr;
  }

  std::vector<Sent> Take() {
    std::vector<Sent> sent;
    for (const Bytes& m : fPeer->TakeMessages()) sent.push_back(Decode(m));
    return sent;
  }
  // The synthesizer answers the outstanding message, as the synth port
  // hands it on.
  bool Answer(const Bytes& payload = {CSynthPort::kMesAck}) {
    // The reply goes straight to the bubble port, past the synth port, so the waiting flag is
    // cleared by hand. The result is true when the answer completes a bubble and false while
    // pieces remain or nothing is outstanding.
    fPort->fOutData.fWaitingForData = false;
    auto message = Received(payload);
    return fBubblePort->HandleRequestedData(message.get());
  }
  // Every message of the queued bubbles, each answered with an acknowledge.
  std::vector<Sent> AnswerAll() {
    std::vector<Sent> all;
    // The limit keeps a port that goes on sending from hanging the test; normally the loop ends at
    // the first empty Take.
    for (int i = 0; i < 100; ++i) {
      std::vector<Sent> sent = Take();
      if (sent.empty()) break;
      all.insert(all.end(), sent.begin(), sent.end());
      Answer();
    }
    return all;
  }

  testsupport::TestClock fClock;
  StandInApplication fApplication;
  CMoleculeFactory fFactory;
  CMIDIInputRegistry fInputs;
  CMIDIOutputRegistry fOutputs;
  CLoopbackBackend* fLoopback = nullptr;
  std::unique_ptr<ScriptedPeer> fPeer;
  std::unique_ptr<CSynthPort> fPort;
  std::unique_ptr<CBubblePort> fBubblePort;
};

// ------------------------------------------------------------ cutting

TEST_F(BubblePortTest, BubblesAreCutIntoMessagesOf166BytesAtMost) {
  struct Piece {
    size_t size;
    bool begin, end;
    unsigned char count;  // molecules ending here (void session)
  };
  // The sizes follow from cutting the joined molecules every 166 bytes. Three of 100 make 300
  // bytes, so 166 and 134; the first molecule ends at 100 in piece one, the others at 200 and 300
  // in piece two, giving counts 1 and 2.
  const struct {
    std::vector<int32_t> molecules;
    std::vector<Piece> pieces;
  } cases[] = {
      {{166}, {{166, true, true, 1}}},
      {{167}, {{166, true, false, 0}, {1, false, true, 1}}},
      {{200}, {{166, true, false, 0}, {34, false, true, 1}}},
      {{10, 10}, {{20, true, true, 2}}},
      {{400}, {{166, true, false, 0}, {166, false, false, 0}, {68, false, true, 1}}},
      {{100, 100, 100}, {{166, true, false, 1}, {134, false, true, 2}}},
  };
  for (const auto& c : cases) {
    CBubble bubble;
    Fill(bubble, c.molecules);
    fBubblePort->SendCleanerBubble(bubble);
    const std::vector<Sent> sent = AnswerAll();
    ASSERT_EQ(sent.size(), c.pieces.size()) << c.molecules[0];
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].payload.size(), c.pieces[i].size);
      EXPECT_EQ(sent[i].begin, c.pieces[i].begin);
      EXPECT_EQ(sent[i].end, c.pieces[i].end);
      // No session number was set, so the byte holds the void flag joined with the count; a piece
      // in which no molecule ends has the bare flag.
      EXPECT_EQ(sent[i].sessionByte, CSysexFrame::kVoidSessionFlag | c.pieces[i].count);
      EXPECT_FALSE(sent[i].coded);
    }
  }
}

TEST_F(BubblePortTest, OneCodedMoleculeCodesEveryMessageAndASessionIsStamped) {
  CBubble bubble;
  bubble.push_back(new SizedMolecule(160));
  // 160 and 20 bytes make 180, cut into 166 and 14, so the coded molecule has 6 bytes in the first
  // message and 14 in the second.
  bubble.push_back(new SizedMolecule(20, CMolecule::kNormal, CMolecule::kMSBUsed));
  bubble.fSlot = 2;
  bubble.SetSessionNumber(17);
  fBubblePort->SendCleanerBubble(bubble);
  const std::vector<Sent> sent = AnswerAll();
  ASSERT_EQ(sent.size(), 2u);
  for (const Sent& s : sent) {
    EXPECT_TRUE(s.coded);
    EXPECT_EQ(s.sessionByte, 17);
  }
}

TEST_F(BubblePortTest, ABubbleBeyondTheCommandStreamQueuesNothing) {
  CBubble bubble;
  // 50 molecules of 200 bytes make 10000 bytes, more than the command stream takes.
  for (int i = 0; i < 50; ++i) bubble.push_back(new SizedMolecule(200));
  bubble.fSlot = 0;
  EXPECT_THROW(fBubblePort->SendUserBubble(bubble), XMStreamOverflow);
  // After the throw the port must look untouched: no lock, which an accepted user bubble takes at
  // once, no message and no expected response.
  EXPECT_FALSE(fBubblePort->IsLocked());
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(fBubblePort->GetExpectedResponse(), CBubblePort::kNone);
}

// ------------------------------------------------------------ one at a time

TEST_F(BubblePortTest, AUserBubbleWaitsForTheCleanerAnswerAndLocksAtOnce) {
  CBubble cleaner, user;
  Fill(cleaner, {5});
  Fill(user, {7});
  fBubblePort->SendCleanerBubble(cleaner);
  ASSERT_EQ(Take().size(), 1u);
  fBubblePort->SendUserBubble(user);
  // The lock is set by the call itself, though the message is held back until the cleaner answer
  // arrives.
  EXPECT_TRUE(fBubblePort->IsLocked());
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(Answer());  // the cleaner result is complete
  const std::vector<Sent> sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload.size(), 7u);
  EXPECT_EQ(fBubblePort->GetExpectedResponse(), CBubblePort::kUserBubble);
  EXPECT_TRUE(Answer());
  EXPECT_FALSE(fBubblePort->IsLocked());
}

TEST_F(BubblePortTest, AMultiPieceUserBubbleUnlocksWithItsLastAnswerAndGathersAllAnswers) {
  CBubble user;
  // 300 bytes are cut into 166 and 134, so two answers are needed.
  Fill(user, {300});
  fBubblePort->SendUserBubble(user);
  ASSERT_EQ(Take().size(), 1u);
  // The answer is one molecule, id 54 with a data byte. It releases the second piece but leaves
  // the bubble unfinished, so the lock stays.
  EXPECT_FALSE(Answer({54, 3}));
  EXPECT_TRUE(fBubblePort->IsLocked());
  ASSERT_EQ(Take().size(), 1u);
  EXPECT_TRUE(Answer({54, 4}));
  EXPECT_FALSE(fBubblePort->IsLocked());
  EXPECT_EQ(fBubblePort->GetRequestDataResult().size(), 2u);
  fBubblePort->ClearRequestResultBubble();
  EXPECT_TRUE(fBubblePort->GetRequestDataResult().empty());
}

TEST_F(BubblePortTest, OnlyACleanerMessageIsSentAgain) {
  CBubble cleaner;
  Fill(cleaner, {9});
  fBubblePort->SendCleanerBubble(cleaner);
  // Kept as framed bytes, so the comparison after the re-send covers the header and flags as well
  // as the payload. The at(0) throws if nothing was sent, which fails the test.
  const Bytes first = fPeer->TakeMessages().at(0);
  fPort->fOutData.fWaitingForData = false;  // as the synth port does around a re-send
  EXPECT_TRUE(fBubblePort->ReSendMessages());
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{first});
  // Finishes the cleaner exchange; otherwise the user message would wait and the checks below
  // would prove nothing.
  Answer();

  CBubble user;
  Fill(user, {9});
  fBubblePort->SendUserBubble(user);
  Take();
  // The flag is cleared here too, so the refusal comes from the kind of bubble and not from a
  // waiting port.
  fPort->fOutData.fWaitingForData = false;
  EXPECT_FALSE(fBubblePort->ReSendMessages());
  EXPECT_TRUE(Take().empty());
}

TEST_F(BubblePortTest, RealTimeMessagesLeaveAtOnceBesideAnOutstandingRequest) {
  CBubble cleaner;
  Fill(cleaner, {9});
  fBubblePort->SendCleanerBubble(cleaner);
  Take();
  CBubble knobs;
  knobs.push_back(new SizedMolecule(3, CMolecule::kRealTime));
  knobs.push_back(new SizedMolecule(4, CMolecule::kRealTime));
  knobs.fSlot = 1;
  knobs.SetSessionNumber(5);
  fBubblePort->SendRealTimeBubble(knobs);
  const std::vector<Sent> sent = Take();
  // The 3 and 4 bytes would fit in one message, but each real-time molecule travels in its own,
  // with both begin and end set.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].payload.size(), 3u);
  EXPECT_TRUE(sent[0].begin && sent[0].end && sent[1].begin && sent[1].end);
  EXPECT_EQ(sent[1].sessionByte, 5);
  EXPECT_EQ(fBubblePort->GetExpectedResponse(), CBubblePort::kCleanerBubble);
}

// ------------------------------------------------------------ reading

TEST_F(BubblePortTest, ReceivedMessagesAreReadIntoBubbles) {
  enum class Throws { kNothing, kHostMidi, kUnregistered, kMalformed };
  const struct {
    const char* name;
    Bytes payload;
    Throws throws;
    size_t molecules;
  } cases[] = {
      {"an acknowledge adds nothing", {0x7F}, Throws::kNothing, 0},
      {"nothing after the acknowledge is read", {54, 3, 0x7F, 54, 4}, Throws::kNothing, 1},
      {"molecules up to the end need no acknowledge", {54, 3, 9, 0x02}, Throws::kNothing, 2},
      {"an error report keeps what came before", {54, 3, 0x7E, 5}, Throws::kHostMidi, 1},
      {"an error report without its number", {54, 3, 0x7E}, Throws::kMalformed, 1},
      {"an unknown id", {54, 3, 0x71, 1, 2}, Throws::kUnregistered, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::AssertionRecorder assertions;  // the factory reports an unknown id
    auto message = Received(c.payload, false, 12, 3);
    CBubble* bubble = nullptr;
    Throws thrown = Throws::kNothing;
    try {
      bubble = &fBubblePort->BuildBubbleFromSynthInitiatedData(message.get());
    } catch (const XMHostMidi& error) {
      thrown = Throws::kHostMidi;
      // The number is the byte that follows 0x7E in the payload.
      EXPECT_EQ(error.fErrorNumber, 5);
      EXPECT_EQ(error.GetErrorDescription(),
                "Stream execute error. Synth may be corrupted. Please turn it off and on.");
    } catch (const XMUnregisteredMolecule&) {
      thrown = Throws::kUnregistered;
    } catch (const XMMalformedMolecule&) {
      thrown = Throws::kMalformed;
    }
    EXPECT_EQ(thrown, c.throws);
    EXPECT_EQ(assertions.None(), c.throws != Throws::kUnregistered);
    // A throw leaves the pointer null, so the molecule count is checked just for rows that read
    // through; in the others the number tells what stood before the fault.
    if (bubble == nullptr) continue;
    EXPECT_EQ(bubble->size(), c.molecules);
    EXPECT_EQ(bubble->fSlot, 3);
    EXPECT_FALSE(bubble->fVoidSession);
    EXPECT_EQ(bubble->fSessionNumber, 12);
    // A bubble read from a lone acknowledge has no first molecule to decide the destination, so
    // none is checked.
    if (c.molecules > 0) {
      EXPECT_EQ(bubble->fDestination, CMoleculeBuilder::kSynth);
    }
  }
}

TEST_F(BubblePortTest, TheFirstMoleculeDecidesTheDestination) {
  // A session dump goes to the synth model, a patch name dump to a patch.
  auto message = Received({54, 3, 39, 'A', 0}, true);
  CBubble& bubble = fBubblePort->BuildBubbleFromSynthInitiatedData(message.get());
  ASSERT_EQ(bubble.size(), 2u);
  EXPECT_EQ(bubble.fDestination, CMoleculeBuilder::kSynth);
  EXPECT_TRUE(bubble.fVoidSession);
  // The same two molecules in swapped order and nothing else changed, so a different destination
  // can come from the order alone.
  message = Received({39, 'A', 0, 54, 3}, true);
  EXPECT_EQ(fBubblePort->BuildBubbleFromSynthInitiatedData(message.get()).fDestination, CMoleculeBuilder::kPatch);
}

TEST_F(BubblePortTest, AMessageTooLargeToUnpackIsMalformedNotAnEmptyAnswer) {
  CBubble cleaner;
  Fill(cleaner, {5});
  fBubblePort->SendCleanerBubble(cleaner);
  Take();
  fPort->fOutData.fWaitingForData = false;
  // The payload alone is as long as the unpack buffer, so with its framing it cannot fit. Its
  // bytes are acknowledges, which would read as an answer without molecules if the failure went
  // unnoticed.
  Bytes payload(CBubblePort::kBubblePortInMaxExpandedSysexSize, 0x7F);
  auto message = Received(payload);
  EXPECT_THROW(fBubblePort->HandleRequestedData(message.get()), XMMalformedMolecule);
  EXPECT_TRUE(fBubblePort->GetRequestDataResult().empty());
  // A frame too short to hold a header is malformed as well.
  CRawSysex tiny(3);
  tiny.GetBinary()[0] = 0xF0, tiny.GetBinary()[1] = 0x33, tiny.GetBinary()[2] = 0xF7;
  EXPECT_THROW(fBubblePort->BuildBubbleFromSynthInitiatedData(&tiny), XMMalformedMolecule);
}

TEST_F(BubblePortTest, AnAnswerWithNothingOutstandingIsTracedAndDropped) {
  testsupport::TraceRecorder traces;
  auto message = Received({54, 3});
  EXPECT_FALSE(fBubblePort->HandleRequestedData(message.get()));
  EXPECT_TRUE(fBubblePort->GetRequestDataResult().empty());
  // The search is for part of a line, so the text around the phrase may change without breaking
  // the test.
  bool traced = false;
  for (const std::string& line : traces.Lines())
    traced = traced || line.find("nothing outstanding") != std::string::npos;
  EXPECT_TRUE(traced);
}

}  // namespace
