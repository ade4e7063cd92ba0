// The simulated synthesizer's behaviour: handshake, answers, slots and
// sessions, edits, the flash banks, the front panel and every fault it
// injects, seen on the wire.

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "MoreAPI/LoopbackBackend.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Patch/PatchLoad.h"
#include "support/SimSynth.h"
#include "support/SimSynthEditorTypes.h"
#include "support/TestClock.h"

namespace {

using namespace simsynth;

// Plays the editor against a simulated synthesizer in the same process and checks both the bytes
// it sends and the state it keeps. The fixture frames bodies into bubbles, hands them to Receive
// and calls Pump so that answers which are due go out. Sent() keeps whole messages, while the sink
// fills fPieces with the chunks as they leave. Time moves only when a test advances fClock, so
// late answers need an advance and then another Pump. Tests of slot edits read the slot's session
// first, because edits stamped with another session are not applied.
Bytes Str(const char* text) {
  Bytes b(text, text + std::strlen(text));
  b.push_back(0);
  return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Plays the editor: frames bubbles as the editor does and reads what the
// synthesizer sends back.
class SimSynthTest : public testing::Test {
 protected:
  // The type table is kept twice: the synthesizer needs it to read and write parameter dumps, and
  // the fixture needs it to split the answers. The two must stay equal, or the split would go
  // wrong at the first parameter dump.
  explicit SimSynthTest(Model model = Model::kRack) : fSynth(model) {
    fSynth.SetSink([this](const Bytes& piece) { fPieces.push_back(piece); });
    fTypes.Set(7, {1, 127, 3});
    fSynth.Types() = fTypes;
  }

  // One bubble, cut into pieces of at most `pieceSize` payload bytes, each
  // piece answered before the next goes (as the editor waits). Returns
  // every message sent back.
  std::vector<Bytes> Send(unsigned char slot, const std::vector<Bytes>& bodies,
                          std::optional<unsigned char> session = std::nullopt, size_t pieceSize = 166) {
    Bytes all;
    bool coded = false;
    // One body that needs coding makes the whole bubble coded, since the pieces are cut from the
    // joined bytes and not between bodies.
    for (const Bytes& body : bodies) all = Cat(all, body), coded = coded || NeedsCoding(body[0]);
    // Cleared once per bubble, so the returned list holds the answers to this call's pieces and
    // nothing from earlier calls.
    fSynth.ClearSent();
    for (size_t start = 0; start < all.size(); start += pieceSize) {
      // The limit counts bytes before coding. A full coded piece of 166 bytes becomes 166 + 24 =
      // 190, and with header, checksum and end byte 197 on the wire.
      const size_t end = std::min(all.size(), start + pieceSize);
      FrameInfo info;
      info.slot = slot;
      info.begin = start == 0;
      // A bubble that fits in one piece gets both the begin and the end flag.
      info.end = end == all.size();
      info.coded = coded;
      info.voidSession = !session;
      // Without a session the frame is marked void and the byte is 0.
      info.sessionOrCount = session ? *session : 0;
      fSynth.Receive(Pack(Bytes(all.begin() + start, all.begin() + end), info));
      fSynth.Pump();
    }
    return fSynth.Sent();
  }

  // A real-time message: no checksum, both bubble flags.
  void SendRealTime(unsigned char slot, const Bytes& body, unsigned char session) {
    // The begin and end flags keep their defaults, which are on. Sent() is not cleared here,
    // unlike in Send.
    FrameInfo info;
    info.slot = slot;
    info.checksum = false;
    info.voidSession = false;
    info.sessionOrCount = session;
    fSynth.Receive(Pack(body, info));
    fSynth.Pump();
  }

  std::vector<Bytes> Bodies(const Bytes& message) { return SplitBodies(Unpack(message).payload, fTypes); }
  std::vector<Bytes> OnlyBodies(const std::vector<Bytes>& sent) { return SplitBodies(Only(sent).payload, fTypes); }
  // The single answer message of a request.
  Frame Only(const std::vector<Bytes>& sent) {
    EXPECT_EQ(sent.size(), 1u);
    // An empty frame stands in when nothing was sent, so the test goes on to report its other
    // failures instead of reading past an empty list.
    return sent.empty() ? Frame{} : Unpack(sent.back());
  }

  // Declared before fSynth, so the clock exists before the synthesizer is built and is destroyed
  // after it.
  testsupport::TestClock fClock;
  ModuleTypes fTypes;
  SimSynth fSynth;
  std::vector<Bytes> fPieces;
};

class SimSynthSmallTest : public SimSynthTest {
 protected:
  // The small model has one slot and one flash bank, which the tests on this fixture use to go
  // past the limits.
  SimSynthSmallTest() : SimSynthTest(Model::kSmall) {}
};

// --- Handshake ----------------------------------------------------------------

TEST(SimSynthHandshake, EachModelAnswersWithItsForm) {
  // A modelByte of -1 expects the 11-byte form without that byte, and group 127 is what an
  // instrument in update mode reports in place of its serial group.
  struct Case {
    Model model;
    bool oldForm, update;
    size_t size;
    int modelByte;
    unsigned char group;
  } cases[] = {
      {Model::kKeyboard, false, false, 12, 0, 5}, {Model::kRack, false, false, 12, 1, 5},
      {Model::kSmall, false, false, 12, 2, 5},    {Model::kKeyboard, true, false, 11, -1, 5},
      {Model::kRack, false, true, 12, 1, 127},
  };
  for (const Case& c : cases) {
    SimSynth synth(c.model);
    synth.SetVersion(3, 14);
    synth.SetSerial(5, 6, 7);
    synth.SetOldVersionAnswer(c.oldForm);
    synth.SetUpdateMode(c.update);
    // The request carries version 3.10 while the synthesizer is set to 3.14, so the answer must
    // hold its own version and not repeat the request's.
    synth.Receive(MakeVersionRequest(3, 10));
    synth.Pump();
    ASSERT_EQ(synth.Sent().size(), 1u);
    const Bytes& answer = synth.Sent()[0];
    ASSERT_EQ(answer.size(), c.size);
    EXPECT_EQ(answer[2], 0);  // no flags, no checksum
    VersionAnswer read;
    ASSERT_TRUE(IsVersionAnswer(answer, &read));
    EXPECT_EQ(read.verHigh, 3);
    EXPECT_EQ(read.verLow, 14);
    EXPECT_EQ(read.snGroup, c.group);
    EXPECT_EQ(read.snHigh, 6);
    EXPECT_EQ(read.model, c.modelByte);
    EXPECT_TRUE(synth.Log().at(0).versionRequest);
  }
}

// --- Requests and answers ------------------------------------------------------------

TEST_F(SimSynthTest, SynthDataRequestsAreAnsweredInOneFlaggedMessage) {
  fSynth.State().settings.name = "Stage";
  const Frame f = Only(
      Send(0, {{id::kSynthDataRequest}, {id::kSlotSelectionRequest}, {id::kSlotFocusRequest}, {id::kVoicesRequest}}));
  EXPECT_TRUE(f.checksumOK);
  EXPECT_TRUE(f.info.end);  // the answer is complete
  EXPECT_TRUE(f.info.coded);
  EXPECT_TRUE(f.info.voidSession);
  // With a void session this byte counts molecules instead of naming a session.
  EXPECT_EQ(f.info.sessionOrCount, 4);  // molecules ending in this message
  const std::vector<Bytes> bodies = SplitBodies(f.payload, fTypes);
  ASSERT_EQ(bodies.size(), 4u);
  EXPECT_EQ(DecodeSynthSettings(bodies[0]).name, "Stage");
  // The selection is a bit mask with slot 0 at the top: 0x08 is slot 0 alone.
  EXPECT_EQ(bodies[1], (Bytes{id::kSlotSelectionDump, 0x08}));
  EXPECT_EQ(bodies[2], (Bytes{id::kSlotFocusDump, 0x00}));
  EXPECT_EQ(bodies[3], (Bytes{id::kVoicesDump, 1, 1, 1, 1}));
}

TEST_F(SimSynthTest, MessagesWithoutRequestsGetABareAcknowledge) {
  // 0x09 is 0x08 + 0x01, so slots 0 and 3 are selected.
  const Frame f = Only(Send(1, {{id::kSlotSelectionDump, 0x09}, {id::kSlotFocusDump, 0x02}}));
  EXPECT_EQ(f.payload, Bytes{id::kAck});
  EXPECT_TRUE(f.info.end);
  EXPECT_EQ(fSynth.State().selected, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(fSynth.State().focus, 2);
  // Focus also takes 4, one past the last slot index.
  Send(0, {{id::kSlotFocusDump, 0x04}});
  EXPECT_EQ(fSynth.State().focus, 4);
}

TEST_F(SimSynthTest, ADownloadFillsTheSlotWithANewSession) {
  ModuleDump modules{1, {}};
  NameDump names{1, {}};
  // Enough modules and names to make the bubble about 560 bytes long, which goes out as four
  // pieces of at most 166.
  for (unsigned char i = 1; i <= 40; ++i) {
    modules.modules.push_back(ModuleEntry{7, i, static_cast<unsigned char>(i % 4), i});
    names.names[i] = "Module" + std::to_string(i);
  }
  ParamDump params{1, {{1, ParamEntry{7, {1, 99, 2}}}}};
  const CableDump cables{1, {Cable{2, 1, 0, true, 2, 1}}};
  const unsigned char before = fSynth.SlotSession(2);
  // Sent without a session, because the download itself starts a new one for the slot.
  const std::vector<Bytes> sent = Send(2, {Cat({id::kDumpDestination, 0, 0, 0}, Str("Pad")), Encode(PatchHeader{}),
                                           Encode(modules), Encode(cables), Encode(params, fTypes), Encode(names)});
  // Every piece is answered; only acknowledges, each completing its answer.
  ASSERT_GT(sent.size(), 2u);
  for (const Bytes& m : sent) {
    const Frame f = Unpack(m);
    EXPECT_EQ(f.payload, Bytes{id::kAck});
    EXPECT_TRUE(f.info.end && f.checksumOK);
    EXPECT_EQ(f.info.slot, 2);
  }
  // Session numbers have six bits, so 63 is followed by 0.
  EXPECT_EQ(fSynth.SlotSession(2), (before + 1) & 63);
  EXPECT_EQ(fSynth.SlotPatchName(2), "Pad");
  EXPECT_EQ(fSynth.SlotModules(2, 1), modules);
  EXPECT_EQ(fSynth.SlotNames(2, 1), names);
  // Only module 1 came with parameters, and the slot keeps exactly that: a dump does not fill in
  // values for the other 39 modules.
  EXPECT_EQ(fSynth.SlotParams(2, 1), params);
  EXPECT_EQ(fSynth.SlotCables(2, 1), cables);
  EXPECT_TRUE(fSynth.SlotModules(2, 0).modules.empty());

  // The session number answers for the slot, without a session of its own.
  const Frame session = Only(Send(2, {{id::kSessionNumberRequest}}));
  EXPECT_EQ(session.payload, (Bytes{id::kSessionNumberDump, fSynth.SlotSession(2)}));
  EXPECT_TRUE(session.info.voidSession);
  EXPECT_EQ(session.info.slot, 2);

  // Patch data comes stamped with the slot's session.
  const Frame dump = Only(Send(2, {{id::kModuleRequest, 1}, {id::kCableRequest, 0}}, fSynth.SlotSession(2)));
  EXPECT_FALSE(dump.info.voidSession);
  EXPECT_EQ(dump.info.sessionOrCount, fSynth.SlotSession(2));
  const std::vector<Bytes> bodies = SplitBodies(dump.payload, fTypes);
  // Area 0 received nothing, yet its request still yields a body, an empty cable dump.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(DecodeModuleDump(bodies[0]), modules);
  EXPECT_EQ(DecodeCableDump(bodies[1]), (CableDump{0, {}}));
}

TEST_F(SimSynthTest, EditsChangeTheSlotsPatch) {
  // Edits leave the session as it is, so this one value serves the whole test.
  const unsigned char s = fSynth.SlotSession(0);
  // The protocol's examples: a new module of type 7, id 3 at (2, 10) named
  // OSC A; a cable from output 2 of module 5 to input 0 of module 7, colour 1.
  Send(0, {Cat({0x30, 0x07, 0x01, 0x03, 0x02, 0x0A}, Str("OSC A"))}, s);
  // The second cable runs from output 1 of module 3 to input 0 of module 5. Modules 5 and 7 do not
  // exist in the slot, and the cables are stored all the same.
  Send(0, {{0x50, 0x19, 0x05, 0x42, 0x07, 0x00}, {0x50, 0x19, 0x03, 0x41, 0x05, 0x00}}, s);
  EXPECT_EQ(fSynth.SlotModules(0, 1).modules, (std::vector<ModuleEntry>{{7, 3, 2, 10}}));
  EXPECT_EQ(fSynth.SlotNames(0, 1).names.at(3), "OSC A");
  // A module created by an edit starts with a 0 for each parameter its type lists, three for type
  // 7.
  EXPECT_EQ(fSynth.SlotParams(0, 1).modules.at(3).values, (Bytes{0, 0, 0}));
  EXPECT_EQ(fSynth.SlotCables(0, 1).cables.at(0), (Cable{1, 5, 2, true, 7, 0}));

  SendRealTime(0, {id::kParamChange, 1, 3, 1, 99}, s);
  // Area 2 addresses no patch module here: its module 1, parameter 3 ends up in the morph values
  // and leaves the modules' parameters untouched.
  SendRealTime(0, {id::kParamChange, 2, 1, 3, 120}, s);  // the toolbar's fourth morph knob
  EXPECT_EQ(fSynth.SlotMorphs(0).values[3], 120);
  EXPECT_EQ(fSynth.SlotParams(0, 1).modules.at(3).values, (Bytes{0, 99, 0}));
  EXPECT_TRUE(fSynth.Log().back().realTime);

  // The deletion example takes the cable away; deleting module 3 takes its
  // cable too.
  Send(0, {{0x51, 0x01, 0x05, 0x42, 0x07, 0x00}}, s);
  // The cable is found by its two ends, so the one from module 3 stays.
  EXPECT_EQ(fSynth.SlotCables(0, 1).cables.size(), 1u);
  Send(0, {{id::kModuleDelete, 1, 3}}, s);
  EXPECT_TRUE(fSynth.SlotModules(0, 1).modules.empty());
  EXPECT_TRUE(fSynth.SlotCables(0, 1).cables.empty());
  EXPECT_TRUE(fSynth.SlotNames(0, 1).names.empty());

  // In the knob message 0x23 is 0x20 for area 1 plus knob 3. In the controller message the last
  // byte is the controller number.
  Send(0, {{37, 5, 2, 0x23}, {34, 1, 5, 2, 7}}, s);
  EXPECT_EQ(fSynth.SlotKnobs(0).knobs[3], (ParamRef{1, 5, 2}));
  EXPECT_EQ(fSynth.SlotCtrls(0).entries, (std::vector<CtrlEntry>{{7, ParamRef{1, 5, 2}}}));
  Send(0, {{38, 0x03}, {35, 7}}, s);
  EXPECT_FALSE(fSynth.SlotKnobs(0).knobs[3].has_value());
  EXPECT_TRUE(fSynth.SlotCtrls(0).entries.empty());
}

TEST_F(SimSynthTest, MovesFocusMorphsAndCustomDataFollowTheExamples) {
  const unsigned char s = fSynth.SlotSession(0);
  // The module is created in area 0 this time, to show that moves and names reach that area too.
  Send(0, {Cat({id::kModuleNew, 7, 0, 3, 1, 1}, Str("M"))}, s);
  Send(0, {{0x34, 0x00, 0x03, 0x00, 0x05}}, s);  // module 3 of the common area to (0, 5)
  EXPECT_EQ(fSynth.SlotModules(0, 0).modules, (std::vector<ModuleEntry>{{7, 3, 0, 5}}));
  Send(0, {Cat({id::kModuleName, 0, 3}, Str("Renamed"))}, s);
  EXPECT_EQ(fSynth.SlotNames(0, 0).names.at(3), "Renamed");

  SendRealTime(0, {0x2F, 0x00, 0x01, 0x09, 0x03}, s);  // focus on parameter 3 of voice module 9
  EXPECT_EQ(Only(Send(0, {{id::kParamFocusRequest}}, s)).payload, (Bytes{id::kParamFocusDump, 1, 1, 9, 3}));

  Send(0, {{id::kMorphAssign, 0x03, 5, 2, 1, 5, 1}, {id::kMorphKeyboardAssign, 1, 2}}, s);
  // The change finds the entry by area, module and parameter and replaces its range, so there is
  // still one entry, now with range 7.
  SendRealTime(0, {id::kMorphChange, 1, 5, 2, 7, 0}, s);
  MorphMap morph = fSynth.SlotMorphs(0);
  EXPECT_EQ(morph.entries, (std::vector<MorphEntry>{{true, 5, 2, 1, 7}}));
  // The two bytes of the keyboard message are the morph group and its new setting.
  EXPECT_EQ(morph.keyboard[1], 2);
  // Groups run from 0 to 3, so assigning group 4 removes the entry.
  Send(0, {{id::kMorphAssign, 0x03, 5, 2, 4, 0, 0}}, s);  // group 4: no group any more
  EXPECT_TRUE(fSynth.SlotMorphs(0).entries.empty());

  Send(0, {{id::kCustomData, 1, 5, 2, 0xFF, 0x80}}, s);
  EXPECT_EQ(fSynth.SlotCustomData(0, 1).data.at(5), (Bytes{0xFF, 0x80}));
}

TEST_F(SimSynthTest, APieceSentAgainAfterALostAnswerIsAnsweredAgain) {
  // Three pieces; the answer to the middle one is lost and the editor sends
  // it again, as it does with a background message.
  ModuleDump modules{1, {}};
  // Thirty modules of 28 bits each make a body of 107 bytes. With the request in front that is
  // 108, cut at 40 into three pieces.
  for (unsigned char i = 1; i <= 30; ++i) modules.modules.push_back(ModuleEntry{7, i, 0, i});
  Bytes all = Encode(modules);
  // The request is complete within the first piece, but its answer must wait for the end of the
  // bubble.
  all.insert(all.begin(), {id::kSessionNumberRequest});
  FrameInfo info;
  info.coded = true;
  std::vector<Bytes> pieces;
  for (size_t start = 0; start < all.size(); start += 40) {
    const size_t end = std::min(all.size(), start + 40);
    info.begin = start == 0;
    info.end = end == all.size();
    pieces.push_back(Pack(Bytes(all.begin() + start, all.begin() + end), info));
  }
  ASSERT_EQ(pieces.size(), 3u);
  // The rule counts messages, so it strikes the first sending of the middle piece and not its
  // repetition.
  fSynth.Faults().Add(Fault::kNoAnswer).OnNth(2);
  for (const Bytes& piece : {pieces[0], pieces[1], pieces[1], pieces[2]}) {
    fSynth.Receive(piece);
    fSynth.Pump();
  }
  const std::vector<Bytes>& sent = fSynth.Sent();
  // Four messages went in and one answer was dropped, which leaves three.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(Unpack(sent[1]).payload, Bytes{id::kAck});
  EXPECT_EQ(Unpack(sent[2]).payload, (Bytes{id::kSessionNumberDump, fSynth.SlotSession(0)}));
  // Had the repeated piece been added to the bubble again, its 40 bytes would stand twice in the
  // dump and the modules would differ.
  EXPECT_EQ(fSynth.SlotModules(0, 1), modules);
}

TEST_F(SimSynthTest, EditsOfAnotherSessionAreNotApplied) {
  // Adding 5 modulo 64 always gives a number other than the current session.
  const unsigned char wrong = (fSynth.SlotSession(1) + 5) & 63;
  const Frame f = Only(Send(1, {Cat({0x30, 0x07, 0x01, 0x03, 0x02, 0x0A}, Str("X"))}, wrong));
  // A mismatch is not reported to the sender: the answer is an ordinary acknowledge, and only the
  // log and the unchanged patch show it.
  EXPECT_EQ(f.payload, Bytes{id::kAck});
  EXPECT_TRUE(fSynth.SlotModules(1, 1).modules.empty());
  EXPECT_TRUE(fSynth.Log().back().sessionMismatch);
}

TEST_F(SimSynthTest, BrokenMessagesGetErrorAnswers) {
  FrameInfo info;
  Bytes bad = Pack({id::kModuleRequest, 1}, info);
  // The checksum is the last byte but one, just before the end byte.
  bad[bad.size() - 2] ^= 1;
  fSynth.Receive(bad);
  fSynth.Pump();
  EXPECT_EQ(Unpack(fSynth.Sent().back()).payload, (Bytes{id::kException, 4}));

  EXPECT_EQ(Only(Send(0, {{0x01, 0x02}})).payload, (Bytes{id::kException, 5}));  // unknown molecule
  EXPECT_EQ(Only(Send(0, {{id::kModuleParamDump, 0x01, 0x0A, 0x20}})).payload,
            (Bytes{id::kException, 5}));  // a type the synthesizer does not know

  // A bubble begun again before its end; after a handshake that is no error.
  info.end = false;
  // Leaves a bubble open on purpose. The next Send begins a new one, which is answered with code
  // 6.
  fSynth.Receive(Pack({id::kModuleRequest, 1}, info));
  fSynth.Pump();
  info.end = true;
  EXPECT_EQ(Only(Send(0, {{id::kModuleRequest, 1}})).payload, (Bytes{id::kException, 6}));
  info.end = false;
  fSynth.Receive(Pack({id::kModuleRequest, 1}, info));
  // The handshake drops the open bubble, so the following begin is accepted.
  fSynth.Receive(MakeVersionRequest(1, 0));
  fSynth.Pump();
  EXPECT_EQ(Only(Send(0, {{id::kModuleRequest, 1}})).payload[0], id::kModuleDump);
  info.end = true;

  // A piece that does not begin a bubble while none is open.
  info.begin = false;
  fSynth.ClearSent();
  fSynth.Receive(Pack({id::kModuleRequest, 1}, info));
  fSynth.Pump();
  EXPECT_EQ(Unpack(fSynth.Sent().back()).payload, (Bytes{id::kException, 6}));
}

TEST_F(SimSynthSmallTest, ASlotBeyondTheModelIsAnError) {
  // The slots of this model end at 0, so slot 1 is already out of range and gets code 3.
  EXPECT_EQ(Only(Send(1, {{id::kSessionNumberRequest}})).payload, (Bytes{id::kException, 3}));
  EXPECT_EQ(Only(Send(0, {{id::kSessionNumberRequest}})).payload[0], id::kSessionNumberDump);
}

// --- Flash ------------------------------------------------------------------------

TEST_F(SimSynthTest, TheNameWalkReachesEveryStoredName) {
  fSynth.SetFlashPatch(0, 0, "A", {});
  fSynth.SetFlashPatch(0, 1, "B", {});
  fSynth.SetFlashPatch(0, 3, "C", {});
  fSynth.SetFlashPatch(2, 50, "X", {});
  fSynth.SetFlashPatch(8, 98, "Z", {});
  // Two names per answer and five stored names make three requests, with two, two and one name.
  fSynth.SetNamesPerDump(2);
  std::vector<FlashName> names;
  unsigned char bank = 0, program = 0;
  int requests = 0;
  // The bound on requests ends the test even if the end-of-data mark does not come.
  for (bool end = false; !end && requests < 10; ++requests) {
    const Frame f = Only(Send(0, {{id::kFlashDataRequest, bank, program}}));
    EXPECT_TRUE(f.info.end && f.info.voidSession);
    const FlashDataDump dump = DecodeFlashDataDump(f.payload);
    EXPECT_TRUE(dump.response);
    names.insert(names.end(), dump.names.begin(), dump.names.end());
    end = dump.endOfData;
    if (!dump.names.empty()) {
      // The next request starts just behind the last name received. After B at 0, 1 it asks for 0,
      // 2 and gets C at 0, 3.
      bank = dump.names.back().bank, program = dump.names.back().program + 1;
      // A bank holds programs 0 to 98, so 99 carries over to program 0 of the next bank.
      if (program == 99) ++bank, program = 0;
    }
  }
  EXPECT_EQ(requests, 3);
  EXPECT_EQ(fSynth.FlashNames(), names);
  EXPECT_EQ(names, (std::vector<FlashName>{{0, 0, "A"}, {0, 1, "B"}, {0, 3, "C"}, {2, 50, "X"}, {8, 98, "Z"}}));
}

TEST_F(SimSynthTest, StoreLoadAndDeleteAnswerWithTheirResults) {
  const ModuleDump modules{1, {{7, 1, 0, 0}}};
  fSynth.SetSlotPatch(1, "Keys", {Encode(modules)});

  // Store: the new name and the usage first, the result last.
  std::vector<Bytes> bodies = OnlyBodies(Send(0, {{id::kFlashStore, 1, 4, 7}}));
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(DecodeFlashDataDump(bodies[0]).names, (std::vector<FlashName>{{4, 7, "Keys"}}));
  EXPECT_FALSE(DecodeFlashDataDump(bodies[0]).response);
  EXPECT_EQ(bodies[1][0], id::kFlashUsage);
  // The result repeats the place and ends in a code: 2 for stored, 0 for loaded, 1 for a failed
  // load, 5 for deleted, 3 for full and 4 for protected.
  EXPECT_EQ(bodies[2], (Bytes{id::kFlashCommandResult, 4, 7, 0, 2}));
  EXPECT_TRUE(fSynth.Flash(4, 7).used);

  // Load into slot 3: a patch release (no answer flag) before the result.
  const unsigned char before = fSynth.SlotSession(3);
  const std::vector<Bytes> load = Send(0, {{id::kFlashLoad, 3, 4, 7}});
  ASSERT_EQ(load.size(), 2u);
  const Frame release = Unpack(load[0]);
  // The release is not the answer itself, so an editor still waiting must go on until the message
  // with the end flag.
  EXPECT_FALSE(release.info.end);
  EXPECT_EQ(release.payload, (Bytes{id::kSessionPatchRelease, 3, fSynth.SlotSession(3)}));
  // Loading replaces the slot's patch, so edits stamped with the old session no longer apply.
  EXPECT_NE(fSynth.SlotSession(3), before);
  EXPECT_EQ(Unpack(load[1]).payload, (Bytes{id::kFlashCommandResult, 4, 7, 0, 0}));
  EXPECT_TRUE(Unpack(load[1]).info.end);
  EXPECT_EQ(fSynth.SlotModules(3, 1), modules);

  // Loading an empty place fails; deleting reports the place and succeeds.
  EXPECT_EQ(Only(Send(0, {{id::kFlashLoad, 0, 4, 8}})).payload, (Bytes{id::kFlashCommandResult, 4, 8, 0, 1}));
  bodies = OnlyBodies(Send(0, {{id::kFlashDelete, 4, 7, 1}}));
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0], (Bytes{id::kFlashDeleteDump, 4, 7}));
  EXPECT_EQ(bodies[2], (Bytes{id::kFlashCommandResult, 4, 7, 1, 5}));
  EXPECT_FALSE(fSynth.Flash(4, 7).used);

  // The protect and full switches.
  fSynth.State().memoryFull = true;
  EXPECT_EQ(OnlyBodies(Send(0, {{id::kFlashStore, 1, 4, 7}})).back(), (Bytes{id::kFlashCommandResult, 4, 7, 0, 3}));
  // The full switch is still on, so this also shows that protection is checked first. The result
  // then comes alone, without a name or usage body.
  fSynth.State().memoryProtect = true;
  EXPECT_EQ(Only(Send(0, {{id::kFlashStore, 1, 4, 7}})).payload, (Bytes{id::kFlashCommandResult, 4, 7, 0, 4}));
  EXPECT_EQ(Only(Send(0, {{id::kFlashDelete, 0, 0, 0}})).payload, (Bytes{id::kFlashCommandResult, 0, 0, 0, 4}));
}

TEST_F(SimSynthTest, PatchesTravelBetweenFlashAndTheEditor) {
  const ModuleDump modules{1, {{7, 1, 0, 0}}};
  // Stored with the modules before the header, the reverse of the order in which the patch is
  // dumped.
  fSynth.SetFlashPatch(1, 2, "Bass", {Encode(modules), Encode(PatchHeader{})});
  const Frame up = Only(Send(0, {{id::kFlashDumpRequest, 1, 2}}));
  const std::vector<Bytes> bodies = SplitBodies(up.payload, fTypes);
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0], Cat({id::kFlashDumpMarker, 2, 1, 2}, Str("Bass")));
  EXPECT_EQ(bodies[1][0], id::kPatchHeaderDump);  // in the order of a complete patch dump
  EXPECT_EQ(DecodeModuleDump(bodies[2]), modules);
  // Marker code 4 reports an empty place and comes without a name or patch.
  EXPECT_EQ(Only(Send(0, {{id::kFlashDumpRequest, 1, 3}})).payload, (Bytes{id::kFlashDumpMarker, 4, 1, 3}));
  // However small the answer messages are made, marker and patch stay in one.
  fSynth.SetMaxAnswerPayload(2);
  EXPECT_EQ(Only(Send(0, {{id::kFlashDumpRequest, 1, 2}})).payload, up.payload);
  const std::vector<Bytes> cut = Send(0, {{id::kModuleRequest, 1}, {id::kCableRequest, 1}});
  ASSERT_EQ(cut.size(), 2u);  // other answers are cut between molecules
  EXPECT_FALSE(Unpack(cut[0]).info.end);
  EXPECT_TRUE(Unpack(cut[1]).info.end);
  // Put back so that the following answers fit one message, which OnlyBodies requires.
  fSynth.SetMaxAnswerPayload(4096);

  // Down into flash.
  const std::vector<Bytes> down{Cat({id::kDumpDestination, 1, 3, 9}, Str("Lead")), Encode(modules)};
  // The marker reports how the download ended: 0 for stored, 3 for full and 1 for protected.
  EXPECT_EQ(OnlyBodies(Send(0, down)).back(), (Bytes{id::kFlashDumpMarker, 0, 3, 9}));
  EXPECT_EQ(fSynth.Flash(3, 9).name, "Lead");
  EXPECT_EQ(DecodeModuleDump(*fSynth.Flash(3, 9).patch.Find(id::kModuleDump, 1)), modules);
  fSynth.State().memoryFull = true;
  EXPECT_EQ(OnlyBodies(Send(0, {Cat({id::kDumpDestination, 1, 3, 10}, Str("L")), Encode(modules)})).back(),
            (Bytes{id::kFlashDumpMarker, 3, 3, 10}));
  fSynth.State().memoryProtect = true;
  EXPECT_EQ(Only(Send(0, down)).payload, (Bytes{id::kFlashDumpMarker, 1, 3, 9}));
}

