// The custom controls of module types, built from a type table on one
// module: each press rewrites its group of parameters as one real-time
// bubble with one undo step, and no other custom item answers.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Modules/ModuleTestSupport.h"
#include "portable/Modules/Customs.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/TableModule.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"

namespace {

using namespace moduletest;
using enum EPanelItemClass;

// The event sequencer's clear reaches furthest: 32 values from parameter 4 on end at 35.
constexpr unsigned char kParams = 36;

const std::array<SModuleParamRow, kParams> kRows = [] {
  std::array<SModuleParamRow, kParams> rows{};
  // A range of 127 has room for the values the presses write, and the default 0 is what parameters
  // read until a test sets them.
  for (SModuleParamRow& row : rows) row = {"Param", 127, 0};
  return rows;
}();
const std::array<unsigned char, kParams> kOrder = [] {
  std::array<unsigned char, kParams> order{};
  for (unsigned i = 0; i < kParams; ++i) order[i] = static_cast<unsigned char>(i);
  return order;
}();

// The control sequencer's levels, then its polarity (parameter 17).
constexpr unsigned char kLevelsAndPolarity[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};
// This pair lies apart from the up-down stepper's 0 and 1, so a mix-up of the two items shows in
// the parameter numbers written.
constexpr unsigned char kDetune[] = {3, 4};

enum EItem : size_t {
  // The values are positions in kItems. The knobs take 0 to 35, so the first custom item is 36 and
  // the arrow 45. The order must be the one in which the rows are appended below.
  kDrum = kParams, kPartialUD, kPartialLR, kSeqCR, kSeqRange, kSeqNotes, kSeqEvents, kFltBank, kVocoder, kArrow
};

const std::vector<SPanelItemRow> kItems = [] {
  std::vector<SPanelItemRow> items;
  // The knobs come first, one for each parameter and twelve to a line: knob 13 stands at x 30, y
  // 125.
  for (unsigned i = 0; i < kParams; ++i)
    items.push_back({kSmallKnob, static_cast<short>(10 + (i % 12) * 20), static_cast<short>(100 + (i / 12) * 25),
                     "fCParam"});
  // DepRun takes a first number and a count, so this item depends on parameters 0 to 14. Several
  // items share the low parameters, so one press also changes what its neighbours watch.
  items.push_back({.fClass = kCustom, .fX = 10, .fY = 10, .fMember = "fDInfo1", .fDeps = DepRun<0, 15>, .fCustom = ECustomItem::kDrumPresetSelector});
  items.push_back({.fClass = kCustom, .fX = 80, .fY = 10, .fMember = "fDInfo2", .fDeps = DepRun<0, 2>, .fCustom = ECustomItem::kPartialUpDown});
  items.push_back({.fClass = kCustom, .fX = 100, .fY = 10, .fMember = "fDInfo3",
                   .fDeps = kDetune, .fCustom = ECustomItem::kPartialLeftRight});
  items.push_back({.fClass = kCustom, .fX = 130, .fY = 10, .fMember = "fDInfo4",
                   .fDeps = kLevelsAndPolarity, .fCustom = ECustomItem::kSeqClrRnd});
  items.push_back({.fClass = kCustom, .fX = 160, .fY = 10, .fMember = "fDInfo5", .fDeps = DepRun<0, 16>, .fCustom = ECustomItem::kSeqRangeClrRnd});
  items.push_back({.fClass = kCustom, .fX = 190, .fY = 10, .fMember = "fDInfo6", .fDeps = DepRun<0, 16>, .fCustom = ECustomItem::kSeqClr});
  items.push_back({.fClass = kCustom, .fX = 220, .fY = 10, .fMember = "fDInfo7", .fDeps = DepRun<4, 32>, .fCustom = ECustomItem::kEventSeqClr});
  items.push_back({.fClass = kCustom, .fX = 10, .fY = 50, .fMember = "fDInfo8", .fDeps = DepRun<0, 14>, .fCustom = ECustomItem::kFltBankPreset});
  items.push_back({.fClass = kCustom, .fX = 70, .fY = 50, .fMember = "fDInfo9", .fDeps = DepRun<0, 16>, .fCustom = ECustomItem::kVocoderPreset});
  items.push_back({.fClass = kCustom, .fX = 240, .fY = 50, .fMember = "fDInfo10", .fDeps = DepRun<20, 1>, .fCustom = ECustomItem::kTrigArrow});
  return items;
}();

// A module whose note range the random notes come from.
class CCustomsModule : public CTableModule, public CRndRangeSourceInterface {
 public:
  explicit CCustomsModule(const CBuildModule& builder) : CTableModule(builder, kItems) {}
  // The note sequencer's random button gets its limits through this interface. Both limits belong
  // to the range.
  void GetRndRange(unsigned char& low, unsigned char& high) override {
    low = fLow;
    high = fHigh;
  }
  unsigned char fLow = 0, fHigh = 127;
};

// fBuildModule returns a new object that the caller has to own; the fixture keeps it in built. The
// rows and the edit order have static storage, so the type can refer to them for the whole run.
const SModuleTypeTable kCustomsType = {
    .fType = 58,
    .fBitmapID = 0,
    .fHintText = "Customs",
    .fDefName = "Customs",
    .fPanelHight = 11,
    .fLoad = {.fACyc = 1, .fDynMem = 1},
    .fParams = kRows,
    .fEditOrder = kOrder,
    .fBuildModule = [](const CBuildModule& d) -> CModule* { return new CCustomsModule(d); },
};

class CustomsTest : public ModuleTest {
 protected:
  void SetUp() override {
    // The base comes first because the area used below must already exist.
    ModuleTest::SetUp();
    customs = std::make_unique<CModuleTypeDescriptor>(kCustomsType);
    // The cast checks that the builder of this type was used. If it gives null, the next line ends
    // the test before the module is touched.
    built.reset(dynamic_cast<CCustomsModule*>(customs->BuildNewModule()));
    ASSERT_NE(built, nullptr);
    area->AddSubView(built.get());
    built->fID = 5;
    // Presses go through the patch, which finds the module to change by this pointer.
    patch.fModule = built.get();
    Update();
  }
  void TearDown() override {
    // The order matters: the patch lets go of the module before it is deleted, the module goes
    // before the descriptor that built it, and the base clears up last.
    patch.fModule = nullptr;
    built.reset();
    customs.reset();
    ModuleTest::TearDown();
  }

