// The module clipboard on a headless window with two area views: the drag
// threshold, entering, moving over and leaving areas, the cursors, the
// copy key switching mid-drag, and the outline boxes' pixels.
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Interface/InputSource.h"
#include "Core/Platform/QtCursor.h"
#include "Patch/StandInPatchUI.h"
#include "portable/Patch/ModuleDragHostABC.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Cables/ScrollViewWithBars.h"
#include "portable/clipboard/Clipboard.h"
#include "portable/clipboard/CursorLoader.h"
#include "portable/clipboard/ToolbarDragStarter.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

// Screen position that the tests assume for the window's content. MouseAt adds it, so test
// coordinates stay relative to the window: (60, 400) becomes (160, 500) on screen.
constexpr int16_t kClientLeft = 100;
constexpr int16_t kClientTop = 100;

class ViewArea : public standin::CPatchArea {
 public:
  using standin::CPatchArea::CPatchArea;
  CScrollViewEx* GetAreaView() const override { return fView; }
  // Not owned. It stays null until SetUp, or the test itself, points it at a view that must
  // outlive the area's use.
  CScrollViewEx* fView = nullptr;
};

class ViewApp : public standin::CPatchApp {
 public:
  // Makes the patch's areas ViewArea objects. Poly() and Mono() rely on this when they static_cast
  // what GetBkg returns.
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new ViewArea(&patch, context);
  }
};

// Records the cursors instead of showing them.
class RecordingClipboard : public CClipboard {
 public:
  void ShowCursor(int16_t id) override { fCursors.push_back(id); }
  // Gives -1 when no cursor was asked for, which the tests read as "left alone".
  int16_t LastCursor() const { return fCursors.empty() ? -1 : fCursors.back(); }
  std::vector<int16_t> fCursors;
};

// Plays the control a drag starts from. Counting Release calls shows whether the clipboard let go
// of its source once per drag.
class ReleaseCounter : public CView {
 public:
  ReleaseCounter() : CView(nullptr) {}
  void Release() override { ++fReleases; }
  int fReleases = 0;
};

// The poly view covers x 0 to 400, y 0 to 300, and the mono view lies right below it down to y
// 600. Points with x beyond 400 are inside the window but over neither view.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
    CPatchManager::gManager = &fManager;
    fWindow = std::make_unique<ctltest::CTestWindow>(800, 600);
    fWindow->Show();
    fPolyView = std::make_unique<CScrollViewEx>(fWindow->GetRootView());
    fMonoView = std::make_unique<CScrollViewEx>(fWindow->GetRootView());
    Place(*fPolyView, 0, 0, 400, 300);
    Place(*fMonoView, 0, 300, 400, 600);
    fManager.CreateEmptyLocalPatch();
    fPatch = fManager.GetPatchList().back();
    fManager.ZMoveToTop(fPatch->GetPatchView());
    // The areas exist only once the patch has been created, so their views are attached here,
    // before the areas are registered as drop targets.
    Poly().fView = fPolyView.get();
    Mono().fView = fMonoView.get();
    fClipboard = std::make_unique<RecordingClipboard>();
    fClipboard->RegisterDropListner(&Poly());
    fClipboard->RegisterDropListner(&Mono());
  }
  void TearDown() override {
    // The order matters. The drag ends while its areas and views still exist, the areas are
    // unregistered before DeleteAll takes the patch away, and the views go before the window whose
    // root view they were built on.
    fClipboard->Abort();
    fClipboard->RemoveDropListner(&Poly());
    fClipboard->RemoveDropListner(&Mono());
    fClipboard.reset();
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
    // The global would otherwise keep pointing at this fixture's manager after the fixture is
    // gone.
    CPatchManager::gManager = nullptr;
    fPolyView.reset();
    fMonoView.reset();
    fWindow.reset();
  }
  static void Place(CView& view, int16_t l, int16_t t, int16_t r, int16_t b) {
    const CLocalRect rect(l, t, r, b);
    view.Position(&rect);
  }
  ViewArea& Poly() { return static_cast<ViewArea&>(*fPatch->GetBkg(kPoly)); }
  ViewArea& Mono() { return static_cast<ViewArea&>(*fPatch->GetBkg(kMono)); }
  void MouseAt(int16_t x, int16_t y) {
    fMouse.MoveTo(static_cast<int16_t>(kClientLeft + x), static_cast<int16_t>(kClientTop + y));
  }
  // One step of the drag. A drag with a threshold needs two at the new place, the first to pass
  // the threshold and the second to enter the area, which is why several tests repeat the same
  // call.
  void IdleAt(int16_t x, int16_t y) {
    MouseAt(x, y);
    fClipboard->Idle();
  }
  int16_t CursorNow() {
    // Clearing first makes the answer belong to this one SetMouseCursor call; without it, an
    // earlier cursor could hide that none was set now.
    fClipboard->fCursors.clear();
    fClipboard->SetMouseCursor();
    return fClipboard->LastCursor();
  }

  ViewApp fApp;
  CPatchManager fManager;
  CScriptedInput fMouse;
  testsupport::AssertionRecorder fAsserts;
  std::unique_ptr<ctltest::CTestWindow> fWindow;
  std::unique_ptr<CScrollViewEx> fPolyView;
  std::unique_ptr<CScrollViewEx> fMonoView;
  CPatch* fPatch = nullptr;
  std::unique_ptr<RecordingClipboard> fClipboard;
  // Members are destroyed in reverse order, so this source goes before the fClipboard member.
  // TearDown has already reset the clipboard by then, so no drag still refers to it.
  ReleaseCounter fSource;
};