TEST_F(SimSynthSmallTest, TheSmallModelHasOneBank) {
  EXPECT_EQ(fSynth.State().BankCount(), 1);
  EXPECT_EQ(fSynth.State().SlotCount(), 1);
  // The one bank is number 0. A store to bank 1 gets the same code 4 as a protected memory.
  EXPECT_EQ(Only(Send(0, {{id::kFlashStore, 0, 1, 0}})).payload, (Bytes{id::kFlashCommandResult, 1, 0, 0, 4}));
  EXPECT_EQ(Only(Send(0, {{id::kFlashDumpRequest, 1, 0}})).payload, (Bytes{id::kFlashDumpMarker, 4, 1, 0}));
}

// --- Every type the editor creates -------------------------------------------------

// The simulator with the editor's own type tables, as the standalone program
// runs it.
class SimSynthEditorTypesTest : public SimSynthTest {
 protected:
  // Replaces the single test type set by the base constructor, in the fixture and in the
  // synthesizer alike.
  SimSynthEditorTypesTest() {
    fTypes = TypesOf(fFactory);
    fSynth.Types() = fTypes;
  }
  const CModuleFactory fFactory;
};

// Every type the factory knows, dropped as the editor sends a drop: the new
// modules, then the cable, parameter, custom-data and name dumps of the new
// modules alone. Two drops, the second beside the first: each is taken
// without an error, adds to what the area holds, and the area is dumped
// back as sent. Every value is away from 0 and the odd ones at their
// largest, so a wrong width or count moves every value behind it.
TEST_F(SimSynthEditorTypesTest, EveryTypeIsTakenKeptAndDumpedBack) {
  std::vector<unsigned char> types;
  for (unsigned t = 0; t < CModuleFactory::kTypeIdCount; ++t)
    if (fFactory.IsTypeRegistered(static_cast<unsigned char>(t)))
      types.push_back(static_cast<unsigned char>(t));
  ASSERT_GT(types.size(), 100u);
  // Spot check of the table against the factory before everything below is built on it.
  ASSERT_EQ(fTypes.Find(types.back())->size(), fFactory.GetParamCount(types.back()));

  const unsigned char s = fSynth.SlotSession(0);
  // These five collect what the area should hold after both drops, while the short-named ones
  // inside the loop hold one drop.
  ModuleDump modules{1, {}};
  ParamDump params{1, {}};
  NameDump names{1, {}};
  CustomDump custom{1, {}};
  CableDump cables{1, {}};
  const size_t half = types.size() / 2;
  for (const auto& [first, end] : {std::pair{size_t{0}, half}, std::pair{half, types.size()}}) {
    ModuleDump m{1, {}};
    ParamDump p{1, {}};
    NameDump n{1, {}};
    CustomDump c{1, {}};
    std::vector<Bytes> bubble;
    for (size_t i = first; i < end; ++i) {
      // Ids start at 1 and go on counting through the second drop, so the two drops do not share
      // an id.
      const unsigned char type = types[i], module = static_cast<unsigned char>(i + 1);
      const ModuleEntry entry{type, module, static_cast<unsigned char>(i % 4),
                              static_cast<unsigned char>(i)};
      const std::string name = "T" + std::to_string(type);
      bubble.push_back(Cat({id::kModuleNew, type, 1, module, entry.x, entry.y}, Str(name.c_str())));
      m.modules.push_back(entry);
      n.names[module] = name;
      ParamEntry values{type, {}};
      // Values alternate between half the maximum, rounded up, and the maximum itself. The
      // rounding keeps a switch with maximum 1 at 1 instead of 0.
      for (unsigned char max : *fTypes.Find(type))
        values.values.push_back(values.values.size() % 2 ? max
                                                         : static_cast<unsigned char>((max + 1) / 2));
      // A module without parameters gets no entry in the dump, and the comparison at the end
      // expects none.
      if (!values.values.empty()) p.modules[module] = values;
      const unsigned customBytes = fFactory.GetModuleBuilder(type)->GetModuleResourceSpec()->fCustom;
      // The bytes start at 0x80, so their top bits are lost unless the bubble is coded.
      for (unsigned k = 0; k < customBytes; ++k)
        c.data[module].push_back(static_cast<unsigned char>(0x80 + k));
    }
    // A cable from the drop's first module to its second.
    const CableDump k{1, {Cable{2, m.modules[0].id, 0, true, m.modules[1].id, 1}}};
    for (const Bytes& dump : {Encode(k), Encode(p, fTypes), Encode(c), Encode(n)})
      bubble.push_back(dump);
    // An error answer would carry kException, so comparing with the acknowledge also shows that no
    // piece was refused.
    for (const Bytes& answer : Send(0, bubble, s)) EXPECT_EQ(Unpack(answer).payload, Bytes{id::kAck});

    modules.modules.insert(modules.modules.end(), m.modules.begin(), m.modules.end());
    params.modules.insert(p.modules.begin(), p.modules.end());
    names.names.insert(n.names.begin(), n.names.end());
    custom.data.insert(c.data.begin(), c.data.end());
    cables.cables.push_back(k.cables[0]);
  }
  ASSERT_FALSE(custom.data.empty());

  // A knob turned on the first module with parameters.
  auto& [knobModule, knobValues] = *params.modules.begin();
  knobValues.values[0] = 3;
  SendRealTime(0, {id::kParamChange, 1, knobModule, 0, 3}, s);

  EXPECT_EQ(fSynth.SlotModules(0, 1), modules);
  EXPECT_EQ(fSynth.SlotParams(0, 1), params);
  EXPECT_EQ(fSynth.SlotNames(0, 1), names);
  EXPECT_EQ(fSynth.SlotCustomData(0, 1), custom);
  EXPECT_EQ(fSynth.SlotCables(0, 1), cables);
  // The requests are listed in the order of the expected bodies. Comparing bytes here checks the
  // synthesizer's own encoding, after the comparisons above checked its state.
  const std::vector<Bytes> back = OnlyBodies(Send(0,
                                                  {{id::kModuleRequest, 1},
                                                   {id::kCableRequest, 1},
                                                   {id::kModuleParamRequest, 1},
                                                   {id::kModuleCustomDataRequest, 1},
                                                   {id::kModuleNameRequest, 1}},
                                                  s));
  EXPECT_EQ(back, (std::vector<Bytes>{Encode(modules), Encode(cables), Encode(params, fTypes),
                                      Encode(custom), Encode(names)}));
}

