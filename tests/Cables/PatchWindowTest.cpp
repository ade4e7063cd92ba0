// The patch window put together: real canvases in a real window on a
// headless screen, cable drags run by a scripted mouse, the window's keys
// and locking, rubber band selection and the canvas's tiled painting.
#include <gtest/gtest.h>

#include <memory>

#include "Controls/ControlTestSupport.h"
#include "Core/Bitmap.h"
#include "Core/GraphicsClient.h"
#include "Core/InputSource.h"
#include "Cables/ModuleTypeWith.h"
#include "Patch/StandInPatchUI.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchView.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Patch/PatchHeader.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchManager.h"
#include "portable/ShortcutKeys/PatchWindowKeys.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

class WindowApp : public standin::CPatchApp {
 public:
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new CPatchCanvas(&patch, context);
  }
  CPatchViewABC* CreatePatchView(CPatch& patch, const CPatchViewABC*) override {
    auto* poly = static_cast<CPatchCanvas*>(patch.GetBkg(kPoly));
    auto* mono = static_cast<CPatchCanvas*>(patch.GetBkg(kMono));
    const CGlobalRect place(100, 100, 700, 750);
    fWindow = new CPatchView(&patch, poly, mono, &place);
    return fWindow;
  }
  CPatchView* fWindow = nullptr;
};

using cabletest::TypeWith;

// Serves the background tile as a known picture: one colour with a red
// corner pixel, so each tile's place shows; any other image is plain grey.
class TileClient : public CGraphicsClient {
 public:
  static constexpr uint32_t kFill = 0x204060;
  static constexpr uint32_t kMark = 0xFF0000;
  TileClient() : fTile(CPatchCanvas::kTileWidth, CPatchCanvas::kTileHeight), fOther(256, 256) {
    fTile.Erase(CRGBColor(0x2020, 0x4040, 0x6060));
    CLocalRect corner(0, 0, 1, 1);
    fTile.DrawRect(&corner, CRGBColor::kRed);
    fOther.Erase(CRGBColor(0x8000, 0x8000, 0x8000));
    SetCurrent(this);
  }
  ~TileClient() override { SetCurrent(nullptr); }
  CABCBitmap* GetBitmap(const CBitmapDest*, TBitmapID id) override {
    return id == TBitmapID(CPatchCanvas::kBackgroundTileID) ? &fTile : &fOther;
  }
  void FlushBitmap(TBitmapID) override {}
  void ScreenBitmapDestChanged(const CBitmapDest*) override {}
  bool GetToolbarFrameHeight(int16_t*) const override { return false; }
  CBitmap32 fTile;
  CBitmap32 fOther;
};

CKeySpec Key(CKeySpec::EVirtualKey key, CKeySpec::EState state = CKeySpec::kDown) {
  CKeySpec spec;
  spec.fVirtualKey = key;
  spec.fState = state;
  return spec;
}

// One local patch with real canvases and its window.
class PatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
    CModuleFactory::gFactory = &fFactory;
    CPatchManager::gManager = &fManager;
    fManager.CreateEmptyLocalPatch();
    fPatch = fManager.GetPatchList().back();
  }
  void TearDown() override {
    fManager.DeleteAll();
    CPatchManager::gManager = nullptr;
    CModuleFactory::gFactory = nullptr;
  }
  CPatchCanvas& Poly() { return static_cast<CPatchCanvas&>(*fPatch->GetBkg(kPoly)); }

  TileClient fImages;
  CPatchBkgBitmap fBitmap;
  WindowApp fApp;
  CModuleFactory fFactory;
  CPatchManager fManager;
  CPatch* fPatch = nullptr;
};

class PatchWindowTest : public PatchFixture {
 protected:
  void SetUp() override {
    CPatchWindowKeys::Install(&CPatchWindowKeys::Get());
    PatchFixture::SetUp();
    ASSERT_NE(fApp.fWindow, nullptr);
    fManager.ZMoveToTop(fApp.fWindow);
    fApp.fWindow->Show();
    fApp.fWindow->PositionSubViews();
    fApp.fWindow->GetClientRect(&fClient);
    fOut = TypeWith(fFactory, true);
    fIn = TypeWith(fFactory, false);
  }
  void TearDown() override {
    if (fApp.fWindow) {
      Poly().ReleaseAllDragOperations();
      Mono().ReleaseAllDragOperations();
      delete fApp.fWindow;
      fApp.fWindow = nullptr;
    }
    PatchFixture::TearDown();
    CPatchWindowKeys::Install(nullptr);
  }