TEST_F(ClipboardTest, ToolbarDragReleasedWithinFivePixelsDropsNothing) {
  MouseAt(50, 50);
  fClipboard->BeginToolbarPasteOperation(&fSource, 7);
  ASSERT_TRUE(fClipboard->IsDragging());
  EXPECT_EQ(fClipboard->GetSuperView(), fWindow->GetRootView());
  // The pointer moved 5 to the right and 5 up from (50, 50). The limit is inclusive, so even the
  // second Idle must not find a target.
  IdleAt(55, 45);  // exactly 5: still waiting
  fClipboard->Idle();
  EXPECT_EQ(fClipboard->GetTarget(), nullptr);
  EXPECT_EQ(CursorNow(), -1);  // the cursor is left alone before the threshold
  fClipboard->Release();
  EXPECT_FALSE(fClipboard->IsDragging());
  EXPECT_EQ(fClipboard->GetSuperView(), nullptr);
  // The source is released even though nothing was dropped.
  EXPECT_EQ(fSource.fReleases, 1);
  EXPECT_TRUE(Poly().GetModuleList().empty());
}

TEST_F(ClipboardTest, DirectDragEntersMovesOverAndLeavesTheAreas) {
  MouseAt(50, 50);
  fClipboard->BeginContextMenuPasteOperation(&fSource, 7);
  ASSERT_TRUE(fClipboard->IsDragging());
  // The pointer has not moved since the start, yet the area is entered at once: this kind of drag
  // has no threshold to pass.
  IdleAt(50, 50);
  EXPECT_EQ(fClipboard->GetTarget(), &Poly());
  EXPECT_TRUE(fPolyView->IsAutoScrollOn());
  EXPECT_EQ(CursorNow(), CClipboard::kCopyCursorID);
  IdleAt(60, 70);
  EXPECT_EQ(fClipboard->GetTarget(), &Poly());
  // y 400 lies in the mono view. Changing areas must both enter the new one and switch off
  // auto-scroll in the one left behind.
  IdleAt(60, 400);
  EXPECT_EQ(fClipboard->GetTarget(), &Mono());
  EXPECT_FALSE(fPolyView->IsAutoScrollOn());
  IdleAt(600, 400);  // over neither area
  EXPECT_EQ(fClipboard->GetTarget(), nullptr);
  EXPECT_FALSE(fMonoView->IsAutoScrollOn());
  EXPECT_EQ(CursorNow(), CClipboard::kNoDropCursorID);
  // Releasing without a target ends the drag and drops into neither area.
  fClipboard->Release();
  EXPECT_TRUE(Poly().GetModuleList().empty());
  EXPECT_TRUE(Mono().GetModuleList().empty());
}

