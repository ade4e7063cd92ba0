// The synth model and its flash memory mirror in the cases a plain
// connection does not show: the settings and slot selection while a user
// bubble is in flight, the virtual keyboard, the focus, patch bubbles that
// arrive before the session is known, and the name list bookkeeping and
// command results of the flash mirror.

#include <gtest/gtest.h>

#include "Synth/SynthTestSupport.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"
#include "portable/Port/BubblePort.h"
#include "portable/BubbleAndMolecules/CurrentVoiceInfo.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/BubbleAndMolecules/SynthDataSystemInfo.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using namespace synthtest;
using simsynth::Model;
namespace id = simsynth::id;

// The molecules of the frames the synthesizer received since `from`.
std::vector<std::vector<int>> IdsSince(const simsynth::SimSynth& sim, size_t from) {
  // Gives one inner list per logged frame, in log order, so a test can check both which molecules
  // went out and how they were grouped. `from` is a log size taken earlier; a frame without bodies
  // yields an empty inner list.
  std::vector<std::vector<int>> ids;
  for (size_t i = from; i < sim.Log().size(); ++i) {
    const simsynth::LoggedMessage& m = sim.Log()[i];
    // Log entries that are not frames are skipped, so an expected list has to name frames alone.
    if (!m.frame) continue;
    std::vector<int> one;
    // The first byte of a body is its molecule id; the rest is payload and is ignored here.
    for (const Bytes& body : m.bodies) one.push_back(body[0]);
    ids.push_back(one);
  }
  return ids;
}

// Each test calls Connect before anything else, since fLink and fSynth are null until then. The
// tests drive time themselves: nothing moves between editor and simulator unless a step runs,
// which lets them look at states in between.
class SynthModelTest : public testing::Test {
 protected:
  // May be called again within a test to start from a fresh link. A failed ASSERT leaves this
  // function alone, not the calling test, and fSynth then stays null.
  void Connect(Model model = Model::kRack) {
    fSynth = nullptr;
    // The old link must be gone before the new one is built. Its destructor clears the global
    // molecule factory, model creator and molecule handler, so a plain assignment would destroy it
    // after the new constructor and wipe what that had just installed.
    fLink.reset();  // one link at a time
    fLink = std::make_unique<SynthLink>(model);
    fLink->Open();
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Settled(); }));
    fSynth = fLink->Synth();
  }
  // A user bubble in flight: an edit of slot 0, not yet answered.
  void StartEdit() {
    // No step runs in here, so on return the edit is under way and the synth is locked. The lock
    // ends once the caller steps far enough for the answer to arrive.
    CBubble bubble;
    bubble.push_back(new CMPatchNameDump("Busy"));
    bubble.fSlot = 0;
    fSynth->SendPatchUserBubble(bubble);
    ASSERT_TRUE(fSynth->IsSynthLocked());
  }
  size_t LogSize() const { return fLink->fSim.Log().size(); }

  std::unique_ptr<SynthLink> fLink;
  // Borrowed from the port manager inside fLink, so it is valid no longer than that link; Connect
  // clears it before dropping the link.
  CSynth* fSynth = nullptr;
};

TEST_F(SynthModelTest, TheModelsHaveTheirSlotsAndBanks) {
  Connect(Model::kSmall);
  EXPECT_EQ(fSynth->GetNumberOfSlots(), 1);
  EXPECT_EQ(fSynth->GetFlashData()->kBankCount, 1);
  EXPECT_TRUE(fSynth->IsSynthNameAvailable());
  bool valid = false;
  // The returned count does not matter here; `valid` tells whether the voice information has
  // arrived.
  fSynth->GetCurrentNumberOfVoices(valid, 0);
  EXPECT_TRUE(valid);
}

