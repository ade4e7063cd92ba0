// Session, slot, voice count, system settings and note molecules: bit
// layouts, round trips at the ends of every range, fallbacks on reading.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Message/MoleculeTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::CBitWriter;
using moltest::Bytes;


// Builds molecules for sessions, slots, voice counts, settings and notes, then compares their
// bytes, reads them back and applies them to a synthesizer. The helpers here return molecules made
// with new, which the caller has to own; some tests wrap them in a unique_ptr, others pass a maker
// to a shared check. Bodies given to ReadInto begin with the molecule's id byte, whereas the lists
// for ExpectBodies leave it out. Tests of fallbacks create an AssertionRecorder first, so that
// they can tell a reported correction from a quiet one.
CMDumpBubbleDestination* Destination(CMDumpBubbleDestination::EDestination to, CFlashEntry place,
                                     const std::string& name) {
  auto* m = new CMDumpBubbleDestination();
  m->fDestination = to;
  m->fFlashIndex = place;
  m->fPatchName = name;
  return m;
}

CMSlotSelectionDump* Selection(unsigned char slotCount, std::vector<int> selected) {
  CSlotSelectionInfo info(slotCount);
  // Written straight into the array, so slots beyond slotCount can be marked too. The one-slot
  // example uses this: all four are marked, but only slot 0 is sent, as 0x08.
  for (int slot : selected) info.fEnabled[slot] = true;
  return new CMSlotSelectionDump(info);
}

CMSynthDataDump* AllMidiOff(signed char tune, const std::string& name) {
  auto* m = new CMSynthDataDump();
  // Only the tune and the name are set; everything else keeps its default, including MIDI off in
  // every slot.
  m->fSystemInfo.SetMasterTune(tune);
  m->fSystemInfo.SetName(name);
  return m;
}

TEST(SessionAndSynthMolecules, BodiesAreBitForBitAsSpecified) {
  // Some of the bytes worked out: slots 0 and 3 give 8 + 1 = 0x09, since slot 0 has the highest of
  // the four bits. The default settings take 6 fixed bytes, 1 for the empty name and 2 per slot,
  // 15 in all; in each slot pair 16 means MIDI off and 0x1B holds four 2-bit routes. Tune -100 is
  // sent as 256 - 100 = 156, or 0x9C.
  const std::vector<moltest::BodyExample> examples = {
      {"focus on no slot", [] { return new CMSlotFocusDump(4); }, {0x04}},
      {"focus on slot 2", [] { return new CMSlotFocusDump(2); }, {0x02}},
      {"slots 0 and 3 selected", [] { return Selection(4, {0, 3}); }, {0x09}},
      {"one-slot synthesizer", [] { return Selection(1, {0, 1, 2, 3}); }, {0x08}},
      {"destination slot, short name", [] { return Destination(CMDumpBubbleDestination::kSlot, {}, "ABCD"); },
       {0, 0, 0, 'A', 'B', 'C', 'D', 0}},
      {"destination slot, 16-character name",
       [] { return Destination(CMDumpBubbleDestination::kSlot, {}, "ABCDEFGHIJKLMNOP"); },
       {0, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}},
      {"destination flash, last place", [] { return Destination(CMDumpBubbleDestination::kFlash, {8, 98}, ""); },
       {1, 8, 98, 0}},
      {"session number request", [] { return new CMSessionNumberRequest(); }, {}},
      {"slot selection request", [] { return new CMSlotSelectionRequest(); }, {}},
      {"slot focus request", [] { return new CMSlotFocusRequest(); }, {}},
      {"voice count request", [] { return new CMNumberOfVoicesRequest(); }, {}},
      {"settings request", [] { return new CMSynthDataRequest(); }, {}},
      {"default settings, every slot MIDI off, empty name: 15 bytes",
       [] { return AllMidiOff(0, ""); },
       {0x80, 0xFF, 0x80, 0x83, 0x00, 0xE0, 0x00, 16, 0x1B, 16, 0x1B, 16, 0x1B, 16, 0x1B}},
      {"master tune -100 is 0x9C", [] { return AllMidiOff(-100, "Q"); },
       {0x80, 0xFF, 0x80, 0x83, 0x9C, 0xE0, 'Q', 0x00, 16, 0x1B, 16, 0x1B, 16, 0x1B, 16, 0x1B}},
      {"note on, middle C", [] { return new CMPlayNote(CMPlayNote::kNoteOn, 60); }, {0, 60}},
      {"note off, middle C", [] { return new CMPlayNote(CMPlayNote::kNoteOff, 60); }, {1, 60}},
  };
  moltest::ExpectBodies(examples);
}