TEST_F(ClipboardTest, AbortLeavesTheTargetAndDropsNothing) {
  MouseAt(50, 50);
  fClipboard->BeginContextMenuPasteOperation(&fSource, 7);
  IdleAt(50, 50);
  ASSERT_EQ(fClipboard->GetTarget(), &Poly());
  // The abort comes through the patch rather than from a direct call on the clipboard, so this
  // also checks that the patch passes it on.
  fPatch->AbortUserActions();
  EXPECT_FALSE(fClipboard->IsDragging());
  EXPECT_FALSE(fPolyView->IsAutoScrollOn());
  EXPECT_EQ(fClipboard->GetSuperView(), nullptr);
  EXPECT_TRUE(Poly().GetModuleList().empty());
}

TEST_F(ClipboardTest, KeyboardPasteNeedsContents) {
  EXPECT_TRUE(fClipboard->IsEmpty());
  // Nothing was copied before, so the paste must not even start a drag.
  fClipboard->BeginKeybPasteOperation(fWindow->GetRootView());
  EXPECT_FALSE(fClipboard->IsDragging());
}


// ---- moving and copying selected modules

class ClipboardMoveTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    // The second argument is the module's ID. The move and copy tests tell the original from a
    // copy by this 1 and by its starting row 0.
    fModule = Poly().PrfNewModule(7, 1, 0, 0, kModuleColorNone, kABCodeNormal);
    fModule->SetName("Osc1");
    fPatch->AddToSelection(fModule);
  }
  // Presses on the module and drags it four rows down.
  void DragDown() {
    MouseAt(50, 5);
    fPatch->TriggCopyDragSelection(&fSource, 50, 5);
    // A failed ASSERT here only returns from this helper; the calling test carries on with its
    // next line.
    ASSERT_TRUE(fClipboard->IsDragging());
    // From y 5 to y 65 is 60 pixels, which the drop turns into row 4 in SameAreaMovesKeepingTheId.
    IdleAt(50, 65);  // passes the threshold
    IdleAt(50, 65);  // enters
    ASSERT_EQ(fClipboard->GetTarget(), &Poly());
  }
  // Only the alternate modifier is set. The clipboard has to take the copy state from the
  // modifiers, as no virtual key is filled in.
  static CKeySpec CopyKey(bool down) {
    CKeySpec key;
    key.fModifiers.fMacAlternateKey = down;
    return key;
  }
  CPatchModuleABC* fModule = nullptr;
};

// A move keeps one module in the list with ID 1; only its row changes, from 0 to 4. A copy
// followed by a delete would show up as a different ID.
TEST_F(ClipboardMoveTest, SameAreaMovesKeepingTheId) {
  DragDown();
  EXPECT_EQ(fClipboard->GetCopyOrMove(), CClipboard::kMove);
  EXPECT_EQ(CursorNow(), CClipboard::kArrowCursorID);
  fClipboard->Release();
  ASSERT_EQ(Poly().GetModuleList().size(), 1u);
  EXPECT_EQ(Poly().GetModuleList().front()->fID, 1);
  EXPECT_EQ(Poly().GetModuleList().front()->fY, 4);
}

TEST_F(ClipboardMoveTest, CopyKeySwitchesMidDragAndTheDropFollowsTheLastState) {
  DragDown();
  CKeySpec down = CopyKey(true);
  fClipboard->HandleKeyDownUp(&down);
  EXPECT_EQ(CursorNow(), CClipboard::kCopyCursorID);
  CKeySpec up = CopyKey(false);
  fClipboard->HandleKeyDownUp(&up);
  EXPECT_EQ(CursorNow(), CClipboard::kArrowCursorID);
  // The third switch leaves the copy key down at the release, so the drop must copy although the
  // drag began as a move and went back to one in between.
  fClipboard->HandleKeyDownUp(&down);
  fClipboard->Release();
  ASSERT_EQ(Poly().GetModuleList().size(), 2u);
  CPatchModuleABC* copy = nullptr;
  // The copy is found by not having ID 1, so the test does not depend on where in the list new
  // modules are put.
  for (CPatchModuleABC* m : Poly().GetModuleList())
    if (m->fID != 1) copy = m;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->fName, "Osc1");  // copied modules keep their names
  // The original must stay in row 0, since only the copy takes the dragged position.
  EXPECT_EQ(Poly().GetModuleList().GetModule(1)->fY, 0);
}