// --- The front panel ------------------------------------------------------------------

TEST_F(SimSynthTest, FrontPanelEditsAreSentWithTheSlotsSession) {
  fSynth.SetSlotPatch(
      1, "P", {Encode(ModuleDump{1, {{7, 4, 0, 0}}}), Encode(ParamDump{1, {{4, ParamEntry{7, {0, 0, 0}}}}}, fTypes)});
  fSynth.FrontPanelParamChange(1, 1, 4, 1, 77);
  Frame f = Unpack(fPieces.back());
  EXPECT_FALSE(f.info.end);  // not an answer
  EXPECT_TRUE(f.checksumOK);
  EXPECT_FALSE(f.info.voidSession);
  EXPECT_EQ(f.info.sessionOrCount, fSynth.SlotSession(1));
  EXPECT_EQ(f.payload, (Bytes{id::kParamChange, 1, 4, 1, 77}));
  EXPECT_EQ(fSynth.SlotParams(1, 1).modules.at(4).values[1], 77);

  fSynth.FrontPanelModuleNew(1, 1, ModuleEntry{7, 5, 1, 2}, "New");
  std::vector<Bytes> bodies = Bodies(fPieces.back());
  ASSERT_EQ(bodies.size(), 3u);
  // The new module alone: the editor adds what a dump holds.
  EXPECT_EQ(DecodeModuleDump(bodies[0]).modules, (std::vector<ModuleEntry>{{7, 5, 1, 2}}));
  // One module in the parameter dump, although the area now holds two.
  EXPECT_EQ(DecodeParamDump(bodies[1], fTypes).modules.size(), 1u);
  EXPECT_EQ(DecodeNameDump(bodies[2]).names, (std::map<unsigned char, std::string>{{5, "New"}}));
  EXPECT_EQ(fSynth.SlotModules(1, 1).modules.size(), 2u);

  fSynth.FrontPanelCableConnect(1, 1, Cable{3, 4, 0, true, 5, 1});
  EXPECT_EQ(DecodeCableDump(Bodies(fPieces.back()).at(0)).cables.size(), 1u);
  fSynth.FrontPanelCableConnect(1, 1, Cable{3, 4, 1, true, 5, 0});
  EXPECT_EQ(DecodeCableDump(Bodies(fPieces.back()).at(0)).cables, (std::vector<Cable>{{3, 4, 1, true, 5, 0}}));
  // The message carried one cable, but the slot keeps both.
  EXPECT_EQ(fSynth.SlotCables(1, 1).cables.size(), 2u);
  fSynth.FrontPanelModuleDelete(1, 1, 5);
  bodies = Bodies(fPieces.back());
  // A deletion is sent as what remains of the area, since a dump that only adds could not express
  // it. Both cables ended at module 5, so the cable dump is empty.
  EXPECT_EQ(DecodeModuleDump(bodies.at(0)).modules.size(), 1u);
  EXPECT_TRUE(DecodeCableDump(bodies.at(1)).cables.empty());

  fSynth.SetFlashPatch(0, 0, "F", {});
  const unsigned char before = fSynth.SlotSession(1);
  fSynth.FrontPanelLoad(1, 0, 0);
  f = Unpack(fPieces.back());
  // The release names the slot and its new session in the payload, so the frame itself goes
  // without one.
  EXPECT_TRUE(f.info.voidSession);
  EXPECT_EQ(f.payload, (Bytes{id::kSessionPatchRelease, 1, fSynth.SlotSession(1)}));
  EXPECT_NE(fSynth.SlotSession(1), before);
}

