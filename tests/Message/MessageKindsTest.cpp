// Every message kind against the protocol's id table, stated in the test's
// own rows: id, class, direction, message kind, coding, destination, the
// receivers each kind is applied to (the others report), and that every
// body passes the sysex frame unchanged.

#include "portable/BubbleAndMolecules/MessageKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Message/MessageKindSamples.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "support/AssertionRecorder.h"

namespace {

using moltest::Bytes;

TEST(MessageKindsTable, HoldsEveryKindOnceWithConsistentColumns) {
  const auto& kinds = MessageKinds::All();
  EXPECT_EQ(67u, kinds.size());
  std::set<unsigned> ids;
  std::set<std::string> names;
  int incoming = 0;
  for (const SMessageKind& kind : kinds) {
    SCOPED_TRACE(kind.fClassName);
    EXPECT_TRUE(ids.insert(kind.fId).second) << "id twice";
    EXPECT_TRUE(names.insert(kind.fClassName).second) << "class twice";
    EXPECT_LT(kind.fId, 126) << "126 and 127 are reply tokens";
    EXPECT_EQ("CM", std::string(kind.fClassName).substr(0, 2));
    // Only incoming kinds have a destination.
    EXPECT_EQ(kind.IsRead(), kind.fDestination != CMoleculeBuilder::kUninitialized);
    if (kind.IsRead()) ++incoming;
    // Requests and the in-only reports are applied nowhere but where the
    // table says; a request is never read.
    if (kind.fDirection == SMessageKind::kOut && kind.fMessageType == CMolecule::kRequest) {
      EXPECT_EQ(SMessageKind::kNone, kind.fAppliedTo);
    }
    EXPECT_EQ(&kind, MessageKinds::Find(kind.fId));
  }
  EXPECT_EQ(29, incoming);
  // Ids without a kind.
  for (unsigned id : {0u, 1u, 14u, 18u, 25u, 31u, 36u, 41u, 43u, 45u, 57u, 63u, 65u, 68u, 73u, 87u, 89u, 92u,
                      95u, 106u, 111u, 113u, 125u, 126u, 127u, 128u, 200u, 255u}) {
    EXPECT_EQ(nullptr, MessageKinds::Find(id)) << id;
  }
}

TEST(MessageKindsTable, PointsThatHoldExactlyAsStated) {
  EXPECT_EQ(CMolecule::kRequest, MessageKinds::Find(9)->fMessageType);
  EXPECT_EQ(CMolecule::kNormal, MessageKinds::Find(40)->fMessageType);
  EXPECT_EQ(CMolecule::kNormal, MessageKinds::Find(104)->fMessageType);
  EXPECT_EQ(SMessageKind::kToPatch, MessageKinds::Find(85)->fAppliedTo);
  EXPECT_EQ(SMessageKind::kToPatch, MessageKinds::Find(86)->fAppliedTo);
  EXPECT_EQ(CMolecule::kRealTime, MessageKinds::Find(47)->fMessageType);
  EXPECT_EQ(CMoleculeBuilder::kPatch, MessageKinds::Find(47)->fDestination);
}

// The stated table and the program's agree, row by row.
TEST(MessageKindsTable, EveryKindHasARowStatedHereThatAgrees) {
  std::set<unsigned> ids;
  int incoming = 0;
  for (const moltest::SKindSample& sample : moltest::KindSamples()) {
    SCOPED_TRACE(sample.fClassName);
    EXPECT_TRUE(ids.insert(sample.fId).second) << "id twice";
    if (sample.IsRead()) ++incoming;
    const SMessageKind* kind = MessageKinds::Find(sample.fId);
    ASSERT_NE(nullptr, kind);
    EXPECT_STREQ(kind->fClassName, sample.fClassName);
    EXPECT_EQ(kind->fDirection, sample.fDirection);
    if (sample.IsWritten()) {
      EXPECT_EQ(kind->fMessageType, sample.fMessageType);
      EXPECT_EQ(kind->fMSBUsage == CMolecule::kMSBUsed, sample.fCoded);
    }
    EXPECT_EQ(kind->fDestination, sample.fDestination);
    EXPECT_EQ(kind->fAppliedTo, sample.fAppliedTo);
  }
  EXPECT_EQ(MessageKinds::kCount, moltest::KindSamples().size());
  EXPECT_EQ(29, incoming);
}

// Calls `use` with assertions recorded; returns how many fired.
template <typename Use>
int Reports(Use&& use) {
  testsupport::AssertionRecorder recorder;
  use();
  return recorder.Count();
}

class MessageKindTest : public ::testing::TestWithParam<moltest::SKindSample> {
 protected:
  std::unique_ptr<CMolecule> Sample(const moltest::SKindSample& sample) {
    if (sample.fMake) return sample.fMake();
    return std::unique_ptr<CMolecule>(fFactory.CreateMoleculeFromID(sample.fId));
  }

