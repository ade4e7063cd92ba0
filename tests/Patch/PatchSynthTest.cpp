// Patches connected to the simulated synthesizer over the loopback back
// end: catching up with a slot, edits and undo reaching the slot, the
// title, a burst of voice-count changes sent once, and renames, saves,
// undo and edits while a slot is locked.

#include <gtest/gtest.h>

#include "Patch/StandInPatchUI.h"
#include "Synth/SynthTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Utility/AssortedUtils.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

namespace {

using simsynth::Model;
using synthtest::SynthLink;

class PatchSynthTest : public ::testing::Test {
 protected:
  PatchSynthTest() {
    fLink = std::make_unique<SynthLink>(Model::kRack);
    fManager = std::make_unique<CPatchManager>();
    fLink->UsePatchLink(CPatchManager::GetSynthPatchLink());
    fLink->Open();
  }
  ~PatchSynthTest() override {
    for (CPatch* patch : fManager->GetPatchList()) fApp.CloseView(*patch);
    fManager->DeleteAll();
    fManager.reset();
    fLink.reset();
  }

  CSynth* Synth() { return fLink->Synth(); }
  CPatch* InSlot(int slot) {
    CSynth* synth = Synth();
    return synth != nullptr && synth->IsPatchConnected(slot) ? synth->GetPatch(slot) : nullptr;
  }
  // Every slot's patch knows everything and the synthesizer is idle.
  bool Settled() {
    CSynth* synth = Synth();
    if (synth == nullptr || synth->IsSynthLocked() || !synth->IsSynthNameAvailable()) return false;
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      CPatch* patch = InSlot(slot);
      if (patch == nullptr || patch->IsPatchDirty() || synth->IsSlotLocked(slot)) return false;
    }
    return true;
  }
  // The synthesizer received a molecule of this kind for the slot.
  bool SlotGot(int slot, unsigned char moleculeId) const {
    for (const simsynth::LoggedMessage& message : fLink->fSim.Log()) {
      if (!message.frame || message.info.slot != slot) continue;
      for (const simsynth::Bytes& body : message.bodies) {
        if (!body.empty() && body[0] == moleculeId) return true;
      }
    }
    return false;
  }
  // Header dumps the synthesizer received, with their times.
  std::vector<int32_t> HeaderDumpTimes() const {
    std::vector<int32_t> times;
    for (const simsynth::LoggedMessage& message : fLink->fSim.Log()) {
      for (const simsynth::Bytes& body : message.bodies) {
        if (!body.empty() && body[0] == simsynth::id::kPatchHeaderDump) times.push_back(message.timeMS);
      }
    }
    return times;
  }

  standin::CPatchApp fApp;
  std::unique_ptr<SynthLink> fLink;
  std::unique_ptr<CPatchManager> fManager;
};

TEST_F(PatchSynthTest, NewPatchesCatchUpWithTheirSlotsAndEndClean) {
  fLink->fSim.State().slots[1].patch.name = "Bass1";
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(1);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->GetFlashName(), "Bass1");
  EXPECT_FALSE(patch->IsEdited());
  // Once more nothing is asked.
  EXPECT_FALSE(patch->CleanDirtyData());
}

TEST_F(PatchSynthTest, TitleNamesTheSynthesizerAndSlot) {
  fLink->fSim.State().settings.name = "Stage";
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(2);
  ASSERT_NE(patch, nullptr);
  patch->SetFlashName("Bass1");
  EXPECT_EQ(patch->GetWindowName(), "Bass1<-->Stage, Slot C");
}

// Until the synthesizer has told its name, the title counts ports from 1.
class PatchSynthSecondPortTest : public PatchSynthTest {
 protected:
  PatchSynthSecondPortTest() {
    // One link (and test clock) at a time; the synthesizer's slots talk to
    // the patch manager.
    fManager.reset();
    fLink.reset();
    fLink = std::make_unique<SynthLink>(Model::kRack);
    fManager = std::make_unique<CPatchManager>();
    fLink->UsePatchLink(CPatchManager::GetSynthPatchLink());
    fLink->Open(1);
  }
};