TEST_F(SynthModelTest, SettingsAreRefusedWhileLockedAndAppliedAtOnceOtherwise) {
  Connect();
  // A copy, so the new name stays out of the model until the settings are sent.
  CSynthDataSystemInfo info = *fSynth->GetSynthDataSystemInfo();
  info.SetName("Renamed");
  StartEdit();
  // Taken after StartEdit but before any step, so the frame of the edit still falls behind this
  // mark and is the one entry expected below. A refused send that was queued after all would show
  // up as a second one.
  const size_t before = LogSize();
  EXPECT_FALSE(fSynth->TrySendingSynthDataSystemInfo(info));
  fLink->Step();
  ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  EXPECT_EQ(IdsSince(fLink->fSim, before), (std::vector<std::vector<int>>{{id::kPatchNameDump}}));  // the edit only

  const uint32_t stamp = fSynth->GetSynthDataSystemInfoTimeStamp();
  // The test clock stands still between steps. Without this advance a stamp taken from it could
  // equal the old one and the comparison below would fail.
  fLink->fClock.AdvanceMS(10);
  EXPECT_TRUE(fSynth->TrySendingSynthDataSystemInfo(info));
  EXPECT_EQ(fSynth->GetSynthName(), "Renamed");  // applied before the answer
  EXPECT_NE(fSynth->GetSynthDataSystemInfoTimeStamp(), stamp);
  ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  EXPECT_EQ(fLink->fSim.State().settings.name, "Renamed");
}

TEST_F(SynthModelTest, ASlotSelectionChosenWhileLockedIsSentLaterUnlessTheSynthesizerSendsOne) {
  // Both outcomes start from a new connection, because the first round leaves slot 2 selected in
  // the simulator.
  for (bool synthSendsOne : {false, true}) {
    Connect();
    CSlotSelectionInfo selection(4);
    selection.SetStatus(2, true);
    StartEdit();
    fSynth->SendSlotSlectionBubbleWhenPossible(selection);
    EXPECT_TRUE(fSynth->fPendingSlotInfoDumpFlag);
    // A selection coming from the synthesizer replaces the waiting one: the pending flag must
    // still clear, but without a send.
    if (synthSendsOne) fLink->fSim.SendSlotSelection();
    const size_t before = LogSize();
    ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked() && !fSynth->fPendingSlotInfoDumpFlag; }));
    // The predicate is never true, so this runs five more steps. They give a late selection frame
    // time to reach the log before its absence is checked.
    fLink->RunUntil([&] { return false; }, 5);
    bool sent = false;
    for (const auto& ids : IdsSince(fLink->fSim, before))
      sent = sent || ids == std::vector<int>{id::kSlotSelectionDump};
    EXPECT_EQ(sent, !synthSendsOne);
    EXPECT_EQ(fLink->fSim.State().selected[2], !synthSendsOne);
  }
}

TEST_F(SynthModelTest, TheVirtualKeyboardSendsOnlyWhatSounds) {
  Connect();
  size_t before = LogSize();
  // Start and stop follow each other with no step between, so the note never had a chance to leave
  // and neither message may be sent.
  fSynth->VirtualKeyboardStartNote(64);
  fSynth->VirtualKeyboardStopNote();
  fLink->RunUntil([&] { return false; }, 5);
  EXPECT_TRUE(IdsSince(fLink->fSim, before).empty());
  EXPECT_FALSE(fSynth->VirtualKeyboardIsNoteOn());

  fSynth->VirtualKeyboardStartNote(67);
  // This step lets the start go out, so the stop that follows has a sounding note to end.
  fLink->Step();
  EXPECT_TRUE(fSynth->VirtualKeyboardIsNoteOn());
  fSynth->VirtualKeyboardStopNote();
  fLink->RunUntil([&] { return false; }, 5);
  std::vector<Bytes> notes;
  // `before` still dates from the silent note 64, so this also proves that nothing of it was sent
  // late.
  for (size_t i = before; i < fLink->fSim.Log().size(); ++i) {
    for (const Bytes& body : fLink->fSim.Log()[i].bodies) {
      if (body[0] == id::kPlayNote) notes.push_back(body);
    }
  }
  // The second byte is 0 for the start and 1 for the stop; the third is the note, 67 in both.
  EXPECT_EQ(notes, (std::vector<Bytes>{{id::kPlayNote, 0, 67}, {id::kPlayNote, 1, 67}}));
  EXPECT_FALSE(fSynth->VirtualKeyboardIsNoteOn());

  // A second start while one sounds is refused.
  fSynth->VirtualKeyboardStartNote(60);
  testsupport::AssertionRecorder assertions;
  // The recorder exists since after the first start, so the one assertion counted belongs to this
  // call. Note 60 remains the current one.
  fSynth->VirtualKeyboardStartNote(62);
  EXPECT_EQ(assertions.Count(), 1);
  EXPECT_EQ(fSynth->fVirtualKeyboardNoteOnNr, 60);
}

