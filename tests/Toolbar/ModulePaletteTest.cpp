// The module palette: tabs per category, strips of module buttons with
// gaps, icons cut from the module icon strip, the one-shot reports of tab
// clicks and button presses up to where the toolbar starts the drag.

#include <gtest/gtest.h>

#include <string>

#include "Toolbar/ToolbarTestSupport.h"
#include "portable/Modules/ModulePalette.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

namespace {

using namespace NSRavlin;
using namespace toolbartest;
using paneltest::Rgb;

// Every cell of the synthetic strip is one colour that names its type.
Rgb CellColour(int type) { return {2 * type, 200, 60}; }

std::unique_ptr<CBitmap32> SyntheticStrip(int width, int height) {
  auto strip = paneltest::Filled(width, height, {255, 255, 255});
  for (int t = 0; t < 128; ++t) {
    const int x = 16 * (t % 10), y = 15 * (t / 10);
    if (x + 16 <= width && y + 15 <= height) paneltest::FillRect(*strip, x, y, 16, 15, CellColour(t));
  }
  return strip;
}

void InstallStrip(int width, int height) {
  testsupport::InstallResource("RVTB", 264, paneltest::BmpBytes(*SyntheticStrip(width, height)));
}

class ModulePaletteTest : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    InstallStrip(160, 195);
  }
  // The first button of the category's strip with its index among the
  // strip's sub views.
  CTabButton* Button(uint16_t category, uint16_t index) {
    return dynamic_cast<CTabButton*>(Strip(category).GetSubView(index));
  }
  void Select(uint16_t category) {
    Tab(category).Click(ctltest::ClickAt(0, 0));
    window->Paint();
  }
};

TEST_F(ModulePaletteTest, PaletteRowsOfTabsAndStrip) {
  EXPECT_TRUE(ctltest::RectIs(this->palette->GetRect(), 10, 5, 440, 47));
  EXPECT_TRUE(ctltest::RectIs(this->palette->GetTabBar().GetRect(), 10, 5, 440, 21));
  EXPECT_TRUE(ctltest::RectIs(this->palette->GetButtonStack().GetRect(), 11, 22, 439, 44));
}

// The strip area's frame: light on the left, dark then black along the
// bottom, black on the right.
TEST_F(ModulePaletteTest, FrameAroundTheStripArea) {
  window->Paint();
  const Rgb light = paneltest::FromColor(Color::kTabLight), dark = paneltest::FromColor(CRGBColor::kDarkGray);
  EXPECT_EQ(At(10, 30), light);
  EXPECT_EQ(At(200, 45), dark);
  EXPECT_EQ(At(200, 46), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(439, 30), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(200, 44), paneltest::FromColor(Color::kToolbarBack));
}

// Tabs sit side by side from the bar's left edge, each as wide as its
// caption plus 15, in category order.
TEST_F(ModulePaletteTest, TabsFollowTheCategories) {
  const auto& categories = ModulePalette::kCategories;
  ASSERT_EQ(palette->GetTabBar().CountTabs(), categories.size());
  ASSERT_EQ(palette->GetButtonStack().CountButtonBars(), categories.size());
  int16_t x = kPaletteLeft;
  CBitmap32 measure(1, 1);
  for (uint16_t c = 0; c < categories.size(); ++c) {
    SCOPED_TRACE(categories[c].fName);
    const CLocalRect r = Tab(c).GetRect();
    EXPECT_EQ(Tab(c).GetWidth(), measure.GetTextWidth(categories[c].fName, kTabViewFont) + 15);
    EXPECT_TRUE(ctltest::RectIs(r, x, kPaletteTop, x + Tab(c).GetWidth(), kPaletteTop + 16));
    x = static_cast<int16_t>(x + Tab(c).GetWidth());
  }
  EXPECT_LE(x, kPaletteLeft + CTBTabsView::kWidth) << "the tabs overrun the palette";
}

