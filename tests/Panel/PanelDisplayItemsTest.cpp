// Connectors, custom items and custom data, LEDs, meters with the clip
// hold, and info texts, against a recording container.

#include <new>

#include "Panel/PanelItemTestSupport.h"
#include "portable/Panel/PanelGenericItems.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// The container sits on the window's root view, so it needs the base set-up first and goes before
// the base tear-down. Tests declare their items as locals with box as parent; these die at the end
// of the test body, while box still stands.
class PanelDisplayItemsTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    box = std::make_unique<CRecordingContainer>(window->GetRootView());
  }
  void TearDown() override {
    box.reset();
    PainterTest::TearDown();
  }
  std::unique_ptr<CRecordingContainer> box;
};

// --- connectors

TEST_F(PanelDisplayItemsTest, ConnectorKindsHaveTheirColourBitmapAndDirection) {
  CPnlAudioInHole ai(box.get(), 0, 0);
  CPnlAudioOutHole ao(box.get(), 20, 0);
  CPnlControlInHole ci(box.get(), 40, 0);
  CPnlControlOutHole co(box.get(), 60, 0);
  CPnlLogicInHole li(box.get(), 80, 0);
  CPnlLogicOutHole lo(box.get(), 100, 0);
  CPnlSlaveInHole si(box.get(), 120, 0);
  CPnlSlaveOutHole so(box.get(), 140, 0);
  struct SCase {
    CPnlHole* hole;
    bool output;
    EConnectorColor color;
    uint32_t bitmap;
  } const cases[] = {
      {&ai, false, kAudio, 209},   {&ao, true, kAudio, 208},   {&ci, false, kControl, 225},
      {&co, true, kControl, 219},  {&li, false, kLogic, 224},  {&lo, true, kLogic, 218},
      {&si, false, kMstSlv, 227},  {&so, true, kMstSlv, 226},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.output, c.hole->IsOutput());
    EXPECT_EQ(c.color, c.hole->GetColor());
    const TBitmapID shown =
        c.output ? static_cast<CPnlOutHole*>(c.hole)->GetBitMap() : static_cast<CPnlInHole*>(c.hole)->GetBitMap();
    EXPECT_EQ(c.bitmap, shown.GetID());
    EXPECT_EQ(13, c.hole->GetRect().GetWidth());
  }
  EXPECT_EQ(8u, box->fHoles.size());
}

TEST_F(PanelDisplayItemsTest, ControlConnectorCarriesAudioWhileForcedToTheACode) {
  CPnlControlOutHole out(box.get(), 10, 10);
  box->fForced = true;
  // Each change of the flag is followed by an update, the step in which the connector asks its
  // container again. 208 is the picture of the audio output in the table above, 219 that of the
  // control output.
  out.UpdateGraphics();
  EXPECT_EQ(kAudio, out.GetColor());
  EXPECT_EQ(208u, out.GetBitMap().GetID());
  box->fForced = false;
  out.UpdateGraphics();
  EXPECT_EQ(kControl, out.GetColor());
  EXPECT_EQ(219u, out.GetBitMap().GetID());
}

TEST_F(PanelDisplayItemsTest, ConnectorFollowsItsNetAndForwardsGestures) {
  CPnlAudioInHole in(box.get(), 10, 10);
  EXPECT_TRUE(in.OnClick(12, 12));
  in.Release();
  EXPECT_TRUE(in.OnSecondClick(12, 12));
  // A click on an input reports itself and then starts a drag; a second click reports the same
  // click and then moves the cable. Take empties the log, so later checks start from nothing.
  EXPECT_EQ((Calls{"holeclick h0", "drag h0", "holerelease h0", "holeclick h0", "move h0"}), box->Take());
  box->fPlugged[0] = true;
  in.UpdateGraphics();
  EXPECT_TRUE(in.fIsDrawnPlugged);
  // The container tests for an entry under the number, not for its value, so unplugging means
  // removing the entry.
  box->fPlugged.clear();
  in.UpdateGraphics();
  EXPECT_FALSE(in.fIsDrawnPlugged);
  // A net of inputs only has no signal; one with an output has.
  box->fChain[0] = CConnectorSpec(3, 0, false, kCableColorAudio);
  // The third argument is the output flag of the spec that stands for the whole net. The connector
  // is an input in both cases, so the net's flag alone decides.
  EXPECT_FALSE(in.HasSignal());
  box->fChain[0] = CConnectorSpec(3, 0, true, kCableColorAudio);
  EXPECT_TRUE(in.HasSignal());
  // A menu request while another view is under the mouse does nothing.
  CView::SetMouseView(box.get());
  in.DoContextMenu(CLocalPoint(12, 12));
  EXPECT_TRUE(box->Take().empty());
  CView::SetMouseView(&in);
  in.DoContextMenu(CLocalPoint(12, 12));
  EXPECT_EQ((Calls{"holemenu h0"}), box->Take());
  // The mouse view is held outside the test, and in is about to be destroyed, so the pointer must
  // not stay on it.
  CView::SetMouseView(nullptr);
}