TEST_F(SimSynthTest, LedDataIsPackedAsTheEditorReadsIt) {
  std::vector<unsigned char> dual(20);
  for (size_t i = 0; i < dual.size(); ++i) dual[i] = static_cast<unsigned char>(i % 4);
  fSynth.SendLedDual(2, 30, dual);
  Frame f = Unpack(fPieces.back());
  EXPECT_FALSE(f.info.coded);
  EXPECT_TRUE(f.checksumOK);
  EXPECT_EQ(f.info.slot, 2);
  // Each value takes two bits, and three of them fit into a seven-bit byte: 20 values need seven
  // bytes, behind the id and the start index.
  ASSERT_EQ(f.payload.size(), 2u + 7u);
  EXPECT_EQ(f.payload[0], id::kBlinkDual);
  EXPECT_EQ(f.payload[1], 30);
  // The first value takes the lowest bits: 0, 1, 2 give 0 + 4 + 32 = 36.
  EXPECT_EQ(f.payload[2], 0 | (1 << 2) | (2 << 4));
  EXPECT_EQ(f.payload[8], 2 | (3 << 2));  // the last byte holds two values

  fSynth.SendLedMulti(0, 38, {133, 16383});
  f = Unpack(fPieces.back());
  // Each value is split into its low seven bits and then its high seven: 133 = 128 + 5 gives 5, 1,
  // and 16383 gives 0x7F twice.
  EXPECT_EQ(f.payload, (Bytes{id::kBlinkMulti, 38, 5, 1, 0x7F, 0x7F}));
}