TEST_F(PatchSynthSecondPortTest, TitleNamesThePortUntilTheSynthesizerNameIsKnown) {
  // The synthesizer's name comes a while after its slots' patches.
  fLink->fSim.Faults().Add(simsynth::Fault::kLate).ForId(simsynth::id::kSynthDataRequest).Once().Delay(500);
  ASSERT_TRUE(fLink->RunUntil([&] { return InSlot(2) != nullptr; }, 2000));
  ASSERT_FALSE(Synth()->IsSynthNameAvailable());
  CPatch* patch = InSlot(2);
  patch->SetFlashName("Bass1");
  EXPECT_EQ(patch->GetWindowName(), "Bass1<-->Port 2, Slot C");
}

TEST_F(PatchSynthTest, ABurstOfVoiceCountChangesGoesOutOnce600MsAfterTheLast) {
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(0);
  ASSERT_NE(patch, nullptr);
  fLink->fSim.ClearLog();
  CPatchHeader header = patch->GetPatchHeader();
  int32_t last = 0;
  for (unsigned char voices : {4, 6, 8}) {
    header.SetVoiceCount(voices);
    patch->RequestPatchHeaderChange(header);
    last = fLink->fClock.NowMS();
    for (int i = 0; i < 100; ++i) fLink->Step();
  }
  EXPECT_TRUE(HeaderDumpTimes().empty());
  ASSERT_TRUE(fLink->RunUntil([&] { return !HeaderDumpTimes().empty(); }, 1000));
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  std::vector<int32_t> times = HeaderDumpTimes();
  ASSERT_EQ(times.size(), 1u);
  EXPECT_GE(times.front() - last, CPatch::kRelinkDelayMS);
  EXPECT_LT(times.front() - last, CPatch::kRelinkDelayMS + 20);
  EXPECT_EQ(patch->GetPatchHeader().GetVoiceCount(), 8);
}

TEST_F(PatchSynthTest, ABendChangeOfAnIdlePatchGoesOutAtOnce) {
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(0);
  fLink->fSim.ClearLog();
  CPatchHeader header = patch->GetPatchHeader();
  header.SetBendRange(9);
  patch->RequestPatchHeaderChange(header);
  fLink->Step();
  EXPECT_EQ(HeaderDumpTimes().size(), 1u);
}

TEST_F(PatchSynthTest, AFileLoadedIntoASlotGivesTheSlotTheCompleteDump) {
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* old = InSlot(1);
  CPatch* source = fManager->CreateEmptyPatch(false);
  source->ClearAllDirtyFlags();
  CPatchHeader header;
  header.SetBendRange(11);
  source->SendPatchHeaderBubble(header);
  testsupport::TempDir dir;
  PatchFileOperations::SaveToFile(*source, patchfiletest::SpecOf(dir / "Lead.pch"));

  fLink->fSim.ClearLog();
  PatchFileOperations::CreateDownloadPatchFromFile(TPortNumber(0), TSlotNumber(1),
                                                   patchfiletest::SpecOf(dir / "Lead.pch"));
  CPatch* loaded = InSlot(1);
  ASSERT_NE(loaded, old);
  EXPECT_FALSE(old->IsConnected());
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled() && fLink->fSim.SlotPatch(1).name == "Lead"; }, 2000));
  const simsynth::Bytes* slotHeader =
      fLink->fSim.SlotPatch(1).Find(simsynth::id::kPatchHeaderDump);
  ASSERT_NE(slotHeader, nullptr);
  CBubble expected;
  loaded->GetCompletePatchDump(expected);
  EXPECT_EQ(fLink->fSim.SlotPatch(1).Bodies().size(), expected.size());
  EXPECT_EQ(loaded->GetPatchHeader().GetBendRange(), 11);
}

// Type 3 has two parameters of 0..127, on both sides.
class CTwoParamLayout : public CModuleParamLayoutInterface {
 public:
  bool IsTypeRegistered(unsigned char type) const override { return type == 3; }
  unsigned char GetParamCount(unsigned char) const override { return 2; }
  TParamValue GetMaxParamValue(unsigned char, unsigned char) const override { return 127; }
};

