// The synth model with its bubble port, synth port and port manager against
// the simulated synthesizer on the loopback service, under the test clock:
// a full connection per model (found, then everything fetched in order),
// an edit, a patch download, a flash load and a store; then a table of
// injected faults and what each must end in.

#include <gtest/gtest.h>

#include "Port/LinkTestSupport.h"
#include "Synth/SynthTestSupport.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/Port/BubblePort.h"
#include "portable/Synth/FlashData.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/Utility/AssortedUtils.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using namespace synthtest;
using simsynth::Fault;
using simsynth::Model;
namespace id = simsynth::id;

struct ModelCase {
  Model fModel;
  int fSlots;
  int fBanks;
  CSynth::EPhysicalPanelType fPanel;
};

const ModelCase kModels[] = {{Model::kKeyboard, 4, 9, CSynth::kQuorvexPanel},
                             {Model::kRack, 4, 9, CSynth::kQuorvexPanel},
                             {Model::kSmall, 1, 1, CSynth::kPinnetPanel}};

// The answered frames the synthesizer received, as (slot, molecule ids).
std::vector<std::pair<int, std::vector<int>>> Requests(const simsynth::SimSynth& sim) {
  std::vector<std::pair<int, std::vector<int>>> requests;
  for (const simsynth::LoggedMessage& m : sim.Log()) {
    if (!m.frame || m.realTime) continue;
    std::vector<int> ids;
    for (const Bytes& body : m.bodies) ids.push_back(body[0]);
    requests.emplace_back(m.info.slot, ids);
  }
  return requests;
}

std::string StatusText(int32_t id) { return Utils::GetResourceString(id); }

void Rename(CSynth& synth, int slot, const std::string& name) {
  CBubble bubble;
  bubble.push_back(new CMPatchNameDump(name));
  bubble.fSlot = static_cast<unsigned char>(slot);
  synth.SendPatchUserBubble(bubble);
}

class SynthLinkTest : public testing::TestWithParam<ModelCase> {};

TEST_P(SynthLinkTest, AFullConnectionFetchesEverythingInOrder) {
  const ModelCase& c = GetParam();
  SynthLink link(c.fModel);
  link.fSim.SetNamesPerDump(2);
  link.fSim.SetFlashPatch(0, 3, "Alpha", {});
  link.fSim.SetFlashPatch(0, 98, "Omega", {});
  link.fSim.SetFlashPatch(c.fBanks - 1, 0, "Last", {});
  link.fSim.SetSlotPatch(0, "In slot A", {});
  link.fSim.State().settings.name = "Studio";
  link.Open();
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));

  CSynth& synth = *link.Synth();
  EXPECT_EQ(synth.GetNumberOfSlots(), c.fSlots);
  EXPECT_EQ(synth.GetFlashData()->kBankCount, c.fBanks);
  EXPECT_EQ(synth.kPhysicalPaneltype, c.fPanel);
  EXPECT_EQ(link.fManager->fPort[0].fSynthPort->GetInfoString(), "Studio");
  EXPECT_EQ(link.fPatches.InSlot(synth, 0)->fName, "In slot A");

  // Settings, selection, focus and voices in one bubble; then slot by slot
  // the session number and the patch's own data; then the names.
  std::vector<std::pair<int, std::vector<int>>> expected = {
      {0, {id::kSynthDataRequest, id::kSlotSelectionRequest, id::kSlotFocusRequest, id::kVoicesRequest}}};
  for (int slot = 0; slot < c.fSlots; ++slot) {
    expected.push_back({slot, {id::kSessionNumberRequest}});
    expected.push_back({slot, {id::kPatchHeaderRequest}});
    expected.push_back({slot, {id::kPatchNameRequest}});
  }
  const int nameRequests = 2;  // two names per dump: three names take two
  for (int i = 0; i < nameRequests; ++i) expected.push_back({0, {id::kFlashDataRequest}});
  EXPECT_EQ(Requests(link.fSim), expected);

  const CFlashData& flash = *synth.GetFlashData();
  EXPECT_EQ(flash.GetEntry(CFlashEntry(0, 3)), "Alpha");
  EXPECT_EQ(flash.GetEntry(CFlashEntry(0, 98)), "Omega");
  EXPECT_EQ(flash.GetEntry(CFlashEntry(static_cast<unsigned char>(c.fBanks - 1), 0)), "Last");
  EXPECT_NE(flash.fChangedTimeStampMS, 0u);
  // The second name request starts after the last name of the first dump.
  const simsynth::LoggedMessage* last = nullptr;
  for (const auto& m : link.fSim.Log())
    if (m.frame && !m.bodies.empty() && m.bodies[0][0] == id::kFlashDataRequest) last = &m;
  ASSERT_NE(last, nullptr);
  if (c.fBanks == 1) {
    // On the one-bank model Last is bank 0, program 0: it and Alpha fill
    // the first dump.
    EXPECT_EQ(last->bodies[0], (Bytes{id::kFlashDataRequest, 0, 4}));
  } else {
    // After program 98 the next bank.
    EXPECT_EQ(last->bodies[0], (Bytes{id::kFlashDataRequest, 1, 0}));
  }
}