// Each strip holds one button per type and one 8-pixel gap per spacing, in
// palette order, edge to edge from 5 pixels in; all of it fits the strip.
TEST_F(ModulePaletteTest, StripLayoutPerCategory) {
  const auto& categories = ModulePalette::kCategories;
  for (uint16_t c = 0; c < categories.size(); ++c) {
    SCOPED_TRACE(categories[c].fName);
    Select(c);
    CTabButtonBar& strip = Strip(c);
    const CLocalRect stripRect = strip.GetRect();
    EXPECT_TRUE(ctltest::RectIs(stripRect, 11, 22, 439, 44));
    ASSERT_EQ(strip.CountSubViews(), categories[c].fPlaces.size());
    int16_t x = stripRect.fLeft + 5;
    for (uint16_t i = 0; i < strip.CountSubViews(); ++i) {
      const unsigned char place = categories[c].fPlaces[i];
      const CLocalRect r = strip.GetSubView(i)->GetRect();
      if (place == ModulePalette::kGap) {
        EXPECT_EQ(Button(c, i), nullptr) << "place " << i;
        EXPECT_TRUE(ctltest::RectIs(r, x, stripRect.fTop - 3, x + 8, stripRect.fTop + 25)) << "gap " << i;
      } else {
        ASSERT_NE(Button(c, i), nullptr) << "place " << i;
        EXPECT_EQ(Button(c, i)->GetID(), place);
        EXPECT_TRUE(ctltest::RectIs(r, x, stripRect.fTop, x + 23, stripRect.fTop + 22)) << "button " << i;
      }
      x = r.fRight;
    }
    EXPECT_LE(x, stripRect.fRight) << "the strip's buttons overrun the palette";
  }
}

// Each button's tooltip is its type's toolbar hint.
TEST_F(ModulePaletteTest, ButtonHintsAreTheTypesHints) {
  for (unsigned char c = 0; c < factory.GetNumberOfCategorys(); ++c)
    for (unsigned char i = 0; i < factory.GetCategoryItemCount(c); ++i) {
      uint16_t type = 0;
      uint32_t icon = 0;
      std::string hint;
      if (!factory.GetModuleByIndex(c, i, type, icon, hint)) continue;
      ASSERT_NE(Button(c, i), nullptr);
      ASSERT_NE(Button(c, i)->GetToolTipText(), nullptr);
      EXPECT_EQ(std::string(Button(c, i)->GetToolTipText()), hint.substr(0, CMacToolTip::kMaxLength));
    }
}

// The view under a point of the shown strip: the button or gap there, the
// strip in its margin; hidden strips are never hit.
TEST_F(ModulePaletteTest, HitTestingFindsTheShownStripsButtons) {
  for (uint16_t c : {uint16_t(0), uint16_t(3)}) {
    Select(c);
    CTabButtonBar& strip = Strip(c);
    for (uint16_t i = 0; i < strip.CountSubViews(); ++i) {
      const CLocalRect r = strip.GetSubView(i)->GetRect();
      CView* hit = window->GetRootView()->GetViewAtCoord(static_cast<int16_t>((r.fLeft + r.fRight) / 2),
                                                         static_cast<int16_t>(strip.GetRect().fTop + 11));
      EXPECT_EQ(hit, strip.GetSubView(i)) << "category " << c << " place " << i;
    }
    EXPECT_EQ(window->GetRootView()->GetViewAtCoord(13, 30), &strip);
    for (uint16_t other = 0; other < palette->GetButtonStack().CountButtonBars(); ++other)
      if (other != c) {
        EXPECT_LT(Strip(other).GetRect().fLeft, 0);
      }
  }
}