  template <class T>
  T& Item(size_t index) {
    // T must be the class of the item at that position; for custom items the positions are those
    // of EItem.
    auto* item = dynamic_cast<T*>(built->GetItem(index));
    EXPECT_NE(item, nullptr);
    return *item;
  }
  // Two update cycles of every window, as the application runs them: a
  // name the drum selector recognises shows in the next set-up pass.
  void Update() {
    CControlView::ForceSetup();
    CControlView::ForceSetup();
  }
  // Writes to the module directly and not through the patch. The items take in the change at the
  // next Update, which SetAll runs and Set does not.
  void Set(unsigned char paramNo, int value) { built->SetParam(paramNo, static_cast<TParamValue>(value)); }
  int Get(unsigned char paramNo) { return built->GetParam(paramNo); }
  void SetAll(int first, const std::vector<int>& values) {
    // The values are all written before the update, so the items see a complete row and not its
    // partial states.
    for (size_t i = 0; i < values.size(); ++i) Set(static_cast<unsigned char>(first + i), values[i]);
    Update();
  }
  std::vector<int> Values(int first, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Get(static_cast<unsigned char>(first + i)));
    return values;
  }

  // A press and release at (x, y) inside `button`'s rectangle, as the
  // panel hands it to `item`.
  void PressAt(CPanelItem& item, CView& button, int dx, int dy) {
    const CLocalRect r = button.GetRect();
    // A negative offset counts from the right or bottom edge: -2 in a button reaching from 10 to
    // 30 gives 28.
    const auto x = static_cast<short>(dx >= 0 ? r.fLeft + dx : r.fRight + dx);
    const auto y = static_cast<short>(dy >= 0 ? r.fTop + dy : r.fBottom + dy);
    EXPECT_TRUE(item.OnClick(x, y));
    // The button is released before the update, so that the passes find it no longer held.
    button.Release();
    Update();
  }
  void Press(CPanelItem& item, CView& button) { PressAt(item, button, 2, 2); }
  // The click lands near the top right corner, which is the upper half of a vertical stepper and
  // the right half of a horizontal one, so one helper steps both up. StepDown uses the opposite
  // corner.
  void StepUp(CPanelItem& item, CView& stepper) { PressAt(item, stepper, -2, 2); }
  void StepDown(CPanelItem& item, CView& stepper) { PressAt(item, stepper, 2, -2); }