TEST_F(PanelDisplayItemsTest, ConnectorMenuHangsTheColourMenuOnItsItem) {
  CPnlHole::CConnectorMenu menu;
  CMenu* holder = nullptr;
  uint16_t index = 0;
  ASSERT_TRUE(menu.fMain.CommandIDToMenu(1025, &holder, &index));
  // The lookup gives the menu that holds command 1025 and the place in it; the colour menu must
  // hang on exactly that item. The ASSERT comes first because holder may still be null after a
  // failed lookup.
  EXPECT_EQ(&menu.fColorSubMenu, holder->GetSubMenu(index));
  for (uint32_t command : {1021u, 1022u, 1024u, 1030u, 1035u})
    EXPECT_TRUE(menu.fMain.CommandIDToMenu(command, &holder, &index)) << command;
}

// --- custom items

class CTestCustom : public CPnlCustom {
 public:
  CTestCustom(CGroupView* parent, unsigned char dependencies) : CPnlCustom(parent, 0, 0, dependencies) {}
  // A request is handed out once: the call clears fPending, so a second call for the same index
  // gives false. A wrong index leaves the request waiting.
  bool GetRequestedChange(unsigned char index, unsigned char& value) override {
    if (index != fWantIndex || !fPending) return false;
    fPending = false;
    value = fWantValue;
    return true;
  }
  unsigned char fWantIndex = 0, fWantValue = 0;
  bool fPending = false;
};

TEST_F(PanelDisplayItemsTest, DependenciesMarkChangesAndRequestsAreReadOnce) {
  CPnlBigKnob a(box.get(), 0, 40), b(box.get(), 40, 40), c(box.get(), 80, 40);
  CTestCustom custom(box.get(), 2);
  custom.AddDependency(&c);
  custom.AddDependency(&a);
  // Dependencies keep the order in which they were added, not that of construction: c is control 2
  // and a is control 0, so index 0 means parameter 2 and index 1 means parameter 0. The calls
  // below use both kinds of number.
  EXPECT_EQ((std::vector<unsigned char>{2, 0}), custom.GetDependencies());
  custom.fExternalChange = false;
  EXPECT_FALSE(custom.ParamChange(1));
  EXPECT_FALSE(custom.fExternalChange);
  EXPECT_TRUE(custom.ParamChange(0));
  EXPECT_TRUE(custom.fExternalChange);
  a.fVal = 77;
  EXPECT_EQ(77, int(custom.GetParamValue(1)));
  std::string hint;
  custom.GetParamHintText(0, hint);
  EXPECT_EQ("#2", hint);
  custom.fWantIndex = 1;
  custom.fWantValue = 9;
  custom.fPending = true;
  unsigned char param = 0, value = 0;
  // The item asks for a change at index 1 and the caller gets parameter 0, the index turned back
  // into the number the container knows.
  EXPECT_TRUE(custom.GetDependencyRequestedChange(param, value));
  EXPECT_EQ(0, param);
  EXPECT_EQ(9, value);
  EXPECT_FALSE(custom.GetDependencyRequestedChange(param, value));  // consumed
  // No room reserved for a third.
  testsupport::AssertionRecorder asserts;
  custom.AddDependency(&b);
  EXPECT_TRUE(asserts.Contains("panelCustom"));
}

TEST_F(PanelDisplayItemsTest, CustomBytesKeepTheirFormatAndShortReadsStayInside) {
  CCustomData data;
  data.WriteCustomString("ab", 4);
  data.WriteCustomString("abcdef", 4);
  data.WriteCustomUWORD(0x1234);
  // Strings fill exactly the given length: ab is padded with zeros to four bytes, abcdef is cut to
  // four. The word goes high byte first, 0x12 then 0x34.
  EXPECT_EQ((std::vector<unsigned char>{0x61, 0x62, 0, 0, 0x61, 0x62, 0x63, 0x64, 0x12, 0x34}), data.GetBytes());
  data.ResetRWOperation();
  std::string text;
  data.ReadCustomString(text, 4);
  EXPECT_EQ(std::string("ab\0\0", 4), text);
  data.ReadCustomString(text, 4);
  EXPECT_EQ(0x1234, data.ReadCustomUWORD());
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(0, data.ReadCustomUBYTE());  // past the end: 0, reported
  EXPECT_EQ(1, asserts.Count());
  // A one-byte buffer read as a word gives the byte and 0.
  CCustomData one;
  one.WriteCustomUBYTE(7);
  // The byte 7 becomes the high half and the missing low byte counts as 0, so the word is 7 * 256
  // = 0x0700.
  EXPECT_EQ(0x0700, one.ReadCustomUWORD());
}

