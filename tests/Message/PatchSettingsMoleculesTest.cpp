// Patch header, patch name and current notes dumps, their requests and the
// controller-snapshot command: bit layouts, round trips, fallbacks.

#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Message/MoleculeTestSupport.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::CBitWriter;
using moltest::Bytes;

// The header body as the field table lays it out.
Bytes HeaderBody(const CPatchHeader& h) {
  CBitWriter w;
  // The body opens with the id byte, 33 for this molecule; the 77 bits after it are the fields.
  w.Put(8, 33);
  w.Put(7, h.fKBRangeMin).Put(7, h.fKBRangeMax).Put(7, h.fVelRangeMin).Put(7, h.fVelRangeMax);
  w.Put(5, h.fBendRange).Put(7, h.fPortamentoTime);
  w.Put(1, h.fPortamentoMode == CPatchHeader::kAuto).Put(1, h.fPedalMode == CPatchHeader::kSustain);
  // The voice count travels less one, so 1 to 32 fits in 5 bits. The splitter position is split
  // into a high and a low part of 7 bits: 600 becomes 4 and 88, as 4 * 128 + 88 = 600.
  w.Put(5, h.fVoiceCount - 1u).Put(7, unsigned(h.fSplitterPos) >> 7).Put(7, unsigned(h.fSplitterPos) & 127);
  // Adding 2 makes the shift unsigned: -2 to 2 becomes 0 to 4, which fits in 3 bits.
  w.Put(3, unsigned(h.fOctaveShift + 2));
  for (bool visible : h.fVisibleCabelGroups) w.Put(1, visible);
  w.Put(1, h.fMonoVoiceRetrig).Put(1, h.fPolyVoiceRetrig);
  for (bool visible : h.fVisibleMorphGroups) w.Put(1, visible);
  return w.Result();
}

void ExpectSameHeader(const CPatchHeader& a, const CPatchHeader& b) {
  EXPECT_TRUE(a == b);  // every field but the view settings' order
  // Comparing the bytes as well checks each cable and morph visibility flag in its own position.
  EXPECT_EQ(HeaderBody(a), HeaderBody(b));
}


TEST(PatchSettingsMolecules, BodiesAreBitForBitAsSpecified) {
  // The expected bytes leave out the id byte, which is why the requests have an empty list. In the
  // notes example 0x80 is the mono note 64 in 7 bits; two zero velocities and a count field of 0
  // (one voice) bring it to 26 bits, so the first poly note, again 64, sets bit 26, the 0x20 in
  // the fourth byte.
  const std::vector<moltest::BodyExample> examples = {
      {"default header", [] { return new CMPatchHeaderDump(); },
       {0x01, 0xFC, 0x07, 0xF1, 0x00, 0x40, 0x12, 0xC2, 0xFF, 0xF8}},
      {"16-character name without terminator", [] { return new CMPatchNameDump("ABCDEFGHIJKLMNOP"); },
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}},
      {"17 characters are cut to 16", [] { return new CMPatchNameDump("ABCDEFGHIJKLMNOPQ"); },
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}},
      {"empty name", [] { return new CMPatchNameDump(""); }, {0x00}},
      {"one voice: 47 bits", [] { return new CMCurrentNotesDump(); }, {0x80, 0, 0, 0x20, 0, 0}},
      {"controller snapshot", [] { return new CMSendCtrlSnap(); }, {}},
      {"header request", [] { return new CMPatchHeaderRequest(); }, {}},
      {"name request", [] { return new CMPatchNameRequest(); }, {}},
      {"notes request", [] { return new CMCurrentNotesRequest(); }, {}},
  };
  moltest::ExpectBodies(examples);
}

TEST(PatchSettingsMolecules, DefaultHeaderSplitterTravelsInTwoSevenBitParts) {
  const Bytes body = moltest::Body(CMPatchHeaderDump());
  // Skips 55 bits: the id, the four range limits, bend range, portamento time, the two mode flags
  // and the voice count. The reader then stands on the high part of the splitter position.
  moltest::CBitReader bits(body, 8 + 7 * 4 + 5 + 7 + 1 + 1 + 5);
  EXPECT_EQ(bits.Bits(7), 4u);
  EXPECT_EQ(bits.Bits(7), 88u);
  EXPECT_EQ(body, HeaderBody(CPatchHeader()));
}