  size_t Steps() const { return patch.fUndo.size(); }
  // The parameters the last step wrote, in order.
  std::vector<int> LastStepParams() const {
    std::vector<int> params;
    // Reads the newest step, so at least one must have been stored. Molecules of another kind are
    // passed over.
    for (const CMolecule* m : *patch.fUndo.back()->fRedo)
      if (auto* p = dynamic_cast<const CMParamChange*>(m)) params.push_back(p->fParam);
    return params;
  }
  static std::vector<int> Run(int first, int count) {
    std::vector<int> run;
    for (int i = 0; i < count; ++i) run.push_back(first + i);
    return run;
  }

  std::unique_ptr<CModuleTypeDescriptor> customs;
  std::unique_ptr<CCustomsModule> built;
};

std::vector<int> Row(unsigned char row) {
  return {std::begin(CPnlDrumPresetSelector::fValues[row]), std::end(CPnlDrumPresetSelector::fValues[row])};
}

// ---------------------------------------------------------------- one step, one item

TEST_F(CustomsTest, APressIsOneUndoStepWithTheOldValuesAndOnlyItsOwnParameters) {
  SetAll(0, {5, 6, 7});
  const size_t before = Steps();
  Press(Item<CPnlSeqClr>(kSeqNotes), Item<CPnlSeqClr>(kSeqNotes).fBtn);
  // Fatal because the lines below read the last step, which must exist.
  ASSERT_EQ(Steps(), before + 1);
  EXPECT_EQ(LastStepParams(), Run(0, 16));
  EXPECT_EQ(Values(0, 16), std::vector<int>(16, 64));
  // The undo half puts back what was there.
  const CUndoRedoPair& pair = *patch.fUndo.back();
  ASSERT_EQ(pair.fUndo->size(), 16u);
  EXPECT_TRUE(pair.fIsRealTime);
  // Applying the undo half by hand does what an undo would do. The fourth value returns to 0, the
  // press having set it to 64.
  patch.Apply(*pair.fUndo);
  EXPECT_EQ(Values(0, 4), (std::vector<int>{5, 6, 7, 0}));
  // Every other item stands idle again.
  EXPECT_EQ(Item<CPnlDrumPresetSelector>(kDrum).fRequestedChangesCount, 16);
  // Idle shows as a full count and not as zero: 16 here and 32 for the event sequencer.
  EXPECT_EQ(Item<CPnlSeqClr>(kSeqNotes).fRequestedChangesCount, 16);
  EXPECT_EQ(Item<CPnlEventSeqClr>(kSeqEvents).fRequestedChangesCount, 32);
}

TEST_F(CustomsTest, EventSequencerClearWritesThirtyTwoZerosAndNothingElse) {
  // Nine differs from the cleared value 0, so parameters 0 to 3 show that they were left alone.
  for (unsigned char p = 0; p < kParams; ++p) Set(p, 9);
  Update();
  Press(Item<CPnlEventSeqClr>(kSeqEvents), Item<CPnlEventSeqClr>(kSeqEvents).fBtn);
  EXPECT_EQ(LastStepParams(), Run(4, 32));
  EXPECT_EQ(Values(4, 32), std::vector<int>(32, 0));
  EXPECT_EQ(Values(0, 4), std::vector<int>(4, 9));
}

