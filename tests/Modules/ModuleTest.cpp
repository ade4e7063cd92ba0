// The module: gestures into molecules and undo steps, parameters from
// outside, hints, linked pairs, edit order, custom data, connectors.

#include "Modules/ModuleTestSupport.h"
#include "portable/Exceptions/XPatchError.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace moduletest {
namespace {

using testsupport::AssertionRecorder;
using testsupport::TraceRecorder;
using testtypes::kAmount;
using testtypes::kCoarse;
using testtypes::kFine;
using testtypes::kLevel;
using testtypes::kPolarity;
using testtypes::kWaveform;

// --- one gesture on a control

struct SGesture {
  const char* name;
  std::vector<int> values;  // value steps
  std::vector<int> deltas;  // morph steps
  Calls steps;              // stored undo steps: redo / undo
};

class ModuleGestureTest : public ModuleTest, public ::testing::WithParamInterface<SGesture> {};

// Plays a whole gesture: click, value steps, morph steps, release. In the row "Both" the value
// goes from 0 to 7 and the morph from 5 over -2 to 8. Three real-time molecules are sent, and the
// release stores "morph 5 8 / morph 5 5" and then "param 5 7 / param 5 0"; the -2 in between is
// not stored.
TEST_P(ModuleGestureTest, EachStepSendsOneMoleculeAndTheReleaseStoresMorphFirst) {
  const SGesture& g = GetParam();
  // The morph exists before the click, so its undo step has a start value, 5, to return to.
  patch.fMorphs.AddMorph(CParamSpec(kPoly, 3, kAmount), CMorphSpec(TMorphGroup(1), 5));
  CPnlControl* control = &module->fCAmount;
  module->CtrlClick(control);
  EXPECT_EQ(patch.fFocus, CParamSpec(kPoly, 3, kAmount));
  Calls expected;
  for (int v : g.values) {
    module->CtrlRequestParamChange(control, TParamValue(v));
    // The 5 is the number of the amount parameter, not a value.
    expected.push_back("rt param 5 " + std::to_string(v));
  }
  for (int d : g.deltas) {
    module->CtrlRequestMorphChange(control, static_cast<signed char>(d));
    expected.push_back("rt morph 5 " + std::to_string(d));
  }
  EXPECT_EQ(patch.fSent, expected);
  // Undo steps must wait for the release; storing them at each movement would fill the history
  // with intermediate values.
  EXPECT_TRUE(patch.fUndo.empty());
  module->CtrlRelease(control);
  EXPECT_EQ(patch.fSent, expected) << "the release sends nothing";
  EXPECT_EQ(patch.Steps(), g.steps);
  for (const auto& pair : patch.fUndo) EXPECT_TRUE(pair->fIsRealTime);
  // The pointer is static and shared by all modules, so one left over would tie the next gesture
  // to a control of this one.
  EXPECT_EQ(CModule::gUndoControl, nullptr);
  // The area hears of the gesture at both ends, with module 3 and parameter 5: the hint stays
  // while the control is held and times out after the release.
  EXPECT_EQ(area->fCalls.front(), "static 3 5");
  EXPECT_EQ(area->fCalls.back(), "timeout 3 5");
}

// BackToStart sends two molecules but stores no step, since it ends on the value it began with.
// Value stores one step from 0 to 9 and leaves out the 3.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ModuleGestureTest,
    ::testing::Values(SGesture{"Nothing", {}, {}, {}},
                      SGesture{"BackToStart", {4, 0}, {}, {}},
                      SGesture{"Value", {3, 9}, {}, {"param 5 9 / param 5 0"}},
                      SGesture{"Both", {7}, {-2, 8}, {"morph 5 8 / morph 5 5", "param 5 7 / param 5 0"}},
                      SGesture{"MorphOnly", {}, {1}, {"morph 5 1 / morph 5 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A step is stored only when the released control is the one that was clicked and the gesture is
// still open. The wrong control ends the gesture without storing, and so does
// ReleaseAllDragOperations, after which the right control's release finds nothing to store.
TEST_F(ModuleTest, AReleaseOfAnotherControlOrAfterReleaseAllStoresNothing) {
  module->CtrlClick(&module->fCAmount);
  module->CtrlRequestParamChange(&module->fCAmount, 5);
  module->CtrlRelease(&module->fCLevel);
  EXPECT_EQ(CModule::gUndoControl, nullptr);
  module->CtrlClick(&module->fCAmount);
  module->CtrlRequestParamChange(&module->fCAmount, 9);
  module->ReleaseAllDragOperations();
  module->CtrlRelease(&module->fCAmount);
  EXPECT_TRUE(patch.fUndo.empty());
}

// --- parameters from outside

TEST_F(ModuleTest, SetParamTakesTheMaximumAndThrowsAboveItKeepingTheValue) {
  // A value or number out of range from outside is answered with an exception and must not also
  // raise an assertion.
  AssertionRecorder asserts;
  module->SetParam(kWaveform, 3);
  EXPECT_EQ(module->GetParam(kWaveform), 3);
  try {
    module->SetParam(kWaveform, 4);
    FAIL() << "no throw";
  } catch (const XPOutOfRange& e) {
    EXPECT_EQ(e.fType, XPOutOfRange::kParamValue);
  }
  EXPECT_EQ(module->GetParam(kWaveform), 3);
  try {
    module->SetParam(6, 0);
    FAIL() << "no throw";
  } catch (const XPDontExist& e) {
    EXPECT_EQ(e.fType, XPDontExist::kParam);
  }
  EXPECT_TRUE(asserts.None());
}

// The fixture's module shows the state after Init. Name and parameters both start dirty, as this
// type has parameters.
TEST_F(ModuleTest, InitGivesEveryControlItsMaximumAndDefault) {
  EXPECT_EQ(module->GetMaxParam(kWaveform), 3);
  EXPECT_EQ(module->GetParam(kWaveform), 1);
  EXPECT_EQ(module->GetParam(kLevel), 100);
  EXPECT_EQ(module->fName, "OscA");
  EXPECT_TRUE(module->fIsParamsDirty);
  EXPECT_TRUE(module->fIsNameDirty);
  EXPECT_EQ(module->fBlink, 1);
}

TEST_F(ModuleTest, ControllerValueTexts) {
  // The value is scaled to the controller's 128 steps, and the rows fit value * 128 / (maximum +
  // 1). Polarity 1 of at most 1 gives 64, and waveform 3 of at most 3 gives 96, so the highest
  // value does not always read 127.
  struct {
    unsigned char param;
    TParamValue value;
    const char* text;
  } const rows[] = {{kPolarity, 1, "64"}, {kCoarse, 127, "127"}, {kWaveform, 3, "96"}, {kCoarse, 0, "0"}};
  for (const auto& row : rows) {
    module->SetParam(row.param, row.value);
    std::string text;
    module->GetHintTextForParamControllerValue(row.param, text);
    EXPECT_EQ(text, row.text) << int(row.param);
  }
}

TEST_F(ModuleTest, HintTextWithMorphShowsBothEnds) {
  module->SetParam(kAmount, 10);
  std::string text;
  module->GetHintTextWithMorph(kAmount, text);
  EXPECT_EQ(text, "10");
  // The far end is the value plus the morph range, held to the maximum: 10 + 120 would be 130 and
  // shows as 127.
  patch.fMorphs.AddMorph(CParamSpec(kPoly, 3, kAmount), CMorphSpec(TMorphGroup(0), 120));
  module->GetHintTextWithMorph(kAmount, text);
  EXPECT_EQ(text, "10 -- 127");
}

// --- hint placement

TEST_F(ModuleTest, ValueHintGoesAboveThenRightThenLeftThenBelow) {
  const CLocalRect r = module->fCLevel.GetRect();
  TPixel tl{static_cast<int16_t>(r.fLeft), static_cast<int16_t>(r.fTop)};
  // The rectangle is relative to the module while the area works in absolute coordinates. Only the
  // top left corner is converted; right and bottom follow from it by adding width and height.
  module->ConvCoordToAbs(tl);
  const int32_t left = tl.x, top = tl.y, right = left + r.fRight - r.fLeft, bottom = top + r.fBottom - r.fTop;
  // Each row takes away one more side. Starting the area at the control's top leaves no room
  // above, ending it 5 pixels past the right edge leaves none on the right, and starting it at the
  // left edge leaves only the space below.
  struct {
    const char* where;
    SAreaRect outer;
  } const rows[] = {{"above", {0, 0, 2000, 2000}},
                    {"right", {0, top, 2000, 2000}},
                    {"left", {0, top, right + 5, 2000}},
                    {"below", {left, top, right + 5, 2000}}};
  for (const auto& row : rows) {
    area->fOuter = row.outer;
    TPixel c;
    module->GetParamHintCenter(kLevel, c);
    const std::string where = row.where;
    // Halving whole numbers can round either way, so the checks along the control's middle allow a
    // difference of 1.
    const int32_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    if (where == "above") {
      EXPECT_TRUE(c.y + 7 < top && std::abs(c.x - cx) <= 1) << c.x << "," << c.y;
    }
    if (where == "right") {
      EXPECT_TRUE(c.x - 20 > right && std::abs(c.y - cy) <= 1) << c.x << "," << c.y;
    }
    if (where == "left") {
      EXPECT_TRUE(c.x + 20 < left && std::abs(c.y - cy) <= 1) << c.x << "," << c.y;
    }
    if (where == "below") {
      EXPECT_TRUE(c.y - 7 > bottom && std::abs(c.x - cx) <= 1) << c.x << "," << c.y;
    }
  }
}

// --- linked pairs, edit order, morphs

TEST_F(ModuleTest, LinkedPairsAreFoundFromEitherSide) {
  EXPECT_EQ(module->GetLinkedParam(&module->fCCoarse), CParamSpec(kPoly, 3, kFine));
  EXPECT_EQ(module->GetLinkedParam(&module->fCFine), CParamSpec(kPoly, 3, kCoarse));
  // A control without a partner gives a spec with module 0, which callers have to test before they
  // use it.
  EXPECT_EQ(module->GetLinkedParam(&module->fCAmount).fModuleID, 0);
  EXPECT_FALSE(module->IsControlMorphable(&module->fCWaveform));
  EXPECT_TRUE(module->IsControlMorphable(&module->fCLevel));
}

TEST_F(ModuleTest, EditOrderWrapsBothWays) {
  // The steps follow the edit order, in which Level comes before Polarity and Waveform after it.
  // The ++ walk further down is a different one: it starts at parameter 0, visits each of the six
  // once and then reports its end.
  CModule::CParameterIterator it(module.get(), kPolarity);
  it.NavNextParam();
  EXPECT_EQ(it.GetParamNo(), kWaveform);
  it.NavPrevParam();
  EXPECT_EQ(it.GetParamNo(), kPolarity);
  it.NavPrevParam();
  EXPECT_EQ(it.GetParamNo(), kLevel);
  int count = 0;
  for (CModule::CParameterIterator all(module.get(), 0); !all.IsAtEnd(); ++all) ++count;
  EXPECT_EQ(count, 6);
}

struct SAutoAssign {
  const char* name;
  bool toolbar;
  int morphsInMap;  // other parameters already morphed
  bool linked;      // the coarse knob (linked) rather than amount
  bool result;
  size_t sent;
};

class ModuleAutoAssignTest : public ModuleTest, public ::testing::WithParamInterface<SAutoAssign> {};

// Covers the limit of 25 morphs. With 24 in the map a single parameter still fits, but a linked
// pair would make 26 and is refused as a whole. The pair with room is one molecule and one undo
// step, so the same number is expected for both.
TEST_P(ModuleAutoAssignTest, AssignsToTheFocusedGroupWhenThereIsRoom) {
  const SAutoAssign& row = GetParam();
  AssertionRecorder asserts;
  editor.fHasToolbar = row.toolbar;
  // These morphs belong to module 9, so they use up room without touching the parameters of the
  // module under test.
  for (int i = 0; i < row.morphsInMap; ++i)
    patch.fMorphs.AddMorph(CParamSpec(kPoly, 9, static_cast<unsigned char>(i)), CMorphSpec(TMorphGroup(0), 1));
  CPnlControl* control = row.linked ? static_cast<CPnlControl*>(&module->fCCoarse) : &module->fCAmount;
  EXPECT_EQ(module->CtrlAutoAssignMorph(control, 4), row.result);
  EXPECT_EQ(patch.fSent.size(), row.sent);
  EXPECT_EQ(patch.fUndo.size(), row.sent);
  EXPECT_TRUE(asserts.None());
}

INSTANTIATE_TEST_SUITE_P(Rows, ModuleAutoAssignTest,
                         ::testing::Values(SAutoAssign{"Free", true, 0, false, true, 1},
                                           SAutoAssign{"NoToolbar", false, 0, false, false, 0},
                                           SAutoAssign{"Full", true, 25, false, false, 0},
                                           SAutoAssign{"LastFreeForOne", true, 24, false, true, 1},
                                           SAutoAssign{"LastFreeLinked", true, 24, true, false, 0},
                                           SAutoAssign{"LinkedPair", true, 0, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Already having a morph counts as success, even in another group and with range 0. The existing
// assignment is left alone and nothing is sent.
TEST_F(ModuleTest, AutoAssignOfAMorphedParameterSendsNothing) {
  patch.fMorphs.AddMorph(CParamSpec(kPoly, 3, kAmount), CMorphSpec(TMorphGroup(3), 0));
  EXPECT_TRUE(module->CtrlAutoAssignMorph(&module->fCAmount, 4));
  EXPECT_TRUE(patch.fSent.empty());
}

// --- custom data

TEST_F(ModuleTest, AClickOnAReadOutStoresOneCustomDataStep) {
  // The step carries the data of the whole module, not just of the read-out clicked. "0 1" is the
  // mode of the first read-out followed by that of the second, and the undo side "0 0" holds both
  // modes from before the click.
  module->fDInfo2.OnClick(0, 0);
  ASSERT_EQ(patch.fSent, Calls{"user-undo custom 0 1"});
  EXPECT_EQ(patch.Steps(), Calls{"custom 0 1 / custom 0 0"});
  EXPECT_EQ(module->fDInfo2.fMode, 1);
  module->fDInfo1.OnClick(0, 0);
  EXPECT_EQ(patch.fSent.back(), "user-undo custom 1 1") << "the other read-out keeps its mode";
}

TEST_F(ModuleTest, CustomDataOfTheWrongLengthIsTracedAndReadAsFarAsItGoes) {
  // The rows run on one module, so each starts with the modes of the row before. After {1, 2} the
  // single byte {1} must set the second mode back to 0 and not keep the 2; bytes beyond the second
  // are ignored.
  struct {
    std::vector<unsigned char> bytes;
    int mode1, mode2;
    bool traced;
  } const rows[] = {{{1, 2}, 1, 2, false}, {{1}, 1, 0, true}, {{}, 0, 0, true}, {{1, 1, 9, 9}, 1, 1, true}};
  for (const auto& row : rows) {
    AssertionRecorder asserts;
    TraceRecorder traces;
    CCustomData data;
    for (unsigned char b : row.bytes) data.WriteCustomUBYTE(b);
    module->SetCustomData(data);
    EXPECT_EQ(module->fDInfo1.fMode, row.mode1);
    EXPECT_EQ(module->fDInfo2.fMode, row.mode2);
    EXPECT_TRUE(asserts.None()) << row.bytes.size();
    EXPECT_EQ(!traces.Lines().empty(), row.traced) << row.bytes.size();
  }
}

// A custom item that asks, once, for new values of its dependencies.
class CRequestingItem : public CPnlCustom {
 public:
  explicit CRequestingItem(CModule* module) : CPnlCustom(module, 0, 0, 2) {}
  bool GetRequestedChange(unsigned char index, unsigned char& value) override {
    // An index past the list, as with the empty list at the start, or a negative entry means no
    // request.
    if (index >= fWanted.size() || fWanted[index] < 0) return false;
    value = static_cast<unsigned char>(fWanted[index]);
    // Marks the request as answered, so that asking again gives false.
    fWanted[index] = -1;
    return true;
  }
  std::vector<int> fWanted;
};

// Two changed dependencies make one molecule and one undo step. The undo side runs backwards,
// parameter 3 to 100 first and then parameter 5 to 0, so that the changes are taken back in the
// reverse order.
TEST_F(ModuleTest, ADependencyRequestIsOneRealTimeStep) {
  CRequestingItem item(module.get());
  item.AddDependency(&module->fCAmount);
  item.AddDependency(&module->fCLevel);
  module->CustomDependencyRequestChange();
  EXPECT_TRUE(patch.fSent.empty()) << "no request: nothing sent or stored";
  EXPECT_TRUE(patch.fUndo.empty());
  item.fWanted = {33, 90};
  module->CustomDependencyRequestChange();
  EXPECT_EQ(patch.fSent, Calls{"rt-undo param 5 33, param 3 90"});
  EXPECT_EQ(patch.Steps(), Calls{"param 5 33, param 3 90 / param 3 100, param 5 0"});
  EXPECT_EQ(module->GetParam(kAmount), 33);
  // The item lives on the stack and ends with this test, while the module belongs to the fixture.
  // It was added last, so pop_back removes its entry before the module could use it again.
  module->fCustomList.pop_back();
}

// --- connectors, blink, names

TEST_F(ModuleTest, ConnectorCallsReachTheArea) {
  area->fInTree = true;
  module->HoleClick(&module->fOOut1, 0, 0);
  module->HoleRelease(&module->fOOut1);
  module->HoleBeginCableDrag(&module->fIInp1);
  alignas(16) unsigned char stand[16] = {};
  module->RegisterConnectors(*reinterpret_cast<CCableDragDropManager*>(stand));
  // The area records the calls in order; the single RegisterConnectors call accounts for both
  // "register" entries.
  EXPECT_EQ(area->fCalls, (Calls{"highlight 0", "unhighlight", "drag", "register", "register"}));
  EXPECT_EQ(module->HoleGetConnectorSpec(&module->fOOut1).fIsOutput, true);
  EXPECT_EQ(module->GetHole(CConnectorSpec(3, 0, false, kCableColorAudio)), &module->fIInp1);
}

// The area is kept from one ask to the next; it follows the module from
// one super view to another.
TEST_F(ModuleTest, TheAreaFollowsTheModulesSuperView) {
  area->fInTree = true;
  ASSERT_EQ(module->GetModuleArea(), area.get());
  EXPECT_TRUE(module->fOOut1.IsInTree());
  area->RemoveSubView(module.get());
  EXPECT_EQ(module->GetModuleArea(), nullptr);
  EXPECT_FALSE(module->fOOut1.IsInTree());
  // A super view that is not a module area counts as none, so having any parent is not enough to
  // get an area.
  CSolidColorGroupView plain(window->GetRootView());
  plain.AddSubView(module.get());
  EXPECT_EQ(module->GetModuleArea(), nullptr);
  CRecordingPatch otherPatch;
  CRecordingModuleArea other(window->GetRootView(), &otherPatch);
  plain.RemoveSubView(module.get());
  other.AddSubView(module.get());
  EXPECT_EQ(module->GetModuleArea(), &other);
  EXPECT_EQ(module->GetPatch(), &otherPatch);
  // The connector must ask the new area, which is not in the tree yet; an answer kept from the
  // first area would be true here.
  EXPECT_FALSE(module->fOOut1.IsInTree());
  other.fInTree = true;
  EXPECT_TRUE(module->fOOut1.IsInTree());
  // The module returns to the fixture's area before the local views end with the test.
  other.RemoveSubView(module.get());
  area->AddSubView(module.get());
  EXPECT_EQ(module->GetModuleArea(), area.get());
}

TEST_F(ModuleTest, BlinkDrivesTheLedAndRejectsFourOrMore) {
  AssertionRecorder asserts;
  module->Blink(1);
  // The message is read only when the check fails, and then there is at least one, so index 0
  // exists.
  EXPECT_TRUE(asserts.None()) << asserts.Messages()[0];
  module->Blink(4);
  EXPECT_EQ(asserts.Count(), 1);
}

TEST_F(ModuleTest, ModuleNameHintShowsTheDspShareWithTwoOneOrNoDecimals) {
  struct {
    SModuleResourceSpec load;
    const char* text;
  } const rows[] = {{{.fACyc = 4, .fBCyc = 8}, "Sample & hold (0.76%)"},
                    {{.fACyc = 40}, "Sample & hold (5.1%)"},
                    {{.fACyc = 94}, "Sample & hold (12%)"}};
  for (const auto& row : rows) {
    // Each row changes a copy, so the shared table keeps its own load.
    SModuleTypeTable table = testtypes::kSh;
    table.fLoad = row.load;
    CModuleTypeDescriptor sh(table);
    CModuleTestSh m(sh, area.get());
    // Removes whatever was recorded earlier, so that exactly one call, the hint, is expected from
    // the click.
    area->fCalls.clear();
    m.PanelSecondClick(100, 20);
    ASSERT_EQ(area->fCalls.size(), 1u);
    EXPECT_EQ(area->fCalls[0], std::string("hint ") + row.text + " 42 6");
  }
}

// With no parameters there is nothing to send, so only the name is dirty. Loops over the
// parameters need no special case, because the iterator is at its end from the start.
TEST_F(ModuleTest, ATypeWithoutParametersIsCleanAndItsIteratorStartsAtTheEnd) {
  CModuleTypeDescriptor sh(testtypes::kSh);
  CModuleTestSh m(sh, area.get());
  EXPECT_FALSE(m.fIsParamsDirty);
  EXPECT_TRUE(m.fIsNameDirty);
  EXPECT_TRUE(CModule::CParameterIterator(&m, 0).IsAtEnd());
  EXPECT_TRUE(m.HasBCode());
}

// --- building through the descriptor

SModuleTypeTable OscWithBuilder() {
  SModuleTypeTable table = testtypes::kOsc;
  // Builds the module without an area, so it must manage without one until it is put into a view.
  table.fBuildModule = [](const CBuildModule& d) -> CModule* { return new CModuleTestOsc(d, nullptr); };
  return table;
}

TEST_F(ModuleTest, BuildNewModuleChecksAndInitsAndCloneCopiesTheModel) {
  const SModuleTypeTable table = OscWithBuilder();
  CModuleTypeDescriptor osc(table);
  AssertionRecorder asserts;
  auto module = std::make_unique<CModuleTestOsc>(osc, area.get());
  // Init comes first because it sets the defaults. The values set after it differ from those, so a
  // copy can be told from a newly built module.
  module->Init();
  module->fID = 3;
  module->SetParam(kAmount, 77);
  module->fDInfo2.SetCustomData([] {
    CCustomData d;
    d.WriteCustomUBYTE(2);
    return d;
  }());
  module->SetColor(kModuleColorNone);
  module->SetQuantPos(4, 9);
  // The caller owns the copy. It arrives as the base class, and the cast below proves that the
  // table's builder made the right module class.
  std::unique_ptr<CPatchModuleABC> copy(module->Clone());
  ASSERT_NE(copy, nullptr);
  auto* m = dynamic_cast<CModuleTestOsc*>(copy.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetParam(kAmount), 77);
  EXPECT_EQ(m->GetParam(kLevel), 100);
  EXPECT_EQ(m->fDInfo2.fMode, 2);
  EXPECT_EQ(m->fX, 4);
  EXPECT_EQ(m->fY, 9);
  EXPECT_EQ(m->fID, 3);
  EXPECT_EQ(m->fName, "OscA");
  // Level already reads 100 although the test never calls Init on this module, so BuildNewModule
  // has done it.
  std::unique_ptr<CModule> built(osc.BuildNewModule());
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetParam(kLevel), 100);
  EXPECT_TRUE(asserts.None());
}

TEST_F(ModuleTest, BuildNewModuleReportsAControlCountThatDiffersFromTheTable) {
  SModuleTypeTable table = testtypes::kSh;
  // The table describes a type without parameters, but its builder returns a module with six.
  // BuildNewModule compares the two and reports the difference once.
  table.fBuildModule = [](const CBuildModule&) -> CModule* {
    // Static, so that the descriptor outlives the lambda and is still there while the module built
    // from it exists.
    static const CModuleTypeDescriptor osc(testtypes::kOsc);
    return new CModuleTestOsc(osc, nullptr);
  };
  CModuleTypeDescriptor sh(table);
  AssertionRecorder asserts;
  std::unique_ptr<CModule> built(sh.BuildNewModule());
  EXPECT_EQ(asserts.Count(), 1);
}

}  // namespace
}  // namespace moduletest