TEST_F(PatchSynthTest, EditsUndoAndRedoReachTheSlotAndThePatchAlike) {
  CTwoParamLayout layout;
  CModuleParamLayoutInterface::gLayout = &layout;
  fLink->fSim.Types().Set(3, {127, 127});
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  fManager->CreateEmptyDownloadPatch(TPortNumber(0), TSlotNumber(1));
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(1);
  ASSERT_NE(patch, nullptr);

  // Two new modules, as a paste sends them.
  auto pair = std::make_unique<CUndoRedoPair>(false);
  for (unsigned char id : {1, 2}) {
    auto* module = new CMModuleNew;
    module->fContext = kPoly;
    module->fID = id;
    module->fType = 3;
    module->fXPos = id;
    pair->PushRedoMolecule(module);
    auto* gone = new CMModuleDelete;
    gone->fContext = kPoly;
    gone->fID = id;
    pair->PushUndoMolecule(gone);
  }
  patch->UndoUserBubbleOutput(pair);
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  EXPECT_EQ(fLink->fSim.SlotModules(1, kPoly).modules.size(), 2u);

  CCableSegmentSpec cable(CConnector(1, 0, true), CConnector(2, 0, false), kCableColorAudio);
  patch->InternalCableConnect(kPoly, cable);
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  CPatchData& data = patch->GetBkg(kPoly)->GetModuleList();
  EXPECT_EQ(fLink->fSim.SlotCables(1, kPoly).cables.size(), 1u);
  EXPECT_TRUE(data.IsInTree(CConnectorSpec(CConnector(2, 0, false))));

  patch->Undo();
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  EXPECT_TRUE(fLink->fSim.SlotCables(1, kPoly).cables.empty());
  EXPECT_FALSE(data.IsInTree(CConnectorSpec(CConnector(2, 0, false))));

  patch->Redo();
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  EXPECT_EQ(fLink->fSim.SlotCables(1, kPoly).cables.size(), 1u);

  // New modules come selected.
  patch->ClearSelection();
  patch->AddToSelection(data.GetModule(2));
  patch->InternalDeleteSelection();
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  EXPECT_EQ(fLink->fSim.SlotModules(1, kPoly).modules.size(), 1u);
  EXPECT_TRUE(fLink->fSim.SlotCables(1, kPoly).cables.empty());
  EXPECT_EQ(data.size(), 1u);
  CModuleParamLayoutInterface::gLayout = nullptr;
}

// One edit of about 11 KB of module names (as undoing the deletion of a
// hundred modules sends): longer than the synthesizer takes in one bubble.
// The user is told, the patch takes the change, the port stays open and
// the next edit reaches the slot.
TEST_F(PatchSynthTest, AnEditTooLargeToSendIsKeptAndThePortStaysOpen) {
  CTwoParamLayout layout;
  CModuleParamLayoutInterface::gLayout = &layout;
  fLink->fSim.Types().Set(3, {127, 127});
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  fManager->CreateEmptyDownloadPatch(TPortNumber(0), TSlotNumber(1));
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(1);
  ASSERT_NE(patch, nullptr);
  auto modules = std::make_unique<CUndoRedoPair>(false);
  for (unsigned char id = 1; id <= 100; ++id) {
    auto* module = new CMModuleNew;
    module->fContext = kPoly;
    module->fID = id;
    module->fType = 3;
    module->fYPos = id;
    modules->PushRedoMolecule(module);
  }
  patch->UndoUserBubbleOutput(modules);
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  ASSERT_EQ(fLink->fSim.SlotModules(1, kPoly).modules.size(), 100u);

  testsupport::AssertionRecorder assertions;
  auto names = std::make_unique<CUndoRedoPair>(false);
  for (int round = 0; round < 6; ++round) {
    for (unsigned char id = 1; id <= 100; ++id) {
      names->PushRedoMolecule(new CMModuleName(kPoly, id, "Name " + std::to_string(round) + " of module"));
      names->PushUndoMolecule(new CMModuleName(kPoly, id, ""));
    }
  }
  fApp.fAlerts.clear();
  patch->UndoUserBubbleOutput(names);
  EXPECT_EQ(fApp.fAlerts, std::vector<std::string>{"500128004:"});
  CPatchData& data = patch->GetBkg(kPoly)->GetModuleList();
  ASSERT_NE(data.GetModule(100), nullptr);
  EXPECT_EQ(data.GetModule(100)->fName, "Name 5 of module");
  EXPECT_TRUE(patch->AnyUndo());
  EXPECT_FALSE(Synth()->IsSynthLocked());

  for (int i = 0; i < 50; ++i) fLink->Step();
  EXPECT_TRUE(fLink->Active());
  ASSERT_NE(InSlot(1), nullptr);
  EXPECT_EQ(InSlot(1), patch);
  for (const auto& entry : fLink->fSim.SlotNames(1, kPoly).names)
    EXPECT_EQ(entry.second.rfind("Name ", 0), std::string::npos) << int(entry.first);
  patch->SendFlashNameDump("After");
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 200));
  EXPECT_EQ(fLink->fSim.SlotPatchName(1), "After");
  CModuleParamLayoutInterface::gLayout = nullptr;
}