TEST_F(ClipboardMoveTest, IntoTheOtherAreaAlwaysCopies) {
  MouseAt(50, 5);
  fPatch->TriggCopyDragSelection(&fSource, 50, 5);
  // y 320 is 20 pixels below the border between the two views at y 300. The copy key is not
  // touched, so the copy mode comes from the change of area alone.
  IdleAt(50, 320);
  IdleAt(50, 320);
  ASSERT_EQ(fClipboard->GetTarget(), &Mono());
  EXPECT_EQ(fClipboard->GetCopyOrMove(), CClipboard::kCopy);
  EXPECT_EQ(CursorNow(), CClipboard::kCopyCursorID);
  fClipboard->Release();
  EXPECT_EQ(Poly().GetModuleList().size(), 1u);
  EXPECT_EQ(Mono().GetModuleList().size(), 1u);
}

TEST_F(ClipboardMoveTest, KeyboardPasteTwiceGivesFurtherNewIds) {
  fClipboard->CopySelection(&fPatch->GetSelection());
  ASSERT_FALSE(fClipboard->IsEmpty());
  for (int i = 0; i < 2; ++i) {
    MouseAt(300, 100);
    fClipboard->BeginKeybPasteOperation(fWindow->GetRootView());
    ASSERT_TRUE(fClipboard->IsDragging());
    // One Idle is enough here, as a keyboard paste enters the area without a threshold.
    IdleAt(300, 100);
    fClipboard->Release();
  }
  ASSERT_EQ(Poly().GetModuleList().size(), 3u);
  std::vector<int> ids;
  for (CPatchModuleABC* m : Poly().GetModuleList()) ids.push_back(m->fID);
  std::sort(ids.begin(), ids.end());
  // The original has 1, the first paste gets 2 and the second gets 3. The list is sorted first
  // because the order of the modules is not what is being tested.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(fClipboard->GetContents()->size(), 1u);  // the contents survive
}

TEST_F(ClipboardMoveTest, AFullAreaRefusesThePasteWithTheNoDropCursor) {
  // Adds 125 modules to the one from SetUp, which makes 126. The remainder and quotient give each
  // its own place: ID 2 gets 2 and 10, ID 100 gets 0 and 11, ID 126 gets 26 and 11.
  for (unsigned char id = 2; id <= 126; ++id)
    Poly().PrfNewModule(7, id, static_cast<unsigned char>(id % 100), static_cast<unsigned char>(id / 100 + 10),
                        kModuleColorNone, kABCodeNormal);
  fClipboard->CopySelection(&fPatch->GetSelection());
  MouseAt(300, 100);
  fClipboard->BeginKeybPasteOperation(fWindow->GetRootView());
  IdleAt(300, 100);
  // A full area is still entered as the target. The refusal shows in the cursor and in the
  // unchanged count after the release.
  ASSERT_EQ(fClipboard->GetTarget(), &Poly());
  EXPECT_EQ(CursorNow(), CClipboard::kNoDropCursorID);
  fClipboard->Release();
  EXPECT_EQ(Poly().GetModuleList().size(), 126u);
}



TEST_F(ClipboardMoveTest, APasteBeyondTheFreeDynamicMemoryIsRefused) {
  // One more than the limit, so this single module can never fit. It is set before CopySelection
  // so that the copy is made from a module that already has this cost.
  static_cast<standin::CModule*>(fModule)->fCost.fDynMem = CPatchLoad::kMaxDynMem + 1;
  fClipboard->CopySelection(&fPatch->GetSelection());
  MouseAt(300, 100);
  fClipboard->BeginKeybPasteOperation(fWindow->GetRootView());
  IdleAt(300, 100);
  ASSERT_EQ(fClipboard->GetTarget(), &Poly());
  // The refusal leaves a modified selection that exists but is empty, not a null pointer, so code
  // reading it must expect both.
  ASSERT_NE(fClipboard->GetModifiedSelection(), nullptr);
  EXPECT_TRUE(fClipboard->GetModifiedSelection()->empty());
  EXPECT_EQ(CursorNow(), CClipboard::kNoDropCursorID);
  fClipboard->Release();
  EXPECT_EQ(Poly().GetModuleList().size(), 1u);
}