TEST(SessionAndSynthMolecules, DestinationNameEndsWithAZeroOnlyBelow16Characters) {
  for (const char* name : {"", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ"}) {
    std::unique_ptr<CMolecule> molecule(Destination(CMDumpBubbleDestination::kSlot, {}, name));
    const Bytes body = moltest::Body(*molecule);
    const std::string text(name);
    CBitWriter expected;
    // Id 55, a zero for the slot destination and two zeros for the unused flash place come before
    // the name. With 15 characters a zero follows; 16 and 17 characters both give the same 16
    // without one.
    expected.Byte(55).Byte(0).Byte(0).Byte(0).Text(text.substr(0, 16), text.size() < 16);
    EXPECT_EQ(body, expected.Result()) << name;
  }
}

TEST(SessionAndSynthMolecules, EveryWrittenBodyPassesTheFrame) {
  // Chosen to vary the length and content: a name that has to be cut, the highest note, the focus
  // value for no slot, all slots selected, and a request that carries no fields.
  const std::vector<std::function<CMolecule*()>> writers = {
      [] { return Destination(CMDumpBubbleDestination::kFlash, {8, 98}, "ABCDEFGHIJKLMNOPQ"); },
      [] { return new CMPlayNote(CMPlayNote::kNoteOff, 127); },
      [] { return new CMSlotFocusDump(4); },
      [] { return Selection(4, {0, 1, 2, 3}); },
      [] { return new CMSessionNumberRequest(); },
  };
  for (const auto& make : writers) {
    std::unique_ptr<CMolecule> molecule(make());
    const moltest::SWritten written = moltest::Write(*molecule);
    // The frame is given the coding flag the molecule chose while writing. Sending with a
    // different one would not test what really goes out.
    const Bytes received = moltest::ThroughFrame(written.fBody, written.fCoded);
    EXPECT_EQ(moltest::Payload(received), written.fBody) << int(written.fBody[0]);
  }
}

// ---------------------------------------------------------------- sessions

TEST(SessionAndSynthMolecules, SessionNumberGoesToTheSynthWithTheBubblesSlot) {
  CMSessionNumberDump dump;
  // ReadInto returns the number of bytes used: the id 54 and the session number.
  EXPECT_EQ(moltest::ReadInto(dump, {54, 63}), 2u);
  EXPECT_EQ(dump.GetSessionNumber(), 63);
  moltest::CRecordingHandlers handlers;
  CBubble bubble;
  // The dump's body carries no slot, so the handler has to take it from the bubble. The value 2
  // differs from the slot 0 that could turn up by default.
  bubble.fSlot = 2;
  dump.UseOnSynth(moltest::StandIn<CSynth>(), bubble);
  EXPECT_EQ(handlers.fCalls, std::vector<std::string>{"HandleSessionNumberDump"});
  EXPECT_EQ(handlers.fSlot, 2);
  EXPECT_EQ(handlers.fLast, &dump);
}

TEST(SessionAndSynthMolecules, PatchReleaseReadsSlotThenSessionAndBoundsTheSlot) {
  struct Case {
    Bytes body;
    int slot, session, asserts;
  };
  // The bytes are id, slot and session number. Slots 4 and 255 are both bounded to 3 with one
  // report each, while session number 200 is taken as it comes, with no report.
  for (const Case& c : {Case{{56, 0, 0}, 0, 0, 0}, Case{{56, 3, 63}, 3, 63, 0}, Case{{56, 4, 9}, 3, 9, 1},
                        Case{{56, 0xFF, 200}, 3, 200, 1}}) {
    CMSessionPatchRelease release;
    testsupport::AssertionRecorder recorder;
    EXPECT_EQ(moltest::ReadInto(release, c.body), 3u);
    EXPECT_EQ(release.fSlotNumber, c.slot);
    EXPECT_EQ(release.GetSessionNumber(), c.session);
    EXPECT_EQ(recorder.Count(), c.asserts);
  }
}

// ------------------------------------------------------------------- slots

TEST(SessionAndSynthMolecules, SelectionRoundTripsEveryCombination) {
  // Bit n of the mask stands for slot n, so 16 masks cover every combination of four slots.
  for (int mask = 0; mask < 16; ++mask) {
    std::vector<int> selected;
    for (int slot = 0; slot < 4; ++slot)
      if (mask & (1 << slot)) selected.push_back(slot);
    std::unique_ptr<CMSlotSelectionDump> dump(Selection(4, selected));
    // The body holds the slots in reverse, slot 0 in bit 3 down to slot 3 in bit 0. Mask 3, slots
    // 0 and 1, therefore becomes 8 + 4 = 0x0C.
    EXPECT_EQ(moltest::After(moltest::Body(*dump)), Bytes{static_cast<unsigned char>(
                                                          ((mask & 1) << 3) | ((mask & 2) << 1) | ((mask & 4) >> 1) |
                                                          ((mask & 8) >> 3))});
    CMSlotSelectionDump read;
    moltest::RoundTrip(*dump, read);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(read.fSlotInfo.GetStatus(slot), bool(mask & (1 << slot)));
  }
}

TEST(SessionAndSynthMolecules, FocusRoundTripsEverySlotAndNone) {
  for (unsigned char slot = 0; slot <= 4; ++slot) {
    // Starts on slot 1 instead of the default 0, so a read that left the field alone would not
    // pass unnoticed for slot 0.
    CMSlotFocusDump read(1);
    moltest::RoundTrip(CMSlotFocusDump(slot), read);
    EXPECT_EQ(read.fSlot, slot);
  }
  CMSlotFocusDump fromBuilder;
  EXPECT_EQ(fromBuilder.fSlot, 0);
}

TEST(SessionAndSynthMolecules, VoiceCountsAreReadPerSlotAndBoundedAt32) {
  CMNumberOfVoicesDump dump;
  testsupport::AssertionRecorder recorder;
  // After the id 5 come the counts of slots 0 to 3. Only 33 is changed and reported; 32 is the
  // limit itself, and 0 is allowed for a slot.
  EXPECT_EQ(moltest::ReadInto(dump, {5, 1, 32, 33, 0}), 5u);
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(dump.fVoices.GetNumber(0), 1);
  EXPECT_EQ(dump.fVoices.GetNumber(1), 32);
  EXPECT_EQ(dump.fVoices.GetNumber(2), 32);
  EXPECT_EQ(dump.fVoices.GetNumber(3), 0);
}

// --------------------------------------------------------------- settings

CSynthDataSystemInfo LowSettings() {
  CSynthDataSystemInfo info;
  info.SetMidiClockSource(CSynthDataSystemInfo::kExternal);
  info.SetMorphVelSenseMin(0);
  info.SetMorphVelSenseMax(0);
  info.SetBlinkOn(false);
  // 31 is the lowest clock rate that passes without a report; a later test shows that 30 is
  // replaced.
  info.SetInternalClockRate(31);
  info.SetLocalOn(false);
  info.SetKeyboardMode(CSynthDataSystemInfo::kActiveSlot);
  info.SetSustainPolarity(CSynthDataSystemInfo::kNormal);
  info.SetGlobalSyncBeatDivider(1);
  info.SetMasterTune(-100);
  info.SetRecieveProgramChange(false);
  info.SetSendProgramChange(false);
  info.SetKnobMode(CSynthDataSystemInfo::kAbsolute);
  info.SetName("");
  for (unsigned char slot = 0; slot < 4; ++slot) {
    info.SetChannel(slot, 0);
    // MIDI is on in slots 0 and 2 and off in 1 and 3, so one body covers both forms of the channel
    // byte.
    info.SetMidiEnabled(slot, slot % 2 == 0);
    for (unsigned char bus = 0; bus < 4; ++bus) info.SetRoute(slot, bus, 0);
  }
  return info;
}

CSynthDataSystemInfo HighSettings(const std::string& name) {
  CSynthDataSystemInfo info;
  info.SetMidiClockSource(CSynthDataSystemInfo::kInternal);
  info.SetMorphVelSenseMin(127);
  info.SetMorphVelSenseMax(127);
  info.SetInternalClockRate(239);
  info.SetKeyboardMode(CSynthDataSystemInfo::kSelectedSlots);
  info.SetSustainPolarity(CSynthDataSystemInfo::kInverted);
  info.SetGlobalSyncBeatDivider(32);
  info.SetMasterTune(100);
  info.SetKnobMode(CSynthDataSystemInfo::kHook);
  // Cut here, so that this helper never passes more than 16 characters to the setter. The case of
  // a longer name has a test of its own.
  info.SetName(name.substr(0, 16));
  for (unsigned char slot = 0; slot < 4; ++slot) {
    // The slots get channels 15, 14, 13 and 12, and the buses routes 3, 2, 1 and 0. As the values
    // differ, swapped slots or buses would be noticed.
    info.SetChannel(slot, 15 - slot);
    info.SetMidiEnabled(slot, true);
    for (unsigned char bus = 0; bus < 4; ++bus) info.SetRoute(slot, bus, 3 - bus);
  }
  return info;
}

TEST(SessionAndSynthMolecules, SettingsRoundTripAtTheEndsOfEveryField) {
  // Low values, defaults, and high values with four name lengths. The name sits in front of the
  // slot data, so its length moves every byte that follows.
  std::vector<CSynthDataSystemInfo> cases = {LowSettings(), CSynthDataSystemInfo()};
  for (const char* name : {"", "A", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"}) cases.push_back(HighSettings(name));
  for (const auto& info : cases) {
    CMSynthDataDump read;
    testsupport::AssertionRecorder none;
    moltest::RoundTrip(CMSynthDataDump(info), read);
    EXPECT_TRUE(none.None());
    // A slot with MIDI off comes back on channel 0.
    CSynthDataSystemInfo expected = info;
    // A slot with MIDI off sends 16 in place of its channel, so the channel is lost on the way.
    // The expected settings are adjusted in the same way before comparing.
    for (unsigned char slot = 0; slot < 4; ++slot)
      if (!expected.IsMidiEnabled(slot)) expected.SetChannel(slot, 0);
    EXPECT_TRUE(read.fSystemInfo == expected) << info.GetName();
    // Id, 6 fixed bytes, the name with its zero up to 16 bytes, and a channel and a route byte for
    // each of four slots. An empty name gives 1 + 6 + 1 + 8 = 16; 15 or 16 characters give 31.
    EXPECT_EQ(moltest::Body(CMSynthDataDump(info)).size(),
              1 + 6 + std::min<size_t>(info.GetName().size() + 1, 16) + 8);
  }
}

TEST(SessionAndSynthMolecules, SeventeenCharacterNameIsCutTo16) {
  CMSynthDataDump dump;
  // Assigned to the field and not through SetName, so that all 17 characters reach the writer,
  // which must do the cutting.
  dump.fSystemInfo.fName = "ABCDEFGHIJKLMNOPQ";
  CMSynthDataDump read;
  moltest::RoundTrip(dump, read);
  EXPECT_EQ(read.fSystemInfo.GetName(), "ABCDEFGHIJKLMNOP");
}

TEST(SessionAndSynthMolecules, ReceivedSettingsOutOfRangeFallBack) {
  // Clock rate 30 (reported, 128), tune 101 (reported, 0), channel bytes 16
  // and 200 (MIDI off, channel 0, no report), 15 (MIDI on).
  const Bytes body{3, 0x00, 0x00, 30, 0x00, 101, 0x00, 0x00, 16, 0xFF, 200, 0x00, 15, 0x1B, 0, 0x1B};
  CMSynthDataDump read;
  testsupport::AssertionRecorder recorder;
  // All 16 bytes must be used: replacing a value may not make the reader lose its place in the
  // fields that follow.
  EXPECT_EQ(moltest::ReadInto(read, body), body.size());
  EXPECT_EQ(recorder.Count(), 2);
  const CSynthDataSystemInfo& info = read.fSystemInfo;
  EXPECT_EQ(info.GetInternalClockRate(), 128);
  EXPECT_EQ(info.GetMasterTune(), 0);
  // The divider's bits are all zero here and read as 1, so the field travels less one.
  EXPECT_EQ(info.GetGlobalSyncBeatDivider(), 1);
  EXPECT_EQ(info.GetMidiClockSource(), CSynthDataSystemInfo::kExternal);
  EXPECT_FALSE(info.IsMidiEnabled(0));
  EXPECT_FALSE(info.IsMidiEnabled(1));
  EXPECT_EQ(info.GetChannel(1), 0);
  EXPECT_TRUE(info.IsMidiEnabled(2));
  EXPECT_EQ(info.GetChannel(2), 15);
  EXPECT_TRUE(info.IsMidiEnabled(3));
  // Route byte 0xFF gives 3 for each bus. In 0x1B, binary 00 01 10 11, the last bus has the lowest
  // two bits, which are also 3.
  EXPECT_EQ(info.GetRoute(0, 0), 3);
  EXPECT_EQ(info.GetRoute(3, 3), 3);
}

TEST(SessionAndSynthMolecules, NoteAbove127IsReportedAndSentAs127) {
  testsupport::AssertionRecorder recorder;
  // The recorder has to exist before this line, as it is the constructor that limits the note. The
  // count is checked before the body is written, so the report cannot come from writing.
  const CMPlayNote note(CMPlayNote::kNoteOn, 200);
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(moltest::Body(note), (Bytes{86, 0, 127}));
}

TEST(SessionAndSynthMolecules, TruncatedBodiesThrowStreamOverflow) {
  // Each body is complete as given, id included, so what makes reading throw is the cut. The
  // settings carry a short name, which puts cuts before and after its closing zero.
  const std::vector<std::pair<Bytes, moltest::Maker>> cases = {
      {moltest::Body(CMSynthDataDump(HighSettings("NAME"))), [] { return new CMSynthDataDump(); }},
      {{54, 5}, [] { return new CMSessionNumberDump(); }},
      {{56, 1, 5}, [] { return new CMSessionPatchRelease(); }},
      {{5, 1, 2, 3, 4}, [] { return new CMNumberOfVoicesDump(); }},
      {{7, 0x0F}, [] { return new CMSlotSelectionDump(); }},
      {{9, 0x04}, [] { return new CMSlotFocusDump(); }},
  };
  moltest::ExpectEveryCutThrows(cases);
}

TEST(SessionAndSynthMolecules, DumpsCallTheirSynthHandlers) {
  moltest::CRecordingHandlers handlers;
  CBubble bubble;
  CMSessionPatchRelease release;
  CMSlotSelectionDump selection;
  CMSlotFocusDump focus;
  CMNumberOfVoicesDump voices;
  CMSynthDataDump settings;
  for (const CMolecule* m : std::vector<const CMolecule*>{&release, &selection, &focus, &voices, &settings}) {
    m->UseOnSynth(moltest::StandIn<CSynth>(), bubble);
    // Comparing addresses shows that the handler received this very molecule and not a copy.
    EXPECT_EQ(handlers.fLast, m);
  }
  // Follows the order of the pointers in the loop above; a changed order there needs the same
  // change here.
  EXPECT_EQ(handlers.fCalls,
            (std::vector<std::string>{"HandleSessionPatchRelease", "HandleSlotSelectionDump", "HandleSlotFocusDump",
                                      "HandleNumberOfVoicesDump", "HandleSynthDataDump"}));
}

}  // namespace
