// Panel items against a recording container: the click-drag and up/down
// engines, knobs, slider, buttons, radio groups and steppers.

#include <cmath>

#include "Panel/PanelItemTestSupport.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Each test gives its mouse travel as an offset from this screen point. The largest travels, 500
// pixels either way, run from -200 to 800 and so fit int16_t.
constexpr int16_t kGrabX = 300, kGrabY = 300;

// Fixture for tests that press, move, idle and release a control and then compare the box's log of
// requests with an expected list. Time and mouse are scripted, so an idle pass sees just what the
// test has set up.
class PanelItemsTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    box = std::make_unique<CRecordingContainer>(window->GetRootView());
    // The mouse mode is static and some tests change it, so each test starts again from the
    // horizontal mode.
    CPnlKnobABC::gMouseMode = CPnlKnobABC::kHorizontal;
    input.MoveTo(kGrabX, kGrabY);
  }
  void TearDown() override {
    // The box was built on the window's root view, so it goes before the base class takes the
    // window down.
    box.reset();
    PainterTest::TearDown();
  }
  // Presses the knob area of a big knob at (10, 10), moves the mouse by
  // (dx, dy), runs one idle pass and releases.
  Calls Drag(CPnlKnobSliderABC& knob, int dx, int dy, short px = 15, short py = 15) {
    // The mouse has to stand at the grab point before the press, because the drag distance counts
    // from where it was then.
    input.MoveTo(kGrabX, kGrabY);
    // Take hands over the log and empties it, so the returned calls belong to this gesture alone.
    box->Take();
    EXPECT_TRUE(knob.OnClick(px, py));
    input.MoveTo(static_cast<int16_t>(kGrabX + dx), static_cast<int16_t>(kGrabY + dy));
    knob.Idle();
    knob.Release();
    return box->Take();
  }
  // The window-local place of a screen point.
  void MoveLocal(const CView& view, int x, int y) {
    // With the mouse at screen (0, 0) the local state is the view's own offset, and subtracting it
    // turns a local place into a screen one. If it reads -200, local x 15 is reached at screen x
    // 215.
    input.MoveTo(0, 0);
    const CMouse::CLocalState origin = view.GetMouseState();
    input.MoveTo(static_cast<int16_t>(x - origin.fX), static_cast<int16_t>(y - origin.fY));
  }

  std::unique_ptr<CRecordingContainer> box;
  CScriptedInput input;
};

// --- click-drag engine

struct SDragCase {
  int max;
  // Positive travel raises the value: to the right in horizontal mode, upwards in vertical mode.
  int travel;
  CPnlKnobABC::EMouseMode mode;
  int start;
  int expected;  // -1: nothing requested
};

// The step is travel * max / 128, cut towards zero, added to the start value and clamped to
// 0..max. Two pixels at max 127 give 254 / 128 = 1, and 500 pixels give 496, so 120 ends at 127.
TEST_F(PanelItemsTest, DragStepsFollowTravelTimesMaxOver128) {
  const SDragCase cases[] = {
      {127, 1, CPnlKnobABC::kHorizontal, 0, -1},    // 127/128 truncates to 0
      {127, 2, CPnlKnobABC::kHorizontal, 0, 1},
      {127, 128, CPnlKnobABC::kHorizontal, 0, 127},
      {127, -2, CPnlKnobABC::kHorizontal, 64, 63},  // left lowers
      {127, 2, CPnlKnobABC::kVertical, 64, 65},     // up raises
      {1, 127, CPnlKnobABC::kHorizontal, 0, -1},    // a switch needs 128 pixels
      {1, 128, CPnlKnobABC::kHorizontal, 0, 1},
      {127, 500, CPnlKnobABC::kHorizontal, 120, 127},
      {127, -500, CPnlKnobABC::kHorizontal, 5, 0},
  };
  for (const SDragCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "max " << c.max << " travel " << c.travel << " mode " << int(c.mode));
    CPnlBigKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(static_cast<unsigned char>(c.max));
    knob.fVal = static_cast<unsigned char>(c.start);
    CPnlKnobABC::gMouseMode = c.mode;
    const bool vertical = c.mode == CPnlKnobABC::kVertical;
    // Screen y grows downwards, so an upward travel of 2 is passed as dy = -2.
    const Calls calls = Drag(knob, vertical ? 0 : c.travel, vertical ? -c.travel : 0);
    Calls expected{"click 0"};
    // A value request is expected only where the value really changes; a step cut to 0 leaves just
    // the click and the release.
    if (c.expected >= 0) expected.push_back("value 0 " + std::to_string(c.expected));
    expected.push_back("release 0");
    EXPECT_EQ(expected, calls);
    // The log numbers controls by their place in the box, and every round expects its new knob to
    // be 0, so the list is emptied before the next one is built.
    box->fControls.clear();
  }
}