  moltest::CTestParamLayout fLayout;
  CMoleculeFactory fFactory;
};

TEST_P(MessageKindTest, MatchesItsRowAndOverridesExactlyItsDirections) {
  const moltest::SKindSample& sample = GetParam();
  const std::unique_ptr<CMolecule> molecule = Sample(sample);
  ASSERT_NE(nullptr, molecule);
  const CMolecule& made = *molecule;
  EXPECT_EQ(sample.fType, std::type_index(typeid(made)));

  // Writing: the id first, the declared message kind and coding.
  moltest::SWritten written;
  const int writeReports = Reports([&] { written = moltest::Write(*molecule); });
  if (sample.IsWritten()) {
    EXPECT_EQ(0, writeReports);
    ASSERT_FALSE(written.fBody.empty());
    EXPECT_EQ(sample.fId, written.fBody[0]);
    EXPECT_EQ(sample.fMessageType == CMolecule::kRealTime, written.fRealTime);
    EXPECT_EQ(sample.fMessageType == CMolecule::kRequest, written.fRequest);
    EXPECT_EQ(sample.fCoded, written.fCoded);
  } else {
    EXPECT_EQ(1, writeReports);
    EXPECT_TRUE(written.fBody.empty());
  }

  // Reading: an incoming kind reads a valid body to its last byte as the
  // synthesizer sends it, 8-to-7 coded, and plain when no byte needs the
  // coding; an outgoing one reports and reads nothing.
  std::unique_ptr<CMolecule> applied;
  if (sample.IsRead()) {
    const Bytes body = moltest::SentBody(sample);
    const bool plainFits = std::all_of(body.begin(), body.end(), [](unsigned char b) { return b < 0x80; });
    for (const bool coded : {false, true}) {
      if (!coded && !plainFits) continue;
      const Bytes received = moltest::ThroughFrame(body, coded);
      ASSERT_EQ(received.size(), body.size() + 1);
      std::unique_ptr<CMolecule> read(fFactory.CreateMoleculeFromID(sample.fId));
      ASSERT_NE(nullptr, read);
      uint32_t used = 0;
      EXPECT_EQ(0, Reports([&] { used = moltest::ReadInto(*read, received, false); }));
      EXPECT_EQ(body.size(), used);
      if (sample.fSent.empty()) {
        EXPECT_EQ(body, moltest::Body(*read)) << "read back and written again";
      }
      applied = std::move(read);
    }
  } else {
    Bytes body = {sample.fId, 0, 0, 0};
    uint32_t used = 99;
    EXPECT_EQ(1, Reports([&] { used = moltest::ReadInto(*molecule, body); }));
    EXPECT_EQ(0u, used);
    applied = Sample(sample);
  }

  // Applying: the kind's own handler, once, with itself; else a report.
  moltest::CRecordingHandlers handlers;
  auto expectApplied = [&](unsigned char receiver, const char* handler, bool passesItself, auto&& use) {
    handlers.fCalls.clear();
    handlers.fLast = nullptr;
    const bool appliedThere = (sample.fAppliedTo & receiver) != 0;
    EXPECT_EQ(appliedThere ? 0 : 1, Reports(use)) << "receiver " << int(receiver);
    const std::string name = appliedThere ? handler : "";
    ASSERT_EQ(name.empty() ? 0u : 1u, handlers.fCalls.size()) << "receiver " << int(receiver);
    if (name.empty()) return;
    EXPECT_EQ(name, handlers.fCalls[0]);
    if (passesItself) {
      EXPECT_EQ(dynamic_cast<const void*>(applied.get()), handlers.fLast);
    }
  };
  expectApplied(SMessageKind::kToPatch, sample.fPatchHandler, true,
                [&] { applied->UseOnPatch(handlers); });
  expectApplied(SMessageKind::kToFile, sample.fFileHandler, true,
                [&] { applied->UseOnFile(moltest::StandIn<CPatchFilePort>()); });
  CBubble bubble;
  expectApplied(SMessageKind::kToSynth, sample.fSynthHandler, false,
                [&] { applied->UseOnSynth(moltest::StandIn<CSynth>(), bubble); });
  EXPECT_FALSE(applied->IsTerminatingMolecule());
}

// The kinds the editor writes (an incoming one writes nothing).
class WrittenKindTest : public MessageKindTest {};

std::vector<moltest::SKindSample> WrittenKinds() {
  std::vector<moltest::SKindSample> written;
  for (const moltest::SKindSample& sample : moltest::KindSamples())
    if (sample.IsWritten()) written.push_back(sample);
  return written;
}

// The body goes into a framed message the way its writer declared it, and
// comes out of Unpack byte for byte.
TEST_P(WrittenKindTest, BodyPassesTheFrameUnchanged) {
  const moltest::SKindSample& sample = GetParam();
  const moltest::SWritten written = moltest::Write(*Sample(sample));
  for (const bool voidSession : {false, true}) {
    EXPECT_EQ(written.fBody, moltest::Payload(moltest::ThroughFrame(written, voidSession)));
  }
}

TEST(MessageFrameTest, LargestBodiesPassTheFrameUnchanged) {
  moltest::CTestParamLayout layout;
  CMCableDump cables;
  for (unsigned n = 0; n < CMCableDump::kMaxCables; ++n) {
    cables.CableListPushBack(CCableSegmentSpec(CConnector(127, 63, true), CConnector(127, 63, false),
                                               static_cast<ECableColor>(n % 7)));
  }
  CMModuleParamDump params;
  CMModuleCustomDataDump customs;
  for (unsigned id = 1; id <= 127; ++id) {
    params.AddParam(static_cast<unsigned char>(id), moltest::Values({127, 1}), 127);
    customs.AddCustomData(static_cast<unsigned char>(id), new CCustomData(moltest::Custom({0xFF, 0x80, 0x7F})));
  }
  for (const CMolecule* molecule : std::initializer_list<const CMolecule*>{&cables, &params, &customs}) {
    const moltest::SWritten written = moltest::Write(*molecule);
    EXPECT_GT(written.fBody.size(), 300u);
    EXPECT_EQ(written.fBody, moltest::Payload(moltest::ThroughFrame(written, true)));
  }
}

std::string SampleName(const ::testing::TestParamInfo<moltest::SKindSample>& info) {
  return std::string(info.param.fClassName).substr(2) + "_" + std::to_string(info.param.fId);
}

// The patch is handed to the molecule applied to it; the synth model and
// the file writer are reached through installed receivers. Without one, a
// molecule applied there is reported and does nothing.
TEST(MessageKindsReceivers, WithoutAnInstalledReceiverApplyingIsReported) {
  const CMSlotFocusDump focus;
  const CMCableDump dump;
  testsupport::AssertionRecorder recorder;
  const CMKnobMapDump knobs;
  const CBubble bubble;
  focus.UseOnSynth(moltest::StandIn<CSynth>(), bubble);
  dump.UseOnFile(moltest::StandIn<CPatchFilePort>());
  knobs.UseOnFile(moltest::StandIn<CPatchFilePort>());
  EXPECT_EQ(3, recorder.Count());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MessageKindTest, ::testing::ValuesIn(moltest::KindSamples()), SampleName);
INSTANTIATE_TEST_SUITE_P(EveryWrittenKind, WrittenKindTest, ::testing::ValuesIn(WrittenKinds()), SampleName);

}  // namespace