// --- info texts

class CTestInfo : public CPnlInfoTextABC {
 public:
  CTestInfo(CGroupView* parent, unsigned char modes) : CPnlInfoTextABC(parent, 10, 100, modes, 60, 15) {}
  void GetText(std::string& text) const override { text = fPrefix + std::to_string(fMode); }
  std::string fPrefix = "m";
};

TEST_F(PanelDisplayItemsTest, InfoTextCyclesItsModesAsCustomData) {
  CTestInfo info(box.get(), 3);
  for (int expected : {1, 2, 0}) {
    // A click just announces a change. The container then fetches the wanted mode, one byte, and
    // hands it back through SetCustomData, which sets it. With three modes the request runs from 0
    // to 1, 2 and back to 0.
    EXPECT_TRUE(info.OnClick(12, 102));
    EXPECT_EQ((Calls{"custom"}), box->Take());
    CCustomData request;
    EXPECT_TRUE(info.GetCustomRequestedChange(request));
    ASSERT_EQ(1u, request.GetSize());
    EXPECT_EQ(expected, request.GetBytes()[0]);
    EXPECT_NE(expected, info.fMode);  // changes only when the data comes back
    request.ResetRWOperation();
    info.SetCustomData(request);
    EXPECT_EQ(expected, info.fMode);
    CCustomData now;
    info.GetCustomData(now);
    EXPECT_EQ(request, now);
  }
  // A mode this item lacks, from a file, falls back to the first.
  CCustomData wrong;
  wrong.WriteCustomUBYTE(9);
  info.SetCustomData(wrong);
  EXPECT_EQ(0, info.fMode);
}

TEST_F(PanelDisplayItemsTest, InfoTextWithOneModeIgnoresClicksAndHasNoData) {
  CTestInfo info(box.get(), 1);
  EXPECT_FALSE(info.OnClick(12, 102));
  CCustomData data;
  EXPECT_FALSE(info.GetCustomRequestedChange(data));
  info.GetCustomData(data);
  EXPECT_EQ(0u, data.GetSize());
  info.SetCustomData(data);  // reads nothing
  EXPECT_TRUE(box->Take().empty());
  testsupport::AssertionRecorder asserts;
  CTestInfo none(box.get(), 0);
  EXPECT_TRUE(asserts.Contains("PanelInfo"));
}

TEST_F(PanelDisplayItemsTest, InfoTextRedrawsOnlyWhenItsStringChanges) {
  CTestInfo info(box.get(), 2);
  info.UpdateGraphics();
  EXPECT_EQ("m0", info.fGUI.GetString());
  EXPECT_FALSE(info.fExternalChange);
  info.ParamChange(0);  // not a dependency: nothing
  info.UpdateGraphics();
  info.fExternalChange = true;
  // The painter gets another string than the item's, so the next update shows whether it was
  // written: keep would remain if the update were skipped, k0 appears when the text is fetched
  // again.
  info.fGUI.SetString("keep");
  info.fPrefix = "k";
  info.UpdateGraphics();
  EXPECT_EQ("k0", info.fGUI.GetString());
}

// --- LEDs

TEST_F(PanelDisplayItemsTest, LedsCountForBlinkAndShowTheirColours) {
  CPnlClipLed clip(box.get(), 0, 0);
  CPnlGreenLed green(box.get(), 10, 0);
  CPnlClipVUMeter meter(box.get(), 0, 20);
  EXPECT_EQ(4, box->fBlinkCount);
  const struct {
    ELedColor color;
    uint32_t shown;
  } steps[] = {{kLedYellow, 272}, {kLedOff, 217}, {kLedRed, 214}, {kLedGreen, 212}};
  for (const auto& s : steps) {
    clip.SetColor(s.color);
    EXPECT_EQ(s.shown, clip.GetShownBitmap().GetID()) << int(s.color);
  }
  green.SetColor(kLedGreen);
  EXPECT_EQ(212u, green.GetShownBitmap().GetID());
  testsupport::AssertionRecorder asserts;
  green.SetColor(kLedYellow);
  EXPECT_TRUE(asserts.Contains("PanelLed"));
}

// --- meters