// The editor follows what is added on the synthesizer's front panel, as it
// follows a parameter turned there.
TEST_F(PatchSynthTest, AModuleAndCableAddedOnTheFrontPanelReachThePatch) {
  CTwoParamLayout layout;
  CModuleParamLayoutInterface::gLayout = &layout;
  fLink->fSim.Types().Set(3, {127, 127});
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  CPatch* patch = InSlot(0);
  ASSERT_NE(patch, nullptr);
  CPatchData& data = patch->GetBkg(kPoly)->GetModuleList();
  ASSERT_EQ(data.size(), 0u);

  fLink->fSim.FrontPanelModuleNew(0, kPoly, simsynth::ModuleEntry{3, 1, 0, 0}, "Osc");
  fLink->fSim.FrontPanelModuleNew(0, kPoly, simsynth::ModuleEntry{3, 2, 0, 4}, "Env");
  simsynth::Cable cable;
  cable.color = kCableColorAudio;
  cable.fromModule = 1;
  cable.toModule = 2;
  fLink->fSim.FrontPanelCableConnect(0, kPoly, cable);
  ASSERT_EQ(fLink->fSim.SlotModules(0, kPoly).modules.size(), 2u);
  ASSERT_EQ(fLink->fSim.SlotCables(0, kPoly).cables.size(), 1u);

  EXPECT_TRUE(fLink->RunUntil([&] { return data.size() == 2u && Settled(); }, 500));
  EXPECT_NE(data.GetModule(1), nullptr);
  EXPECT_NE(data.GetModule(2), nullptr);
  EXPECT_TRUE(data.IsInTree(CConnectorSpec(CConnector(2, 0, false))));
  EXPECT_TRUE(data.IsInTree(CConnectorSpec(CConnector(1, 0, true))));
  CModuleParamLayoutInterface::gLayout = nullptr;
}

}  // namespace

// Every slot holds modules and a cable; the answer to one module request
// leaves 5.5 s late, after the editor has asked again, so two answers come
// for that request. The second is dropped: no later request takes it for
// its own, no module is added twice, no alert, and every slot's patch ends
// equal to the synthesizer's.
TEST_F(PatchSynthTest, ALateModuleAnswerIsTakenOnceAndEverySlotEqualsTheSynth) {
  using namespace simsynth;
  CTwoParamLayout layout;
  CModuleParamLayoutInterface::gLayout = &layout;
  fLink->fSim.Types().Set(3, {127, 127});
  for (int slot = 0; slot < 4; ++slot) {
    const auto s = static_cast<unsigned char>(slot);
    fLink->fSim.SetSlotPatch(
        slot, "Slot " + std::to_string(slot),
        {Encode(ModuleDump{1, {{3, 1, s, 0}, {3, 2, 0, static_cast<unsigned char>(s + 2)}}}),
         Encode(ParamDump{1, {{1, ParamEntry{3, {s, 1}}}, {2, ParamEntry{3, {64, s}}}}}, fLink->fSim.Types()),
         Encode(NameDump{1, {{1, "First"}, {2, "Second"}}}),
         Encode(CableDump{1, {Cable{1, 1, 0, true, 2, 0}}})});
  }
  FaultRule& late = fLink->fSim.Faults().Add(Fault::kLate).ForId(id::kModuleRequest).Delay(5500).Once();
  // As the instrument does: the late answer holds back the ones after it.
  fLink->fSim.SetAnswersInOrder(true);
  fApp.fAlerts.clear();

  // The clock runs in steps of a busy editor's idle passes, so that the
  // late copy comes while the slots are still being read.
  auto done = [&] { return (Settled() && fLink->fSim.PendingAnswers() == 0) || !fLink->fApplication.fAlerts.empty(); };
  for (int i = 0; i < 600 && !done(); ++i) fLink->After(99);
  for (int i = 0; i < 20; ++i) fLink->After(99);  // what the last answer may still bring
  EXPECT_EQ(late.times, 0) << "the fault never struck";
  EXPECT_TRUE(fLink->fApplication.fAlerts.empty());
  EXPECT_TRUE(fApp.fAlerts.empty());
  ASSERT_TRUE(fLink->Active());
  ASSERT_TRUE(Settled());

  for (int slot = 0; slot < 4; ++slot) {
    CPatch* patch = InSlot(slot);
    ASSERT_NE(patch, nullptr) << slot;
    CPatchData& data = patch->GetBkg(kPoly)->GetModuleList();
    const ModuleDump modules = fLink->fSim.SlotModules(slot, 1);
    ASSERT_EQ(data.size(), modules.modules.size()) << slot;
    for (const ModuleEntry& entry : modules.modules) {
      const CPatchModuleABC* module = data.GetModule(entry.id);
      ASSERT_NE(module, nullptr) << slot;
      EXPECT_EQ(module->GetType(), entry.type) << slot;
      EXPECT_EQ(module->fX, entry.x) << slot;
      EXPECT_EQ(module->fY, entry.y) << slot;
    }
    const CableDump cables = fLink->fSim.SlotCables(slot, 1);
    EXPECT_EQ(data.GetNoOfCableSegments(), cables.cables.size()) << slot;
    for (const Cable& cable : cables.cables)
      EXPECT_TRUE(data.IsInTree(CConnectorSpec(CConnector(cable.toModule, cable.toConnector, false)))) << slot;
  }
  CModuleParamLayoutInterface::gLayout = nullptr;
}