TEST_F(SynthModelTest, AFocusFromTheSynthesizerMovesTheEditingFocusAndBringsThePatchForward) {
  Connect();
  StandInPatch* patch = fLink->fPatches.InSlot(*fSynth, 2);
  fLink->fSim.SendSlotFocus(2);
  // Stops at the first view select, or after five steps if none comes.
  fLink->RunUntil([&] { return patch->fViewSelects > 0; }, 5);
  EXPECT_EQ(patch->fViewSelects, 1);
  EXPECT_EQ(fLink->fManager->GetFocusedSlot(0), 2);
}

TEST_F(SynthModelTest, OnTheOneSlotModelSlotsBeyondItAreDroppedAndAFocusThereIsNone) {
  Connect(Model::kSmall);
  StandInPatch* patch = fLink->fPatches.InSlot(*fSynth, 0);
  const unsigned char session = fSynth->GetSessionNumber(0);
  const int selects = patch->fViewSelects;  // the focus asked at connection
  // Recording starts before the two messages, each of which must leave its own trace line, hence
  // the count of 2 below.
  testsupport::TraceRecorder traces;
  fLink->fSim.SendOwn(0, {{id::kSessionPatchRelease, 2, 9}});
  fLink->fSim.SendSlotFocus(3);
  fLink->RunUntil([&] { return false; }, 3);
  // Uploads are recorded by CreateEmptyUploadPatch and not for the initial patches, so the list is
  // empty after connecting and any entry would come from the dropped message.
  EXPECT_TRUE(fLink->fPatches.fUploads.empty());
  EXPECT_EQ(fSynth->GetSessionNumber(0), session);
  EXPECT_EQ(patch->fViewSelects, selects);
  EXPECT_EQ(fLink->fManager->GetFocusedSlot(0), 0);
  int dropped = 0;
  for (const std::string& line : traces.Lines()) dropped += line.find("beyond the model") != std::string::npos;
  EXPECT_EQ(dropped, 2);
  EXPECT_TRUE(fLink->fManager->IsPortActive(0));
}

TEST_F(SynthModelTest, PatchBubblesBeforeTheSessionIsKnownAreDropped) {
  Connect();
  fLink->fPatches.Download(*fSynth, 1, "New", 2);
  fLink->Step();  // the download leaves; its answer comes with the next pump
  testsupport::TraceRecorder traces;
  // While the slot's session is still being asked, a front-panel edit.
  ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  // The case needs this gap: the synth is unlocked again, yet the session number of slot 1 is
  // still unknown. With a known session the edit below would not be a stray one.
  ASSERT_TRUE(fSynth->GetSlotData(1).fSessionNumberDirty);
  fLink->fSim.FrontPanelParamChange(1, 0, 1, 0, 64);
  fLink->Step();
  bool traced = false;
  for (const std::string& line : traces.Lines())
    traced = traced || line.find("wrong session number") != std::string::npos;
  EXPECT_TRUE(traced);
  // Dropping the edit must not stall the link; the session and the remaining data still arrive.
  EXPECT_TRUE(fLink->RunUntil([&] { return fLink->Settled(); }));
}

// A patch whose complete dump the protocol cannot carry cannot go to its
// slot: the user is told, the port stays open, the patch is kept (free of
// the slot) and the slot gets a patch that fills itself from the slot.
struct UnsendableCase {
  const char* name;
  // Becomes the patch's fSwell, which GetCompletePatchDump calls after adding header and name, so
  // it adds to an otherwise ordinary dump.
  std::function<void(CBubble&)> swell;
};

