// The patch document: applying bubbles, the handlers' errors, the title,
// edits with undo and redo, catching up with the slot, settings requests
// and the focus, with stand-in areas and window.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Patch/StandInPatchUI.h"
#include "Core/Foundation/PortFile.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Exceptions/XBrelinBase.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchParameterIterator.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

namespace {

using standin::Area;

// An item does not say which area it is for. That is set by fContext on the dump that carries it.
CMModuleDump::CModuleDumpItem Item(unsigned char type, unsigned char id, unsigned char x,
                                   unsigned char y) {
  CMModuleDump::CModuleDumpItem item;
  item.fType = type;
  item.fID = id;
  item.fXPos = x;
  item.fYPos = y;
  return item;
}

// Runs from output 0 of one module to input 0 of the other, so the first argument is the base of
// the resulting net when both are free.
CCableSegmentSpec Cable(unsigned char from, unsigned char to) {
  return CCableSegmentSpec(CConnector(from, 0, true), CConnector(to, 0, false), kCableColorAudio);
}

class PatchDocumentTest : public ::testing::Test {
 protected:
  PatchDocumentTest() {
    // Installed in the constructor so that the strings are there before a test body creates its
    // first patch.
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
  }

  // A clean local patch with modules 1 and 2 in the voice area.
  std::unique_ptr<CPatch> CleanPatch() {
    // A fresh patch counts as unknown, so its flags are cleared first to make it a known one. The
    // dump goes in through the normal input path, and the flags and the edited mark are cleared
    // again afterwards, so that a later check sees the effect of the test's own steps.
    auto patch = std::make_unique<CPatch>();
    patch->ClearAllDirtyFlags();
    patch->SetAllSyncronizationFlags();
    CBubble bubble;
    auto* dump = new CMModuleDump;
    dump->ModuleListPushBack(Item(3, 1, 0, 0));
    dump->ModuleListPushBack(Item(3, 2, 1, 0));
    bubble.push_back(dump);
    patch->BubbleInput(bubble);
    patch->ClearAllDirtyFlags();
    patch->ClearEditedFlag();
    return patch;
  }

  // Wraps one molecule in a bubble of its own. Errors from BubbleInput pass through to the test.
  template <typename Molecule>
  static void Apply(CPatch& patch, Molecule* molecule) {
    CBubble bubble;
    bubble.push_back(molecule);
    patch.BubbleInput(bubble);
  }

