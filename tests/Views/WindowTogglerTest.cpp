// Window togglers: single-instance tool windows that remember whether they
// were open and where they stood.

#include <gtest/gtest.h>

#include "Core/Interface/WindowToggler.h"
#include "Views/ViewTestSupport.h"

using namespace NSRavlin;
using namespace viewtest;

namespace {

// What a floater class keeps in the preferences.
struct FakePrefs {
  bool fOpen = false;
  CGlobalRect fPosition;  // frame; all zero until written
  int fPositionWrites = 0;
};

// A floater with the keyboard floater's size limits and a fixed default
// place. N keeps the instantiations (and their single windows) apart.
template <int N>
class FakeFloater : public CABCWindow {
 public:
  // Each construction is counted, so a test can tell a window that was hidden and shown again from
  // one that was built anew.
  FakeFloater() {
    SNativeWindowSpec spec;
    spec.fLayer = ENativeWindowLayer::kFloating;
    CreateNative(spec);
    AddWindow();
    ++gConstructed;
  }
  // 200 wide and 50 high, which keeps within the limits below; the height sits exactly on the
  // maximum.
  static CGlobalRect GetDefaultPosition() { return CGlobalRect(250, 696, 450, 746); }
  void GetMinMaxSize(int16_t* minW, int16_t* minH, int16_t* maxW, int16_t* maxH) override {
    *minW = 120;
    *minH = 32;
    *maxW = 676;
    *maxH = 50;
  }
  // The four static functions below stand in for a preferences store: they read and write gPrefs,
  // so a test can plant a state beforehand and inspect what was recorded afterwards.
  static bool ReadOpenOnStart() { return gPrefs.fOpen; }
  static void WriteOpenOnStart(bool open) { gPrefs.fOpen = open; }
  static CGlobalRect ReadOpenPosition() { return gPrefs.fPosition; }
  static void WriteClosePosition(const CGlobalRect& frame) {
    gPrefs.fPosition = frame;
    // The count shows a second write even when the frame written is the same as before.
    ++gPrefs.fPositionWrites;
  }

