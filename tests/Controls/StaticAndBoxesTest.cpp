// Static texts, group boxes and the toolbar row.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/BorderView.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/ToolbarView.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Supplies a shown window and an owner view. The tests create their views as locals, which are
// gone before TearDown releases the owner.
class StaticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    window.Show();
  }
  void TearDown() override { owner.reset(); }
  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
};

TEST_F(StaticTest, TextReachesTheControlOnceWhenItChanges) {
  CStaticTextView text(owner.get(), "Hello");
  const CLocalRect rect(10, 10, 200, 26);
  text.Position(&rect);
  char shown[64] = {};
  // The text is already in the control before a pass is forced. Asking for 63 of the 64 zeroed
  // bytes keeps a terminating zero at the end.
  CNativeControlView::MacGetData(text.GetNativeControl(), shown, 63, kControlStaticTextTextTag);
  EXPECT_STREQ("Hello", shown);
  CABCApplication::ForceSetup();
  // Clears the update area left by the first showing, so that what appears later comes from
  // SetString alone.
  window.Validate();
  uint32_t changes = text.GetNativeControl()->GetChangeCount();
  // Setting an equal text must cost nothing: neither a change to the control nor a redraw, which
  // would flicker if an owner sets its text in each pass.
  text.SetString("Hello");
  CABCApplication::ForceSetup();
  EXPECT_EQ(changes, text.GetNativeControl()->GetChangeCount());
  EXPECT_FALSE(window.HasUpdateArea());
  text.SetString("World");
  CABCApplication::ForceSetup();
  EXPECT_EQ(changes + 1, text.GetNativeControl()->GetChangeCount());
  EXPECT_TRUE(window.HasUpdateArea());
  std::memset(shown, 0, sizeof shown);
  CNativeControlView::MacGetData(text.GetNativeControl(), shown, 63, kControlStaticTextTextTag);
  EXPECT_STREQ("World", shown);
}

// The 1500 characters are cut to 1000 on storing, and GetString returns the shortened text at
// once, without an update pass.
TEST_F(StaticTest, ColourIsStoredOnlyAndLongTextIsCut) {
  CStaticTextView text(owner.get(), "Hello");
  text.SetColor(CRGBColor::kRed);
  EXPECT_TRUE(text.GetColor().IsEqual(CRGBColor::kRed));
  const std::string longText(1500, 'x');
  text.SetString(longText.c_str());
  // One more than the longest text, for the terminating zero.
  char out[CStaticTextView::kMaxLength + 1];
  text.GetString(out);
  EXPECT_EQ(1000u, std::strlen(out));
}

// Both kinds keep 4 pixels free at the sides and bottom. The titled box starts its inner area 16
// pixels down to leave room for the title, the untitled one only 4.
TEST_F(StaticTest, TitledGroupBoxGeometry) {
  CGroupBoxView box(owner.get(), "Options");
  const CLocalRect rect(0, 0, 200, 100);
  box.Position(&rect);
  EXPECT_TRUE(RectIs(box.GetInnerRect(), 4, 16, 196, 96));
  CUntitledGroupBoxView plain(owner.get());
  plain.Position(&rect);
  EXPECT_TRUE(RectIs(plain.GetInnerRect(), 4, 4, 196, 96));
}

TEST_F(StaticTest, MovingAGroupBoxInvalidatesOnlyItsBorderRings) {
  CGroupBoxView box(owner.get(), "Options");
  const CLocalRect rect(20, 20, 220, 120);
  box.Position(&rect);
  CABCApplication::ForceSetup();
  window.Validate();
  const CLocalRect moved(30, 30, 230, 130);
  box.Position(&moved);
  const CRegion* update = window.GetUpdateRegion();
  // This column lies outside the moved box, which starts at 30, so the old frame would stay on the
  // screen if it were not invalidated.
  EXPECT_TRUE(update->IsPointIn(21, 60));   // old left edge
  EXPECT_TRUE(update->IsPointIn(31, 60));   // new left edge
  // Redrawing the middle would repaint the box's contents on each move for nothing.
  EXPECT_FALSE(update->IsPointIn(120, 70));  // inside both
}

TEST_F(StaticTest, GroupBoxTitleAndEnabledChangesInvalidateOnce) {
  CGroupBoxView box(owner.get(), "Options");
  const CLocalRect rect(20, 20, 220, 120);
  box.Position(&rect);
  CABCApplication::ForceSetup();
  window.Validate();
  // A further pass without a change must leave the window clean, or the box would redraw itself
  // forever.
  CABCApplication::ForceSetup();
  EXPECT_FALSE(window.HasUpdateArea());
  box.SetEnabled(false);
  CABCApplication::ForceSetup();
  EXPECT_TRUE(window.HasUpdateArea());
  window.Validate();
  CABCApplication::ForceSetup();
  EXPECT_FALSE(window.HasUpdateArea());
  box.SetTitle("Other");
  CABCApplication::ForceSetup();
  EXPECT_TRUE(window.HasUpdateArea());
  testsupport::AssertionRecorder rec;
  // One character beyond the limit of 200: the title is reported once and then cut, not refused.
  const std::string tooLong(201, 't');
  box.SetTitle(tooLong.c_str());
  EXPECT_EQ(1, rec.Count());
  char title[CGroupBoxView::kMaxTitleLength + 1];
  box.GetTitle(title);
  EXPECT_EQ(200u, std::strlen(title));
}