// Clicking the selected tab sends nothing; another tab is reported once,
// becomes the selected one and shows its strip after that pass.
TEST_F(ModulePaletteTest, TabClicksSelectStrips) {
  window->Paint();
  EXPECT_EQ(palette->GetButtonStack().GetSelectedSubView(), &Strip(0));
  EXPECT_TRUE(Tab(0).IsSelected());
  const int passes = owner->fChangePasses;
  Tab(0).Click(ctltest::ClickAt(0, 0));
  EXPECT_EQ(owner->fChangePasses, passes) << "the selected tab requested itself";

  Tab(2).Click(ctltest::ClickAt(0, 0));
  EXPECT_EQ(owner->fChangePasses, passes + 1);
  EXPECT_EQ(palette->GetTabBar().GetSelectedTabID(), 2);
  EXPECT_FALSE(Tab(0).IsSelected());
  EXPECT_TRUE(Tab(2).IsSelected());
  EXPECT_EQ(palette->GetButtonStack().GetSelectedSubView(), &Strip(2));
  int16_t index = -1;
  EXPECT_FALSE(palette->GetTabBar().GetRequestedChange(index)) << "the request outlived its pass";

  // The selected tab is open toward the strip, the others closed by a
  // light line along their bottom.
  window->Paint();
  const CLocalRect open = Tab(2).GetRect(), closed = Tab(0).GetRect();
  EXPECT_EQ(At(open.fLeft + open.GetWidth() / 2, open.fBottom - 1), paneltest::FromColor(Color::kToolbarBack));
  EXPECT_EQ(At(closed.fLeft + 4, closed.fBottom - 1), paneltest::FromColor(Color::kTabLight));
}

// A press is reported once, at the press, with the button's type; the
// release and moving off report nothing more.
TEST_F(ModulePaletteTest, PressReportsTheTypeOnceToTheDragStarter) {
  Select(1);
  CTabButton* button = nullptr;
  for (uint16_t i = 0; button == nullptr; ++i) button = Button(1, i);
  button->MouseEntered();
  button->Click(ctltest::ClickAt(button->GetRect().fLeft + 2, button->GetRect().fTop + 2));
  EXPECT_TRUE(button->IsPressed());
  ASSERT_EQ(starter.fTypes.size(), 1u);
  EXPECT_EQ(starter.fTypes[0], button->GetID());
  EXPECT_EQ(starter.fButtons[0], button);
  button->MouseExited();
  button->Release();
  CControlView::ForceSetup();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(starter.fTypes.size(), 1u);
  CTabButton* pending = nullptr;
  EXPECT_FALSE(palette->GetRequestedChange(pending));
}

// Type t's icon is the 16 x 15 cell at column t % 10, row t / 10.
TEST_F(ModulePaletteTest, IconPositionsInTheStrip) {
  struct Case {
    uint8_t type;
    int sourceX, sourceY;
  } const cases[] = {{0, 0, 0}, {9, 144, 0}, {10, 0, 15}, {37, 112, 45}, {127, 112, 180}};
  CTabButtonBar& strip = Strip(0);
  strip.LoadModuleIcons();
  ASSERT_TRUE(strip.AreModuleIconsLoaded());
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    CBitmap32 into(20, 20);
    into.Erase(CRGBColor::kBlack);
    strip.DrawModuleIcon(into, 2, 3, c.type);
    EXPECT_EQ(paneltest::Get(into, 1, 3), (Rgb{0, 0, 0}));
    EXPECT_EQ(paneltest::Get(into, 2, 3), CellColour(c.type));
    EXPECT_EQ(paneltest::Get(into, 17, 17), CellColour(c.type));
    EXPECT_EQ(paneltest::Get(into, 18, 17), (Rgb{0, 0, 0}));
    EXPECT_EQ(paneltest::Get(into, 17, 18), (Rgb{0, 0, 0}));
  }
  strip.UnloadModuleIcons();
}

// Without the strip, or with one too short for the type, an icon is
// reported and left out: nothing is copied from outside the strip.
TEST_F(ModulePaletteTest, MissingOrShortStripDrawsNoIcon) {
  CTabButtonBar& strip = Strip(0);
  {
    testsupport::AssertionRecorder asserts;
    CBitmap32 into(20, 20);
    into.Erase(CRGBColor::kBlack);
    strip.DrawModuleIcon(into, 2, 3, 37);
    EXPECT_EQ(asserts.Count(), 1);
    EXPECT_EQ(paneltest::Get(into, 2, 3), (Rgb{0, 0, 0}));
  }
  InstallStrip(160, 60);  // rows for types 0..39 only
  strip.LoadModuleIcons();
  for (uint8_t type : {uint8_t(40), uint8_t(127), uint8_t(255)}) {
    testsupport::AssertionRecorder asserts;
    CBitmap32 into(20, 20);
    into.Erase(CRGBColor::kBlack);
    strip.DrawModuleIcon(into, 2, 3, type);
    EXPECT_EQ(asserts.Count(), 1) << int(type);
    EXPECT_EQ(paneltest::Get(into, 10, 10), (Rgb{0, 0, 0})) << int(type);
  }
  testsupport::AssertionRecorder none;
  CBitmap32 into(20, 20);
  strip.DrawModuleIcon(into, 2, 3, 39);
  EXPECT_EQ(paneltest::Get(into, 2, 3), CellColour(39));
  EXPECT_TRUE(none.None());
  strip.UnloadModuleIcons();
}