// --- Faults ------------------------------------------------------------------------------

TEST_F(SimSynthTest, ABusySynthKeepsItsAnswersInOrder) {
  // A late answer, then a version request answered at once: overtaken,
  // unless the synthesizer answers in order as the instrument does.
  fSynth.SetSlotPatch(0, "P", {Encode(ModuleDump{1, {{7, 1, 0, 0}}})});
  const unsigned char s = fSynth.SlotSession(0);
  const std::vector<Bytes> request{{id::kModuleRequest, 1}};
  const Bytes versionRequest{0xF0, 0x33, 0x00, 0x06, 0x00, 0x02, 0x22, 0xF7};
  // A frame has flag bits in byte 2, so a zero there marks a version message, and byte 4 tells an
  // answer from a request.
  auto isVersionAnswer = [](const Bytes& m) { return m.size() > 4 && m[2] == 0x00 && m[4] == 0x01; };
  for (const bool inOrder : {false, true}) {
    SCOPED_TRACE(inOrder ? "in order" : "overtaken");
    fSynth.SetAnswersInOrder(inOrder);
    fSynth.Faults().Clear();
    // The delay applies to the module request alone, so the version answer is held back only by
    // the ordering.
    fSynth.Faults().Add(Fault::kLate).Delay(700).Once();
    EXPECT_TRUE(Send(0, request, s).empty());
    fSynth.Receive(versionRequest);
    fSynth.Pump();
    // In order, the version answer waits behind the late one although it is ready.
    EXPECT_EQ(fSynth.Sent().size(), inOrder ? 0u : 1u);
    fClock.AdvanceMS(700);
    fSynth.Pump();
    ASSERT_EQ(fSynth.Sent().size(), 2u);
    EXPECT_EQ(isVersionAnswer(fSynth.Sent()[0]), !inOrder);
    EXPECT_EQ(isVersionAnswer(fSynth.Sent()[1]), inOrder);
  }
}