// ---------------------------------------------------------------- drum presets

TEST_F(CustomsTest, DrumSelectorNamesTheMatchingRowAndStepsToTheNext) {
  auto& drum = Item<CPnlDrumPresetSelector>(kDrum);
  std::vector<int> snare = Row(5);
  SetAll(0, snare);
  EXPECT_EQ(drum.fView.GetString(), "Snare 1");
  const size_t before = Steps();
  // The values match row 5, so a step up goes to row 6. Off a row it would behave differently, as
  // a later test shows.
  StepUp(drum, drum.fUpDn);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(LastStepParams(), Run(0, 15));
  EXPECT_EQ(Values(0, 15), Row(6));
  EXPECT_EQ(drum.fView.GetString(), "Snare 2");
  EXPECT_EQ(Get(15), 0);  // "Mute" is not one
}

TEST_F(CustomsTest, DrumSelectorIgnoresFourteenChangedPassesAfterARow) {
  auto& drum = Item<CPnlDrumPresetSelector>(kDrum);
  SetAll(0, Row(5));
  StepUp(drum, drum.fUpDn);  // applies "Snare 2"; its own pass was the first
  ASSERT_EQ(drum.fView.GetString(), "Snare 2");
  // Knob turns: the name stays for the rest of the 14 passes.
  int turns = 0;
  // SetAll runs two update passes, but the second finds nothing changed and does not count, so one
  // turn takes one off the counter.
  while (drum.fNoOfDontCareValues > 0) {
    // Alternating 2 and 1 makes each turn a real change. Repeating a value would leave the counter
    // standing, and the loop would not end.
    SetAll(13, {turns % 2 ? 1 : 2});
    EXPECT_EQ(drum.fView.GetString(), "Snare 2");
    ++turns;
  }
  EXPECT_EQ(turns, 13);  // the pass that applied the row was the first
  // The last turn wrote 2, so 3 is again a change. With the counter at 0 the values are compared
  // with the table once more, and no row matches.
  SetAll(13, {3});
  EXPECT_EQ(drum.fView.GetString(), "none");
  // With no passes left to skip, a complete row is named at once.
  SetAll(0, Row(21));
  EXPECT_EQ(drum.fView.GetString(), "Cymb 3");
}

TEST_F(CustomsTest, DrumSelectorOffARowAppliesItOrTheOneBelowAndStopsAtTheEnds) {
  auto& drum = Item<CPnlDrumPresetSelector>(kDrum);
  SetAll(0, {1, 1, 1});
  ASSERT_FALSE(drum.fIsPreset);
  // Set by hand to a known row. Off a row, a step up applies the remembered row itself, here 7,
  // and a step down the one below it, 6.
  drum.fPreset = 7;
  StepUp(drum, drum.fUpDn);
  EXPECT_EQ(Values(0, 15), Row(7));
  SetAll(0, {1, 1, 1});
  // Applying row 7 started the skipped passes again. Clearing the counter and then changing a
  // value lets the item notice that it is off a row.
  drum.fNoOfDontCareValues = 0;
  SetAll(0, {2});
  ASSERT_FALSE(drum.fIsPreset);
  StepDown(drum, drum.fUpDn);
  EXPECT_EQ(Values(0, 15), Row(6));

  const size_t before = Steps();
  drum.fPreset = 29;
  // Must be true, since off a row a step up would apply row 29 itself instead of stopping at the
  // end.
  drum.fIsPreset = true;
  StepUp(drum, drum.fUpDn);
  drum.fPreset = 0;
  StepDown(drum, drum.fUpDn);
  // A press at either end of the table stores no step.
  EXPECT_EQ(Steps(), before);
  // The stepper shows nothing pressed after the release.
  EXPECT_EQ(drum.fUpDn.fNewState, PanelTypes::kNotClicked);
}