// Circular mode is the hard case. The press at (15, 15) points at about 45 on the scale while the
// knob stands at 30, yet holding the mouse still must not make the value jump there.
TEST_F(PanelItemsTest, PressAndReleaseWithoutMovingRequestsNothingInAnyMode) {
  for (auto mode : {CPnlKnobABC::kCircular, CPnlKnobABC::kHorizontal, CPnlKnobABC::kVertical}) {
    CPnlBigKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(127);
    knob.fVal = 30;
    CPnlKnobABC::gMouseMode = mode;
    // Circular mode reads the mouse's place relative to the knob, so the mouse must really be at
    // the point that OnClick is given.
    MoveLocal(knob, 15, 15);
    EXPECT_TRUE(knob.OnClick(15, 15));
    knob.Idle();
    knob.Idle();
    knob.Release();
    EXPECT_EQ((Calls{"click 0", "release 0"}), box->Take()) << int(mode);
    box->fControls.clear();
  }
}

TEST_F(PanelItemsTest, HorizontalModeIgnoresVerticalTravelAndTheSliderIgnoresTheMode) {
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  EXPECT_EQ((Calls{"click 0", "release 0"}), Drag(knob, 0, -60));
  CPnlVerticalSlider slider(box.get(), 60, 10);
  slider.SetMaxVal(127);
  // Only the 60 pixels upwards count: 60 * 127 / 128 = 59. The 50 pixels sideways are ignored
  // although the mode is horizontal, and the slider is logged as 1 because it is the second
  // control in the box.
  EXPECT_EQ((Calls{"click 1", "value 1 59", "release 1"}), Drag(slider, 50, -60, 62, 15));
}

// The travel is measured from the press point and added to the value at the press, not to the last
// value sent. Overshoot is therefore not lost: coming back to 4 pixels gives 120 + 3 = 123.
TEST_F(PanelItemsTest, ValueStopsAtTheEndsAndComesBackOnlyWithinRange) {
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.fVal = 120;
  input.MoveTo(kGrabX, kGrabY);
  knob.OnClick(15, 15);
  input.MoveTo(kGrabX + 40, kGrabY);
  knob.Idle();  // 127
  input.MoveTo(kGrabX + 20, kGrabY);
  knob.Idle();  // still beyond: 120 + 19 clamps to 127
  input.MoveTo(kGrabX + 4, kGrabY);
  knob.Idle();  // 123
  knob.Release();
  // Three idle passes give two requests, because the second one lands on 127 again and an
  // unchanged value is not sent.
  EXPECT_EQ((Calls{"click 0", "value 0 127", "value 0 123", "release 0"}), box->Take());
}

// The morph amount is an offset from the knob's value, and value plus offset must stay in 0..127.
// From 100 that leaves -100 to 27, and the 250 pixels of travel overshoot both ends.
TEST_F(PanelItemsTest, MorphDragStaysWithinTheValuesRange) {
  input.HoldAlternate(true);
  for (int travel : {-1000, 1000}) {
    CPnlBigKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(127);
    knob.fVal = 100;
    const Calls calls = Drag(knob, travel / 4, 0);
    EXPECT_EQ((Calls{"click 0", "assign 0 0", "morph 0 " + std::string(travel < 0 ? "-100" : "27"), "release 0"}),
              calls);
    box->fControls.clear();
    // Amounts and groups are kept by control number, so the next knob 0 would inherit them. Both
    // rounds expect a fresh assign.
    box->fDelta.clear();
    box->fGroup.clear();
  }
}