TEST_F(ClipboardTest, ToolbarModulesDropWithNumberedNames) {
  for (int i = 0; i < 2; ++i) {
    MouseAt(300, 100);
    fClipboard->BeginToolbarPasteOperation(&fSource, 7);
    // 20 pixels down from the start, well over the five that are still ignored.
    IdleAt(300, 120);  // past the threshold
    IdleAt(300, 120);
    ASSERT_EQ(fClipboard->GetTarget(), &Poly());
    fClipboard->Release();
  }
  EXPECT_EQ(fSource.fReleases, 2);
  ASSERT_EQ(Poly().GetModuleList().size(), 2u);
  // Both drops use the same module type at the same point, so the names can differ only if the
  // clipboard gives each new module its own.
  EXPECT_NE(Poly().GetModuleList().front()->fName, Poly().GetModuleList().back()->fName);
}


TEST_F(ClipboardTest, ThePaletteStartsItsDragInTheGlobalClipboard) {
  CToolbarDragStarter starter;
  starter.StartNewModuleDrag(nullptr, 7);  // no clipboard: nothing
  EXPECT_FALSE(fClipboard->IsDragging());
  CClipboard::gClipboard = fClipboard.get();
  MouseAt(300, 100);
  starter.StartNewModuleDrag(nullptr, 7);
  // Cleared before the checks, so the global does not outlive the fixture's clipboard. The drag
  // itself is left running and ended by the Abort in TearDown.
  CClipboard::gClipboard = nullptr;
  EXPECT_TRUE(fClipboard->IsDragging());
  EXPECT_EQ(fClipboard->GetDragMode(), CClipboard::kUser);
}


TEST_F(ClipboardTest, TargetsOfOtherWindowsNeverCount) {
  ctltest::CTestWindow other(800, 600);  // at the patch window's place, not shown
  CScrollViewEx otherView(other.GetRootView());
  Place(otherView, 0, 0, 400, 300);
  // Belongs to the same patch and has the same rectangle as the real poly area; only the window of
  // its view differs. The pointer is therefore over both, and the window has to decide.
  ViewArea foreign(fPatch, kPoly);
  foreign.fView = &otherView;
  // Registered again after the foreign area, so that a search taking the first hit without looking
  // at the window would pick the wrong target.
  fClipboard->RemoveDropListner(&Poly());
  fClipboard->RemoveDropListner(&Mono());
  fClipboard->RegisterDropListner(&foreign);  // first in the search order
  fClipboard->RegisterDropListner(&Poly());
  fClipboard->RegisterDropListner(&Mono());
  MouseAt(50, 50);
  fClipboard->BeginContextMenuPasteOperation(&fSource, 7);
  IdleAt(50, 50);
  EXPECT_TRUE(fClipboard->IsDragging());
  EXPECT_TRUE(fPolyView->IsMouseInsideView());
  EXPECT_EQ(fClipboard->GetSuperView(), fWindow->GetRootView());
  EXPECT_EQ(fClipboard->GetTarget(), &Poly());
  // The foreign area and its view are locals that die at the end of this test, before TearDown
  // runs. The drag has to end and the area be unregistered while they still exist.
  fClipboard->Abort();
  fClipboard->RemoveDropListner(&foreign);
}

// ---- cursors