TEST_F(CustomsTest, DrumSelectorShowsTheFirstMatchingRow) {
  // Rows 27 and 26 differ only in the first value; make the table's first
  // full match the one shown by matching a row that repeats nowhere.
  auto& drum = Item<CPnlDrumPresetSelector>(kDrum);
  SetAll(0, Row(0));
  EXPECT_EQ(drum.fView.GetString(), "Kick 1");
  EXPECT_EQ(drum.fPreset, 0);
  SetAll(0, Row(27));
  EXPECT_EQ(drum.fView.GetString(), "Perc 4");
}

// ---------------------------------------------------------------- partials

TEST(PartialSteps, FindParamsGivesTheCoarseAndFineOfEachExample) {
  // Both parameters are centred on 64. Partial 5 lies 27.86 semitones up: coarse rounds to 28 and
  // gives 92, and the remaining -0.14 semitones at 128 fine steps each give -18, so 46. A negative
  // p is a division: -3 mirrors 3, with 45 and 61 against 83 and 67.
  const struct {
    int p, coarse, fine;
  } cases[] = {{1, 64, 64}, {2, 76, 64}, {3, 83, 67}, {4, 88, 64}, {5, 92, 46}, {7, 98, 24},
               {32, 124, 64}, {-2, 52, 64}, {-3, 45, 61}, {-32, 4, 64}};
  for (const auto& c : cases) {
    short semi = 0, fine = 0;
    // FindParams takes a numerator and a denominator, so 3 is passed as 3 and 1, and -3 as 1 and
    // 3.
    if (c.p > 0) CPnlPartialIncDecABC::FindParams(c.p, 1, semi, fine);
    else CPnlPartialIncDecABC::FindParams(1, -c.p, semi, fine);
    EXPECT_EQ(semi + 64, c.coarse) << c.p;
    EXPECT_EQ(fine + 64, c.fine) << c.p;
  }
  // A factor of 32 is five octaves or 60 semitones, so coarse stays between 4 and 124. Fine makes
  // up at most about half a semitone and has to remain inside a parameter's 0 to 127.
  for (int p = 1; p <= 32; ++p) {
    for (const auto& [n, d] : {std::pair{p, 1}, std::pair{1, p}}) {
      short semi = 0, fine = 0;
      CPnlPartialIncDecABC::FindParams(n, d, semi, fine);
      EXPECT_GE(semi + 64, 4);
      EXPECT_LE(semi + 64, 124);
      EXPECT_GE(fine + 64, 2);
      EXPECT_LE(fine + 64, 126);
    }
  }
}