TEST_F(PanelItemsTest, MorphGestureWithoutAFreeMorphChangesNothing) {
  // The container now refuses the assignment. The attempt is still logged, but the drag must not
  // fall back to changing the value itself.
  box->fFreeMorph = false;
  input.HoldAlternate(true);
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.fVal = 50;
  EXPECT_EQ((Calls{"click 0", "assign 0 0", "release 0"}), Drag(knob, 100, 0));
  // Neither do the arrows.
  testsupport::TestClock clock;
  EXPECT_TRUE(knob.OnClick(25, 36));  // up arrow
  // A full second is well past the 400 ms repeat delay, so a repeating arrow would show up in the
  // log here.
  clock.AdvanceMS(1000);
  knob.Idle();
  knob.Release();
  EXPECT_EQ((Calls{"click 0", "assign 0 0", "release 0"}), box->Take());
  // A double click on the knob area does not drag either.
  EXPECT_TRUE(knob.OnClick(15, 15));
  knob.Release();
  box->Take();
  // The key is let go so that the second click alone asks for the morph.
  input.HoldAlternate(false);
  EXPECT_TRUE(knob.OnSecondClick(15, 15));
  input.MoveTo(kGrabX + 60, kGrabY);
  knob.Idle();
  knob.Release();
  EXPECT_EQ((Calls{"second 0", "assign 0 0", "release 0"}), box->Take());
}

// A second click on the knob area starts a morph drag just as the held key does. The travel rule
// is the same, 20 * 127 / 128 = 19, and no value request may appear.
TEST_F(PanelItemsTest, DoubleClickDragEditsTheMorphWithoutTheKey) {
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.fVal = 10;
  knob.OnClick(15, 15);
  knob.Release();
  box->Take();
  input.MoveTo(kGrabX, kGrabY);
  EXPECT_TRUE(knob.OnSecondClick(15, 15));
  input.MoveTo(kGrabX + 20, kGrabY);
  knob.Idle();
  knob.Release();
  EXPECT_EQ((Calls{"second 0", "assign 0 0", "morph 0 19", "release 0"}), box->Take());
}

// --- circular mode

TEST_F(PanelItemsTest, CircularAnglesGiveValuesAroundTheScale) {
  // The scale runs clockwise over 270 degrees, from lower left (0) to lower right (127). Pointing
  // left is 45 degrees in, and 127 * 45 / 270 = 21.2 gives 21; the gap at the bottom goes to the
  // nearer end, with straight down counted as the far one.
  CPnlKnobABC::gMouseMode = CPnlKnobABC::kCircular;
  struct SCase {
    int dx, dy, expected;
  } const cases[] = {
      {0, 10, 127},   // straight down: beyond the end
      {0, 0, -2},     // the centre maps beyond the end too, but equals the grab point here
      {0, -10, 64},   // straight up: half, rounded
      {-1, 10, 0},    // just left of straight down
      {-10, 10, 0},   // lower left
      {10, 10, 127},  // lower right
      {-10, 0, 21},   // left
      {10, 0, 106},   // right
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    CPnlBigKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(127);
    knob.fVal = 50;
    const CLocalRect r = knob.GetRect();
    // The angle is taken around this point, 14 right of and 16 below the corner of the knob's
    // rectangle.
    const int cx = r.fLeft + 14, cy = r.fTop + 16;
    // The press lies one pixel right of straight up, so none of the cases moves back onto it and
    // each one must produce a request.
    MoveLocal(knob, cx + 1, r.fTop + 2);  // the press point
    knob.OnClick(static_cast<short>(cx + 1), static_cast<short>(r.fTop + 2));
    box->Take();
    MoveLocal(knob, cx + c.dx, cy + c.dy);
    knob.Idle();
    knob.Release();
    const Calls calls = box->Take();
    if (c.expected == -2) {
      // The exact centre is not the press point: it maps to the maximum.
      EXPECT_EQ((Calls{"value 0 127", "release 0"}), calls);
    } else if (c.expected == 50) {
      EXPECT_EQ((Calls{"release 0"}), calls);
    } else {
      EXPECT_EQ((Calls{"value 0 " + std::to_string(c.expected), "release 0"}), calls);
    }
    box->fControls.clear();
  }
}