TEST_F(SynthModelTest, ADownloadTheProtocolCannotCarryKeepsThePortAndThePatch) {
  const std::vector<UnsendableCase> cases = {
      {"longer than one bubble (about 11 KB)",
       [](CBubble& dump) {
         // The name has 16 characters, so 600 copies hold 9600 characters of text before any
         // framing.
         for (int i = 0; i < 600; ++i) dump.push_back(new CMPatchNameDump("Huge Pad Sweep 1"));
       }},
      {"more than 255 cables in an area",
       [](CBubble& dump) {
         auto* cables = new CMCableDump;
         // One cable above the limit: 256 against 255.
         for (int i = 0; i < 256; ++i)
           cables->CableListPushBack(CCableSegmentSpec(CConnector(1, 0, true), CConnector(2, 0, false), kCableColorAudio));
         dump.push_back(cables);
       }},
      {"more than 127 modules in an area",
       [](CBubble& dump) {
         auto* modules = new CMModuleDump;
         // One module above the limit: 128 against 127.
         for (int i = 0; i < 128; ++i) modules->ModuleListPushBack(CMModuleDump::CModuleDumpItem{});
         dump.push_back(modules);
       }},
  };
  Connect();
  // The cases share one connection, which itself shows that the port survives each failure.
  // Uploads and alerts are therefore cleared per case.
  for (const UnsendableCase& c : cases) {
    SCOPED_TRACE(c.name);
    fLink->fSim.SetSlotPatch(1, "Kept", {});
    fLink->fPatches.fUploads.clear();
    fLink->fApplication.fAlerts.clear();
    testsupport::AssertionRecorder assertions;
    StandInPatch* big = fLink->fPatches.Download(*fSynth, 1, "Huge Pad Sweep 1", 2);
    // Set after Download has already connected the patch. This works because the complete dump is
    // collected in a later step; asked for during the connect, it would lack the addition.
    big->fSwell = c.swell;
    const size_t before = LogSize();
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->fPatches.fUploads.size() == 1u; }, 50));
    EXPECT_TRUE(fLink->Active());
    ASSERT_EQ(fLink->fApplication.fAlerts.size(), 1u);
    EXPECT_NE(fLink->fApplication.fAlerts[0].find("Patch not sent"), std::string::npos);
    EXPECT_NE(fLink->fApplication.fAlerts[0].find("Huge Pad Sweep 1"), std::string::npos);
    EXPECT_EQ(big->fSynth, nullptr);
    EXPECT_EQ(fLink->fPatches.fUploads[0].slot, 1);
    EXPECT_FALSE(fLink->fPatches.fUploads[0].window);
    ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Settled(); }));
    EXPECT_EQ(fLink->fSim.SlotPatch(1).name, "Kept");
    // The replacement patch starts without a name and asks the slot for it, so "Kept" here proves
    // a real upload.
    EXPECT_EQ(fLink->fPatches.InSlot(*fSynth, 1)->fName, "Kept");
    // No frame may begin with a dump destination: the patch has to be turned down before any part
    // of it goes out.
    for (const std::vector<int>& ids : IdsSince(fLink->fSim, before))
      EXPECT_TRUE(ids.empty() || ids.front() != id::kDumpDestination);
    EXPECT_EQ(fLink->Synth(), fSynth);
  }
}

// ------------------------------------------------------------ flash mirror

std::unique_ptr<CMFlashDataDump> NameDump(bool requested, bool end,
                                          std::vector<std::tuple<int, int, std::string>> names) {
  // Builds a dump as if received, so the mirror can be tested without the simulator. `requested`
  // marks an answer to the mirror's own question, `end` the last answer of the walk.
  auto dump = std::make_unique<CMFlashDataDump>();
  dump->fResponseToRequest = requested;
  dump->fEndOfData = end;
  for (const auto& [bank, program, name] : names) {
    dump->fNameList.emplace_back(name,
                                 CFlashEntry(static_cast<unsigned char>(bank), static_cast<unsigned char>(program)));
  }
  return dump;
}

TEST_F(SynthModelTest, TheNameListWalksThroughTheBanks) {
  Connect();
  CFlashData& flash = *fSynth->GetFlashData();
  // A settled link has all names, so the flag is set by hand to put the mirror back into the
  // middle of fetching.
  flash.fDirty = true;
  // Program 98 is the last of a bank: after (2, 98) the walk continues at (3, 0), not at (2, 99).
  flash.HandleFlashDataDump(*NameDump(true, false, {{2, 97, "A"}, {2, 98, "B"}}));
  EXPECT_EQ(flash.fNexEntryToClean, CFlashEntry(3, 0));
  EXPECT_TRUE(flash.fDirty);

  // A dump nobody asked for adds names and changes nothing else.
  fLink->fClock.AdvanceMS(5);
  flash.HandleFlashDataDump(*NameDump(false, false, {{7, 1, "C"}}));
  EXPECT_EQ(flash.fNexEntryToClean, CFlashEntry(3, 0));
  EXPECT_EQ(flash.GetEntry(CFlashEntry(7, 1)), "C");
  EXPECT_EQ(flash.fChangedTimeStampMS, static_cast<uint32_t>(fLink->fClock.NowMS()));

  // The end mark finishes the walk even with no names in the dump, and CleanDirtyData then has
  // nothing left to ask.
  flash.HandleFlashDataDump(*NameDump(true, true, {}));
  EXPECT_FALSE(flash.fDirty);
  EXPECT_FALSE(flash.CleanDirtyData());

  // Deleting a place without a name leaves the time stamp.
  const uint32_t stamp = flash.fChangedTimeStampMS;
  fLink->fClock.AdvanceMS(5);
  CMFlashDeleteDump gone;
  gone.fEntry = CFlashEntry(5, 5);
  flash.HandleFlashDeleteDump(gone);
  EXPECT_EQ(flash.fChangedTimeStampMS, stamp);
  // This name came from the unrequested dump above. The clock has moved 5 ms since the stamp was
  // taken, so a real deletion shows as a different stamp.
  gone.fEntry = CFlashEntry(7, 1);
  flash.HandleFlashDeleteDump(gone);
  EXPECT_NE(flash.fChangedTimeStampMS, stamp);
  EXPECT_TRUE(flash.GetBank(7).empty());
  testsupport::AssertionRecorder assertions;
  EXPECT_EQ(flash.GetEntry(CFlashEntry(7, 1)), "Unused");
}