TEST_P(SynthLinkTest, AnEditADownloadAFlashLoadAndAStoreEndAsStated) {
  const ModelCase& c = GetParam();
  SynthLink link(c.fModel);
  link.fSim.SetFlashPatch(0, 5, "From flash", {});
  link.Open();
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  CSynth& synth = *link.Synth();
  const int slot = c.fSlots - 1;

  // An edit: locked until answered, then applied on the synthesizer.
  Rename(synth, slot, "Edited");
  EXPECT_TRUE(synth.IsSynthLocked());
  EXPECT_TRUE(synth.IsSlotLocked(slot));
  ASSERT_TRUE(link.RunUntil([&] { return !synth.IsSynthLocked(); }));
  EXPECT_EQ(link.fSim.SlotPatchName(slot), "Edited");

  // A download: the whole patch behind its destination, then the new
  // session number is asked; the slot stays locked until it is known.
  StandInPatch* down = link.fPatches.Download(synth, slot, "Downloaded", 7);
  EXPECT_TRUE(synth.IsSlotLocked(slot));
  EXPECT_EQ(link.fManager->GetFocusedSlot(0), slot);
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  EXPECT_EQ(link.fSim.SlotPatchName(slot), "Downloaded");
  EXPECT_EQ(link.fSim.SlotHeader(slot).bendRange, 7);
  EXPECT_EQ(synth.GetSessionNumber(slot), link.fSim.SlotSession(slot));
  EXPECT_EQ(link.fPatches.InSlot(synth, slot), down);

  // A flash load: the synthesizer releases the slot's patch; a new empty
  // patch takes the slot and fills itself from it.
  link.fPatches.fUploads.clear();
  synth.GetFlashData()->LoadPatch(CFlashEntry(0, 5), slot);
  EXPECT_EQ(synth.GetFlashData()->fCurrentAction, CFlashData::kLoad);
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  EXPECT_EQ(synth.GetFlashData()->fLastResult, CFlashData::kOK);
  EXPECT_EQ(synth.GetFlashData()->fCurrentAction, CFlashData::kNoAction);
  ASSERT_EQ(link.fPatches.fUploads.size(), 1u);
  EXPECT_EQ(link.fPatches.fUploads[0].slot, slot);
  EXPECT_TRUE(link.fPatches.fUploads[0].window);  // auto-upload is on
  EXPECT_EQ(link.fPatches.InSlot(synth, slot)->fName, "From flash");
  EXPECT_EQ(down->fSynth, nullptr);  // the downloaded patch is local now
  EXPECT_EQ(synth.GetSessionNumber(slot), link.fSim.SlotSession(slot));

  // A store: the mirror learns the name, the usage and the result.
  synth.GetFlashData()->StorePatch(CFlashEntry(0, 9), slot);
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  EXPECT_EQ(synth.GetFlashData()->fLastResult, CFlashData::kOK);
  EXPECT_EQ(synth.GetFlashData()->GetEntry(CFlashEntry(0, 9)), "From flash");
  EXPECT_TRUE(link.fSim.Flash(0, 9).used);
  EXPECT_GT(synth.GetFlashData()->GetUsage(), 0);
  EXPECT_TRUE(link.fApplication.fAlerts.empty());
}