TEST_F(SimSynthTest, EveryFaultHasItsWireEffect) {
  fSynth.SetSlotPatch(0, "P", {Encode(ModuleDump{1, {{7, 1, 0, 0}}})});
  const unsigned char s = fSynth.SlotSession(0);
  const std::vector<Bytes> request{{id::kModuleRequest, 1}};
  // The reference for the comparisons below. It stays valid because none of these requests changes
  // the patch or the session.
  const Bytes clean = Send(0, request, s).at(0);
  const Frame cleanFrame = Unpack(clean);

  // Drops the previous rule first, so faults do not add up. The return type is a reference because
  // Delay and Code must change the stored rule and not a copy.
  auto withFault = [&](Fault fault) -> FaultRule& {
    fSynth.Faults().Clear();
    fPieces.clear();
    return fSynth.Faults().Add(fault).Once();
  };

  withFault(Fault::kNoAnswer);
  EXPECT_TRUE(Send(0, request, s).empty());

  withFault(Fault::kLate).Delay(700);
  EXPECT_TRUE(Send(0, request, s).empty());
  EXPECT_EQ(fSynth.PendingAnswers(), 1u);
  // One millisecond short of the delay nothing may leave, and at 700 the answer is due.
  fClock.AdvanceMS(699);
  fSynth.Pump();
  EXPECT_TRUE(fSynth.Sent().empty());
  fClock.AdvanceMS(1);
  fSynth.Pump();
  EXPECT_EQ(fSynth.Sent(), std::vector<Bytes>{clean});

  withFault(Fault::kDuplicate);
  EXPECT_EQ(Send(0, request, s), (std::vector<Bytes>{clean, clean}));

  withFault(Fault::kEcho).Delay(300);
  // The first copy goes out at once and the repetition 300 ms later, unlike kDuplicate, which
  // sends both together.
  EXPECT_EQ(Send(0, request, s), std::vector<Bytes>{clean});
  fSynth.ClearSent();
  fClock.AdvanceMS(300);
  fSynth.Pump();
  EXPECT_EQ(fSynth.Sent(), std::vector<Bytes>{clean});

  withFault(Fault::kBadChecksum);
  EXPECT_FALSE(Unpack(Send(0, request, s).at(0)).checksumOK);

  withFault(Fault::kMissingChecksum);
  // The frame is one byte shorter, and its flag is gone too, so a reader does not take the last
  // coded byte for a checksum.
  Bytes m = Send(0, request, s).at(0);
  EXPECT_EQ(m.size(), clean.size() - 1);
  EXPECT_FALSE(Unpack(m).hasChecksum);

  withFault(Fault::kCutMessage);
  m = Send(0, request, s).at(0);
  EXPECT_EQ(m.size(), clean.size() / 2);
  EXPECT_NE(m.back(), 0xF7);

  withFault(Fault::kSplitMessage);
  // The split shows only in what reaches the sink: Sent() still records one whole message.
  EXPECT_EQ(Send(0, request, s), std::vector<Bytes>{clean});
  ASSERT_EQ(fPieces.size(), 2u);
  EXPECT_EQ(Cat(fPieces[0], fPieces[1]), clean);

  for (unsigned char code : {3, 4, 5, 6}) {
    withFault(Fault::kErrorAnswer).Code(code);
    const Frame f = Unpack(Send(0, request, s).at(0));
    EXPECT_EQ(f.payload, (Bytes{id::kException, code}));
    EXPECT_TRUE(f.info.end);
  }

  withFault(Fault::kUnknownId);
  EXPECT_EQ(Unpack(Send(0, request, s).at(0)).payload[0], 0x01);

  withFault(Fault::kNoAnswerComplete);
  Frame f = Unpack(Send(0, request, s).at(0));
  // The data is complete and the checksum holds, but an editor waiting for the end flag would go
  // on waiting.
  EXPECT_FALSE(f.info.end);
  EXPECT_TRUE(f.checksumOK);
  EXPECT_EQ(f.payload, cleanFrame.payload);

  withFault(Fault::kAckWithoutData);
  EXPECT_EQ(Unpack(Send(0, request, s).at(0)).payload, Bytes{id::kAck});

  withFault(Fault::kWrongSession);
  f = Unpack(Send(0, request, s).at(0));
  EXPECT_FALSE(f.info.voidSession);
  EXPECT_EQ(f.info.sessionOrCount, (s + 1) & 63);

  fSynth.SetFlashPatch(0, 5, "Up", {Encode(PatchHeader{})});
  withFault(Fault::kOutOfOrder);
  // Normally the marker comes first and the patch follows.
  const std::vector<Bytes> reversed = Bodies(Send(0, {{id::kFlashDumpRequest, 0, 5}}).at(0));
  ASSERT_EQ(reversed.size(), 2u);
  EXPECT_EQ(reversed[0][0], id::kPatchHeaderDump);
  EXPECT_EQ(reversed[1][0], id::kFlashDumpMarker);

  bool gone = false;
  fSynth.SetPortsGoneHandler([&] { gone = true; });
  withFault(Fault::kPortsGone);
  EXPECT_TRUE(Send(0, request, s).empty());
  EXPECT_TRUE(gone);
  EXPECT_TRUE(fSynth.IsGone());
  EXPECT_TRUE(Send(0, request, s).empty());  // nothing answers any more
  fSynth.Reconnect();
  // The slot's patch and session survive the reconnection, so the answer equals the first one byte
  // for byte.
  EXPECT_EQ(Send(0, request, s), std::vector<Bytes>{clean});
}