// The morph amount is the value pointed at minus the knob's own value. Lower left points at 0 and
// gives 0 - 100 = -100; lower right points at 127 and gives 27.
TEST_F(PanelItemsTest, CircularMorphEndsWherTheMousePoints) {
  CPnlKnobABC::gMouseMode = CPnlKnobABC::kCircular;
  input.HoldAlternate(true);
  for (int side : {-1, 1}) {
    CPnlBigKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(127);
    knob.fVal = 100;
    const CLocalRect r = knob.GetRect();
    MoveLocal(knob, r.fLeft + 15, r.fTop + 2);
    knob.OnClick(static_cast<short>(r.fLeft + 15), static_cast<short>(r.fTop + 2));
    // Drops the click and the assignment, which leaves only what the movement causes.
    box->Take();
    MoveLocal(knob, r.fLeft + 14 + 10 * side, r.fTop + 16 + 10);
    knob.Idle();
    knob.Release();
    EXPECT_EQ((Calls{"morph 0 " + std::string(side < 0 ? "-100" : "27"), "release 0"}), box->Take());
    box->fControls.clear();
    box->fDelta.clear();
    box->fGroup.clear();
  }
}

// --- up/down engine

TEST_F(PanelItemsTest, ArrowsRepeatAfter400ThenEvery70Ms) {
  for (uint32_t start : {1000u, 0x7FFFFE00u}) {  // also across the wrap of the ms clock
    SCOPED_TRACE(start);
    testsupport::TestClock clock(start);
    CPnlBigKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(127);
    knob.fVal = 10;
    EXPECT_TRUE(knob.OnClick(25, 36));  // up arrow: rows 24-31, right half
    // The first step comes with the press itself, before any idle pass.
    EXPECT_EQ((Calls{"click 0", "value 0 11"}), box->Take());
    const struct {
      // Milliseconds since the press. The delays must be exceeded, not just reached: nothing at
      // 400, a step at 401. The next 70 ms count from that step, so 471 is still quiet and 472
      // steps.
      uint32_t at;
      bool steps;
    } timeline[] = {{0, false}, {399, false}, {400, false}, {401, true}, {470, false}, {471, false}, {472, true}};
    uint32_t now = 0;
    for (const auto& t : timeline) {
      // The clock moves by differences, so the entries have to stay in rising order; the
      // difference is unsigned.
      clock.AdvanceMS(t.at - now);
      now = t.at;
      knob.Idle();
      EXPECT_EQ(t.steps ? 1u : 0u, box->Take().size()) << "at " << t.at;
    }
    knob.Release();
    // After the release even a long wait followed by an idle pass must not step again.
    clock.AdvanceMS(1000);
    knob.Idle();
    EXPECT_EQ((Calls{"release 0"}), box->Take());
    box->fControls.clear();
  }
}

// Counts the calls of the animation hook, so a test can see the response without painting
// anything.
class CCountingControl : public CPnlControl {
 public:
  using CPnlControl::CPnlControl;
  void GraphicResponceOnInc() override { ++fIncs; }
  int fIncs = 0;
};

// The hook must run even when the value cannot rise, so a press at the end of the range still
// gives a visible answer.
TEST_F(PanelItemsTest, StepUpAtTheMaximumSendsNothingButAnimates) {
  CCountingControl control(box.get(), 0, 0);
  control.SetMaxVal(5);
  control.fVal = 5;
  control.ReqIncParamValue();
  EXPECT_TRUE(box->Take().empty());
  EXPECT_EQ(1, control.fIncs);
}

// --- indicator knob and reset

