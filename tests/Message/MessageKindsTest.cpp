// Every message kind against the protocol's id table: id, class, message
// kind, coding, the directions each kind overrides (the others report),
// and that every body passes the sysex frame unchanged.

#include "portable/BubbleAndMolecules/MessageKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Message/MoleculeTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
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

// Every row of the table has a sample kind, or is built on another branch.
TEST(MessageKindsTable, EveryKindHasASample) {
  for (const SMessageKind& kind : MessageKinds::All()) {
    const bool sampled = moltest::FindSample(kind.fId) != nullptr;
    EXPECT_NE(sampled, moltest::IsBuiltElsewhere(kind.fId)) << kind.fClassName;
  }
  EXPECT_EQ(MessageKinds::kCount, moltest::KindSamples().size() + moltest::KindsBuiltElsewhere().size());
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
  moltest::CTestParamLayout fLayout;
  CMoleculeFactory fFactory;
};

TEST_P(MessageKindTest, MatchesItsRowAndOverridesExactlyItsDirections) {
  const moltest::SKindSample& sample = GetParam();
  const SMessageKind* row = MessageKinds::Find(sample.fId);
  ASSERT_NE(nullptr, row);
  EXPECT_STREQ(row->fClassName, sample.fClassName);
  const std::unique_ptr<CMolecule> molecule = sample.fMake();
  EXPECT_EQ(sample.fType, std::type_index(typeid(*molecule)));

  // Writing: the id first, the declared message kind and coding.
  moltest::SWritten written;
  const int writeReports = Reports([&] { written = moltest::Write(*molecule); });
  if (row->IsWritten()) {
    EXPECT_EQ(0, writeReports);
    ASSERT_FALSE(written.fBody.empty());
    EXPECT_EQ(sample.fId, written.fBody[0]);
    EXPECT_EQ(row->fMessageType == CMolecule::kRealTime, written.fRealTime);
    EXPECT_EQ(row->fMessageType == CMolecule::kRequest, written.fRequest);
    EXPECT_EQ(row->fMSBUsage == CMolecule::kMSBUsed, written.fCoded);
  } else {
    EXPECT_EQ(1, writeReports);
    EXPECT_TRUE(written.fBody.empty());
  }

  // Reading: an incoming kind reads its own body back to the last byte; an
  // outgoing one reports and reads nothing.
  if (row->IsRead()) {
    std::unique_ptr<CMolecule> read(fFactory.CreateMoleculeFromID(sample.fId));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(written.fBody.size(), moltest::ReadInto(*read, written.fBody));
    EXPECT_EQ(written.fBody, moltest::Body(*read)) << "read back and written again";
  } else {
    Bytes body = {sample.fId, 0, 0, 0};
    uint32_t used = 99;
    EXPECT_EQ(1, Reports([&] { used = moltest::ReadInto(*molecule, body); }));
    EXPECT_EQ(0u, used);
  }

  // Applying: the kind's own handler, once, with itself; else a report.
  moltest::CRecordingPatch patch;
  const bool toPatch = (row->fAppliedTo & SMessageKind::kToPatch) != 0;
  EXPECT_EQ(toPatch ? 0 : 1, Reports([&] { molecule->UseOnPatch(moltest::StandIn<CPatch>()); }));
  ASSERT_EQ(toPatch ? 1u : 0u, patch.fCalls.size());
  if (toPatch) {
    EXPECT_EQ(sample.fPatchHandler, patch.fCalls[0].fHandler);
    EXPECT_EQ(dynamic_cast<const void*>(molecule.get()), patch.fCalls[0].fMolecule);
  }
  moltest::CRecordingFile file;
  const bool toFile = (row->fAppliedTo & SMessageKind::kToFile) != 0;
  EXPECT_EQ(toFile ? 0 : 1, Reports([&] { molecule->UseOnFile(moltest::StandIn<CPatchFilePort>()); }));
  ASSERT_EQ(toFile ? 1u : 0u, file.fCalls.size());
  if (toFile) {
    EXPECT_EQ(sample.fFileHandler, file.fCalls[0].fHandler);
    EXPECT_EQ(dynamic_cast<const void*>(molecule.get()), file.fCalls[0].fMolecule);
  }
  // None of these kinds is applied to the synth model; the base never
  // touches the receiver.
  ASSERT_EQ(0, row->fAppliedTo & SMessageKind::kToSynth) << "needs a synth stand-in";
  CBubble bubble;
  EXPECT_EQ(1, Reports([&] { molecule->UseOnSynth(moltest::StandIn<CSynth>(), bubble); }));
  EXPECT_FALSE(molecule->IsTerminatingMolecule());
}