TEST_F(SimSynthSmallTest, TheSlotBeyondTheModelFault) {
  // With no id, count or Once the rule strikes every message.
  fSynth.Faults().Add(Fault::kSlotBeyondModel);
  EXPECT_EQ(Unpack(Send(0, {{id::kSessionNumberRequest}}).at(0)).info.slot, 1);
}

TEST_F(SimSynthTest, TheSlotBeyondTheModelFaultOnFourSlotsNamesAnotherSlot) {
  fSynth.Faults().Add(Fault::kSlotBeyondModel);
  // The slot field has two bits and this model uses all four values, so the slot after 3 wraps
  // around to 0.
  EXPECT_EQ(Unpack(Send(3, {{id::kSessionNumberRequest}}).at(0)).info.slot, 0);
}

TEST_F(SimSynthTest, FaultsStrikeByIdByCountAndBySeed) {
  fSynth.Faults().Add(Fault::kNoAnswer).ForId(id::kCableRequest);
  // The count covers all messages, including the second one, which the other rule strikes.
  fSynth.Faults().Add(Fault::kErrorAnswer).Code(6).OnNth(3);
  EXPECT_EQ(Send(0, {{id::kModuleRequest, 1}}).size(), 1u);                                         // 1
  EXPECT_TRUE(Send(0, {{id::kCableRequest, 1}}).empty());                                           // 2: by id
  EXPECT_EQ(Unpack(Send(0, {{id::kModuleRequest, 1}}).at(0)).payload, (Bytes{id::kException, 6}));  // 3rd
  EXPECT_EQ(Unpack(Send(0, {{id::kModuleRequest, 1}}).at(0)).payload[0], id::kModuleDump);

  // Version requests are matched by their own id; the same seed strikes the
  // same messages.
  auto pattern = [](uint32_t seed) {
    SimSynth synth(Model::kKeyboard, seed);
    synth.Faults().Add(Fault::kNoAnswer).ForId(kVersionRequestId).Probability(0.5);
    std::string answered;
    for (int i = 0; i < 32; ++i) {
      synth.ClearSent();
      synth.Receive(MakeVersionRequest(1, 0));
      synth.Pump();
      answered += synth.Sent().empty() ? '.' : 'x';
    }
    return answered;
  };
  EXPECT_EQ(pattern(7), pattern(7));
  EXPECT_NE(pattern(7), pattern(8));
  // Guards against a rule that strikes always or not at all, where equal patterns would prove
  // nothing.
  EXPECT_NE(pattern(7).find('.'), std::string::npos);
  EXPECT_NE(pattern(7).find('x'), std::string::npos);
}