TEST(PatchSettingsMolecules, HeaderRoundTripsAtTheEndsOfEveryField) {
  CPatchHeader low;
  low.SetKBRangeMin(0);
  low.SetKBRangeMax(0);
  low.SetVelRangeMin(0);
  low.SetVelRangeMax(0);
  low.SetBendRange(0);
  low.SetPortamentoTime(0);
  low.SetPortamentoMode(CPatchHeader::kNormal);
  low.SetPedalMode(CPatchHeader::kOnOff);
  low.SetVoiceCount(1);
  low.SetSplitterPos(0);
  low.SetOctaveShift(-2);
  low.SetMonoVoiceRetrig(false);
  low.SetPolyVoiceRetrig(false);
  // Low shows the even cable colours and high, further down, the odd ones. Alternating flags
  // reveal a shift by one place, which a row of equal flags would hide.
  for (unsigned char c = 0; c < 7; ++c) low.SetVisibleCableColor(c, c % 2 == 0);
  for (unsigned char g = 0; g < 4; ++g) low.SetVisibleMorphGroup(g, g == 3);

  CPatchHeader high;
  high.SetKBRangeMin(127);
  high.SetKBRangeMax(127);
  high.SetVelRangeMin(127);
  high.SetVelRangeMax(127);
  high.SetBendRange(24);
  high.SetPortamentoTime(127);
  high.SetPortamentoMode(CPatchHeader::kAuto);
  high.SetPedalMode(CPatchHeader::kSustain);
  high.SetVoiceCount(32);
  high.SetSplitterPos(CPatchHeader::kMaxSplitterPos);
  high.SetOctaveShift(2);
  // The retrigger and morph group flags of this header keep their defaults, which are on, as the
  // last two bytes of the default body show.
  for (unsigned char c = 0; c < 7; ++c) high.SetVisibleCableColor(c, c % 2 == 1);

  for (const CPatchHeader* header : {&low, &high}) {
    CMPatchHeaderDump read;
    // Collects reports from both writing and reading; none may come, since the limits themselves
    // are valid values.
    testsupport::AssertionRecorder none;
    moltest::RoundTrip(CMPatchHeaderDump(*header), read);
    EXPECT_TRUE(none.None());
    ExpectSameHeader(read.fHeader, *header);
    EXPECT_EQ(moltest::Body(CMPatchHeaderDump(*header)), HeaderBody(*header));
  }
}

TEST(PatchSettingsMolecules, ReceivedHeaderValuesOutOfRangeFallBack) {
  // Bend range field 31 (reported, 0) and octave shift field 7 (quietly 0).
  moltest::CBitWriter w;
  // Zeroes fill the fields that are not under test. The second 31 is the voice count field, which
  // reads as 31 + 1 = 32 and is in range, while shift field 7 would mean 7 - 2 = 5.
  w.Put(8, 33).Put(28, 0).Put(5, 31).Put(7, 0).Put(2, 0).Put(5, 31).Put(14, 0).Put(3, 7).Put(13, 0);
  CMPatchHeaderDump read;
  testsupport::AssertionRecorder recorder;
  moltest::ReadInto(read, w.Result());
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(read.fHeader.GetBendRange(), 0);
  EXPECT_EQ(read.fHeader.GetOctaveShift(), 0);
  EXPECT_EQ(read.fHeader.GetVoiceCount(), 32);
  EXPECT_EQ(read.fHeader.GetPedalMode(), CPatchHeader::kOnOff);
}

TEST(PatchSettingsMolecules, HeaderWithShiftOutsideItsRangeIsReportedAndSentUnshifted) {
  CMPatchHeaderDump dump;
  // Set on the field itself, without the setter, so that the value 3 is still there when the dump
  // is written.
  dump.fHeader.fOctaveShift = 3;
  testsupport::AssertionRecorder recorder;
  const Bytes body = moltest::Body(dump);
  EXPECT_EQ(recorder.Count(), 1);
  // The default header has shift 0, so equal bodies mean that the shift was replaced by 0 and no
  // other field was disturbed.
  EXPECT_EQ(body, HeaderBody(CPatchHeader()));
}

TEST(PatchSettingsMolecules, NamesRoundTripAtEveryLength) {
  for (const std::string& name : {std::string(), std::string("A"), std::string("ABCDEFGHIJKLMNO"),
                                  std::string("ABCDEFGHIJKLMNOP"), std::string("ABCDEFGHIJKLMNOPQ")}) {
    CMPatchNameDump read;
    moltest::RoundTrip(CMPatchNameDump(name), read);
    EXPECT_EQ(read.fPatchName, name.substr(0, 16));
    // One id byte, then the characters and a zero, at most 16 bytes together. An empty name gives
    // 2 bytes and 15 characters give 17; 16 and 17 characters also give 17, with no room for the
    // zero.
    EXPECT_EQ(moltest::Body(CMPatchNameDump(name)).size(), 1 + std::min<size_t>(name.size() + 1, 16));
  }
}

TEST(PatchSettingsMolecules, NameCharacterAbove127IsReported) {
  testsupport::AssertionRecorder recorder;
  // The last character is 0x8E, or 142. Only a lower bound is checked, so the number of reports
  // for one character is left open.
  moltest::Write(CMPatchNameDump("Caf\x8E"));
  EXPECT_GE(recorder.Count(), 1);
}