  CPatchCanvas& Mono() { return static_cast<CPatchCanvas&>(*fPatch->GetBkg(kMono)); }
  CPatchView& Window() { return *fApp.fWindow; }
  CCableDragDropManager& Drag() { return Poly().GetCDDManager(); }

  CModule* AddModule(unsigned char type, unsigned char id, unsigned char column, unsigned char row) {
    auto* module = dynamic_cast<CModule*>(
        Poly().PrfNewModule(type, id, column, row, kModuleColorNone, kABCodeNormal));
    Window().PositionSubViews();
    return module;
  }
  // The mouse over the middle of a view, or at a window-local point.
  void MouseAt(int16_t x, int16_t y) {
    fMouse.MoveTo(static_cast<int16_t>(fClient.fLeft + x), static_cast<int16_t>(fClient.fTop + y));
  }
  void MouseOver(const CView& view) {
    const CLocalRect r = view.GetRect();
    MouseAt(static_cast<int16_t>(r.fLeft + r.GetWidth() / 2), static_cast<int16_t>(r.fTop + r.GetHeight() / 2));
  }
  // Drags from `from` and lets go over `to` (or at the point).
  void DropOn(const CView& to) {
    MouseOver(to);
    Drag().Idle();
    Drag().Release();
  }
  std::size_t Cables() { return Poly().GetCableRenderer().GetCables().size(); }

  CScriptedInput fMouse;
  testsupport::TestClock fClock;
  CGlobalRect fClient;
  unsigned char fOut = 0, fIn = 0;
};

// ---------------------------------------------------------------- cable drags

TEST_F(PatchWindowTest, ADraggedCableConnectsAndUndoesInOneStep) {
  ASSERT_NE(fOut, 0);
  ASSERT_NE(fIn, 0);
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 0);
  ASSERT_TRUE(a && b);
  CPnlHole* out = a->fOutHoleList.front();
  CPnlHole* in = b->fInHoleList.front();

  MouseOver(*out);
  Poly().BeginCableDrag(out);
  ASSERT_TRUE(Drag().IsDragging());
  EXPECT_TRUE(Poly().IsAutoScrollOn());
  MouseOver(*in);
  Drag().Idle();
  EXPECT_EQ(Drag().GetTarget(), in);
  EXPECT_EQ(Drag().GetCurrentDropAction(), CCableDragDropManager::kConnectDrop);
  Drag().Release();
  EXPECT_FALSE(Drag().IsDragging());
  EXPECT_FALSE(Poly().IsAutoScrollOn());
  EXPECT_EQ(Cables(), 1u);
  EXPECT_TRUE(fPatch->AnyUndo());

  fPatch->Undo();
  EXPECT_EQ(Cables(), 0u);
  EXPECT_FALSE(fPatch->AnyUndo());
}

TEST_F(PatchWindowTest, AMovedCableEndGoesToItsNewConnectorOrComesOff) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 0);
  CModule* c = AddModule(fIn, 3, 1, 10);
  ASSERT_TRUE(a && b && c);
  Poly().PrfCableConnect(CCableSegmentSpec(CConnector(1, 0, true), CConnector(2, 0, false), kCableColorAudio));
  ASSERT_EQ(Cables(), 1u);

  // The input end moves to another module's input.
  MouseOver(*b->fInHoleList.front());
  Poly().BeginCableMove(b->fInHoleList.front());
  DropOn(*c->fInHoleList.front());
  EXPECT_TRUE(c->fInHoleList.front()->IsInTree());
  EXPECT_FALSE(b->fInHoleList.front()->IsInTree());
  EXPECT_EQ(Cables(), 1u);

  // Let go over empty canvas: the end comes off.
  MouseOver(*c->fInHoleList.front());
  Poly().BeginCableMove(c->fInHoleList.front());
  MouseAt(500, 300);
  Drag().Idle();
  EXPECT_EQ(Drag().GetCurrentDropAction(), CCableDragDropManager::kDeleteDrop);
  Drag().Release();
  EXPECT_EQ(Cables(), 0u);
}

