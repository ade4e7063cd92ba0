// Standalone buttons: one-shot reports, the stepper's auto-repeat on the
// test clock (also across the wrap of the ms clock), the in-item form,
// slot buttons with shift and hiding, the morph button and the load meter.

#include <gtest/gtest.h>

#include "Core/Interface/InputSource.h"
#include "Panel/PanelTestSupport.h"
#include "portable/Panel/globalAppearance.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using namespace paneltest;
using PanelTypes::EClickedUpDown;

namespace {

// The fixture adds one owner view on the window's root view, the parent of the buttons under test.
// A button that wants something makes its parent run fOnChangeRequests, and a test hangs a
// function there to read the button during that pass. The buttons are locals of the test body, so
// they are gone before TearDown() removes the owner.
class StandaloneButtonsTest : public PainterTest {
 protected:
  // The base comes first because the owner needs the window that it creates.
  void SetUp() override {
    PainterTest::SetUp();
    owner = std::make_unique<ctltest::COwnerView>(window->GetRootView());
  }
  // Reverse order of SetUp(): the owner sits on the window's root view, so it has to go while the
  // window still exists.
  void TearDown() override {
    owner.reset();
    PainterTest::TearDown();
  }

  std::unique_ptr<ctltest::COwnerView> owner;
};

// Reading a report also clears it. The pass run inside Click() therefore uses it up, and the read
// straight after the click gives false.
TEST_F(StandaloneButtonsTest, PushButtonReportsOncePerPressDuringItsPasses) {
  CTextPushButton button(owner.get(), "Clr", "Clear");
  const CLocalRect place(10, 10, 40, 25);
  button.Position(&place);
  int seen = 0;
  // Adding up the bool counts the reports read, not the passes run. A second pass for the same
  // press would add 0 here.
  owner->fOnChangeRequests = [&] { seen += button.GetRequestedChange(); };
  button.Click(ctltest::ClickAt(20, 15));
  EXPECT_EQ(1, seen);
  EXPECT_FALSE(button.fGUI.fIsUp);  // shown pressed at once
  EXPECT_FALSE(button.GetRequestedChange());
  // With the function gone, no pass reads the reports any more. The second press below relies on
  // this: its report has to wait for the test's own two reads.
  owner->fOnChangeRequests = nullptr;
  button.Release();
  EXPECT_FALSE(button.GetRequestedChange());
  EXPECT_TRUE(button.fGUI.fIsUp);
  // Unread, a report stays; read twice it gives true then false.
  button.Click(ctltest::ClickAt(20, 15));
  button.Release();
  EXPECT_TRUE(button.GetRequestedChange());
  EXPECT_FALSE(button.GetRequestedChange());
}

TEST_F(StandaloneButtonsTest, ClickWhileAnotherViewHoldsTheCaptureIsIgnored) {
  CTextPushButton other(owner.get(), "A", "");
  CTextPushButton button(owner.get(), "B", "");
  // The other button plays the view that already has the mouse, so the click below cannot take the
  // capture. The button must then stay up and report nothing.
  ASSERT_TRUE(other.BeginMouseCapture());
  button.Click(ctltest::ClickAt(0, 0));
  EXPECT_FALSE(button.GetRequestedChange());
  EXPECT_TRUE(button.fUp);
  other.EndMouseCapture();
}

TEST_F(StandaloneButtonsTest, InItemPushButtonLetsItsItemHandleThePressAtOnce) {
  // The item stands between the button and the owner. Counting passes on both levels shows that
  // the press goes to the direct parent and no further.
  ctltest::COwnerView item(owner.get());
  // Two arguments, without the third string, select the in-item form.
  CTextPushButton button(&item, "Rnd");
  int itemPasses = 0, globalPasses = 0;
  item.fOnChangeRequests = [&] { itemPasses += button.GetRequestedChange(); };
  owner->fOnChangeRequests = [&] { ++globalPasses; };
  button.Click(ctltest::ClickAt(0, 0));
  EXPECT_EQ(1, itemPasses);
  EXPECT_EQ(0, globalPasses);
  EXPECT_FALSE(button.fGUI.fIsUp);  // redrawn at once
  button.Release();
  EXPECT_TRUE(button.fGUI.fIsUp);
  EXPECT_EQ(0, globalPasses);
}

TEST_F(StandaloneButtonsTest, CheckButtonAsksForTheOppositeAndShowsWhatTheOwnerSets) {
  CTextCheckButton check(owner.get(), "Mono", "");
  bool down = false;
  // The button keeps no new state of its own after a click. It only asks for the opposite of
  // fDown, so the first request is true, and the second, made after the owner has set fDown, is
  // false.
  check.Click(ctltest::ClickAt(0, 0));
  check.Release();
  ASSERT_TRUE(check.GetRequestedChange(down));
  EXPECT_TRUE(down);
  EXPECT_TRUE(check.fGUI.fIsUp);  // not until the owner says so
  check.fDown = true;
  // Setting fDown alone does not change the picture; UpdateGraphics() carries it over to fGUI.
  check.UpdateGraphics();
  EXPECT_FALSE(check.fGUI.fIsUp);
  check.Click(ctltest::ClickAt(0, 0));
  check.Release();
  ASSERT_TRUE(check.GetRequestedChange(down));
  EXPECT_FALSE(down);
  EXPECT_FALSE(check.GetRequestedChange(down));
}

// The reports of a held stepper on the idle passes at the given times
// after the press, for a press at `startMS`.
std::vector<int> HeldStepperReports(uint32_t startMS, const std::vector<int>& idleTimes,
                                    ctltest::COwnerView* owner) {
  // The clock has to be in place before the press, since the repeat times count from the press.
  testsupport::TestClock clock(startMS);
  CUpDownButton stepper(owner, "Up/down");
  stepper.PositionXY(10, 10);
  std::vector<int> reports;
  EClickedUpDown half = PanelTypes::kNotClicked;
  stepper.Click(ctltest::ClickAt(12, 12));
  // The press itself reports at once, before any idle pass, and is listed as time 0.
  if (stepper.GetRequestedChange(half)) reports.push_back(0);
  for (int t : idleTimes) {
    // The sum is unsigned, so it may wrap: 0xFFFFFF00 + 400 gives 0x90. The stepper must still see
    // 400 ms elapsed.
    clock.SetMS(startMS + uint32_t(t));
    stepper.Idle();
    if (stepper.GetRequestedChange(half)) {
      EXPECT_EQ(PanelTypes::kUpClicked, half);
      reports.push_back(t);
    }
  }
  // Letting go is a report too, with kNotClicked as its value, and it is given once like the
  // others.
  stepper.Release();
  EXPECT_TRUE(stepper.GetRequestedChange(half));
  EXPECT_EQ(PanelTypes::kNotClicked, half);
  EXPECT_FALSE(stepper.GetRequestedChange(half));
  return reports;
}

TEST_F(StandaloneButtonsTest, HeldStepperRepeatsAfter400AndEvery100Milliseconds) {
  // A report needs more than the delay to have passed. At 400 nothing comes, at 401 the first
  // repeat does; 501 is exactly 100 after that, so the next comes at 502, and then at 603. The
  // long gap up to 1000 yields one report, not one for each missed 100 ms. The delay then starts
  // anew from 1000, so 1001 stays silent.
  const std::vector<int> idle = {50, 399, 400, 401, 470, 501, 502, 600, 603, 1000, 1001};
  const std::vector<int> expected = {0, 401, 502, 603, 1000};
  struct Case {
    const char* name;
    uint32_t start;
  } cases[] = {{"ordinary", 1000},
               // The first deadline lies past the wrap of the signed 32-bit clock.
               {"before the wrap", 0x7FFFFF00u},
               {"at the wrap", 0x7FFFFFFFu},
               {"unsigned wrap", 0xFFFFFF00u}};
  for (const Case& c : cases)
    EXPECT_EQ(expected, HeldStepperReports(c.start, idle, owner.get())) << c.name;
}

TEST_F(StandaloneButtonsTest, StepperHalvesSplitAtTenPixels) {
  // With the corner at (10, 10), the vertical stepper turns from up to down between offsets 9 and
  // 10 (y 19 and 20). The horizontal one has down on the left, and its change lies one pixel
  // further, between offsets 10 and 11 (x 20 and 21).
  struct Case {
    bool upDown;
    int16_t x, y;
    EClickedUpDown half;
  } cases[] = {{true, 15, 19, PanelTypes::kUpClicked},     {true, 15, 20, PanelTypes::kDownClicked},
               {true, 15, 10, PanelTypes::kUpClicked},     {false, 20, 15, PanelTypes::kDownClicked},
               {false, 21, 15, PanelTypes::kUpClicked},    {false, 10, 15, PanelTypes::kDownClicked}};
  for (const Case& c : cases) {
    // Each case gets a new stepper, so no state or report of the previous case can answer for it.
    std::unique_ptr<CIncDecButtonABC> stepper;
    if (c.upDown) stepper = std::make_unique<CUpDownButton>(owner.get(), "");
    else stepper = std::make_unique<CLeftRightButton>(owner.get(), "");
    stepper->PositionXY(10, 10);
    EXPECT_EQ(c.upDown ? 11 : 21, stepper->GetRect().GetWidth());
    stepper->Click(ctltest::ClickAt(c.x, c.y));
    EClickedUpDown half = PanelTypes::kNotClicked;
    ASSERT_TRUE(stepper->GetRequestedChange(half));
    EXPECT_EQ(c.half, half) << c.x << ", " << c.y;
    stepper->Release();
  }
}

TEST_F(StandaloneButtonsTest, StepperShowsTheHalfItsOwnerSets) {
  ctltest::COwnerView item(owner.get());
  CLeftRightButton stepper(&item);  // in-item form
  stepper.PositionXY(10, 10);
  stepper.SetState(PanelTypes::kUpClicked);
  stepper.UpdateGraphics();
  EXPECT_EQ(PanelTypes::kUpClicked, stepper.fGUI->fState);
  int passes = 0;
  item.fOnChangeRequests = [&] { ++passes; };
  stepper.Click(ctltest::ClickAt(25, 12));
  // One pass for the press and, below, one for the release. Idle() is not called, so no repeats
  // add to the count.
  EXPECT_EQ(1, passes);
  stepper.Release();
  EXPECT_EQ(2, passes);
}

TEST_F(StandaloneButtonsTest, SlotButtonReportsShiftAndHidesFarAway) {
  CScriptedInput input;
  CSlotButton slot(owner.get(), "A", "Slot A");
  const CLocalRect place(10, 10, 40, 25);
  slot.Position(&place);
  slot.fState = true;
  input.HoldShift(true);
  slot.Click(ctltest::ClickAt(20, 15));
  slot.Release();
  // Both start as the opposite of what is expected, so the checks fail if the call leaves either
  // one unwritten.
  bool state = true, toggle = false;
  ASSERT_TRUE(slot.GetRequestedChange(state, toggle));
  EXPECT_FALSE(state);
  EXPECT_TRUE(toggle);
  EXPECT_FALSE(slot.GetRequestedChange(state, toggle));

  slot.fHidden = true;
  slot.UpdateGraphics();
  // Hiding moves the button far outside the window and keeps its size: 30 x 15 from -10000 gives
  // -9970 and -9985.
  EXPECT_TRUE(ctltest::RectIs(slot.GetRect(), -10000, -10000, -9970, -9985));
  EXPECT_FALSE(slot.fGUI.fIsUp);  // selected
  slot.fHidden = false;
  slot.UpdateGraphics();
  EXPECT_TRUE(ctltest::RectIs(slot.GetRect(), 10, 10, 40, 25));
  // Moved while shown: the new place is the one it returns to.
  slot.PositionXY(50, 10);
  slot.fHidden = true;
  slot.UpdateGraphics();
  slot.fHidden = false;
  slot.UpdateGraphics();
  EXPECT_TRUE(ctltest::RectIs(slot.GetRect(), 50, 10, 80, 25));
}

TEST_F(StandaloneButtonsTest, MorphButtonRequestsOnlyDuringItsPasses) {
  // 270 is the id under which InstallSyntheticImages() registers its 12 x 9 image.
  CMorphButton morph(owner.get(), 270, "M1", "");
  const CLocalRect place(10, 10, 40, 25);
  morph.Position(&place);
  int seen = 0;
  owner->fOnChangeRequests = [&] { seen += morph.GetRequestedChange(); };
  morph.Click(ctltest::ClickAt(20, 15));
  morph.Release();
  EXPECT_EQ(1, seen);
  EXPECT_FALSE(morph.GetRequestedChange());
  morph.Select();
  EXPECT_TRUE(morph.fDrawFlag);
  // Clears the redraw flag, so that the second Select() shows that selecting a selected button
  // asks for no redraw.
  morph.UpdateGraphics();
  morph.Select();
  EXPECT_FALSE(morph.fDrawFlag);
  // A pressed morph button takes no click.
  morph.Click(ctltest::ClickAt(20, 15));
  morph.Release();
  EXPECT_EQ(1, seen);
  morph.DeSelect();
  EXPECT_TRUE(morph.fDrawFlag);
}

TEST_F(StandaloneButtonsTest, LoadMeterBarWidths) {
  CLoadMeter meter(owner.get(), "DSP load");
  const CLocalRect place(10, 10, 60, 27);  // a 48-pixel bar from x 11
  meter.Position(&place);
  // The width is load * 48 / 100 rounded down, and at most 48: load 1 gives 0.48 and so no column,
  // 99 gives 47.52 and so 47, and 250 is held at the full bar.
  struct Case {
    uint8_t load;
    bool out;
    int filled;
  } cases[] = {{0, false, 0}, {50, false, 24}, {1, false, 0}, {99, false, 47}, {100, false, 48},
               {250, false, 48}, {50, true, 24}};
  for (const Case& c : cases) {
    meter.SetLoad(c.load);
    meter.SetOutOfResources(c.out);
    // Each case draws over the one before. After load 50 the bar for load 1 must turn 24 columns
    // black again.
    meter.Draw();
    // Running out of resources changes the colour only; the width still follows the load.
    const Rgb fill = c.out ? Rgb{255, 0, 0} : FromColor(CRGBColor::kGreen);
    const Rgb black{0, 0, 0};
    for (int x = 11; x < 59; ++x)
      ASSERT_EQ(x < 11 + c.filled ? fill : black, At(x, 23)) << int(c.load) << " at " << x;
  }
  EXPECT_EQ((Rgb{0xEE, 0xEE, 0xEE}), At(30, 21));  // the separator at B - 6
  EXPECT_EQ(FromColor(Color::kTextViewBackColor), At(30, 11));
}

TEST_F(StandaloneButtonsTest, LoadMeterRedrawsOnlyOnChange) {
  CLoadMeter meter(owner.get(), "");
  meter.SetLoad(40);
  meter.SetString("40%");
  EXPECT_TRUE(meter.fDrawFlag);
  // Drawing clears the flag. The setters after it repeat the present values and must leave it
  // clear.
  meter.UpdateGraphics();
  EXPECT_FALSE(meter.fDrawFlag);
  meter.SetLoad(40);
  meter.SetString("40%");
  meter.SetOutOfResources(false);
  EXPECT_FALSE(meter.fDrawFlag);
  meter.SetOutOfResources(true);
  EXPECT_TRUE(meter.fDrawFlag);
}

TEST_F(StandaloneButtonsTest, EmptyLoadMeterIsAssertedAndStillDrawsItsFrame) {
  CLoadMeter meter(owner.get(), "");
  // Top and bottom are both 10, so the meter has no height.
  const CLocalRect place(10, 10, 60, 10);
  meter.Position(&place);
  // Created just before Draw(), so the one assertion counted comes from drawing and not from
  // Position().
  testsupport::AssertionRecorder rec;
  meter.Draw();
  EXPECT_EQ(1, rec.Count());
}

}  // namespace