TEST_F(StaticTest, GroupBoxDrawsItsTitleOverTheFrame) {
  CGroupBoxView box(owner.get(), "Title");
  const CLocalRect rect(0, 0, 200, 100);
  box.Position(&rect);
  window.Paint();
  CGrafPort* port = window.Port();
  // Some ink of the title lies right of x = 12 in the title's rows.
  bool ink = false;
  // Looks for a single black pixel and stops at the first one found.
  for (int y = 4; y < 16 && !ink; ++y)
    for (int x = 12; x < 40 && !ink; ++x) ink = port->GetPixelRGB(x, y) == 0x000000;
  EXPECT_TRUE(ink);
}

TEST_F(StaticTest, AShorterTextInAGroupBoxLeavesNothingOfTheLongerOne) {
  // The box hangs directly from the root view here, so the owner is not needed. Resetting the
  // empty pointer again in TearDown does nothing.
  owner.reset();
  CGroupBoxView box(window.GetRootView(), "Box");
  const CLocalRect boxRect(10, 10, 210, 80);
  box.Position(&boxRect);
  CStaticTextView text(&box, "WWWWWWWW");
  const CLocalRect rect(20, 40, 180, 56);
  text.Position(&rect);
  window.Paint();
  CGrafPort* port = window.Port();
  // Taken at the right end of the text's top row, beyond the letters, to learn the colour the box
  // gives its inside.
  const uint32_t background = port->GetPixelRGB(rect.fRight - 1, rect.fTop);
  text.SetString("I");
  CABCApplication::ForceSetup();
  window.ForcePaint();
  int stray = 0;
  for (int y = rect.fTop; y < rect.fBottom; ++y)
    for (int x = rect.fLeft + 10; x < rect.fRight; ++x) stray += port->GetPixelRGB(x, y) != background;
  EXPECT_EQ(stray, 0);
}

// Items follow each other in the order they were created, starting at x = 3: 3 + 20 = 23, the
// separator's 8 make 31, then 55, 65 and 70. Plain views are centred in the 28 rows with halves
// rounded down, so a height of 21 starts at (28 - 21) / 2 = 3.
TEST_F(StaticTest, ToolbarLaysItemsOutEdgeToEdge) {
  CToolbarView row(owner.get());
  const CLocalRect rect(0, 0, 400, 28);
  row.Position(&rect);
  CView first(&row);
  first.SetSize(20, 20);
  CToolbarSeparatorView separator(&row);
  CView second(&row);
  second.SetSize(24, 28);
  CToolbarSpaceView space(&row, 10);
  CView third(&row);
  third.SetSize(5, 21);
  // The sizes have to be set before this call, as the layout reads them to place each following
  // item.
  row.PositionSubViews();
  EXPECT_TRUE(RectIs(first.GetRect(), 3, 4, 23, 24));
  EXPECT_TRUE(RectIs(separator.GetRect(), 23, 0, 31, 28));
  EXPECT_TRUE(RectIs(second.GetRect(), 31, 0, 55, 28));
  EXPECT_TRUE(RectIs(space.GetRect(), 55, 0, 65, 28));
  EXPECT_TRUE(RectIs(third.GetRect(), 65, 3, 70, 24));
}

// A height of 29 does not fit the row's 28 pixels, which the layout reports once.
TEST_F(StaticTest, ToolbarRejectsWrongSizes) {
  CToolbarView row(owner.get());
  const CLocalRect rect(0, 0, 400, 28);
  row.Position(&rect);
  CView tall(&row);
  tall.SetSize(10, 29);
  testsupport::AssertionRecorder rec;
  row.PositionSubViews();
  EXPECT_EQ(1, rec.Count());
}

// The item is 30 high. The row reports that, keeps the top at 40 and takes its own height of 28,
// so its bottom is 68 rather than 70.
TEST_F(StaticTest, ToolbarFromWrongItemKeepsItsTop) {
  const CDialogItemInfo item(CLocalRect(0, 40, 300, 70), CDialogItemInfo::kUserItem, 1, true, "", -1);
  testsupport::AssertionRecorder rec;
  CToolbarView row(owner.get(), &item);
  EXPECT_EQ(1, rec.Count());
  EXPECT_TRUE(RectIs(row.GetRect(), 0, 40, 300, 68));
}

}  // namespace