// A strip the resource file lacks or cannot unpack leaves the buttons
// without icons; drawing goes on.
TEST_F(ModulePaletteTest, UnreadableStripDrawsButtonsWithoutIcons) {
  testsupport::InstallResource("RVTB", 264, "not a picture");
  testsupport::AssertionRecorder asserts;
  window->Paint();
  EXPECT_FALSE(Strip(0).AreModuleIconsLoaded());
  CTabButton* button = Button(0, 0);
  ASSERT_NE(button, nullptr);
  const CLocalRect r = button->GetRect();
  EXPECT_EQ(At(r.fLeft + 8, r.fTop + 8), paneltest::FromColor(Color::kToolbarBack));
  EXPECT_GT(asserts.Count(), 0);
}

// The strip is read for every draw and freed after it: a strip changed
// between two draws shows in the second.
TEST_F(ModulePaletteTest, StripIsReadForEachDrawAndFreedAfter) {
  CTabButton* button = Button(0, 0);
  ASSERT_NE(button, nullptr);
  const CLocalRect r = button->GetRect();
  window->Paint();
  EXPECT_FALSE(Strip(0).AreModuleIconsLoaded());
  EXPECT_EQ(At(r.fLeft + 3, r.fTop + 3), CellColour(button->GetID()));

  auto other = paneltest::Filled(160, 195, {10, 20, 30});
  testsupport::InstallResource("RVTB", 264, paneltest::BmpBytes(*other));
  window->Paint();
  EXPECT_FALSE(Strip(0).AreModuleIconsLoaded());
  EXPECT_EQ(At(r.fLeft + 3, r.fTop + 3), (Rgb{10, 20, 30}));
}

// Resting, under the mouse and pressed: bevel colours and icon place.
TEST_F(ModulePaletteTest, ButtonFaces) {
  const Rgb white{255, 255, 255}, dark = paneltest::FromColor(CRGBColor::kDarkGray);
  const Rgb restLight{0xDD, 0xDD, 0xDD}, restShadow{0xA1, 0xA1, 0xA1};
  struct Case {
    const char* name;
    bool over, pressed;
    Rgb topLeft, bottomRight;
    int iconAt;
  } const cases[] = {
      {"resting", false, false, restLight, restShadow, 3},
      {"mouse over", true, false, white, dark, 3},
      {"pressed", true, true, dark, white, 4},
  };
  CTabButton* button = Button(0, 0);
  ASSERT_NE(button, nullptr);
  const Rgb icon = CellColour(button->GetID());
  const CLocalRect r = button->GetRect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.over) button->MouseEntered();
    else button->MouseExited();
    if (c.pressed) button->Click(ctltest::ClickAt(r.fLeft + 5, r.fTop + 5));
    window->Paint();
    EXPECT_EQ(At(r.fLeft, r.fTop + 10), c.topLeft);
    EXPECT_EQ(At(r.fLeft + 10, r.fTop), c.topLeft);
    EXPECT_EQ(At(r.fRight - 1, r.fTop + 10), c.bottomRight);
    EXPECT_EQ(At(r.fLeft + 10, r.fBottom - 1), c.bottomRight);
    EXPECT_EQ(At(r.fLeft + c.iconAt, r.fTop + c.iconAt), icon);
    EXPECT_EQ(At(r.fLeft + c.iconAt - 1, r.fTop + c.iconAt + 5), paneltest::FromColor(Color::kToolbarBack));
    EXPECT_EQ(At(r.fLeft + c.iconAt + 15, r.fTop + c.iconAt + 14), icon);
    if (c.pressed) button->Release();
  }
}

}  // namespace