TEST(ClipboardCursors, ShortResourceGivesNoCursorAndTheHotSpotIsKeptInside) {
  ctltest::EnsureApplication();
  // The resource is 68 bytes long, with the hot spot in the last four as two 16-bit numbers, high
  // byte first and vertical before horizontal. One byte less must be refused.
  unsigned char bytes[68] = {};
  EXPECT_EQ(CursorLoader::MakeCursor(bytes, 67), nullptr);
  EXPECT_EQ(CursorLoader::MakeCursor(nullptr, 68), nullptr);
  bytes[64] = 0x00;
  bytes[65] = 0x40;  // vertical 64
  bytes[66] = 0xFF;
  bytes[67] = 0xFF;  // horizontal -1
  std::unique_ptr<CCursor> cursor = CursorLoader::MakeCursor(bytes, sizeof bytes);
  ASSERT_NE(cursor, nullptr);
  // Each coordinate is held within 0 to 15: vertical 64 becomes 15 and horizontal -1 becomes 0.
  // QPoint takes x first, hence (0, 15).
  EXPECT_EQ(cursor->MacGetCursor().fCursor.hotSpot(), QPoint(0, 15));
}

TEST(ClipboardCursors, TheApplicationsCopyAndNoDropCursorsLoad) {
  ctltest::EnsureApplication();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
  EXPECT_NE(CursorLoader::LoadUserCursor(CClipboard::kCopyCursorID), nullptr);
  EXPECT_NE(CursorLoader::LoadUserCursor(CClipboard::kNoDropCursorID), nullptr);
  // An ID without a resource must give null rather than some default cursor.
  EXPECT_EQ(CursorLoader::LoadUserCursor(-4242), nullptr);
}

// ---- the outline boxes

TEST(ClipboardBoxes, FrameAndGreyOnePixelInClippedAndASecondDrawRestores) {
  ctltest::EnsureApplication();
  CBitmap32 canvas(200, 120);
  canvas.Erase(CRGBColor(0xFFFF, 0xFFFF, 0xFFFF));
  CPatchData set(CPatchData::kDestroy, kPoly);
  set.push_back(new standin::CModule(1, 1, 0, 0, 2));
  set.push_back(new standin::CModule(2, 2, 0, 2, 1));
  // The clip ends 50 pixels short of the canvas, so columns 150 to 199 must stay white.
  const CLocalRect clip(0, 0, 150, 120);
  const TPixel offset{10, 10};
  QImage before = canvas.MacGetPixMapHandle()->ToImage();
  CClipboard::DrawOutlineBoxes(canvas, set, offset, clip);
  QImage drawn = canvas.MacGetPixMapHandle()->ToImage();
  const std::string path = (std::filesystem::current_path() / "clipboard_boxes.png").string();
  ASSERT_TRUE(drawn.save(QString::fromStdString(path)));
  const SAreaRect r = set.front()->GetAbsRect();
  // The boxes are drawn at the module's own rectangle moved by the offset. The pixel checks below
  // use row top + 5 to stay clear of the frame's top edge.
  const int left = 10 + r.fLeft, top = 10 + r.fTop;
  // The frame inverts white to black; one pixel in, the grey inverts white.
  EXPECT_EQ(drawn.pixel(left, top + 5) & 0xFFFFFF, 0x000000u);
  // Read together, the four checks walk inwards from the left edge: black, neither black nor
  // white, then white again. The frame and the grey line are thus one pixel wide each. The mask
  // drops the alpha byte from the comparison.
  EXPECT_NE(drawn.pixel(left + 1, top + 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(drawn.pixel(left + 1, top + 5) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(drawn.pixel(left + 2, top + 5) & 0xFFFFFF, 0xFFFFFFu);
  // Clipped: nothing right of the clip rectangle.
  for (int y = 0; y < 120; ++y) EXPECT_EQ(drawn.pixel(160, y) & 0xFFFFFF, 0xFFFFFFu);
  // The right edge of a clipped box is the clip edge.
  if (10 + r.fRight > 150) {
    // The clip's right side, 150, is exclusive, so 149 is the last column that may be drawn.
    EXPECT_EQ(drawn.pixel(149, top + 5) & 0xFFFFFF, 0x000000u);
  }
  // Drawing inverts pixels, so the same call with the same arguments undoes itself. Any pixel
  // touched twice within one draw or rounded differently between draws would break the comparison.
  CClipboard::DrawOutlineBoxes(canvas, set, offset, clip);
  EXPECT_EQ(canvas.MacGetPixMapHandle()->ToImage(), before);
}

}  // namespace