INSTANTIATE_TEST_SUITE_P(Models, SynthLinkTest, testing::ValuesIn(kModels));

// ------------------------------------------------------------ faults

enum class Outcome { kRecovered, kClosed };

struct FaultCase {
  const char* fName;
  Model fModel;
  // Returns the rule that must have struck.
  std::function<simsynth::FaultRule&(simsynth::SimSynth&)> fInject;
  // After the connection has settled (null: the fault strikes while it
  // connects).
  std::function<void(SynthLink&)> fAction;
  Outcome fOutcome;
  int32_t fStatusText;     // of the alert, when closed
  const char* fExtraText;  // also in the alert, or null
  bool fAssertionExpected;
};

const FaultCase kFaults[] = {
    {"a lost cleaner answer is asked again", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kNoAnswer).ForId(id::kSessionNumberRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"three bad checksums in a row are re-sent", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kBadChecksum).ForId(id::kSynthDataRequest).Times(3);
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a missing checksum is re-sent", Model::kKeyboard,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kMissingChecksum).ForId(id::kPatchHeaderRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a cut answer times out and is re-sent", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kCutMessage).ForId(id::kSynthDataRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"an answer without its complete flag times out and is re-sent", Model::kSmall,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kNoAnswerComplete).ForId(id::kSynthDataRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a split, duplicated or reordered answer", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       s.Faults().Add(Fault::kSplitMessage).ForId(id::kSynthDataRequest).Once();
       s.Faults().Add(Fault::kOutOfOrder).ForId(id::kSynthDataRequest).Once();
       return s.Faults().Add(Fault::kDuplicate).ForId(id::kSessionNumberRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a bare acknowledge instead of data is asked again", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kAckWithoutData).ForId(id::kSessionNumberRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a late answer within the answer time", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kLate).ForId(id::kPatchNameRequest).Delay(4000).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a slot the one-slot model does not have is dropped", Model::kSmall,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kSlotBeyondModel).ForId(id::kSessionNumberRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"a wrong session number gets a new upload patch", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kWrongSession).ForId(id::kPatchHeaderRequest).Once();
     },
     nullptr, Outcome::kRecovered, 0, nullptr, false},
    {"the fourth failure in a row is a time-out", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kNoAnswer).ForId(id::kSynthDataRequest).Times(4);
     },
     nullptr, Outcome::kClosed, CSynthPort::kStatusTextTimeOut, nullptr, false},
    {"a lost answer to an edit is never re-sent", Model::kKeyboard,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kNoAnswer).ForId(id::kPatchNameDump).Once();
     },
     [](SynthLink& l) { Rename(*l.Synth(), 0, "Lost"); }, Outcome::kClosed, CSynthPort::kStatusTextTimeOut, nullptr,
     false},
    {"the synthesizer's error report", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kErrorAnswer).ForId(id::kPatchNameDump).Code(5).Once();
     },
     [](SynthLink& l) { Rename(*l.Synth(), 1, "Refused"); }, Outcome::kClosed, CSynthPort::kStatusTextSynthException,
     "Stream execute error. Synth may be corrupted. Please turn it off and on.", false},
    {"an unknown molecule in an answer", Model::kSmall,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kUnknownId).ForId(id::kSynthDataRequest).Once();
     },
     nullptr, Outcome::kClosed, CSynthPort::kStatusTextOutOfMemory, nullptr, true},
    {"the ports go during a download", Model::kRack,
     [](simsynth::SimSynth& s) -> simsynth::FaultRule& {
       return s.Faults().Add(Fault::kPortsGone).ForId(id::kDumpDestination).Once();
     },
     [](SynthLink& l) { l.fPatches.Download(*l.Synth(), 2, "Keep me", 9); }, Outcome::kClosed,
     CSynthPort::kStatusTextTimeOut, nullptr, false},
};

class SynthFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(SynthFaultTest, EndsAsTheProtocolSays) {
  const FaultCase& c = GetParam();
  testsupport::TraceRecorder traces;
  std::unique_ptr<testsupport::AssertionRecorder> assertions;
  if (c.fAssertionExpected) assertions = std::make_unique<testsupport::AssertionRecorder>();
  SynthLink link(c.fModel);
  link.fSim.SetSlotPatch(0, "Stored", {});
  if (c.fAction) {
    link.Open();
    ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  }
  simsynth::FaultRule& rule = c.fInject(link.fSim);
  const int strikes = rule.times;
  if (!c.fAction) {
    link.Open();
  } else {
    c.fAction(link);
  }
  // Answer time-outs take 5 s: the clock runs in big steps here.
  auto finished = [&] { return link.Settled() || !link.fApplication.fAlerts.empty(); };
  for (int i = 0; i < 600 && !finished(); ++i) link.After(99);

  if (strikes > 0) {
    EXPECT_EQ(rule.times, 0) << "the fault never struck";
  }
  if (c.fOutcome == Outcome::kRecovered) {
    EXPECT_TRUE(link.Settled());
    EXPECT_TRUE(link.fApplication.fAlerts.empty());
    EXPECT_EQ(link.fPatches.InSlot(*link.Synth(), 0)->fName, "Stored");
    return;
  }
  EXPECT_FALSE(link.fManager->fPort[0].IsOpen());
  ASSERT_EQ(link.fApplication.fAlerts.size(), 1u);
  const std::string& alert = link.fApplication.fAlerts[0];
  EXPECT_NE(alert.find(StatusText(c.fStatusText)), std::string::npos) << alert;
  if (c.fExtraText != nullptr) {
    EXPECT_NE(alert.find(c.fExtraText), std::string::npos) << alert;
  }
  // No patch is lost: each is kept, none still points to the gone model.
  for (const auto& patch : link.fPatches.fPatches) {
    EXPECT_EQ(patch->fSynth, nullptr);
  }
  EXPECT_FALSE(link.fPatches.fPatches.empty());
}

std::string FaultName(const testing::TestParamInfo<FaultCase>& info) {
  std::string name;
  for (const char* p = info.param.fName; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Faults, SynthFaultTest, testing::ValuesIn(kFaults), FaultName);

// Specific outcomes the table does not show.
TEST(SynthFaults, ADownloadLostWithThePortsIsSentOnceAndKeepsThePatch) {
  SynthLink link(Model::kRack);
  link.Open();
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  link.fSim.Faults().Add(Fault::kPortsGone).ForId(id::kDumpDestination);
  StandInPatch* patch = link.fPatches.Download(*link.Synth(), 2, "Keep me", 9);
  for (int i = 0; i < 100 && link.fApplication.fAlerts.empty(); ++i) link.After(99);
  ASSERT_FALSE(link.fManager->fPort[0].IsOpen());
  EXPECT_EQ(patch->fName, "Keep me");
  EXPECT_EQ(patch->fHeader.GetBendRange(), 9);
  int downloads = 0;
  for (const auto& request : Requests(link.fSim)) {
    if (!request.second.empty() && request.second[0] == id::kDumpDestination) ++downloads;
  }
  EXPECT_EQ(downloads, 1);  // a user bubble is never re-sent
}

TEST(SynthFaults, AWrongSessionAdoptsTheSynthesizersNumber) {
  SynthLink link(Model::kRack);
  link.Open();
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  testsupport::TraceRecorder traces;
  link.fPatches.fUploads.clear();
  // A front-panel edit stamped with another session than the editor knows.
  link.fSim.State().slots[1].session = static_cast<unsigned char>((link.fSim.SlotSession(1) + 5) & 0x3F);
  link.fSim.FrontPanelParamChange(1, 0, 1, 0, 64);
  ASSERT_TRUE(link.RunUntil([&] { return !link.fPatches.fUploads.empty() && link.Settled(); }));
  EXPECT_EQ(link.fPatches.fUploads[0].slot, 1);
  EXPECT_FALSE(link.fPatches.fUploads[0].window);
  EXPECT_EQ(link.Synth()->GetSessionNumber(1), link.fSim.SlotSession(1));
}

}  // namespace