  standin::CPatchApp fApp;
  testsupport::AssertionRecorder fAsserts;
};

// The name dump in the middle is for module 9, which does not exist. The parameters before it and
// the cable after it must still be applied, with the error reaching the caller once the bubble has
// been worked through.
TEST_F(PatchDocumentTest, ThreeDumpsWithOneBadAreAppliedAsFarAsTheyGo) {
  auto patch = CleanPatch();
  int setups = fApp.fSetups;
  CBubble bubble;
  auto* params = new CMModuleParamDump;
  params->fContext = kPoly;
  // Two values for module 1: parameter 0 becomes 5 and parameter 1 becomes 6, which is the one
  // checked below.
  params->AddParam(1, new CMModuleParamDump::TParamList{5, 6}, 3);
  bubble.push_back(params);
  auto* names = new CMModuleNameDump;
  names->AddName(9, "Ghost");
  bubble.push_back(names);
  auto* cables = new CMCableDump;
  cables->CableListPushBack(Cable(1, 2));
  bubble.push_back(cables);

  // The message is kept outside the try block, so that the state of the patch is checked whether
  // or not an error came. An empty message means none did.
  std::string message;
  try {
    patch->BubbleInput(bubble);
  } catch (XBrelinBase& error) {
    message = error.fMessage;
  }
  EXPECT_FALSE(message.empty());
  CPatchData& data = Area(*patch, kPoly).GetModuleList();
  EXPECT_EQ(data.GetModule(1)->GetParam(1), 6);
  EXPECT_EQ(data.fCableTree.empty(), false);
  // Three dumps in one bubble raise the count by one, so this work is done per bubble and not per
  // molecule.
  EXPECT_EQ(fApp.fSetups, setups + 1);
}

// A move of a missing module ends in an assertion and no exception, unlike the same mistake in a
// recolour, tested next.
TEST_F(PatchDocumentTest, SingleEditOfAMissingModuleAssertsAndChangesNothing) {
  auto patch = CleanPatch();
  auto* move = new CMModuleMove;
  move->fContext = kPoly;
  move->fID = 42;
  move->fXPos = 3;
  EXPECT_NO_THROW(Apply(*patch, move));
  EXPECT_EQ(fAsserts.Count(), 1);
  // The text lists the modules as id@column,row, so this shows that neither module 1 nor 2 was
  // moved in place of 42.
  EXPECT_EQ(standin::Places(Area(*patch, kPoly).GetModuleList()), "1@0,0 2@1,0 ");
}

TEST_F(PatchDocumentTest, RecolorOfAMissingModuleReachesTheCaller) {
  auto patch = CleanPatch();
  // This handler lets the error out, so code that feeds recolours into a patch has to be ready to
  // catch it.
  EXPECT_THROW(Apply(*patch, new CMModuleRecolor(kPoly, 42, kModuleColorNone)), XBrelinBase);
}

// One molecule has two meanings, told apart by context. For the toolbar the parameter number is a
// morph group, so 77 goes to group 2; for an area it is a parameter of the given module. Neither
// marks the patch as edited.
TEST_F(PatchDocumentTest, ToolbarParamChangeSetsTheMorphKnobWithoutEditing) {
  auto patch = CleanPatch();
  Apply(*patch, new CMParamChange(kToolbar, 1, 2, 77));
  EXPECT_EQ(patch->GetMorphMap().GetMorphValue(TMorphGroup(2)), 77);
  Apply(*patch, new CMParamChange(kPoly, 2, 1, 33));
  EXPECT_EQ(Area(*patch, kPoly).GetModuleList().GetModule(2)->GetParam(1), 33);
  EXPECT_FALSE(patch->IsEdited());
}

TEST_F(PatchDocumentTest, NameDumpEditsOnlyAKnownPatch) {
  // Not made with CleanPatch: its name is still unknown, so the first name to arrive fills a gap
  // and is no edit. The same molecule on a known patch is a change and marks it as edited.
  CPatch unknown;
  Apply(unknown, new CMPatchNameDump("Lead"));
  EXPECT_EQ(unknown.GetFlashName(), "Lead");
  EXPECT_FALSE(unknown.IsEdited());

  auto known = CleanPatch();
  Apply(*known, new CMPatchNameDump("Pad"));
  EXPECT_TRUE(known->IsEdited());
  EXPECT_EQ(known->GetWindowName(), "Pad");
}

// The second cable leads to module 9, which does not exist. It costs an error but not the first
// cable, and the dump still counts as received: the dirty flag is cleared, so the cables are not
// asked for again.
TEST_F(PatchDocumentTest, CableDumpWithOneBadCableConnectsTheRest) {
  // Built by hand because CleanPatch clears the dirty flags. Here the cables flag must still be
  // set before the dump, or the check that it is cleared would prove nothing.
  auto patch = std::make_unique<CPatch>();
  Apply(*patch, [] {
    auto* dump = new CMModuleDump;
    dump->ModuleListPushBack(Item(3, 1, 0, 0));
    dump->ModuleListPushBack(Item(3, 2, 0, 1));
    return dump;
  }());
  auto* cables = new CMCableDump;
  cables->CableListPushBack(Cable(1, 2));
  cables->CableListPushBack(Cable(1, 9));
  try {
    Apply(*patch, cables);
    ADD_FAILURE() << "no error";
  } catch (XBrelinBase&) {
  }
  CPatchData& data = Area(*patch, kPoly).GetModuleList();
  EXPECT_FALSE(data.fIsCablesDirty);
  EXPECT_TRUE(data.IsInTree(CConnectorSpec(CConnector(2, 0, false))));
  // The load counts the cable that was connected, not the two that the dump listed.
  EXPECT_EQ(patch->GetPatchLoad().GetCableCount(), 1);
}

TEST_F(PatchDocumentTest, AreasAndParameterValidity) {
  auto patch = CleanPatch();
  // The toolbar has parameters but no module area, so asking for one gives null and an assertion.
  EXPECT_EQ(patch->GetBkg(kToolbar), nullptr);
  EXPECT_EQ(fAsserts.Count(), 1);
  // The toolbar is treated as one module, number 1, with knobs 0 to 3. The modules in the voice
  // area have parameters 0 and 1, so 2 is the first number too high, and the common area is empty.
  struct Case {
    CParamSpec spec;
    bool valid;
  } cases[] = {
      {CParamSpec(kToolbar, 1, 3), true},  {CParamSpec(kToolbar, 1, 4), false},
      {CParamSpec(kToolbar, 2, 0), false}, {CParamSpec(kPoly, 1, 1), true},
      {CParamSpec(kPoly, 1, 2), false},    {CParamSpec(kMono, 1, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(patch->IsParamValid(c.spec), c.valid)
        << int(c.spec.fContext) << " " << int(c.spec.fModuleID) << " " << int(c.spec.fParamNo);
  }
}

// The lookup goes by context and module ID and does not check the parameter: number 5 of module 2
// finds the module, although IsParamValid would refuse it. A missing module gives a quiet null,
// while the toolbar, which has no area, also asserts.
TEST_F(PatchDocumentTest, PanelsFindTheModuleOfAParameterInItsArea) {
  auto patch = CleanPatch();
  const CModulePatchInterface& panels = *patch;
  CPatchData& poly = Area(*patch, kPoly).GetModuleList();
  struct Case {
    CParamSpec spec;
    CPatchModuleABC* module;
    int asserts;
  } cases[] = {
      {CParamSpec(kPoly, 1, 0), poly.GetModule(1), 0}, {CParamSpec(kPoly, 2, 5), poly.GetModule(2), 0},
      {CParamSpec(kPoly, 9, 0), nullptr, 0},           {CParamSpec(kMono, 1, 0), nullptr, 0},
      {CParamSpec(kToolbar, 1, 0), nullptr, 1},
  };
  // Without this a missing module would make the table expect null, and the first case could pass
  // by comparing null with null.
  ASSERT_NE(poly.GetModule(1), nullptr);
  for (const Case& c : cases) {
    // The recorder adds up over the whole test, so each case is measured as a difference.
    const int before = fAsserts.Count();
    EXPECT_EQ(panels.GetModuleFromParamSpec(c.spec), c.module)
        << int(c.spec.fContext) << " " << int(c.spec.fModuleID);
    EXPECT_EQ(fAsserts.Count() - before, c.asserts) << int(c.spec.fContext);
  }
}

// An edited local patch without a window does not ask to be saved. Opening the window clears the
// edited mark, so edits made before that do not count, and the next edit does. With the window
// closed, the patch may be deleted even though it is edited.
TEST_F(PatchDocumentTest, WindowOpeningClearsEditedAndLocalPatchNeverNeedsSavingWithoutOne) {
  auto patch = CleanPatch();
  patch->SetEdited();
  EXPECT_FALSE(patch->NeedToBeSaved());
  patch->OpenPatchView();
  EXPECT_FALSE(patch->IsEdited());
  patch->SetEdited();
  EXPECT_TRUE(patch->NeedToBeSaved());
  fApp.CloseView(*patch);
  EXPECT_FALSE(patch->HasPatchView());
  EXPECT_TRUE(patch->IsDeletable());
}

TEST_F(PatchDocumentTest, CableEditIsUndoneAndRedone) {
  auto patch = CleanPatch();
  patch->InternalCableConnect(kPoly, Cable(1, 2));
  CPatchData& data = Area(*patch, kPoly).GetModuleList();
  // Module 2's input is in no net until the cable is there, so its presence in the tree stands for
  // the cable throughout this test.
  CConnectorSpec input(CConnector(2, 0, false));
  EXPECT_TRUE(data.IsInTree(input));
  EXPECT_TRUE(patch->IsEdited());
  // A fatal check, because the Undo that follows needs a recorded step. AnyRedo below guards Redo
  // in the same way.
  ASSERT_TRUE(patch->AnyUndo());
  patch->Undo();
  EXPECT_FALSE(data.IsInTree(input));
  ASSERT_TRUE(patch->AnyRedo());
  patch->Redo();
  EXPECT_TRUE(data.IsInTree(input));
}

// An edit that removes nothing must not leave an empty step, or the user would undo once with no
// visible effect.
TEST_F(PatchDocumentTest, DisconnectingAConnectorWithoutCablesRecordsNothing) {
  auto patch = CleanPatch();
  patch->InternalCableDisconnect(kPoly, CConnector(1, 0, true));
  EXPECT_FALSE(patch->AnyUndo());
}

TEST_F(PatchDocumentTest, DeletingTheSelectionRemovesModulesAndUndoBringsThemBack) {
  auto patch = CleanPatch();
  CPatchData& data = Area(*patch, kPoly).GetModuleList();
  patch->AddToSelection(data.GetModule(2));
  patch->InternalDeleteSelection();
  EXPECT_FALSE(data.IsModulePresent(2));
  // The load has to follow both the deletion and the undo: it goes from 2 modules to 1 and back to
  // 2.
  EXPECT_EQ(patch->GetPatchLoad().GetModuleCount(), 1);
  patch->Undo();
  EXPECT_TRUE(data.IsModulePresent(2));
  EXPECT_EQ(patch->GetPatchLoad().GetModuleCount(), 2);
}

// One CleanDirtyData call deals with one rule and returns true as long as it found something to
// do. The test plays the other side: it applies the matching dump after each request, which clears
// the flag and lets the next call move on. The order is fixed, with the voice area before the
// common area. Both module dumps are empty, so there are no parameters or names of modules to wait
// for.
TEST_F(PatchDocumentTest, CatchingUpGoesRuleByRuleAndEndsAfterTheFocusRequest) {
  CPatch patch;
  // Header and name, then the areas, maps, names, custom data, notes.
  EXPECT_TRUE(patch.CleanDirtyData());
  // Header and name both belong to the first request, so two dumps are applied before the next
  // call.
  Apply(patch, new CMPatchHeaderDump(CPatchHeader()));
  Apply(patch, new CMPatchNameDump("Bass1"));
  EXPECT_TRUE(patch.CleanDirtyData());  // modules of the voice area
  Apply(patch, new CMModuleDump);
  auto* mono = new CMModuleDump;
  mono->fContext = kMono;
  EXPECT_TRUE(patch.CleanDirtyData());  // modules of the common area
  Apply(patch, mono);
  for (EContext context : {kPoly, kMono}) {
    EXPECT_TRUE(patch.CleanDirtyData());  // cables
    auto* cables = new CMCableDump;
    cables->fContext = context;
    Apply(patch, cables);
  }
  EXPECT_TRUE(patch.CleanDirtyData());  // morph map
  Apply(patch, new CMMorphMapDump);
  EXPECT_TRUE(patch.CleanDirtyData());  // knob map
  Apply(patch, new CMKnobMapDump);
  EXPECT_TRUE(patch.CleanDirtyData());  // controller map
  Apply(patch, new CMCtrlMapDump);
  for (EContext context : {kPoly, kMono}) {
    EXPECT_TRUE(patch.CleanDirtyData());  // custom data
    auto* custom = new CMModuleCustomDataDump;
    custom->fContext = context;
    Apply(patch, custom);
  }
  EXPECT_TRUE(patch.CleanDirtyData());  // current notes
  Apply(patch, new CMCurrentNotesDump);
  // The patch data is complete here, yet two more calls return true. Code that waits for the patch
  // to settle must go by CleanDirtyData, not by this flag alone.
  EXPECT_FALSE(patch.IsPatchDirty());
  EXPECT_TRUE(patch.CleanDirtyData());  // blink flush
  EXPECT_TRUE(patch.CleanDirtyData());  // focus request
  EXPECT_FALSE(patch.CleanDirtyData());
}

TEST_F(PatchDocumentTest, HeaderRequestIsIgnoredUntilTheHeaderIsKnown) {
  CPatch patch;
  CPatchHeader header;
  header.SetBendRange(7);
  patch.RequestPatchHeaderChange(header);
  // Still the default bend range of 2: the request for 7 was dropped, not stored for later. Once
  // the flags are cleared the header counts as known, and the same request goes through.
  EXPECT_EQ(patch.GetRequestedPatchHeader().GetBendRange(), 2);
  patch.ClearAllDirtyFlags();
  patch.RequestPatchHeaderChange(header);
  // A local patch applies it at once.
  EXPECT_EQ(patch.GetPatchHeader().GetBendRange(), 7);
}

// Splitter position and cable visibility are stored in the header but concern the view, so
// receiving them updates both areas and the window without marking the patch as edited. The voice
// count is part of the sound settings and does mark it.
TEST_F(PatchDocumentTest, ReceivedHeaderOnlyChangesTheViewForViewSettings) {
  auto patch = CleanPatch();
  patch->OpenPatchView();
  // Starts from the patch's own header, so that just the fields set below differ from it.
  CPatchHeader header = patch->GetPatchHeader();
  header.SetSplitterPos(300);
  header.SetVisibleCableColor(2, false);
  Apply(*patch, new CMPatchHeaderDump(header));
  EXPECT_FALSE(patch->IsEdited());
  EXPECT_FALSE(Area(*patch, kPoly).fVisible[2]);
  EXPECT_FALSE(Area(*patch, kMono).fVisible[2]);
  EXPECT_EQ(fApp.fViews.front()->fCalls.back(), "layout");
  header.SetVoiceCount(4);
  Apply(*patch, new CMPatchHeaderDump(header));
  EXPECT_TRUE(patch->IsEdited());
  fApp.CloseView(*patch);
}

// Module 1 has parameters 0 and 1, so a focus on number 5 is dropped without an assertion and the
// default focus stays. It must not slip to another module either. The second dump shows that a
// parameter that does exist is accepted.
TEST_F(PatchDocumentTest, FocusDumpOnAMissingParameterChangesNothing) {
  auto patch = CleanPatch();
  // Module 1 has two parameters; module 2 comes later in the area.
  Apply(*patch, new CMParamFocusDump(kPoly, 1, 5));
  EXPECT_EQ(patch->GetFocus(), CParamSpec::kDefaultFocus);
  Apply(*patch, new CMParamFocusDump(kPoly, 2, 1));
  EXPECT_EQ(patch->GetFocus(), CParamSpec(kPoly, 2, 1));
  EXPECT_TRUE(fAsserts.None());
}

TEST_F(PatchDocumentTest, FocusFollowsDeletionAndSetFocusSendsOnlyChanges) {
  auto patch = CleanPatch();
  patch->InternalSetFocus(CParamSpec(kPoly, 2, 0));
  EXPECT_EQ(patch->GetFocus(), CParamSpec(kPoly, 2, 0));
  // Counted after the first change of focus, so that setting the same focus again can be seen to
  // cause no further setup.
  int setups = fApp.fSetups;
  patch->InternalSetFocus(CParamSpec(kPoly, 2, 0));
  EXPECT_EQ(fApp.fSetups, setups);
  patch->AddToSelection(Area(*patch, kPoly).GetModuleList().GetModule(2));
  patch->InternalDeleteSelection();
  // The focused module is gone, so the focus must not go on pointing at it and returns to the
  // default.
  EXPECT_EQ(patch->GetFocus(), CParamSpec::kDefaultFocus);
}

// The dump of one patch must be enough to rebuild another from nothing. Values, names and cables
// refer to modules by ID, so they can arrive in the copy only if the modules are created before
// them.
TEST_F(PatchDocumentTest, CompleteDumpRebuildsAnEmptyPatch) {
  auto source = CleanPatch();
  source->InternalCableConnect(kPoly, Cable(1, 2));
  Apply(*source, new CMParamChange(kPoly, 2, 1, 9));
  Apply(*source, new CMModuleName(kPoly, 1, "Osc"));
  CBubble dump;
  source->GetCompletePatchDump(dump);
  // Fatal, since a dump of another size would make the comparison of the copy meaningless. A new
  // molecule in the complete dump has to be counted here.
  ASSERT_EQ(dump.size(), 15u);

  CPatch copy;
  copy.BubbleInput(dump);
  CPatchData& data = Area(copy, kPoly).GetModuleList();
  EXPECT_EQ(standin::Places(data), "1@0,0 2@1,0 ");
  EXPECT_EQ(data.GetModule(2)->GetParam(1), 9);
  EXPECT_EQ(data.GetModule(1)->fName, "Osc");
  EXPECT_TRUE(data.IsInTree(CConnectorSpec(CConnector(2, 0, false))));
}

TEST_F(PatchDocumentTest, AModuleBeyond127IsRefused) {
  auto patch = CleanPatch();
  // CleanPatch already has modules 1 and 2. IDs 3 to 127 add 125 more and fill the area to 127,
  // and the attempt with 128 is refused with a single assertion and no exception.
  for (unsigned char id = 3; id <= 128; ++id) {
    auto* m = new CMModuleNew;
    m->fContext = kPoly;
    m->fID = id;
    m->fType = 3;
    m->fXPos = id % 100;
    Apply(*patch, m);
  }
  EXPECT_EQ(Area(*patch, kPoly).GetModuleList().size(), 127u);
  EXPECT_EQ(fAsserts.Count(), 1);
}

TEST_F(PatchDocumentTest, RecolouringTheSelectionIsUndone) {
  auto patch = CleanPatch();
  CPatchData& data = Area(*patch, kPoly).GetModuleList();
  const EModuleColor before = data.GetModule(1)->fColor;
  // Picks a colour that differs from the present one. Otherwise the recolouring would change
  // nothing and the undo check would pass by itself.
  const EModuleColor after = before == kModuleColorNone ? EModuleColor(1) : kModuleColorNone;
  patch->AddToSelection(data.GetModule(1));
  patch->InternalRecolorSelection(after);
  EXPECT_EQ(data.GetModule(1)->fColor, after);
  patch->Undo();
  EXPECT_EQ(data.GetModule(1)->fColor, before);
}

// The four toolbar knobs form a ring, from 3 on to 0 and back again. Inside a module area the
// parameter iterator of the container stops at the ends instead.
TEST_F(PatchDocumentTest, ToolbarKnobsWrapAround) {
  auto patch = CleanPatch();
  CPatchParameterIterator it(patch.get(), CParamSpec(kToolbar, 1, 3));
  it.NavNextParam();
  EXPECT_EQ(it.GetParamSpec(), CParamSpec(kToolbar, 1, 0));
  it.NavPrevParam();
  EXPECT_EQ(it.GetParamSpec(), CParamSpec(kToolbar, 1, 3));
}

// With no module in either area there is nowhere to go down to, so the iterator keeps its place on
// knob 2 and does not run to its end.
TEST_F(PatchDocumentTest, SectionDownWithEmptyAreasStaysOnTheKnob) {
  CPatch patch;
  CPatchParameterIterator it(&patch, CParamSpec(kToolbar, 1, 2));
  it.NavSectionDown();
  EXPECT_EQ(it.GetParamSpec(), CParamSpec(kToolbar, 1, 2));
}

TEST_F(PatchDocumentTest, SectionsFromToolbarToVoiceAreaAndBack) {
  auto patch = CleanPatch();
  CPatchParameterIterator it(patch.get());
  // From the toolbar, down leads to the first parameter of the voice area. The three steps after
  // it visit 1.1, 2.0 and 2.1, and the fourth finds no module left in either area and reaches the
  // end.
  it.NavSectionDown();
  EXPECT_EQ(it.GetParamSpec(), CParamSpec(kPoly, 1, 0));
  // The voice area walk runs on into the common area, which is empty.
  ++it;
  ++it;
  ++it;
  EXPECT_EQ(it.GetParamSpec(), CParamSpec(kPoly, 2, 1));
  ++it;
  EXPECT_TRUE(it.IsAtEnd());
  CPatchParameterIterator up(patch.get(), CParamSpec(kPoly, 2, 0));
  up.NavSectionUp();
  // Going up lands on knob 0, whichever parameter of the area it started from.
  EXPECT_EQ(up.GetParamSpec(), CParamSpec(kToolbar, 1, 0));
}

// The knobs of the toolbar share one help ID, while parameters 0 and 1 of an area module have
// their own, 1301 and 1302. Modules 1 and 2 are of the same type, so the table can mix them.
// Without a module the answer is 0, and no assertion is raised.
TEST_F(PatchDocumentTest, ContextHelpIdsOfTheToolbarAndOfEachModuleParameter) {
  auto patch = CleanPatch();  // modules 1 and 2 of type 3 in the voice area
  const struct {
    CParamSpec spec;
    uint32_t id;
  } cases[] = {
      {CParamSpec(kToolbar, 1, 0), 80},  {CParamSpec(kToolbar, 1, 2), 80},
      {CParamSpec(kPoly, 1, 0), 1301},   {CParamSpec(kPoly, 2, 1), 1302},
      {CParamSpec(kPoly, 7, 0), 0},      // no such module
      {CParamSpec(kMono, 1, 0), 0},      // the common area is empty
  };
  for (const auto& c : cases) {
    EXPECT_EQ(patch->GetContextIdForParameter(c.spec), c.id)
        << int(c.spec.fContext) << "/" << int(c.spec.fModuleID) << "/" << int(c.spec.fParamNo);
  }
  EXPECT_TRUE(fAsserts.None());
  // The focus goes through the same lookup: parameter 1 of module 2 gives 1302 again, and the
  // default focus gives the toolbar's 80.
  patch->InternalSetFocus(CParamSpec(kPoly, 2, 1));
  EXPECT_EQ(patch->GetContextIdForFocus(), 1302u);
  patch->InternalSetFocus(CParamSpec::kDefaultFocus);
  EXPECT_EQ(patch->GetContextIdForFocus(), 80u);
  EXPECT_TRUE(fAsserts.None());
}

// There are four groups, 0 to 3, and they start at 0. Setting groups 1 and 3 must leave group 0 as
// it was.
TEST_F(PatchDocumentTest, MorphIndicatorsKeepOneValuePerGroup) {
  CPatch patch;
  for (unsigned char g = 0; g < 4; ++g) EXPECT_EQ(patch.GetMorphIndicator(TMorphGroup(g)), 0);
  patch.SetMorphIndicator(TMorphGroup(1), 90);
  patch.SetMorphIndicator(TMorphGroup(3), 127);
  EXPECT_EQ(patch.GetMorphIndicator(TMorphGroup(0)), 0);
  EXPECT_EQ(patch.GetMorphIndicator(TMorphGroup(1)), 90);
  EXPECT_EQ(patch.GetMorphIndicator(TMorphGroup(3)), 127);
  EXPECT_TRUE(fAsserts.None());
  // Group 4 is none: refused with an assertion, nothing stored.
  patch.SetMorphIndicator(TMorphGroup(4), 5);
  EXPECT_EQ(patch.GetMorphIndicator(TMorphGroup(4)), 0);
  // One assertion comes from setting group 4 and one from reading it. The read still returns 0, so
  // a caller gets a usable value.
  EXPECT_EQ(fAsserts.Count(), 2);
}

TEST_F(PatchDocumentTest, TheDefaultFilesNameKeepsItsExtension) {
  CPatch patch;
  // Without a default file the name is empty and the call asserts, so callers should know that
  // there is a file before they ask.
  EXPECT_EQ(patch.GetNameFromDefaultFileSpec(), "");
  EXPECT_EQ(fAsserts.Count(), 1) << "a patch without a file has no such name";
  // The folders are dropped from the path, while the extension and the space in the name stay.
  patch.SetDefaultFileSpec(NSRavlin::CFileSpec::MacFromPath("/tmp/somewhere/Bass Line.pch"));
  EXPECT_EQ(patch.GetNameFromDefaultFileSpec(), "Bass Line.pch");
}

}  // namespace