// A rename made while the slot is locked, at each moment a slot is locked
// while it is read: it waits, no lock check trips, and once the slot is
// free the name goes out; the patch and the synthesizer end with it.
enum class ELockedMoment {
  kSessionNumberUnknown,  // the slot's session number not yet asked and answered
  kPatchStillRead,        // the slot free, the patch still asking for its data
  kNameAskedNotAnswered,  // the slot free, the patch's name asked for, not yet back
  kUserBubbleOnItsWay,    // a rename just sent, its answer not yet back
};

class PatchRenameWhileLockedTest : public PatchSynthTest,
                                   public ::testing::WithParamInterface<ELockedMoment> {};

TEST_P(PatchRenameWhileLockedTest, WaitsForTheSlotThenReachesBothSides) {
  auto slotOf = [&] { return Synth() != nullptr ? InSlot(0) : nullptr; };
  switch (GetParam()) {
    case ELockedMoment::kSessionNumberUnknown:
      ASSERT_TRUE(fLink->RunUntil([&] { return slotOf() != nullptr; }, 200));
      ASSERT_TRUE(Synth()->IsSlotLocked(0));
      break;
    case ELockedMoment::kPatchStillRead:
      ASSERT_TRUE(fLink->RunUntil(
          [&] { return slotOf() != nullptr && !Synth()->IsSlotLocked(0) && slotOf()->IsPatchDirty(); }, 400));
      break;
    case ELockedMoment::kNameAskedNotAnswered:
      ASSERT_TRUE(fLink->RunUntil(
          [&] {
            return slotOf() != nullptr && !Synth()->IsSlotLocked(0) && SlotGot(0, simsynth::id::kPatchNameRequest) &&
                   slotOf()->GetFlashName() == CPatch::kFlashNameDirtyName;
          },
          400));
      break;
    case ELockedMoment::kUserBubbleOnItsWay:
      ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
      slotOf()->SendFlashNameDump("First");
      ASSERT_TRUE(Synth()->IsSynthLocked());
      break;
  }
  CPatch* patch = InSlot(0);
  testsupport::AssertionRecorder assertions;
  patch->SendFlashNameDump("Renamed");
  EXPECT_TRUE(assertions.None()) << assertions.Messages().front();

  ASSERT_TRUE(fLink->RunUntil([&] { return Settled() && fLink->fSim.SlotPatchName(0) == "Renamed"; }, 2000));
  for (int i = 0; i < 20; ++i) fLink->Step();  // anything still on its way
  EXPECT_TRUE(assertions.None()) << assertions.Messages().front();
  ASSERT_EQ(InSlot(0), patch);
  EXPECT_EQ(patch->GetFlashName(), "Renamed");
  EXPECT_EQ(fLink->fSim.SlotPatchName(0), "Renamed");
}