namespace {

TEST(SynthFaults, AnErrorReportWithoutItsNumberIsAPortErrorNotAnEmptyAnswer) {
  synthtest::SynthLink link(simsynth::Model::kRack);
  link.Open();
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  link.fSim.SendOwn(0, {{CSynthPort::kMesException}});
  link.RunUntil([&] { return !link.fApplication.fAlerts.empty(); }, 5);
  EXPECT_FALSE(link.fManager->fPort[0].IsOpen());
  ASSERT_EQ(link.fApplication.fAlerts.size(), 1u);
  EXPECT_NE(link.fApplication.fAlerts[0].find(Utils::GetResourceString(CSynthPort::kStatusTextOutOfMemory)),
            std::string::npos);
}

}  // namespace

namespace {

// The toolbar's slot clicks send the selection as user bubbles, as soon as
// the port is free: made once all is fetched, or while the slots are still
// being read (the user opens slot after slot), none leaves the
// synthesizer or a slot locked once everything is fetched.
TEST(SynthSelection, ToolbarSlotClicksLeaveNoLockBehind) {
  for (const int stepsBeforeClicks : {0, 3, 20, -1}) {  // -1: once settled
    SCOPED_TRACE(stepsBeforeClicks);
    synthtest::SynthLink link(simsynth::Model::kRack);
    link.Open();
    if (stepsBeforeClicks < 0) {
      ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
    } else {
      ASSERT_TRUE(link.RunUntil([&] { return link.Synth() != nullptr && link.Synth()->IsSynthNameAvailable(); }));
      for (int i = 0; i < stepsBeforeClicks; ++i) link.Step();
    }
    for (unsigned char slot : {1, 2, 3, 0}) {
      CSlotSelectionInfo info(*link.Synth()->GetSlotSelectionInfo());
      if (info.SelectSlot(slot)) link.Synth()->SendSlotSlectionBubbleWhenPossible(info);
      link.Step();
    }
    // A click made while the port was busy waits for the clean-up.
    ASSERT_TRUE(link.RunUntil([&] { return link.Settled() && !link.Synth()->fPendingSlotInfoDumpFlag; }));
    EXPECT_FALSE(link.Synth()->IsSynthLocked());
    for (unsigned char s = 0; s < 4; ++s) EXPECT_FALSE(link.Synth()->IsSlotLocked(s)) << int(s);
    // The last click reached the synthesizer.
    EXPECT_TRUE(link.Synth()->IsSlotEnabled(0));
    EXPECT_FALSE(link.Synth()->IsSlotEnabled(3));
    EXPECT_TRUE(link.fSim.State().selected[0]);
    EXPECT_FALSE(link.fSim.State().selected[3]);
  }
}

}  // namespace