TEST_F(SynthModelTest, FlashCommandsGiveTheirResults) {
  Connect();
  CFlashData& flash = *fSynth->GetFlashData();
  {
    StartEdit();
    testsupport::AssertionRecorder assertions;
    // Refused on the spot: the result is set before any step runs, with one assertion for the
    // call.
    flash.LoadPatch(CFlashEntry(0, 1), 0);
    EXPECT_EQ(flash.fLastResult, CFlashData::kLocked);
    EXPECT_EQ(assertions.Count(), 1);
    // The edit has to be answered first, or the store below would be refused as locked too.
    ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  }
  fLink->fSim.State().memoryFull = true;
  flash.StorePatch(CFlashEntry(4, 4), 1);
  ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  EXPECT_EQ(flash.fLastResult, CFlashData::kMemFull);
  EXPECT_EQ(flash.GetLastResultDescription(), "Flash memory full");

  // The memory is still set to full here, which does not affect loading; the empty place decides
  // the result.
  flash.LoadPatch(CFlashEntry(4, 4), 1);  // nothing stored there
  ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  EXPECT_EQ(flash.fLastResult, CFlashData::kLoadError);
  EXPECT_EQ(flash.GetLastResultDescription(), "Can't load from flash");

  fLink->fSim.State().memoryProtect = true;
  flash.DeletePatch(CFlashEntry(0, 0));
  ASSERT_TRUE(fLink->RunUntil([&] { return !fSynth->IsSynthLocked(); }));
  EXPECT_EQ(flash.fLastResult, CFlashData::kMemProtected);
  EXPECT_EQ(flash.GetLastResultDescription(), "Memory protect on");

  fLink->fSim.State().memoryProtect = false;
  fLink->fSim.State().memoryFull = false;
  fLink->fSim.SetFlashPatch(4, 4, "Stored", {});
  flash.LoadPatch(CFlashEntry(4, 4), 1);
  // Waits for the settled link and not just for the unlock, because the name checked below has to
  // be fetched after the load.
  ASSERT_TRUE(fLink->RunUntil([&] { return fLink->Settled(); }));
  EXPECT_EQ(flash.fLastResult, CFlashData::kOK);
  EXPECT_EQ(flash.GetLastResultDescription(), "");
  EXPECT_EQ(fLink->fPatches.InSlot(*fSynth, 1)->fName, "Stored");
}

TEST_F(SynthModelTest, ACommandResultFromTheBankTransferDoesNotReachTheMirror) {
  Connect();
  CFlashData& flash = *fSynth->GetFlashData();
  testsupport::TraceRecorder traces;
  CMFlashCommandResult result;
  result.fOrigin = kFlashDumper;
  result.fResult = CMFlashCommandResult::kMemFull;
  // Handed straight to the synth, which passes a result on by its origin. For kFlashDumper the
  // mirror keeps kNoResult, though the result itself reports full memory.
  fSynth->HandleFlashCommandResult(result);
  EXPECT_EQ(flash.fLastResult, CFlashData::kNoResult);
  result.fOrigin = kFlashData;
  // No command was really started, so the action the result belongs to is set by hand.
  flash.fCurrentAction = CFlashData::kSave;
  fSynth->HandleFlashCommandResult(result);
  EXPECT_EQ(flash.fLastResult, CFlashData::kMemFull);
}

}  // namespace