TEST(PatchSettingsMolecules, NotesRoundTripWithOneAndAllVoices) {
  for (unsigned char count : {1, 2, 31, 32}) {
    CVoiceList list;
    list.fMono.SetNote(127);
    list.fMono.SetVelOn(1);
    list.fMono.SetVelOff(126);
    list.SetCount(count);
    // All 32 voices are filled whatever the count, so a voice sent beyond the count would be
    // noticed on reading. The formulas give each voice its own values within 0 to 127; the highest
    // note is 31 * 4 = 124.
    for (unsigned char v = 0; v < 32; ++v) {
      list.fPoly[v].SetNote(v * 4);
      list.fPoly[v].SetVelOn(127 - v);
      list.fPoly[v].SetVelOff(v);
    }
    const CMCurrentNotesDump dump(list);
    // The mono voice and the count take 21 + 5 = 26 bits and each poly voice takes 21, rounded up
    // to whole bytes behind the id. Two voices need 68 bits, so 9 bytes and 10 with the id.
    EXPECT_EQ(moltest::Body(dump).size(), 1 + (26 + 21 * count + 7) / 8u);
    CMCurrentNotesDump read;
    moltest::RoundTrip(dump, read);
    EXPECT_EQ(read.fList.GetCount(), count);
    EXPECT_EQ(read.fList.fMono.fNote, 127);
    EXPECT_EQ(read.fList.fMono.fVelOn, 1);
    EXPECT_EQ(read.fList.fMono.fVelOff, 126);
    for (unsigned char v = 0; v < count; ++v) {
      EXPECT_EQ(read.fList.fPoly[v].fNote, v * 4);
      EXPECT_EQ(read.fList.fPoly[v].fVelOn, 127 - v);
      EXPECT_EQ(read.fList.fPoly[v].fVelOff, v);
    }
    for (unsigned char v = count; v < 32; ++v) EXPECT_EQ(read.fList.fPoly[v].fNote, 64);  // untouched
  }
}

TEST(PatchSettingsMolecules, NotesCountOutsideTheListIsReportedAndBoundedOnWriting) {
  CMCurrentNotesDump dump;
  // Assigned directly because SetCount would already limit it to 32. The writer has to bound the
  // value itself, or it would run past the 32 voices of the list.
  dump.fList.fCount = 40;
  testsupport::AssertionRecorder recorder;
  CMCurrentNotesDump read;
  moltest::RoundTrip(dump, read);
  // The recorder covers the whole round trip, so the single report also shows that the bounded
  // body reads back without a further one.
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(read.fList.GetCount(), 32);
}

TEST(PatchSettingsMolecules, TruncatedBodiesThrowStreamOverflow) {
  CVoiceList list;
  list.SetCount(3);
  // Pairs a complete body with a maker for the molecule that reads it. The three-letter name ends
  // in a zero, so even a cut that removes nothing but this zero must throw.
  const std::vector<std::pair<Bytes, moltest::Maker>> cases = {
      {moltest::Body(CMPatchHeaderDump()), [] { return new CMPatchHeaderDump(); }},
      {moltest::Body(CMPatchNameDump("ABC")), [] { return new CMPatchNameDump(); }},
      {moltest::Body(CMCurrentNotesDump(list)), [] { return new CMCurrentNotesDump(); }},
  };
  moltest::ExpectEveryCutThrows(cases);
}

TEST(PatchSettingsMolecules, DumpsCallTheirHandlersAndTheSnapshotChangesNothing) {
  moltest::CRecordingHandlers handlers;
  CMPatchHeaderDump header;
  CMPatchNameDump name("N");
  CMCurrentNotesDump notes;
  header.UseOnPatch(handlers);
  header.UseOnFile(moltest::StandIn<CPatchFilePort>());
  name.UseOnPatch(handlers);
  EXPECT_EQ(handlers.fLast, &name);
  notes.UseOnPatch(handlers);
  notes.UseOnFile(moltest::StandIn<CPatchFilePort>());
  CMSendCtrlSnap().UseOnPatch(handlers);
  // Six calls were made but five names are expected: the snapshot accepts UseOnPatch without
  // calling a handler.
  EXPECT_EQ(handlers.fCalls,
            (std::vector<std::string>{"HandlePatchHeaderDump", "WriteHeaderDump", "HandlePatchNameDump",
                                      "HandleCurrentNotesDump", "WriteCurrentNotesDump"}));
  // Starts only here, so the count belongs to the name's UseOnFile call alone.
  testsupport::AssertionRecorder recorder;
  name.UseOnFile(moltest::StandIn<CPatchFilePort>());  // the name has no file section
  EXPECT_EQ(recorder.Count(), 1);
}

}  // namespace