TEST_F(PatchWindowTest, RefusedConnectionsChangeNothing) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 0);
  CModule* c = AddModule(fOut, 3, 1, 10);
  ASSERT_TRUE(a && b && c);
  Poly().PrfCableConnect(CCableSegmentSpec(CConnector(1, 0, true), CConnector(2, 0, false), kCableColorAudio));

  // A new cable let go over empty canvas.
  MouseOver(*a->fOutHoleList.front());
  Poly().BeginCableDrag(a->fOutHoleList.front());
  MouseAt(500, 300);
  Drag().Idle();
  EXPECT_EQ(Drag().GetCurrentDropAction(), CCableDragDropManager::kInvalidConnectDrop);
  Drag().Release();
  // Onto a connector of its own net.
  Poly().BeginCableDrag(a->fOutHoleList.front());
  MouseOver(*b->fInHoleList.front());
  Drag().Idle();
  EXPECT_EQ(Drag().GetCurrentDropAction(), CCableDragDropManager::kInvalidConnectDrop);
  Drag().Release();
  // Two outputs both carry a signal.
  Poly().BeginCableDrag(c->fOutHoleList.front());
  MouseOver(*a->fOutHoleList.front());
  Drag().Idle();
  EXPECT_EQ(Drag().GetCurrentDropAction(), CCableDragDropManager::kInvalidConnectDrop);
  Drag().Release();

  EXPECT_EQ(Cables(), 1u);
  EXPECT_FALSE(fPatch->AnyUndo());
}

TEST_F(PatchWindowTest, NoConnectionWithoutDynamicMemoryForIt) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 0);
  ASSERT_TRUE(a && b);
  standin::CModule hog(1, 0);
  hog.fCost.fDynMem = static_cast<uint16_t>(fPatch->GetPatchLoad().GetFreeDynamicRam() - 2);
  fPatch->GetPatchLoad().AddModule(hog);
  ASSERT_EQ(fPatch->GetPatchLoad().GetFreeDynamicRam(), 2);

  MouseOver(*a->fOutHoleList.front());
  Poly().BeginCableDrag(a->fOutHoleList.front());
  DropOn(*b->fInHoleList.front());
  EXPECT_EQ(Cables(), 0u);
  EXPECT_FALSE(fPatch->AnyUndo());
  fPatch->GetPatchLoad().RemoveModule(hog);
}

TEST_F(PatchWindowTest, TheCanvasScrollsByItselfDuringACableDrag) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  ASSERT_NE(AddModule(fIn, 2, 8, 0), nullptr);  // content far wider than the window
  MouseOver(*a->fOutHoleList.front());
  Poly().BeginCableDrag(a->fOutHoleList.front());
  const CLocalRect view = Poly().GetOuterRect();
  MouseAt(static_cast<int16_t>(view.fRight - 3), static_cast<int16_t>(view.fTop + 100));
  for (int i = 0; i < 40; ++i) {
    fClock.AdvanceMS(34);
    Poly().Idle();
    Drag().Idle();
  }
  EXPECT_GT(Poly().GetHorisontalOffset(), 0);
  Drag().Abort();
  EXPECT_FALSE(Poly().IsAutoScrollOn());
  EXPECT_FALSE(Drag().IsDragging());
}

// ---------------------------------------------------------------- the window

TEST_F(PatchWindowTest, TitleFollowsThePatch) {
  Window().SetupState();
  EXPECT_EQ(Window().GetWindowTitle(), fPatch->GetWindowName());
  EXPECT_FALSE(Window().GetWindowTitle().empty());
}