INSTANTIATE_TEST_SUITE_P(Moments, PatchRenameWhileLockedTest,
                         ::testing::Values(ELockedMoment::kSessionNumberUnknown, ELockedMoment::kPatchStillRead,
                                           ELockedMoment::kNameAskedNotAnswered,
                                           ELockedMoment::kUserBubbleOnItsWay));

// Edits that reach a patch whose slot is locked by another way than the
// window (the toolbar's morph knobs, a dialog that closed after the lock
// began) are refused as the window refuses them: nothing is sent, nothing
// applied, nothing recorded for undo, and no lock check trips. Once the slot
// is free the same edit goes through.
TEST_F(PatchSynthTest, AnEditWhileTheSlotIsLockedIsRefusedWithoutTrippingALockCheck) {
  ASSERT_TRUE(fLink->RunUntil([&] { return Synth() != nullptr && InSlot(0) != nullptr; }, 200));
  CPatch* patch = InSlot(0);
  ASSERT_TRUE(Synth()->IsSlotLocked(0));
  const TParamValue before = patch->GetMorphMap().GetMorphValue(TMorphGroup(0));
  const TParamValue turned = static_cast<TParamValue>(before + 5);
  auto knobTurn = [&] {
    CBubble bubble;
    bubble.push_back(new CMParamChange(kToolbar, 1, 0, turned));
    patch->RealTimeBubbleOutput(bubble);
  };
  {
    testsupport::AssertionRecorder assertions;
    knobTurn();
    auto pair = std::make_unique<CUndoRedoPair>(false);
    pair->PushRedoMolecule(new CMParamChange(kToolbar, 1, 0, turned));
    pair->PushUndoMolecule(new CMParamChange(kToolbar, 1, 0, before));
    patch->UndoUserBubbleOutput(pair);
    // A panel's name from its dialog: a user bubble without undo.
    CBubble named;
    named.push_back(new CMModuleName(kPoly, 1, "Osc"));
    patch->UserBubbleOutput(named);
    EXPECT_TRUE(assertions.None()) << assertions.Messages().front();
    EXPECT_EQ(patch->GetMorphMap().GetMorphValue(TMorphGroup(0)), before);
    EXPECT_FALSE(patch->AnyUndo());
  }
  ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
  knobTurn();
  EXPECT_EQ(patch->GetMorphMap().GetMorphValue(TMorphGroup(0)), turned);
}

// The slot locked at a moment a patch can be saved (everything of it known).
enum class ESaveableLock {
  kPatchJustSent,       // a patch sent to the slot, its session not yet known
  kUserBubbleOnItsWay,  // a rename just sent, its answer not yet back
};

class PatchLockedSlotTest : public PatchSynthTest {
 protected:
  // The patch of slot 1 once its slot is locked in the given way.
  CPatch* LockedPatch(ESaveableLock lock) {
    EXPECT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
    if (lock == ESaveableLock::kPatchJustSent) fManager->CreateEmptyDownloadPatch(TPortNumber(0), TSlotNumber(1));
    CPatch* patch = InSlot(1);
    if (lock == ESaveableLock::kUserBubbleOnItsWay) patch->SendFlashNameDump("First");
    EXPECT_TRUE(Synth()->IsSlotLocked(1));
    EXPECT_FALSE(patch->IsPatchDirty());
    return patch;
  }
  void Save(CPatch& patch, const std::string& fileName) {
    PatchFileOperations::SaveToFile(patch, patchfiletest::SpecOf(fDir / fileName));
  }

  testsupport::TempDir fDir;
};