namespace {

// Once the handshake has found the synthesizer, every slot is fetched, on
// the first connection as on a port enabled again, even when the editor
// goes to the background at once and the answers pause for longer than the
// keep-alive's 2 s (its windows opening): the keep-alive waits for the user,
// the fetching does not.
TEST(SynthBackground, EverySlotIsFetchedWhileTheEditorIsInTheBackground) {
  for (const bool enabledAgain : {false, true}) {
    SCOPED_TRACE(enabledAgain ? "port enabled again" : "first connection");
    SynthLink link(Model::kRack);
    link.fSim.SetSlotPatch(3, "Last slot", {});
    link.Open();
    if (enabledAgain) {
      ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
      link.fManager->DestroyPort(0);
      link.Open();
    }
    ASSERT_TRUE(link.RunUntil([&] { return link.Active(); }));
    link.fApplication.fActive = false;
    link.fSim.ClearLog();
    // Past the keep-alive time, with the editor running its idle passes.
    for (int32_t ms = 0; ms <= CSynthPort::CTimeoutManager::kSafeConnectionTimeout; ms += 100) link.After(100);
    EXPECT_TRUE(link.RunUntil([&] { return link.Settled(); }));
    EXPECT_EQ(link.fPatches.InSlot(*link.Synth(), 3)->fName, "Last slot");
    // In the background nothing asks who the synthesizer is.
    for (const simsynth::LoggedMessage& message : link.fSim.Log()) EXPECT_FALSE(message.versionRequest);
  }
}

// The patch in slot A asks its name again, and the editor may stand still
// right after. The synthesizer is busy: it answers 5.5 s after the editor
// runs again, in the order it was asked, so the read has gone again by
// then and two answers come. The user renames the patch as soon as the
// first answer is in. The second is a copy of the read's answer, never
// the rename's: the name stays the user's, on both sides.
TEST(SynthLateAnswers, ARenameRightAfterALateAnswerIsNeverReverted) {
  for (const uint32_t stopMS : {0u, 6000u, 12000u}) {
    SCOPED_TRACE("the editor stood still " + std::to_string(stopMS) + " ms");
    testsupport::AssertionRecorder assertions;
    SynthLink link(Model::kRack);
    link.fSim.SetSlotPatch(0, "Old", {});
    link.fSim.SetAnswersInOrder(true);
    link.Open();
    ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
    CSynth& synth = *link.Synth();
    StandInPatch* patch = link.fPatches.InSlot(synth, 0);
    ASSERT_EQ(patch->fName, "Old");

    simsynth::FaultRule& late =
        link.fSim.Faults().Add(Fault::kLate).ForId(id::kPatchNameRequest).Delay(stopMS + 5500).Once();
    patch->fAsks = {id::kPatchNameRequest};
    patch->fAppliedIds.clear();
    ASSERT_TRUE(link.RunUntil([&] { return late.times == 0; }));  // the read has left
    link.fClock.AdvanceMS(stopMS);
    bool renamed = false;
    for (int pass = 0; pass < 400; ++pass) {  // 20 s of passes 50 ms apart
      if (!renamed && !patch->fAppliedIds.empty()) {
        patch->fName = "Mine";  // the editor shows the user's name at once
        Rename(synth, 0, "Mine");
        renamed = true;
      }
      link.After(49);
    }
    EXPECT_TRUE(renamed);
    EXPECT_EQ(patch->fName, "Mine");
    EXPECT_EQ(link.fSim.SlotPatchName(0), "Mine");
    EXPECT_TRUE(link.Active());
    EXPECT_TRUE(link.fApplication.fAlerts.empty());
    EXPECT_TRUE(assertions.None());
  }
}

// An idle editor on a synthesizer that answers in order sends only
// keep-alives. A version answer lost now and then (a loaded MIDI server
// drops the events of a client that misses its cycle) must neither leave
// every later keep-alive asked twice nor, lost once more 40 s later, close
// the port: the port and its model stay.
TEST(SynthLostVersionAnswers, TwoSingleLostAnswers40SecondsApartKeepThePortAndItsModel) {
  testsupport::AssertionRecorder assertions;
  SynthLink link(Model::kRack);
  link.fSim.SetAnswersInOrder(true);
  link.Open();
  ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); }));
  CSynth* synth = link.Synth();
  // 20 s of passes 50 ms apart; the times the synthesizer was asked its
  // version.
  auto phase = [&link] {
    link.fSim.ClearLog();
    for (int pass = 0; pass < 400; ++pass) link.After(49);
    std::vector<int32_t> asked;
    for (const simsynth::LoggedMessage& message : link.fSim.Log())
      if (message.versionRequest) asked.push_back(message.timeMS);
    return asked;
  };
  // A keep-alive goes 2 s after the last answer; a second asking would
  // follow its first 2.5 s later.
  auto askedOnceEach = [](const std::vector<int32_t>& asked) {
    for (size_t i = 1; i < asked.size(); ++i)
      if (asked[i] - asked[i - 1] > CSynthPort::CTimeoutManager::kSafeConnectionTimeout + 300) return false;
    return asked.size() >= 8;
  };
  EXPECT_TRUE(askedOnceEach(phase())) << "healthy";
  link.fSim.Faults().Add(Fault::kNoAnswer).ForId(simsynth::kVersionRequestId).Once();
  phase();
  EXPECT_TRUE(askedOnceEach(phase())) << "after one lost answer";
  link.fSim.Faults().Add(Fault::kNoAnswer).ForId(simsynth::kVersionRequestId).Once();  // 40 s after the first
  phase();
  EXPECT_TRUE(askedOnceEach(phase())) << "after two lost answers";
  EXPECT_TRUE(link.Active());
  EXPECT_EQ(link.Synth(), synth);
  EXPECT_TRUE(link.fApplication.fAlerts.empty());
  EXPECT_TRUE(assertions.None());
}

}  // namespace