// --- Over the loopback service -------------------------------------------------------------

class Collector : public NSRavlin::CMIDIServiceReceiver {
 public:
  void ReceivePackets(const NSRavlin::CMIDIPacket* packets, int32_t count) noexcept override {
    std::lock_guard<std::mutex> lock(fLock);
    for (int32_t i = 0; i < count; ++i)
      fBytes.insert(fBytes.end(), packets[i].fData, packets[i].fData + packets[i].fLength);
  }
  Bytes Take() {
    std::lock_guard<std::mutex> lock(fLock);
    // The result is built while the lock is still held, and a vector that has been moved from this
    // way is empty, so the next call returns only newer bytes.
    return std::move(fBytes);
  }

 private:
  std::mutex fLock;
  Bytes fBytes;
};

TEST(SimSynthLoopback, AnswersThroughALoopbackPeer) {
  NSRavlin::CLoopbackBackend backend;
  SimSynth synth(Model::kSmall);
  NSRavlin::CLoopbackPeer& peer = backend.AddPeer("Pinnet Out", "Pinnet In");
  peer.SetFragmentSizes({3, 1, 5});  // the editor's assembly meets split messages
  synth.AttachLoopback(peer);
  // Declared before the connection that points to it, so the connection is closed first when the
  // test ends.
  Collector collector;
  auto input = backend.ConnectSource("Pinnet Out", &collector);
  auto output = backend.OpenDestination("Pinnet In");
  const Bytes request = MakeVersionRequest(1, 0);
  // Cut in two on its way in: the synthesizer assembles it.
  const NSRavlin::CMIDIPacket packets[] = {{request.data(), 3}, {request.data() + 3, 5}};
  output->Send(packets, 2);
  // One message is counted, although it arrived in two packets.
  EXPECT_EQ(synth.Pump(), 1);
  VersionAnswer answer;
  ASSERT_TRUE(IsVersionAnswer(collector.Take(), &answer));
  EXPECT_EQ(answer.model, 2);
}

}  // namespace