// A rename waits for the locked slot; the save made meanwhile names the
// patch after its file. That name, once it reaches the slot, leaves the
// saved patch unedited; a rename the user makes after the save, before the
// slot is free, still marks it.
TEST_F(PatchLockedSlotTest, TheNameASaveWroteArrivesWithoutMarkingThePatchEdited) {
  struct Case {
    ESaveableLock lock;
    const char* renamedAfterSave;  // or null
  };
  const Case cases[] = {
      {ESaveableLock::kPatchJustSent, nullptr},
      {ESaveableLock::kUserBubbleOnItsWay, nullptr},
      {ESaveableLock::kPatchJustSent, "Later"},
      {ESaveableLock::kUserBubbleOnItsWay, "Later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lock " << int(c.lock) << ", renamed after the save: "
                                    << (c.renamedAfterSave ? c.renamedAfterSave : "no"));
    CPatch* patch = LockedPatch(c.lock);
    patch->SendFlashNameDump("Renamed");
    Save(*patch, "Saved.pch");
    EXPECT_FALSE(patch->IsEdited());
    if (c.renamedAfterSave != nullptr) patch->SendFlashNameDump(c.renamedAfterSave);
    const std::string expected = c.renamedAfterSave ? c.renamedAfterSave : "Saved";

    ASSERT_TRUE(fLink->RunUntil([&] { return Settled() && fLink->fSim.SlotPatchName(1) == expected; }, 2000));
    for (int i = 0; i < 20; ++i) fLink->Step();  // anything still on its way
    ASSERT_EQ(InSlot(1), patch);
    EXPECT_EQ(patch->GetFlashName(), expected);
    EXPECT_EQ(patch->IsEdited(), c.renamedAfterSave != nullptr);
  }
}

// A name still waiting when the slot lets its patch go is the local patch's:
// a rename marks it edited, the name a save wrote leaves it as saved.
TEST_F(PatchLockedSlotTest, ANameStillWaitingAtTheDisconnectionIsTheLocalPatchs) {
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved" : "renamed");
    CPatch* patch = LockedPatch(ESaveableLock::kPatchJustSent);
    if (saved) {
      Save(*patch, "Saved.pch");
    } else {
      patch->SendFlashNameDump("Renamed");
    }
    patch->DisconnectSynth();
    EXPECT_FALSE(patch->IsConnected());
    EXPECT_EQ(patch->GetFlashName(), saved ? "Saved" : "Renamed");
    EXPECT_EQ(patch->IsEdited(), !saved);
    EXPECT_EQ(patch->GetWindowName(), patch->GetFlashName());
    // Nothing of it reaches the slot later (the patch, deletable now, is not
    // touched again).
    const std::string name = patch->GetFlashName();
    for (int i = 0; i < 50; ++i) fLink->Step();
    EXPECT_NE(fLink->fSim.SlotPatchName(1), name);
    fManager->CreateEmptyDownloadPatch(TPortNumber(0), TSlotNumber(1));  // the slot's next patch
  }
}

// A rename waiting for the locked slot, then a save: the save's name
// replaces the waiting one whatever it equals (the slot's current name,
// the waiting name or another). Once the slot is free the synthesizer has
// the saved name; at a disconnection the rename never goes out. Either
// way the patch has the saved name and stays as saved.
TEST_F(PatchLockedSlotTest, ASavesNameReplacesAWaitingRenameWhateverItEquals) {
  enum class ESaveName { kCurrent, kWaiting, kOther };
  int row = 0;
  for (const ESaveName saveName : {ESaveName::kCurrent, ESaveName::kWaiting, ESaveName::kOther}) {
    for (const bool disconnect : {false, true}) {
      SCOPED_TRACE(testing::Message() << "save name " << int(saveName) << (disconnect ? ", disconnected" : ", freed"));
      CPatch* patch = LockedPatch(ESaveableLock::kPatchJustSent);
      const std::string current = patch->GetFlashName();
      // Names of this row alone: the slot keeps the last row's.
      const std::string waiting = "Renamed" + std::to_string(++row);
      ASSERT_NE(current, waiting);
      patch->SendFlashNameDump(waiting);
      const std::string saved = saveName == ESaveName::kCurrent   ? current
                                : saveName == ESaveName::kWaiting ? waiting
                                                                  : "Saved" + std::to_string(row);
      Save(*patch, Utils::MakeFileNameFromPatchName(saved) + ".pch");
      if (disconnect) {
        patch->DisconnectSynth();
        for (int i = 0; i < 50; ++i) fLink->Step();  // anything still on its way
        EXPECT_NE(fLink->fSim.SlotPatchName(1), waiting);
      } else {
        ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
        for (int i = 0; i < 20; ++i) fLink->Step();
        ASSERT_EQ(InSlot(1), patch);
        EXPECT_EQ(fLink->fSim.SlotPatchName(1), saved);
      }
      EXPECT_EQ(patch->GetFlashName(), saved);
      EXPECT_FALSE(patch->IsEdited());
      if (disconnect) fManager->CreateEmptyDownloadPatch(TPortNumber(0), TSlotNumber(1));  // the slot's next patch
    }
  }
}