  // Static members of a template exist once per instantiation, so FakeFloater<1> and
  // FakeFloater<2> share neither preferences nor counter.
  inline static FakePrefs gPrefs;
  inline static int gConstructed = 0;
};

using Toggler = CWindowToggler<FakeFloater<1>>;
using TogglerEx = CWindowTogglerEx<FakeFloater<2>>;

class WindowTogglerTest : public ViewsFixture {
 protected:
  // The statics outlive a single test. Without this reset, a position or count left by one test
  // would leak into the next.
  void SetUp() override {
    ViewsFixture::SetUp();
    FakeFloater<1>::gPrefs = FakePrefs();
    FakeFloater<2>::gPrefs = FakePrefs();
    FakeFloater<1>::gConstructed = 0;
    FakeFloater<2>::gConstructed = 0;
  }
  static CGlobalRect FrameOf(CABCWindow* window) {
    CGlobalRect frame;
    window->GetFrameRect(&frame);
    return frame;
  }
};

// The first toggle opens, the second marks the window for closing, and the third arrives while the
// window is marked but not yet deleted.
TEST_F(WindowTogglerTest, ToggleTwiceBeforeTheDeferredCloseClosesOnce) {
  Toggler::Toggle();
  ASSERT_TRUE(Toggler::IsOpen());
  Toggler* window = Toggler::GetFloater();
  EXPECT_TRUE(window->IsShown());

  Toggler::Toggle();
  EXPECT_TRUE(Toggler::IsOpen());  // marked, still there
  // Saving between the mark and the deletion still records the window as open.
  Toggler::WriteStateToPreferences();
  EXPECT_TRUE(FakeFloater<1>::gPrefs.fOpen);
  Toggler::Toggle();  // closes again rather than reopening
  EXPECT_EQ(Toggler::GetFloater(), window);

  CABCWindow::CloseAllMarkedForClosing();
  EXPECT_FALSE(Toggler::IsOpen());
  EXPECT_EQ(FakeFloater<1>::gConstructed, 1);
  // Two close requests on one window leave a single position write.
  EXPECT_EQ(FakeFloater<1>::gPrefs.fPositionWrites, 1);
  Toggler::WriteStateToPreferences();
  EXPECT_FALSE(FakeFloater<1>::gPrefs.fOpen);
}

// Closing writes the frame to the preferences and the next opening reads it back. The moved frame
// is 300 by 40, within the size limits, so it is accepted.
TEST_F(WindowTogglerTest, AWindowReopensWhereItWasClosed) {
  Toggler::Open();
  const CGlobalRect moved(100, 200, 400, 240);
  Toggler::GetFloater()->Position(&moved);
  Toggler::Close();
  CABCWindow::CloseAllMarkedForClosing();
  EXPECT_TRUE(SameRect(FakeFloater<1>::gPrefs.fPosition, moved));

  Toggler::Open();
  EXPECT_TRUE(SameRect(FrameOf(Toggler::GetFloater()), moved));
}

// When used is false, the window is expected at the default position instead of the saved one.
struct SavedCase {
  const char* name;
  CGlobalRect saved;
  bool used;
};

// The size cases miss by one pixel: 151 - 100 = 51 against a maximum height of 50, and 219 - 100 =
// 119 against a minimum width of 120. The last case runs from -30 to 10, so part of it is still on
// the screen.
TEST_F(WindowTogglerTest, OnlyUsableSavedPositionsAreTaken) {
  const std::vector<SavedCase> cases = {
      {"never written", CGlobalRect(), false},
      {"usable", CGlobalRect(100, 100, 400, 140), true},
      {"below the screen", CGlobalRect(100, kScreenHeight, 400, kScreenHeight + 40), false},
      {"right of the screen", CGlobalRect(kScreenWidth, 100, kScreenWidth + 300, 140), false},
      {"taller than the maximum", CGlobalRect(100, 100, 400, 151), false},
      {"narrower than the minimum", CGlobalRect(100, 100, 219, 140), false},
      {"above the screen", CGlobalRect(100, -30, 400, 10), true},
  };
  for (const SavedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Planted anew on each pass, because closing the window overwrites the saved position.
    FakeFloater<1>::gPrefs.fPosition = c.saved;
    Toggler::Open();
    const CGlobalRect expected = c.used ? c.saved : FakeFloater<1>::GetDefaultPosition();
    EXPECT_TRUE(SameRect(FrameOf(Toggler::GetFloater()), expected));
    Toggler::Close();
    // The window has to be gone before the next pass, since only a newly opened one takes its
    // place from the preferences.
    CABCWindow::CloseAllMarkedForClosing();
  }
}

// The same rectangle that the plain toggler accepts in the table above leads to the default
// position here.
TEST_F(WindowTogglerTest, TheKeepingTogglerRejectsAPositionAboveTheScreen) {
  FakeFloater<2>::gPrefs.fPosition = CGlobalRect(100, -30, 400, 10);
  TogglerEx::Open();
  EXPECT_TRUE(SameRect(FrameOf(TogglerEx::GetFloater()), FakeFloater<2>::GetDefaultPosition()));
}

TEST_F(WindowTogglerTest, StartUpOpensOnlyWhatWasOpen) {
  Toggler::InitFromPreferences();
  EXPECT_FALSE(Toggler::IsOpen());
  FakeFloater<1>::gPrefs.fOpen = true;
  Toggler::InitFromPreferences();
  EXPECT_TRUE(Toggler::IsOpen());
}

TEST_F(WindowTogglerTest, TheKeepingTogglerHidesAndShowsTheSameWindow) {
  TogglerEx::Toggle();
  TogglerEx* window = TogglerEx::GetFloater();
  ASSERT_NE(window, nullptr);
  const CGlobalRect moved(300, 100, 500, 140);
  window->Position(&moved);

  TogglerEx::Toggle();
  EXPECT_FALSE(TogglerEx::IsOpen());
  EXPECT_TRUE(CABCWindow::IsWindow(window));
  EXPECT_FALSE(window->IsShown());  // hidden, not parked off screen
  EXPECT_TRUE(SameRect(FrameOf(window), moved));
  // Hiding records the position at once, without waiting for the window to be deleted.
  EXPECT_TRUE(SameRect(FakeFloater<2>::gPrefs.fPosition, moved));

  TogglerEx::Toggle();
  EXPECT_TRUE(TogglerEx::IsOpen());
  EXPECT_EQ(TogglerEx::GetFloater(), window);
  EXPECT_TRUE(window->IsShown());
  EXPECT_TRUE(SameRect(FrameOf(window), moved));
  EXPECT_EQ(FakeFloater<2>::gConstructed, 1);
}

TEST_F(WindowTogglerTest, TheKeepingTogglerRecordsItsStateWhenDeleted) {
  TogglerEx::Open();
  TogglerEx::Close();
  // Taken after Close has recorded the position, so later comparisons show only what deletion
  // adds.
  const int writes = FakeFloater<2>::gPrefs.fPositionWrites;
  // A deliberately wrong value: finding false afterwards proves that the deletion wrote the flag.
  FakeFloater<2>::gPrefs.fOpen = true;
  // The quit closes the hidden window too.
  EXPECT_TRUE(CABCWindow::TryClosingAllWindows());
  EXPECT_EQ(TogglerEx::GetFloater(), nullptr);
  EXPECT_FALSE(FakeFloater<2>::gPrefs.fOpen);
  EXPECT_EQ(FakeFloater<2>::gPrefs.fPositionWrites, writes);  // closed: position kept

  // The earlier window is gone, so this opens a new one, and it is deleted while open: the flag
  // becomes true and the position is written once more.
  TogglerEx::Open();
  CABCWindow::CloseAll();
  EXPECT_TRUE(FakeFloater<2>::gPrefs.fOpen);
  EXPECT_EQ(FakeFloater<2>::gPrefs.fPositionWrites, writes + 1);
}

}  // namespace
