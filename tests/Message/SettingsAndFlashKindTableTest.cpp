// The kinds of the maps, patch settings, sessions, synth settings and flash:
// for each, its id, message kind and coding, the builder of an incoming
// kind, and which operations it overrides (the others report misuse).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "Message/KindRowsSettingsAndFlash.h"
#include "Message/MoleculeCodecSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "support/AssertionRecorder.h"

namespace {

using kinds::KindRow;

// Takes every row of the kind table through the life of a molecule: creation, writing, passing the
// frame, reading and applying. Rows that only go out are created directly, all others through
// their builder, whose id and destination are checked on the way. Asserts() turns reported misuse
// into a bool, so that the flags of a row can be compared with what the molecule really does. A
// new kind thus needs a row in the table and new totals in the count test.
std::unique_ptr<CMolecule> MoleculeOf(const KindRow& row) {
  if (row.direction == kinds::kOut) return std::unique_ptr<CMolecule>(row.make());
  std::unique_ptr<CMoleculeBuilder> builder(row.builder());
  EXPECT_EQ(builder->GetId(), row.id) << row.name;
  EXPECT_EQ(builder->fDestination, row.destination) << row.name;
  return std::unique_ptr<CMolecule>(builder->BuildMolecule());
}

// Whether the call reported misuse.
template <typename Call>
bool Asserts(Call&& call) {
  // A recorder for each call keeps the reports of one operation from being counted for the next.
  testsupport::AssertionRecorder recorder;
  call();
  return !recorder.None();
}

TEST(SettingsAndFlashKinds, TableHoldsEveryKindOnceWithTheRightCounts) {
  const auto rows = kinds::SettingsAndFlashRows();
  std::set<unsigned> ids;
  int incoming = 0;
  for (const auto& row : rows) {
    // The second member of insert's result is false if the id is already in the set, so a repeated
    // id fails under the name of its row.
    EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    // Counts every row that is not purely outgoing, which leaves 37 - 17 = 20 rows that only go
    // out.
    if (row.direction != kinds::kOut) ++incoming;
  }
  EXPECT_EQ(rows.size(), 37u);
  EXPECT_EQ(incoming, 17);  // with the other twelve, the factory's 29
}

TEST(SettingsAndFlashKinds, IdKindCodingAndOverriddenOperations) {
  codec::RecordingHandlers handlers;
  for (const auto& row : kinds::SettingsAndFlashRows()) {
    SCOPED_TRACE(row.name);
    const std::unique_ptr<CMolecule> molecule = MoleculeOf(row);
    ASSERT_NE(molecule, nullptr);

    if (row.direction == kinds::kIn) {
      // A kind that only comes in has no writer, so an attempt to write it must be reported.
      EXPECT_TRUE(Asserts([&] { codec::Write(*molecule); }));
    } else {
      codec::Written written;
      EXPECT_FALSE(Asserts([&] { written = codec::Write(*molecule); }));
      ASSERT_FALSE(written.body.empty());
      EXPECT_EQ(written.body[0], row.id);
      EXPECT_FALSE(written.realTime);
      EXPECT_EQ(written.request, row.messageType == CMolecule::kRequest);
      EXPECT_EQ(written.needs8To7, row.needs8To7);
      const codec::Bytes received = codec::ThroughFrame(written.body, written.needs8To7);
      // The frame hands over one byte more than the body, so the last byte is left out of the
      // comparison.
      EXPECT_EQ(codec::Bytes(received.begin(), received.end() - 1), written.body);
    }

    if (row.direction == kinds::kOut) {
      EXPECT_TRUE(Asserts([&] { codec::Read(*molecule, {row.id, 0, 0, 0}); }));
    } else {
      // As the synthesizer sends it: 8-to-7 coded, and plain when no byte
      // needs the coding.
      const bool plainFits = std::all_of(row.body.begin(), row.body.end(), [](unsigned char b) { return b < 0x80; });
      for (bool coded : {false, true}) {
        // A body byte of 0x80 or above does not fit in the 7 data bits of a plain MIDI byte, so
        // such a body is tried only in coded form.
        if (!coded && !plainFits) continue;
        const codec::Bytes received = codec::ThroughFrame(row.body, coded);
        ASSERT_EQ(received.size(), row.body.size() + 1);
        uint32_t used = 0;
        EXPECT_FALSE(Asserts([&] { used = codec::Read(*molecule, received, false); }));
        // Reading must stop at the end of the body and leave the extra last byte unused.
        EXPECT_EQ(used, row.body.size());
      }
    }

    CBubble bubble;
    // The handlers are shared by all rows, so calls from the row before must go first.
    handlers.fCalls.clear();
    // This and the next two checks work both ways: an operation marked in the row must run without
    // a report, and an unmarked one must report.
    EXPECT_EQ(Asserts([&] { molecule->UseOnPatch(codec::StandIn<CPatch>()); }), !row.patch);
    EXPECT_EQ(Asserts([&] { molecule->UseOnSynth(codec::StandIn<CSynth>(), bubble); }), !row.synth);
    EXPECT_EQ(Asserts([&] { molecule->UseOnFile(codec::StandIn<CPatchFilePort>()); }), !row.file);
    // Kinds 85 and 86 accept UseOnPatch but call no handler, so they add nothing for it. A row
    // marked for patch and file otherwise expects 2 calls.
    const size_t expectedCalls = (row.patch && row.id != 85 && row.id != 86) + row.synth + row.file;
    EXPECT_EQ(handlers.fCalls.size(), expectedCalls);
    EXPECT_FALSE(molecule->IsTerminatingMolecule());
  }
}

TEST(SettingsAndFlashKinds, WithoutInstalledReceiverAnAppliedDumpIsReported) {
  // No RecordingHandlers is created in this test. It therefore depends on earlier tests leaving no
  // receiver installed behind them.
  CMKnobMapDump dump;
  testsupport::AssertionRecorder recorder;
  dump.UseOnPatch(codec::StandIn<CPatch>());
  EXPECT_EQ(recorder.Count(), 1);
}

}  // namespace