TEST_F(CustomsTest, PartialStepperMovesToTheNextPartialAsOneStep) {
  auto& ud = Item<CPnlPartialUpDown>(kPartialUD);
  // From ratio 1, up leads to 2 and down to 1/2. Coarse 124 is already partial 32 and stays.
  // Coarse 70 with fine 0 is half a semitone lower, 5.5 above the centre, and so lies between
  // partials 1 and 2: up gives 76, down 64.
  const struct {
    int coarse, fine;
    bool up;
    int wantCoarse, wantFine;
  } cases[] = {{64, 64, true, 76, 64}, {64, 64, false, 52, 64}, {124, 64, true, 124, 64},
               {70, 0, true, 76, 64},  {70, 0, false, 64, 64}};
  for (const auto& c : cases) {
    SetAll(0, {c.coarse, c.fine});
    const size_t before = Steps();
    if (c.up) StepUp(ud, *ud.fBtn);
    else StepDown(ud, *ud.fBtn);
    // Unlike the drum selector, this stepper stores a step even at the top, where the values do
    // not change.
    EXPECT_EQ(Steps(), before + 1) << c.coarse << " " << c.fine;
    EXPECT_EQ(LastStepParams(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Values(0, 2), (std::vector<int>{c.wantCoarse, c.wantFine})) << c.coarse << " " << c.fine;
  }
}

TEST_F(CustomsTest, LeftRightStepperRightHalfGoesUp) {
  auto& lr = Item<CPnlPartialLeftRight>(kPartialLR);
  SetAll(3, {64, 64});
  StepUp(lr, *lr.fBtn);
  EXPECT_EQ(Values(3, 2), (std::vector<int>{76, 64}));
  EXPECT_EQ(LastStepParams(), (std::vector<int>{3, 4}));
  // The height is the same as for the step up, so the side alone decides the direction.
  PressAt(lr, *lr.fBtn, 1, 2);  // left half
  EXPECT_EQ(Values(3, 2), (std::vector<int>{64, 64}));
}

// ---------------------------------------------------------------- sequencers

TEST_F(CustomsTest, ControlSequencerClearFollowsThePolarityAndLeavesIt) {
  auto& seq = Item<CPnlSeqClrRnd>(kSeqCR);
  // Polarity 1 clears to 0 and polarity 0 to the middle, 64. The item reads parameter 17 for this
  // but must not write it, though it stands in the item's dependency list.
  for (const auto& [polarity, cleared] : {std::pair{1, 0}, std::pair{0, 64}}) {
    SetAll(0, std::vector<int>(16, 33));
    SetAll(17, {polarity});
    Press(seq, seq.fClr);
    EXPECT_EQ(Values(0, 16), std::vector<int>(16, cleared)) << polarity;
    EXPECT_EQ(Get(17), polarity);
    EXPECT_EQ(LastStepParams(), Run(0, 16));
  }
}

TEST_F(CustomsTest, RandomButtonsDrawTheSameValuesWithinOneSecond) {
  // The start lies on a whole second, so 400 ms later it is still second 5 and the draw repeats.
  // Another 1000 ms lead to 6400, in second 6, and the values change.
  testsupport::TestClock clock(5000);
  auto& seq = Item<CPnlSeqClrRnd>(kSeqCR);
  Press(seq, seq.fRnd);
  const std::vector<int> first = Values(0, 16);
  EXPECT_EQ(LastStepParams(), Run(0, 16));
  clock.AdvanceMS(400);
  Press(seq, seq.fRnd);
  EXPECT_EQ(Values(0, 16), first);
  for (int v : first) EXPECT_LE(v, 127);
  clock.AdvanceMS(1000);
  Press(seq, seq.fRnd);
  EXPECT_NE(Values(0, 16), first);
}

TEST_F(CustomsTest, NoteSequencerRandomStaysInTheModulesRange) {
  testsupport::TestClock clock(1000);
  auto& seq = Item<CPnlSeqRangeClrRnd>(kSeqRange);
  built->fLow = 40;
  built->fHigh = 60;
  for (int press = 0; press < 5; ++press) {
    Press(seq, seq.fRnd);
    EXPECT_EQ(LastStepParams(), Run(0, 16));
    for (int v : Values(0, 16)) {
      EXPECT_GE(v, 40);
      EXPECT_LE(v, 60);
    }
    // Moving on by a second gives the next press a new draw; without it the five presses would
    // repeat the first.
    clock.AdvanceMS(1000);
  }
  Press(seq, seq.fClr);
  // Clearing ignores the module's range: 64 lies above the upper limit of 60.
  EXPECT_EQ(Values(0, 16), std::vector<int>(16, 64));
}

// ---------------------------------------------------------------- filter bank, vocoder

TEST_F(CustomsTest, FilterBankMinAndMax) {
  auto& bank = Item<CPnlFltBankPreset>(kFltBank);
  // Fifteen values are set though the bank has 14; the last one shows that a press stops before
  // parameter 14.
  SetAll(0, std::vector<int>(15, 50));
  Press(bank, bank.fMin);
  EXPECT_EQ(Values(0, 14), std::vector<int>(14, 0));
  EXPECT_EQ(LastStepParams(), Run(0, 14));
  Press(bank, bank.fMax);
  EXPECT_EQ(Values(0, 14), std::vector<int>(14, 127));
  EXPECT_EQ(Get(14), 50);
}

TEST_F(CustomsTest, VocoderBandMaps) {
  auto& voc = Item<CPnlVocoderPreset>(kVocoder);
  const struct {
    // A pointer to member lets the table name a button without an object; it is applied to the
    // item at the press.
    CTextPushButton CPnlVocoderPreset::*fButton;
    std::vector<int> fBands;
  } cases[] = {
      {&CPnlVocoderPreset::fDec2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0}},
      {&CPnlVocoderPreset::fDec, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0}},
      {&CPnlVocoderPreset::fClr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {&CPnlVocoderPreset::fInc, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {&CPnlVocoderPreset::fInc2, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {&CPnlVocoderPreset::fInv, {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  // The presses follow one another on the same module, so the results show that a button writes a
  // fixed map and does not shift the current one. Dec2 gives position i the value i + 3: position
  // 0 gets 3, while 14 and 15 would get 17 and 18, past the last band, and become 0.
  for (const auto& c : cases) {
    Press(voc, voc.*c.fButton);
    EXPECT_EQ(Values(0, 16), c.fBands);
    EXPECT_EQ(LastStepParams(), Run(0, 16));
  }
  testsupport::TestClock clock;
  Press(voc, voc.fRnd);
  for (int v : Values(0, 16)) EXPECT_LE(v, 16);
}

TEST_F(CustomsTest, ButtonsStandWhereTheirItemLaysThemOut) {
  auto& voc = Item<CPnlVocoderPreset>(kVocoder);
  const CLocalRect r = voc.GetRect();
  EXPECT_EQ(r.GetWidth(), 154);
  // Offsets are taken from the item's own corner. The random button begins at 132 and is 22 wide,
  // so it ends flush with the item's width of 154.
  EXPECT_EQ(voc.fRnd.GetRect().fLeft, r.fLeft + 132);
  EXPECT_EQ(voc.fRnd.GetRect().GetWidth(), 22);
  auto& drum = Item<CPnlDrumPresetSelector>(kDrum);
  EXPECT_EQ(drum.fUpDn.GetRect().fLeft, drum.GetRect().fLeft + 53);
  EXPECT_EQ(drum.fView.GetRect().fTop, drum.GetRect().fTop + 3);
  auto& bank = Item<CPnlFltBankPreset>(kFltBank);
  EXPECT_EQ(bank.fMax.GetRect().fLeft, bank.GetRect().fLeft + 28);
  auto& seq = Item<CPnlSeqClrRnd>(kSeqCR);
  EXPECT_EQ(seq.fRnd.GetRect().fTop, seq.GetRect().fTop + 15);
  EXPECT_EQ(Item<CPnlPartialUpDown>(kPartialUD).GetRect().GetHeight(), 21);
  EXPECT_EQ(Item<CPnlPartialLeftRight>(kPartialLR).GetRect().GetWidth(), 21);
  EXPECT_EQ(Item<CPnlTrigArrow>(kArrow).GetRect().GetHeight(), 11);
}

// ---------------------------------------------------------------- trigger arrow

TEST_F(CustomsTest, TriggerArrowFollowsTheEnvelopeType) {
  auto& arrow = Item<CPnlTrigArrow>(kArrow);
  SetAll(20, {1});
  EXPECT_EQ(arrow.fTrig, 1);
  // The flag is down again after the update passes, which have taken in the new value.
  EXPECT_FALSE(arrow.fExternalChange);
  SetAll(20, {0});
  EXPECT_EQ(arrow.fTrig, 0);
}

// ---------------------------------------------------------------- tables

TEST_F(CustomsTest, ATableRowWithTooFewListedDependenciesIsReported) {
  static constexpr unsigned char kOne[] = {0};
  // The up-down stepper works on a coarse and a fine value, so it needs two dependencies, and this
  // row lists one.
  static const SPanelItemRow kBad[] = {{kSmallKnob, 10, 10, "fCParam"},
                                       {.fClass = kCustom, .fX = 40, .fY = 10, .fMember = "fDInfo1",
                                        .fDeps = kOne, .fCustom = ECustomItem::kPartialUpDown}};
  // Created before the module because the report comes while the module is being built from the
  // bad row.
  testsupport::AssertionRecorder asserts;
  CTableModule module(*customs, kBad);
  EXPECT_FALSE(asserts.None());
}

}  // namespace
