// Panel items against a recording container: the click-drag and up/down
// engines, knobs, slider, buttons, radio groups and steppers.

#include "Panel/PanelItemTestSupport.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

class PanelItemsTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    box = std::make_unique<CRecordingContainer>(window->GetRootView());
    CPnlKnobABC::gMouseMode = CPnlKnobABC::kHorizontal;
  }
  void TearDown() override {
    box.reset();
    PainterTest::TearDown();
  }
  std::unique_ptr<CRecordingContainer> box;
  CScriptedInput input;
};

TEST_F(PanelItemsTest, SmokeKnobDrag) {
  CPnlBigKnob knob(box.get(), 10, 10);
  knob.SetMaxVal(127);
  knob.fVal = 64;
  input.MoveTo(300, 300);
  EXPECT_TRUE(knob.OnClick(15, 15));
  input.MoveTo(310, 300);
  knob.Idle();
  knob.Release();
  EXPECT_EQ((Calls{"click 0", "value 0 73", "release 0"}), box->Take());
}

}  // namespace
