// The string list (a ring of log lines, newest first) and the terminal
// view that shows it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/ControlTestSupport.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Interface/TerminalView.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// With room for three lines, adding D pushes A out. Age 0 is the newest line. The total write
// count goes on counting lines that have dropped out, hence 4 against 3 stored, until Clear sets
// both to 0.
TEST(StringList, RingKeepsTheNewestLines) {
  CStringList list(3, 10);
  for (const char* line : {"A", "B", "C", "D"}) list.AddString(line);
  EXPECT_EQ(3, list.CountStrings());
  EXPECT_EQ(4, list.GetTotalWriteCount());
  EXPECT_STREQ("D", list.GetString(0));
  EXPECT_STREQ("C", list.GetString(1));
  EXPECT_STREQ("B", list.GetString(2));
  list.Clear();
  EXPECT_EQ(0, list.CountStrings());
  EXPECT_EQ(0, list.GetTotalWriteCount());
}

// Lines keep at most 5 characters here, so the buffer needs 6 bytes. With one line stored, age 1
// is as invalid as -1: each gives an empty string and one report.
TEST(StringList, LongLinesAreCutAndBadAgesReported) {
  CStringList list(2, 5);
  list.AddString("0123456789");
  char buffer[6];
  list.GetString(0, buffer);
  EXPECT_STREQ("01234", buffer);
  testsupport::AssertionRecorder rec;
  EXPECT_STREQ("", list.GetString(1));
  EXPECT_STREQ("", list.GetString(-1));
  EXPECT_EQ(2, rec.Count());
}

// Shows a list of up to 20 lines in a view exactly four text lines high. The terminal gets a
// pointer to list, so list is declared before it and outlives it.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    window.Show();
    terminal = std::make_unique<CTerminalView>(owner.get(), &list);
    const CFontSpec tiny = CABCCanvas::GetDefaultTinyFontSpec();
    CCanvas canvas(window.GetCanvasSpec());
    // Measured with the tiny font rather than fixed, so that the row reckoning holds whatever
    // height the font has.
    lineHeight = canvas.GetTextHeight(tiny);
    // Room for four lines.
    const CLocalRect rect(10, 10, 210, static_cast<int16_t>(10 + 4 * lineHeight));
    terminal->Position(&rect);
  }
  void TearDown() override {
    terminal.reset();
    owner.reset();
  }
  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  CStringList list{20, 40};
  std::unique_ptr<CTerminalView> terminal;
  int16_t lineHeight = 0;
};

// The share is 1000 * 4 / lines: two lines give 2000, ten give 400, and an empty list counts as
// 1000. The scroll limit is the lines that do not fit, 10 - 4 = 6, and never below 0.
TEST_F(TerminalTest, ScrollRangeAndVisibleShare) {
  EXPECT_EQ(4, terminal->CalcLinesThatFitInView());
  EXPECT_EQ(1000, terminal->GetVisiblePromille());
  for (int i = 0; i < 2; ++i) terminal->AddLine("line");
  EXPECT_EQ(0, terminal->GetMaxScrollPos());
  EXPECT_EQ(2000, terminal->GetVisiblePromille());
  for (int i = 0; i < 8; ++i) terminal->AddLine("line");
  EXPECT_EQ(6, terminal->GetMaxScrollPos());
  EXPECT_EQ(400, terminal->GetVisiblePromille());
  terminal->SetScrollPos(6);
  testsupport::AssertionRecorder rec;
  // One past the limit is reported and the former position stays.
  terminal->SetScrollPos(7);
  EXPECT_EQ(1, rec.Count());
  EXPECT_EQ(6, terminal->GetScrollPos());
}

TEST_F(TerminalTest, NewLinesInvalidateTheViewOnce) {
  CABCApplication::ForceSetup();
  window.Validate();
  terminal->AddLine("hello");
  terminal->Idle();  // runs the update passes
  EXPECT_TRUE(window.HasUpdateArea());
  window.Validate();
  // A pass without new lines must not invalidate again, otherwise the view would be redrawn in
  // each cycle.
  CABCApplication::ForceSetup();
  EXPECT_FALSE(window.HasUpdateArea());
}

TEST_F(TerminalTest, FewLinesSitAtTheBottomNewestLowest) {
  terminal->AddLine("older");
  terminal->AddLine("newest");
  CABCApplication::ForceSetup();
  window.Paint();
  CGrafPort* port = window.Port();
  const CLocalRect rect = terminal->GetRect();
  // True as soon as one black pixel is found in the text row starting at top.
  const auto inkInRow = [&](int top) {
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = rect.fLeft; x < rect.fRight; ++x)
        if (port->GetPixelRGB(x, y) == 0x000000) return true;
    return false;
  };
  EXPECT_TRUE(inkInRow(rect.fBottom - lineHeight));
  EXPECT_TRUE(inkInRow(rect.fBottom - 2 * lineHeight));
  // Two lines fill only the lower two of the four rows, so the top row stays bare.
  EXPECT_FALSE(inkInRow(rect.fTop));
  // Cleared: only the background.
  terminal->Clear();
  CABCApplication::ForceSetup();
  window.Paint();
  EXPECT_FALSE(inkInRow(rect.fBottom - lineHeight));
}

}  // namespace