// Frames the body the way its writer declared it and unpacks the frame
// again; returns the payload that comes out.
Bytes ThroughTheFrame(const moltest::SWritten& written, bool voidSession) {
  if (!written.fCoded) {
    for (const unsigned char byte : written.fBody) EXPECT_LT(byte, 0x80) << "uncoded body byte";
  }
  CPortMessage::CMessageInfo info;
  info.fRawData = written.fBody.data();
  info.fSize = int32_t(written.fBody.size());
  info.fChannel = 2;
  info.fSessionNumber = 17;
  info.fCompleteMoleculeCount = 1;
  info.fRealTime = written.fRealTime;
  info.fRequest = written.fRequest;
  info.fDo8To7Convert = written.fCoded;
  info.fBubbleBegin = true;
  info.fBubbleEnd = true;
  info.fVoidSession = written.fRealTime ? false : voidSession;
  const CPortMessage message(info);  // a broken description would assert
  const Bytes frame(message.GetData(), message.GetData() + message.GetMessageSize());
  EXPECT_EQ(0xF0, frame.front());
  EXPECT_EQ(0xF7, frame.back());
  for (size_t i = 1; i + 1 < frame.size(); ++i) EXPECT_LT(frame[i], 0x80) << "frame byte " << i;
  if (!written.fRealTime) {
    EXPECT_TRUE(CSysexFrame::IsCheckSumOK(CSysexReference{frame.data(), int32_t(frame.size())}));
  }
  Bytes unpacked(frame.size() + 8);
  int32_t size = 0;
  EXPECT_TRUE(
      CSysexFrame::Unpack(frame.data(), int32_t(frame.size()), unpacked.data(), int32_t(unpacked.size()), size));
  if (size < CSysexFrame::kHeaderPlusEndingSize) return Bytes();
  return Bytes(unpacked.begin() + CSysexFrame::kPosMessageStart, unpacked.begin() + size - 1);
}

// The body goes into a framed message the way its writer declared it, and
// comes out of Unpack byte for byte.
TEST_P(MessageKindTest, BodyPassesTheFrameUnchanged) {
  const moltest::SKindSample& sample = GetParam();
  if (!MessageKinds::Find(sample.fId)->IsWritten()) GTEST_SKIP() << "never written";
  const moltest::SWritten written = moltest::Write(*sample.fMake());
  for (const bool voidSession : {false, true}) EXPECT_EQ(written.fBody, ThroughTheFrame(written, voidSession));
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
    EXPECT_EQ(written.fBody, ThroughTheFrame(written, true));
  }
}

std::string SampleName(const ::testing::TestParamInfo<moltest::SKindSample>& info) {
  return std::string(info.param.fClassName).substr(2) + "_" + std::to_string(info.param.fId);
}

// Without an installed receiver an applied molecule is reported and does
// nothing.
TEST(MessageKindsReceivers, WithoutAnInstalledReceiverApplyingIsReported) {
  const CMParamChange change;
  const CMCableDump dump;
  testsupport::AssertionRecorder recorder;
  change.UseOnPatch(moltest::StandIn<CPatch>());
  dump.UseOnFile(moltest::StandIn<CPatchFilePort>());
  EXPECT_EQ(2, recorder.Count());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MessageKindTest, ::testing::ValuesIn(moltest::KindSamples()), SampleName);

}  // namespace