TEST_F(PanelDisplayItemsTest, ClipLampHoldsFor700MsAfterTheLastClip) {
  for (uint32_t start : {5000u, 0x7FFFFE00u}) {  // also across the wrap of the ms clock
    SCOPED_TRACE(start);
    // The clock must stand before the meter is given a level. From 0x7FFFFE00 the count passes
    // 0x80000000 after 512 ms, inside the hold, where a plain comparison of signed times would go
    // wrong.
    testsupport::TestClock clock(start);
    CPnlClipVUMeter meter(box.get(), 10, 10);
    meter.SetValue(127);
    EXPECT_TRUE(meter.fIsClipped);
    clock.AdvanceMS(100);
    meter.SetValue(60);
    // The lower level neither ends the hold nor restarts it: the 700 ms run from the full-scale
    // value. The lamp is still lit at exactly 700 and out at 701.
    meter.Idle();
    EXPECT_TRUE(meter.fIsClipped);
    clock.AdvanceMS(600);  // 700 after the clip
    meter.Idle();
    EXPECT_TRUE(meter.fIsClipped);
    clock.AdvanceMS(1);
    meter.Idle();
    EXPECT_FALSE(meter.fIsClipped);
    // While the level stays at full scale the lamp stays lit.
    meter.SetValue(127);
    clock.AdvanceMS(5000);
    meter.Idle();
    EXPECT_TRUE(meter.fIsClipped);
  }
}

// The meter sheet: unlit and lit strips of the 100-pixel meters and the
// clip meter, each its own colour.
constexpr Rgb kUnlit{100, 100, 100}, kLit{0, 200, 0}, kClipUnlit{90, 90, 90}, kClipLit{220, 0, 0};
void RegisterMeterSheet(CPainterTestApplication& app) {
  auto sheet = Filled(100, 35, {255, 255, 255});
  FillRect(*sheet, 0, 12, 100, 5, kUnlit);
  FillRect(*sheet, 0, 18, 100, 5, kLit);
  FillRect(*sheet, 0, 24, 100, 5, kClipUnlit);
  FillRect(*sheet, 0, 30, 100, 5, kClipLit);
  app.Register(TBitmapID(265), std::move(sheet));
}

TEST_F(PanelDisplayItemsTest, MeterWidthsFollowTheLevel) {
  RegisterMeterSheet(*app);
  CPnlClipVUMeter clip(box.get(), 11, 11);   // drawn from (10, 10)
  CPnlCompMeter comp(box.get(), 11, 31);     // drawn from (10, 30)
  struct SCase {
    short level;
    int clipLit;  // lit pixels of the clip meter's 92
    int compLit;  // lit pixels of the compressor meter, from the right
  } const cases[] = {{0, 0, 0}, {60, 43, 47}, {64, 46, 50}, {126, 91, 99}, {127, 92, 100}, {200, 92, 100}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.level);
    // Lit pixels are level * width / 127 rounded down, with the level held at 127: 60 gives 60 *
    // 92 / 127 = 43 and 60 * 100 / 127 = 47, and 200 gives the full 92 and 100.
    clip.SetValue(c.level);
    comp.SetValue(c.level);
    // A full-scale level lights the lamp by itself, so it is put out by hand to have the unlit
    // lamp checked at each level.
    clip.fIsClipped = false;
    clip.Draw();
    comp.Draw();
    int clipLit = 0, compLit = 0;
    for (int x = 0; x < 92; ++x) clipLit += At(10 + x, 12) == kClipLit;
    for (int x = 0; x < 100; ++x) compLit += At(10 + x, 32) == kLit;
    EXPECT_EQ(c.clipLit, clipLit);
    EXPECT_EQ(c.compLit, compLit);
    if (c.compLit > 0 && c.compLit < 100) {
      // The compressor bar grows from the right end: with 47 lit, the pixel at offset 52 is still
      // unlit and the one at 53 is lit.
      EXPECT_EQ(kUnlit, At(10 + 99 - c.compLit, 32));
      EXPECT_EQ(kLit, At(10 + 100 - c.compLit, 32));
    }
    EXPECT_EQ(kClipUnlit, At(10 + 93, 12));  // lamp out
    EXPECT_EQ(Rgb({255, 255, 255}), At(10 + 92, 12));  // the gap keeps the ground
  }
  clip.fIsClipped = true;
  clip.Draw();
  EXPECT_EQ(kClipLit, At(10 + 96, 12));
}


TEST_F(PanelDisplayItemsTest, GenericItemsTakeNoClicksAndHoldNoData) {
  CPnlGenericGraph graph(box.get(), 10, 10, 80, 40);
  CPnlCustomUpDown stepper(box.get(), 100, 10);
  EXPECT_EQ(80, graph.GetRect().GetWidth());
  EXPECT_EQ(21, stepper.GetRect().GetHeight());
  EXPECT_FALSE(graph.OnClick(12, 12));
  EXPECT_FALSE(stepper.OnClick(102, 12));
  CCustomData data;
  graph.GetCustomData(data);
  stepper.GetCustomData(data);
  // One buffer is given to both items, so size 0 shows that neither wrote.
  EXPECT_EQ(0u, data.GetSize());
  stepper.UpdateGraphics();
  EXPECT_FALSE(stepper.fExternalChange);
  EXPECT_EQ(2u, box->fCustoms.size());
}

}  // namespace