TEST_F(PanelItemsTest, IndicatorStripResetsAndOutsidePressesAreClosedAtOnce) {
  // The strip covers x offsets 7 to 15 of the rectangle. A press there asks for the middle value,
  // (127 + 1) / 2 = 64.
  CPnlIndicatorKnob knob(box.get(), 10, 10);  // rect left 9, top 9
  knob.SetMaxVal(127);
  knob.fVal = 3;
  struct SCase {
    int x;
    bool handled;
    Calls calls;
  } const cases[] = {
      {7, true, {"click 0", "value 0 64", "release 0"}},
      {15, true, {"click 0", "value 0 64", "release 0"}},
      {6, false, {"click 0", "release 0"}},
      {0, false, {"click 0", "release 0"}},
      {16, false, {"click 0", "release 0"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.x);
    const bool handled = knob.OnClick(static_cast<short>(9 + c.x), 11);
    EXPECT_EQ(c.handled, handled);
    // An outside press has already logged its own release inside OnClick, so only a handled press
    // is released here.
    if (handled) knob.Release();
    EXPECT_EQ(c.calls, box->Take());
    // The mouse capture must be free after both kinds of press, or later clicks would still go to
    // this knob.
    EXPECT_EQ(nullptr, CView::GetMouseCaptureOwner());
  }
  // A second outside press does not meet a gesture left open.
  testsupport::AssertionRecorder asserts;
  EXPECT_FALSE(knob.OnClick(9 + 2, 11));
  EXPECT_TRUE(asserts.None());
}

// With the key held, a reset sets the morph amount to 0 and leaves the value alone. Without a
// group it does nothing and, unlike a drag, does not try to assign one.
TEST_F(PanelItemsTest, ResetWithTheKeyResetsTheMorphOnlyWithAGroup) {
  CPnlIndicatorKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(1);
  input.HoldAlternate(true);
  knob.OnClick(9 + 10, 11);
  knob.Release();
  EXPECT_EQ((Calls{"click 0", "release 0"}), box->Take());
  box->fGroup[0] = 2;
  box->fDelta[0] = 1;
  knob.OnClick(9 + 10, 11);
  knob.Release();
  EXPECT_EQ((Calls{"click 0", "morph 0 0", "release 0"}), box->Take());
  input.HoldAlternate(false);
  knob.OnClick(9 + 10, 11);
  knob.Release();
  EXPECT_EQ((Calls{"click 0", "value 0 1", "release 0"}), box->Take());  // (1 + 1) / 2
}

TEST_F(PanelItemsTest, IndicatorLightsExactlyAtTheMiddle) {
  CPnlIndicatorKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  // The value comes to 64 from below and from above and leaves it both ways, so the light is
  // checked going on and off again.
  for (int v : {0, 63, 64, 65, 64, 127}) {
    knob.fVal = static_cast<unsigned char>(v);
    knob.UpdateGraphics();
    EXPECT_EQ(v == 64, knob.fMidValue) << v;
  }
}

// --- hover and redraw

TEST_F(PanelItemsTest, HoverShowsTheArrowsAndAGoneKnobLeavesNoHover) {
  {
    CPnlMediumKnob knob(box.get(), 10, 10);
    knob.SetMaxVal(127);
    knob.MouseEntered();
    EXPECT_EQ(&knob, CPnlKnobSliderABC::gMouseView);
    EXPECT_TRUE(knob.GetGUI()->fUpDownState);
    knob.OnClick(9 + 15, 9 + 20);  // up arrow held
    knob.UpdateGraphics();
    EXPECT_EQ(PanelTypes::kUpClicked, knob.GetGUI()->fClickedUpDown);
    knob.Release();
    // Release clears the arrow at once, without another UpdateGraphics.
    EXPECT_EQ(PanelTypes::kNotClicked, knob.GetGUI()->fClickedUpDown);
    knob.MouseExited();
    EXPECT_FALSE(knob.GetGUI()->fUpDownState);
    // The knob is destroyed while hovered. The static gMouseView must not keep pointing at it, or
    // the next knob to be entered would meet a dead view.
    knob.MouseEntered();
  }
  EXPECT_EQ(nullptr, CPnlKnobSliderABC::gMouseView);
  CPnlSmallKnob next(box.get(), 10, 10);
  testsupport::AssertionRecorder asserts;
  next.MouseEntered();
  EXPECT_TRUE(asserts.None());
  next.MouseExited();
}

TEST_F(PanelItemsTest, KnobHandsThePainterA64StepScale) {
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.fVal = 100;
  box->fGroup[0] = 1;
  box->fDelta[0] = 27;
  box->fFocus = 0;
  knob.UpdateGraphics();
  // 100 * 64 / 127 = 50. The morph end is 100 + 27 = 127, which scales to 64, one past the last
  // frame 63.
  EXPECT_EQ(100 * 64 / 127, knob.GetGUI()->GetValue());
  EXPECT_EQ(63, knob.GetGUI()->GetMorphEndValue());  // 64, clipped to the last frame
  EXPECT_TRUE(knob.GetGUI()->fFocused);
  EXPECT_EQ(1, int(knob.GetGUI()->fMorphGroup));
}

// --- on/off buttons

TEST_F(PanelItemsTest, OnOffButtonTogglesAndDragCopyCyclesItsMorph) {
  CPnlCheckButton button(box.get(), 10, 10, 30, "On");
  button.SetMaxVal(1);
  button.OnClick(12, 12);
  button.Release();
  EXPECT_EQ((Calls{"click 0", "value 0 1", "release 0"}), box->Take());
  // The value is put back to 0 so that the morph cycle starts from a button that is off.
  button.fVal = 0;
  input.HoldAlternate(true);
  // The first click assigns the morph, and later ones switch its amount between -1 and 1. The
  // value is never requested while the key is held.
  const Calls expected[] = {
      {"click 0", "assign 0 1", "release 0"},
      {"click 0", "morph 0 -1", "release 0"},
      {"click 0", "morph 0 1", "release 0"},
  };
  const CABCButtonGUI::EMorphState shown[] = {CABCButtonGUI::kActive, CABCButtonGUI::kInactive,
                                              CABCButtonGUI::kActive};
  for (int i = 0; i < 3; ++i) {
    button.OnClick(12, 12);
    button.Release();
    EXPECT_EQ(expected[i], box->Take()) << i;
    button.UpdateGraphics();
    EXPECT_EQ(shown[i], button.GetGUI()->fMorphState) << i;
  }
  box->fDelta[0] = 5;  // from a file: left alone
  button.OnClick(12, 12);
  button.Release();
  EXPECT_EQ((Calls{"click 0", "release 0"}), box->Take());
}

TEST_F(PanelItemsTest, OnOffButtonShowsTheMorphStateOfANewValueAtOnce) {
  CPnlCheckButton button(box.get(), 10, 10, 30, "On");
  button.SetMaxVal(1);
  box->fGroup[0] = 0;
  box->fDelta[0] = 1;
  button.UpdateGraphics();
  EXPECT_EQ(CABCButtonGUI::kActive, button.GetGUI()->fMorphState);
  // Only the value changes and the amount stays 1. The morph state depends on both, so one
  // UpdateGraphics has to refresh it along with the up or down look.
  button.fVal = 1;
  button.UpdateGraphics();
  EXPECT_EQ(CABCButtonGUI::kInactive, button.GetGUI()->fMorphState);
  EXPECT_FALSE(button.GetGUI()->fIsUp);
}

// --- radio groups

TEST_F(PanelItemsTest, MapToButtonPicksTheButtonUnderThePoint) {
  CPnlVerticalRadioButton vertical(box.get(), 10, 10, 3, 30, "a,b,c");  // rect top 9
  CPnlHorizontalRadioButton horizontal(box.get(), 10, 80, 4, 20, "1,2,3,4");  // rect left 9
  // The frame adds one pixel: 30 + 1 wide and 3 * 14 + 1 = 43 high for the vertical group, 4 * 20
  // + 1 = 81 wide for the horizontal one.
  EXPECT_EQ(31, vertical.GetRect().GetWidth());
  EXPECT_EQ(43, vertical.GetRect().GetHeight());
  EXPECT_EQ(81, horizontal.GetRect().GetWidth());
  struct SCase {
    CPnlRadioButtonABC* group;
    // Vertical groups count from the bottom, so the top of three buttons is 2; horizontal ones
    // count from the left. Points beyond the last button are clamped to it.
    int x, y, expected;
  } const cases[] = {
      {&vertical, 12, 9, 2},        // the 1-pixel top margin
      {&vertical, 12, 10, 2},       // top row
      {&vertical, 12, 10 + 14, 1},  //
      {&vertical, 12, 9 + 42, 0},   // bottom row
      {&vertical, 12, 200, 0},      // clamped
      {&horizontal, 9, 85, 0},
      {&horizontal, 9 + 21, 85, 1},
      {&horizontal, 9 + 80, 85, 3},
      {&horizontal, 500, 85, 3},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.expected, c.group->MapToButton(static_cast<short>(c.x), static_cast<short>(c.y)))
        << c.x << ", " << c.y;
}

// A morph end is stored as the chosen button minus the current value, so choosing button 1 while
// the value is 1 gives 0.
TEST_F(PanelItemsTest, RadioGroupRequestsTheButtonAndKeepsMorphEndsOnButtons) {
  CPnlVerticalRadioButton group(box.get(), 10, 10, 3, 30, "a,b,c");
  group.SetMaxVal(2);
  group.fVal = 1;
  group.OnClick(12, 11);  // top: 2
  group.Release();
  EXPECT_EQ((Calls{"click 0", "value 0 2", "release 0"}), box->Take());
  group.fVal = 1;
  box->fGroup[0] = 0;
  box->fDelta[0] = -1;
  input.HoldAlternate(true);
  group.OnClick(12, 25);  // button 1: delta 0
  group.Release();
  EXPECT_EQ((Calls{"click 0", "morph 0 0", "release 0"}), box->Take());
  // 1 + 5 = 6 names no button, so the painter must get the last one, 2.
  box->fDelta[0] = 5;
  group.UpdateGraphics();
  EXPECT_EQ(2, int(group.GetGUI()->fMorphEndValue));  // clamped to the maximum
}

// --- steppers

TEST_F(PanelItemsTest, StepperHalvesAndRepeat) {
  testsupport::TestClock clock;
  CPnlUpDownButton stepper(box.get(), 10, 10);  // rect top 9
  stepper.SetMaxVal(127);
  stepper.fVal = 50;
  // Offset 9 from the top is the last row of the upper, raising half; offset 10 below is the first
  // row that lowers.
  stepper.OnClick(12, 9 + 9);
  EXPECT_EQ((Calls{"click 0", "value 0 51"}), box->Take());
  stepper.UpdateGraphics();
  EXPECT_EQ(PanelTypes::kUpClicked, stepper.GetGUI()->fState);
  // The same delays as for the knob arrows, each passed by one millisecond, so each idle pass
  // gives exactly one step.
  clock.AdvanceMS(401);
  stepper.Idle();
  clock.AdvanceMS(71);
  stepper.Idle();
  stepper.Release();
  EXPECT_EQ((Calls{"value 0 52", "value 0 53", "release 0"}), box->Take());
  EXPECT_EQ(PanelTypes::kNotClicked, stepper.GetGUI()->fState);
  clock.AdvanceMS(500);
  stepper.Idle();
  EXPECT_TRUE(box->Take().empty());
  stepper.OnClick(12, 9 + 10);
  stepper.Release();
  EXPECT_EQ((Calls{"click 0", "value 0 52", "release 0"}), box->Take());

  CPnlLeftRightButton sideways(box.get(), 40, 10);  // rect left 39
  sideways.SetMaxVal(3);
  // Here the right half raises, from offset 11 on, and offset 10 still lowers: 0 goes to 1 and
  // back to 0.
  sideways.OnClick(39 + 11, 12);
  sideways.Release();
  sideways.OnClick(39 + 10, 12);
  sideways.Release();
  EXPECT_EQ((Calls{"click 1", "value 1 1", "release 1", "click 1", "value 1 0", "release 1"}), box->Take());
}

// Ending a gesture from outside must undo all that the press set up: the open click, the mouse
// capture, the static lock mode and the held arrow. The lock is shared by the controls, so one
// left behind would reach beyond this knob.
TEST_F(PanelItemsTest, AbandonedGestureIsClosedAndLeavesNoLock) {
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.OnClick(25, 36);  // up arrow
  box->Take();
  knob.ReleaseAllDragOperations();
  EXPECT_EQ((Calls{"release 0"}), box->Take());
  EXPECT_EQ(nullptr, CView::GetMouseCaptureOwner());
  EXPECT_EQ(CPnlControl::kNoLock, CPnlControl::gLockMode);
  EXPECT_EQ(PanelTypes::kNotClicked, knob.fUpDown);
  knob.ReleaseAllDragOperations();  // nothing held: nothing more
  EXPECT_TRUE(box->Take().empty());
}

}  // namespace