TEST_F(PatchWindowTest, KeysShowTheCommonAreaAndRestoreTheSplit) {
  const int16_t before = static_cast<int16_t>(fPatch->GetRequestedPatchHeader().GetSplitterPos());
  ASSERT_GT(before, 0);
  const CKeySpec c = Key(CKeySpec::kC);
  Window().HandleKeyDownUp(&c);
  Window().HandleChangeRequests();
  EXPECT_EQ(fPatch->GetRequestedPatchHeader().GetSplitterPos(), 0);
  EXPECT_TRUE(Window().GetSplitter().IsAtMonoEdge());
  // Again: back where it was.
  Window().HandleKeyDownUp(&c);
  Window().HandleChangeRequests();
  EXPECT_EQ(fPatch->GetRequestedPatchHeader().GetSplitterPos(), before);
}

TEST_F(PatchWindowTest, ALockedPatchRefusesKeysButEscapeStillAbortsDrags) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  ASSERT_NE(a, nullptr);
  MouseOver(*a->fOutHoleList.front());
  Poly().BeginCableDrag(a->fOutHoleList.front());
  ASSERT_TRUE(Drag().IsDragging());
  Poly().GetModuleList().fIsModulesDirty = true;  // data missing: locked
  ASSERT_TRUE(Window().IsLocked());

  const CKeySpec c = Key(CKeySpec::kC);
  Window().HandleKeyDownUp(&c);
  Window().HandleChangeRequests();
  EXPECT_FALSE(Window().GetSplitter().IsAtMonoEdge());

  const CKeySpec escape = Key(CKeySpec::kEscape);
  Window().HandleKeyDownUp(&escape);
  EXPECT_FALSE(Drag().IsDragging());
  EXPECT_FALSE(Poly().IsAutoScrollOn());
  Poly().GetModuleList().fIsModulesDirty = false;
}

TEST_F(PatchWindowTest, DeactivationEndsEveryDrag) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  MouseOver(*a->fOutHoleList.front());
  Poly().BeginCableDrag(a->fOutHoleList.front());
  ASSERT_TRUE(Drag().IsDragging());
  Window().Deactivate();
  EXPECT_FALSE(Drag().IsDragging());
}

// ---------------------------------------------------------------- the canvas

TEST_F(PatchWindowTest, ARubberBandSelectsTheModulesItTouchesInEitherDirection) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 10);
  ASSERT_TRUE(a && b);
  const CLocalRect ra = a->GetRect();
  struct SBand {
    int16_t x0, y0, x1, y1;
  } bands[] = {{static_cast<int16_t>(ra.fLeft + 5), static_cast<int16_t>(ra.fTop + 2), static_cast<int16_t>(ra.fLeft + 20),
                static_cast<int16_t>(ra.fTop + 4)},
               {static_cast<int16_t>(ra.fLeft + 20), static_cast<int16_t>(ra.fTop + 4), static_cast<int16_t>(ra.fLeft + 5),
                static_cast<int16_t>(ra.fTop + 2)}};
  for (const SBand& band : bands) {
    fPatch->ClearSelection();
    const CClickSpec click(CClickSpec::kClick, band.x0, band.y0, 0, CModifierKeyStatus());
    Poly().ClickHandler(click);
    ASSERT_EQ(Poly().GetMouseMode(), CPatchCanvas::kBoundingBox);
    MouseAt(band.x1, band.y1);
    Poly().Idle();
    Poly().Release();
    EXPECT_EQ(Poly().GetMouseMode(), CPatchCanvas::kNormal);
    EXPECT_TRUE(a->fIsSelected);
    EXPECT_FALSE(b->fIsSelected);
  }
}

TEST_F(PatchWindowTest, BlinkListsStaySortedAndHoldEachModuleOnce) {
  std::vector<CModule*> blinkers;
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr) continue;
    std::unique_ptr<CModule> probe(fFactory.CreateModuleFromType(table->fType));
    if (probe->fBlink != 1) continue;
    for (unsigned char id : {7, 3, 5}) blinkers.push_back(AddModule(table->fType, id, 0, static_cast<unsigned char>(id * 4)));
    break;
  }
  if (blinkers.empty()) GTEST_SKIP() << "no type with one LED";
  Poly().AddBlinkModule(blinkers[0]);
  const auto& dual = Poly().GetDualBitBlinkModules();
  ASSERT_EQ(dual.size(), 3u);
  EXPECT_EQ(dual[0]->fID, 3);
  EXPECT_EQ(dual[1]->fID, 5);
  EXPECT_EQ(dual[2]->fID, 7);
  Poly().PrfDeleteModule(5);
  EXPECT_EQ(dual.size(), 2u);
}