// Undo and redo wait for a locked slot as edits do: the step stays in the
// history and the patch keeps its value, and once the slot is free the
// same step goes through on both sides.
TEST_F(PatchLockedSlotTest, UndoAndRedoAreRefusedWhileTheSlotIsLockedAndKeepTheirStep) {
  // A real-time bubble leaves the slot free: one step takes it out.
  auto settle = [&] {
    fLink->Step();
    return fLink->RunUntil([&] { return Settled(); }, 200);
  };
  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    CPatch* patch = LockedPatch(ESaveableLock::kPatchJustSent);
    ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
    const TParamValue before = patch->GetMorphMap().GetMorphValue(TMorphGroup(0));
    const TParamValue turned = static_cast<TParamValue>(before + 5);
    // A morph knob turned from its menu.
    auto pair = std::make_unique<CUndoRedoPair>(true);
    pair->PushRedoMolecule(new CMParamChange(kToolbar, 1, 0, turned));
    pair->PushUndoMolecule(new CMParamChange(kToolbar, 1, 0, before));
    patch->UndoRealTimeBubbleOutput(pair);
    ASSERT_TRUE(settle());
    if (redo) {
      patch->Undo();
      ASSERT_TRUE(settle());
    }
    const TParamValue shown = redo ? before : turned;
    const TParamValue stepped = redo ? turned : before;
    ASSERT_EQ(patch->GetMorphMap().GetMorphValue(TMorphGroup(0)), shown);
    ASSERT_EQ(fLink->fSim.SlotMorphs(1).values[0], shown);

    patch->SendFlashNameDump("Locking");
    ASSERT_TRUE(Synth()->IsSlotLocked(1));
    testsupport::AssertionRecorder assertions;
    redo ? patch->Redo() : patch->Undo();
    EXPECT_TRUE(assertions.None()) << assertions.Messages().front();
    EXPECT_EQ(patch->GetMorphMap().GetMorphValue(TMorphGroup(0)), shown);
    EXPECT_TRUE(redo ? patch->AnyRedo() : patch->AnyUndo());

    ASSERT_TRUE(settle());
    EXPECT_EQ(fLink->fSim.SlotMorphs(1).values[0], shown);
    ASSERT_TRUE(redo ? patch->AnyRedo() : patch->AnyUndo());
    redo ? patch->Redo() : patch->Undo();
    ASSERT_TRUE(settle());
    EXPECT_EQ(patch->GetMorphMap().GetMorphValue(TMorphGroup(0)), stepped);
    EXPECT_EQ(fLink->fSim.SlotMorphs(1).values[0], stepped);
  }
}

// A patch sent to a slot whose session number is still being asked for:
// the answer to that question comes before the patch has gone, and the
// slot stays locked (edits refused) until the patch is on its way.
TEST_F(PatchSynthTest, ASlotStaysLockedUntilThePatchSentToItHasGone) {
  auto slotZeroGot = [&](unsigned char moleculeId) { return SlotGot(0, moleculeId); };
  ASSERT_TRUE(fLink->RunUntil(
      [&] { return Synth() != nullptr && InSlot(0) != nullptr && slotZeroGot(simsynth::id::kSessionNumberRequest); },
      400));
  fManager->CreateEmptyDownloadPatch(TPortNumber(0), TSlotNumber(0));
  int steps = 0;
  for (; steps < 50 && !slotZeroGot(simsynth::id::kDumpDestination); ++steps) {
    EXPECT_TRUE(Synth()->IsSlotLocked(0)) << "step " << steps;
    EXPECT_TRUE(InSlot(0)->IsLocked()) << "step " << steps;
    fLink->Step();
  }
  EXPECT_GT(steps, 1) << "the session answer did not come before the patch went";
  EXPECT_TRUE(slotZeroGot(simsynth::id::kDumpDestination));
}