// A canvas alone in a window of its own, painted through the shared tile.
class CanvasPaintTest : public PatchFixture {
 protected:
  void SetUp() override {
    PatchFixture::SetUp();
    delete fApp.fWindow;  // the canvas goes in a test window instead
    fApp.fWindow = nullptr;
  }
  void TearDown() override {
    if (fWindow) fWindow->GetRootView()->RemoveSubView(&Canvas());
    fWindow.reset();
    PatchFixture::TearDown();
  }
  CPatchCanvas& Canvas() { return Poly(); }
  void Show(int16_t width, int16_t height) {
    fWindow = std::make_unique<ctltest::CTestWindow>(width, height);
    fWindow->GetRootView()->AddSubView(&Canvas());
    const CLocalRect place(0, 0, width, height);
    Canvas().Position(&place);
    Canvas().PositionSubViews();
  }
  uint32_t Pixel(int16_t x, int16_t y) { return fWindow->Port()->GetPixelRGB(x, y) & 0xFFFFFF; }

  std::unique_ptr<ctltest::CTestWindow> fWindow;
};

TEST_F(CanvasPaintTest, TheBackgroundTilesStartAtTheInnerCorner) {
  testsupport::AssertionRecorder asserts;
  Show(300, 140);
  fWindow->Paint();
  EXPECT_EQ(Canvas().GetTilesPainted(), 1u);
  EXPECT_EQ(Pixel(0, 0), TileClient::kMark);
  EXPECT_EQ(Pixel(1, 1), TileClient::kFill);
  EXPECT_EQ(Pixel(256, 0), TileClient::kMark);
  EXPECT_EQ(Pixel(0, 126), TileClient::kMark);
  EXPECT_EQ(Pixel(255, 125), TileClient::kFill);
  EXPECT_EQ(asserts.Count(), 0);
}

TEST_F(CanvasPaintTest, ARubberBandIsFramedInInvertedPixelsAndErasedByASecondDraw) {
  testsupport::AssertionRecorder asserts;
  Show(300, 140);
  fWindow->Paint();
  CScriptedInput mouse;
  const CClickSpec click(CClickSpec::kClick, 20, 20, 0, CModifierKeyStatus());
  Canvas().ClickHandler(click);
  mouse.MoveTo(100 + 60, 100 + 50);
  Canvas().Idle();
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFF ^ TileClient::kFill);  // black frame, inverted
  EXPECT_EQ(Pixel(40, 20), 0xFFFFFF ^ TileClient::kFill);
  EXPECT_EQ(Pixel(40, 30), TileClient::kFill);  // inside stays
  Canvas().Release();
  EXPECT_EQ(Pixel(20, 20), TileClient::kFill);
  EXPECT_EQ(Pixel(40, 20), TileClient::kFill);
  EXPECT_EQ(asserts.Count(), 0);
}

TEST_F(CanvasPaintTest, AWideCanvasIsPaintedInTileColumnsAlsoFarRight) {
  testsupport::AssertionRecorder asserts;
  // Content up to x = 32,768: the last column.
  ASSERT_NE(Canvas().PrfNewModule(TypeWith(fFactory, true), 1, 127, 5, kModuleColorNone, kABCodeNormal), nullptr);
  Show(3000, 200);
  fWindow->Paint();
  EXPECT_EQ(Canvas().GetTilesPainted(), 3u);  // 1024 + 1024 + 952
  for (int i = 0; i < 200; ++i) Canvas().AutoScrollLeft(255);
  ASSERT_EQ(Canvas().GetHorisontalOffset(), 32768 - 3000);
  Canvas().UpdateGraphics();
  const uint32_t before = Canvas().GetTilesPainted();
  fWindow->Paint();
  EXPECT_EQ(Canvas().GetTilesPainted() - before, 3u);
  // The grid keeps its phase in 32 bits: 29,768 hidden, next tile at 184.
  EXPECT_EQ(Pixel(184, 0), TileClient::kMark);
  EXPECT_EQ(Pixel(183, 0), TileClient::kFill);
}

}  // namespace
