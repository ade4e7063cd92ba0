// The patch window put together: real canvases in a real window on a
// headless screen, cable drags run by a scripted mouse, the window's keys
// and locking, rubber band selection and the canvas's tiled painting.
#include <gtest/gtest.h>

// Before Qt, whose keywords clash with its names.
#include "Synth/SynthTestSupport.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/GraphicsClient.h"
#include "Core/Interface/InputSource.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Platform/QtFileDialogs.h"
#include "Core/Platform/QtKeyMap.h"
#include "Cables/ModuleTypeWith.h"
#include "Patch/StandInPatchUI.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/Cables/PatchView.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/PanelHole.h"
#include "portable/BubbleAndMolecules/PatchHeader.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchManager.h"
#include "portable/ShortcutKeys/PatchWindowKeys.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

// Runs real canvases and their window without a person: a scripted mouse and a test clock supply
// the input, and Idle calls carry it on. WindowApp makes the canvases and the window when the
// patch manager asks for them. PatchFixture sets up the globals they use, and the fixtures built
// on it add a shown window, recorded menus and dialogs, or a bare canvas for reading pixels.
// ConnectedWindowTest does the same for a patch in a simulated synthesizer. At the end of a test
// the windows go before the patches, and the global pointers are cleared after both.
class WindowApp : public standin::CPatchApp {
 public:
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new CPatchCanvas(&patch, context);
  }
  // The casts hold because CreatePatchArea above makes nothing but CPatchCanvas objects. fWindow
  // keeps only the latest window, and the fixtures delete it through this pointer, so a test that
  // deletes the window itself has to set it to null.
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
    // Colour channels have 16 bits here, and multiplying by 0x101 repeats a byte in both halves:
    // 0xAA becomes 0xAAAA. The pixels read back can then be compared with the plain 24-bit
    // constants.
    for (int i = 0; i < 3; ++i) {
      const uint32_t c = kSplitterColours[i];
      fSplitter[i].Erase(CRGBColor(uint16_t((c >> 16) * 0x101), uint16_t(((c >> 8) & 0xFF) * 0x101),
                                   uint16_t((c & 0xFF) * 0x101)));
    }
    SetCurrent(this);
  }
  ~TileClient() override { SetCurrent(nullptr); }
  // The pictures stay owned by this client, and callers get pointers to its members. An unknown id
  // gets the grey bitmap instead of null, so other views can draw without their real images.
  CABCBitmap* GetBitmap(const CBitmapDest*, TBitmapID id) override {
    if (id == TBitmapID(CPatchCanvas::kBackgroundTileID)) return &fTile;
    for (int i = 0; i < 3; ++i)
      if (id == *kSplitterPictures[i]) return &fSplitter[i];
    return &fOther;
  }
  // The splitter buttons' pictures, one plain colour each.
  static inline const TBitmapID* const kSplitterPictures[3] = {
      &CSeparatorButtonGUI::kSplitUp, &CSeparatorButtonGUI::kSplitDown, &CSeparatorButtonGUI::kSplitRestoreUD};
  // Entry i belongs to picture i above and to button i counted from the left of the splitter band,
  // which the splitter test relies on.
  static constexpr uint32_t kSplitterColours[3] = {0x11AA22, 0x3344BB, 0xCC5566};
  CBitmap32 fSplitter[3] = {CBitmap32(9, 9), CBitmap32(9, 9), CBitmap32(9, 9)};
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
  // The factory and the manager must be published before the patch is created, since creating it
  // already builds the canvases and the window through fApp. The new patch is taken from the end
  // of the manager's list.
  void SetUp() override {
    ctltest::EnsureApplication();
    // The program's own texts where built, so that later tests find them all.
    if (!testsupport::UseApplicationResourceFile()) {
      testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
    }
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

  // Members are built in this order and destroyed in reverse, so the images and the background
  // bitmap exist before any patch and outlast the manager.
  TileClient fImages;
  CPatchBkgBitmap fBitmap;
  WindowApp fApp;
  CModuleFactory fFactory;
  CPatchManager fManager;
  CPatch* fPatch = nullptr;
};

class PatchWindowTest : public PatchFixture {
 protected:
  // The keys are installed before the patch brings up its window. Showing the window and
  // positioning its views come before the client rectangle is read, because MouseAt turns window
  // points into screen points with it.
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
    // A test may have deleted the window already and set the pointer to null. Otherwise drags on
    // both canvases are ended first, while the window they run in still exists, and only then does
    // the window go, ahead of its patch.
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
    // MouseOver aims by the rectangles of the views, so they are brought up to date after each new
    // module.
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
    // Idle lets the drag see the moved mouse and choose its target before Release carries out the
    // drop.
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

  // One Undo takes the cable away and leaves nothing more to undo, so the whole drag was recorded
  // as a single step. The two modules do not count, because PrfNewModule puts nothing on the undo
  // list.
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
  // A move picks up the end of an existing cable, where BeginCableDrag starts a new one. IsInTree
  // tells whether a hole is connected: afterwards it is true for module 3 and false for module 2,
  // and the count of cables stays at one.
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
  // The same empty spot means different things to the two kinds of drag: a moved end is taken off
  // here, whereas a new cable dropped there is refused as kInvalidConnectDrop in the next test.
  EXPECT_EQ(Drag().GetCurrentDropAction(), CCableDragDropManager::kDeleteDrop);
  Drag().Release();
  EXPECT_EQ(Cables(), 0u);
}

TEST_F(PatchWindowTest, RefusedConnectionsChangeNothing) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 0);
  CModule* c = AddModule(fOut, 3, 1, 10);
  ASSERT_TRUE(a && b && c);
  // Made directly on the area, this cable leaves no undo step, so AnyUndo at the end speaks for
  // the three refused drags alone.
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
  // This module is not placed on the canvas; it only weighs on the patch load. Its cost is the
  // free memory less 2, so exactly 2 units remain, whatever the two real modules used, and that is
  // too little for the connection.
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
    // The clock is moved by hand, so time has to be added between idle passes: 34 ms is just over
    // two ticks, and forty passes make 1.36 seconds. The mouse stays 3 pixels inside the right
    // edge all the while.
    fClock.AdvanceMS(34);
    Poly().Idle();
    Drag().Idle();
  }
  EXPECT_GT(Poly().GetHorisontalOffset(), 0);
  Drag().Abort();
  EXPECT_FALSE(Poly().IsAutoScrollOn());
  EXPECT_FALSE(Drag().IsDragging());
}

// A module that goes while a cable drag holds one of its connectors, by
// any path that does not pass the window's own commands: the drag ends at
// once and the following idle passes and release touch nothing of it.
struct VanishCase {
  const char* name;
  bool fromSource;      // the source's module goes, else the target's
  bool broughtBackByUndo;  // the module was deleted and undone before the drag
  // Removes the given module by the path under test. The redo case ignores its argument, since the
  // undo list already says which module goes.
  std::function<void(CPatch&, CModule&)> remove;
};

TEST_F(PatchWindowTest, ADragEndsWhenTheModuleOfItsConnectorGoes) {
  auto select = [](CPatch& patch, CModule& module) {
    patch.ClearSelection();
    patch.AddToSelection(&module);
  };
  // Hands the patch a delete molecule through BubbleInput, so the deletion arrives as if from
  // outside and not from an editor command.
  auto synthDelete = [](CPatch& patch, CModule& module) {
    CBubble bubble;
    bubble.push_back(new CMModuleDelete);
    static_cast<CMModuleDelete*>(bubble.back())->fContext = kPoly;
    static_cast<CMModuleDelete*>(bubble.back())->fID = module.fID;
    patch.BubbleInput(bubble);
  };
  const std::vector<VanishCase> cases = {
      {"the synthesizer deletes the source's module", true, false, synthDelete},
      {"the synthesizer deletes the target's module", false, false, synthDelete},
      {"the area deletes it", true, false,
       [](CPatch& patch, CModule& module) { patch.GetBkg(kPoly)->PrfDeleteModule(module.fID); }},
      {"the selection is deleted", true, false,
       [&](CPatch& patch, CModule& module) {
         select(patch, module);
         patch.InternalDeleteSelection();
       }},
      {"redo deletes it again", false, true, [](CPatch& patch, CModule&) { patch.Redo(); }},
  };
  // The cases share one patch, so each starts from an empty selection and leaves ids 1 and 2 free
  // at its end: adding a module under a taken id would throw.
  for (const VanishCase& c : cases) {
    SCOPED_TRACE(c.name);
    fPatch->ClearSelection();
    CModule* a = AddModule(fOut, 1, 0, 0);
    CModule* b = AddModule(fIn, 2, 1, 0);
    ASSERT_TRUE(a && b);
    if (c.broughtBackByUndo) {
      // The deletion is done and undone first: the module that comes back
      // is the one the drag reaches.
      select(*fPatch, *b);
      fPatch->InternalDeleteSelection();
      fPatch->Undo();
      // The undo puts a module back under id 2, but the pointer from before the deletion need not
      // be valid any more. It is looked up again, and the views are positioned so that the mouse
      // finds it.
      b = dynamic_cast<CModule*>(Poly().GetModuleList().GetModule(2));
      ASSERT_NE(b, nullptr);
      Window().PositionSubViews();
    }
    MouseOver(*a->fOutHoleList.front());
    Poly().BeginCableDrag(a->fOutHoleList.front());
    ASSERT_TRUE(Drag().IsDragging());
    MouseOver(*b->fInHoleList.front());
    Drag().Idle();
    ASSERT_EQ(Drag().GetTarget(), b->fInHoleList.front());

    // The drag now holds both ends: the source since its start and the target since the idle pass.
    // Removing either module must clear both pointers, or a later idle pass would use a connector
    // that is gone.
    c.remove(*fPatch, c.fromSource ? *a : *b);
    EXPECT_FALSE(Poly().GetModuleList().IsModulePresent(c.fromSource ? 1 : 2));
    EXPECT_FALSE(Drag().IsDragging());
    EXPECT_EQ(Drag().GetTarget(), nullptr);
    EXPECT_EQ(Drag().GetSource(), nullptr);
    EXPECT_FALSE(Poly().IsAutoScrollOn());
    EXPECT_EQ(Drag().GetSuperView(), nullptr);
    // The idle passes and the release that follow find nothing to do.
    Drag().Idle();
    Drag().Release();
    EXPECT_EQ(Cables(), 0u);

    fPatch->ClearSelection();
    for (unsigned char id : {1, 2})
      if (Poly().GetModuleList().IsModulePresent(id)) Poly().PrfDeleteModule(id);
  }
}

TEST_F(PatchWindowTest, ADragEndsWithTheWindowThatHoldsIt) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  ASSERT_NE(a, nullptr);
  MouseOver(*a->fOutHoleList.front());
  Poly().BeginCableDrag(a->fOutHoleList.front());
  ASSERT_TRUE(Drag().IsDragging());
  delete fApp.fWindow;
  // Null tells TearDown that the window is gone, so it is not deleted twice. The canvas belongs to
  // the patch and is still there for Poly() and Drag().
  fApp.fWindow = nullptr;
  EXPECT_FALSE(Drag().IsDragging());
  EXPECT_EQ(Drag().GetSuperView(), nullptr);
  Drag().Idle();
  // The module goes later, with the patch.
  Poly().PrfDeleteModule(1);
  Drag().Idle();
}

// ---------------------------------------------------------------- panel edits

TEST_F(PatchWindowTest, AKnobTurnGoesThroughTheDocumentAndIsUndoneThere) {
  unsigned char type = 0;
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr) continue;
    std::unique_ptr<CModule> probe(fFactory.CreateModuleFromType(table->fType));
    if (probe->GetParamCount() > 0) {
      type = table->fType;
      break;
    }
  }
  ASSERT_NE(type, 0);
  CModule* module = AddModule(type, 3, 0, 0);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetPatch(), static_cast<CModulePatchInterface*>(fPatch));
  EXPECT_EQ(fPatch->GetModuleFromParamSpec(CParamSpec(kPoly, 3, 0)), module);

  CPnlControl* control = module->GetControl(0);
  const TParamValue before = module->GetParam(0);
  // Picks a value that differs from the present one: 0 becomes 1 and anything else becomes 0.
  // Without a difference the undo below could not be told from doing nothing.
  const TParamValue after = before == 0 ? 1 : 0;
  module->CtrlClick(control);
  EXPECT_EQ(fPatch->GetFocus(), CParamSpec(kPoly, 3, 0));
  EXPECT_TRUE(module->CtrlGetFocus(control));
  // Click, change request and release form one turn of the knob. The new value goes through the
  // patch, which records the step, and so the patch can undo it below.
  module->CtrlRequestParamChange(control, after);
  module->CtrlRelease(control);
  EXPECT_EQ(module->GetParam(0), after);
  ASSERT_TRUE(fPatch->AnyUndo());
  fPatch->Undo();
  EXPECT_EQ(module->GetParam(0), before);
}

// ---------------------------------------------------------------- the window

TEST_F(PatchWindowTest, TitleFollowsThePatch) {
  Window().SetupState();
  EXPECT_EQ(Window().GetWindowTitle(), fPatch->GetWindowName());
  EXPECT_FALSE(Window().GetWindowTitle().empty());
}

TEST_F(PatchWindowTest, TheModifiedMarkFollowsTheEditedState) {
  Window().SetupState();
  EXPECT_FALSE(Window().IsModified());
  fPatch->SetEdited();
  Window().SetupState();
  EXPECT_TRUE(Window().IsModified());
  fPatch->ClearEditedFlag();
  Window().SetupState();
  EXPECT_FALSE(Window().IsModified());
}

TEST_F(PatchWindowTest, KeysShowTheCommonAreaAndRestoreTheSplit) {
  const int16_t before = static_cast<int16_t>(fPatch->GetRequestedPatchHeader().GetSplitterPos());
  // A split at 0 is the state the first key press must produce, so the test needs another position
  // to start from; otherwise the return to it would prove nothing.
  ASSERT_GT(before, 0);
  const CKeySpec c = Key(CKeySpec::kC);
  Window().HandleKeyDownUp(&c);
  // Requests are handled after the key and before anything is read. The wanted position in the
  // patch header and the real place of the splitter are then checked separately, as they are held
  // in different objects.
  Window().HandleChangeRequests();
  EXPECT_EQ(fPatch->GetRequestedPatchHeader().GetSplitterPos(), 0);
  EXPECT_TRUE(Window().GetSplitter().IsAtMonoEdge());
  // Again: back where it was.
  Window().HandleKeyDownUp(&c);
  Window().HandleChangeRequests();
  EXPECT_EQ(fPatch->GetRequestedPatchHeader().GetSplitterPos(), before);
}

// Holds the id last passed to RecordCursor. It is global because the loader is installed by its
// address and has no object to keep the id in.
int16_t gAskedCursor = 0;
const NSRavlin::CCursor* RecordCursor(int16_t id) {
  gAskedCursor = id;
  return nullptr;
}

// The value keys do what their labels say, wherever a layout puts them:
// from the key Qt reports (its X11 code, its name, the text it typed) to
// the focused parameter's value.
TEST_F(PatchWindowTest, ValueKeysDoWhatTheirLabelsSay) {
  unsigned char type = 0;
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr) continue;
    std::unique_ptr<CModule> probe(fFactory.CreateModuleFromType(table->fType));
    if (probe->GetParamCount() > 0 && probe->GetControl(0)->fMaxVal >= 2) {
      type = table->fType;
      break;
    }
  }
  ASSERT_NE(type, 0);
  CModule* module = AddModule(type, 3, 0, 0);
  ASSERT_NE(module, nullptr);
  fPatch->ClearAllDirtyFlags();  // its data all here: keys are taken
  CPnlControl* control = module->GetControl(0);
  module->CtrlClick(control);
  module->CtrlRelease(control);
  ASSERT_EQ(fPatch->GetFocus(), CParamSpec(kPoly, 3, 0));
  ASSERT_FALSE(Window().IsLocked());
  // Keys step the value up or down, and starting from the middle shows movement in both
  // directions. With a maximum of 127 the start is 63, and the two steps of the first row end at
  // 61.
  const TParamValue middle = static_cast<TParamValue>(control->fMaxVal / 2);

  constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier,
                                  kPad = Qt::KeypadModifier;
  // Each row gives what Qt reports for a key and the change one press makes. The label decides,
  // not the position: code 20 lowers the value as the US minus, raises it as the Nordic plus and
  // does nothing as a question mark. Shift is accepted with a plus from the main keys, where the
  // label may need it, but not on the keypad.
  const struct {
    const char* fWhat;
    int fQtKey;
    const char* fText;
    Qt::KeyboardModifiers fModifiers;
    uint32_t fX11Code;  // 0: no X11 code (offscreen, synthetic)
    int fChange;
  } cases[] = {
      // A US layout: "-" and "=" right of 0, "+" is Shift+"=", "/" right of the period.
      {"us -", Qt::Key_Minus, "-", kNone, 20, -1},
      {"us =", Qt::Key_Equal, "=", kNone, 21, +1},
      {"us +", Qt::Key_Plus, "+", kShift, 21, +1},
      {"us _", Qt::Key_Underscore, "_", kShift, 20, 0},
      {"us /", Qt::Key_Slash, "/", kNone, 61, 0},
      // A Nordic layout: "+" right of 0, "-" right of the period.
      {"nordic +", Qt::Key_Plus, "+", kNone, 20, +1},
      {"nordic ?", Qt::Key_Question, "?", kShift, 20, 0},
      {"nordic -", Qt::Key_Minus, "-", kNone, 61, -1},
      // A German layout: "+" right of the letter row.
      {"german +", Qt::Key_Plus, "+", kNone, 35, +1},
      // The keypad.
      {"pad -", Qt::Key_Minus, "-", kPad, 82, -1},
      {"pad +", Qt::Key_Plus, "+", kPad, 86, +1},
      {"pad + shift", Qt::Key_Plus, "+", kPad | kShift, 86, 0},
      // No X11 code: by Qt's names.
      {"named -", Qt::Key_Minus, "-", kNone, 0, -1},
      {"named =", Qt::Key_Equal, "=", kNone, 0, +1},
      {"named +", Qt::Key_Plus, "+", kShift, 0, +1},
  };
  for (const auto& c : cases) {
    module->SetParam(0, middle);
    // Each key goes through press, repeat and release, like one held for a moment. Only the first
    // two change the value, so a total of two steps also shows that the release is ignored.
    for (uint16_t what : {kKeyDown, kAutoKey, kKeyUp}) {
      const EventRecord record =
          MakeKeyEventRecord(what, c.fQtKey, QString::fromUtf8(c.fText), c.fModifiers, c.fX11Code);
      const CKeySpec key = MacKeySpecFromEvent(&record);
      Window().HandleKeyDownUp(&key);
    }
    Window().HandleChangeRequests();
    // A press and a repeat: two steps.
    EXPECT_EQ(int(module->GetParam(0)), middle + 2 * c.fChange) << c.fWhat;
  }
}

TEST_F(PatchWindowTest, SplitterButtonsShowTheirPicturesAndTheBandItsCursor) {
  testsupport::AssertionRecorder asserts;
  Window().DrawComplete();
  CPatchView::CSplitterView& splitter = Window().GetSplitter();
  const CLocalRect band = splitter.GetRect();
  CGrafPort* port = Window().MacGetGrafPort();
  // Views use window coordinates, while the pixels of the port count from its own corner, so the
  // origin is subtracted first. The mask drops the top byte and leaves 24 bits of colour.
  auto pixel = [&](int x, int y) {
    const CPixelPoint o = port->GetOrigin();
    return port->GetPixelRGB(x - o.fX, y - o.fY) & 0xFFFFFF;
  };
  // Each button: raised edges and its own picture inside, not a blank face.
  for (int i = 0; i < 3; ++i) {
    // The buttons are 11 pixels wide and lie side by side at 0, 11 and 22, which puts the free
    // band at 33. Offset 5 is the middle of a face, 0 its light left edge and 10 its dark right
    // one.
    const int left = band.fLeft + 11 * i;
    EXPECT_EQ(pixel(left + 5, band.fTop + 5), TileClient::kSplitterColours[i]) << "button " << i;
    EXPECT_EQ(pixel(left, band.fTop), 0xFFFFFFu) << "button " << i;
    EXPECT_EQ(pixel(left + 10, band.fTop + 5), 0u) << "button " << i;
  }
  // The band from 33 pixels on: a raised bar.
  EXPECT_EQ(pixel(band.fLeft + 60, band.fTop), 0xFFFFFFu);
  EXPECT_EQ(pixel(band.fLeft + 60, band.fTop + 5), 0xC0C0C0u);
  EXPECT_EQ(pixel(band.fLeft + 60, band.fBottom - 1), 0u);
  EXPECT_EQ(asserts.Count(), 0);

  const CMouse::TUserCursorLoader old = CMouse::SetUserCursorLoader(&RecordCursor);
  gAskedCursor = 0;
  // A button asks the loader for nothing, so the recorded id stays at the 0 set just before; the
  // request of the band then overwrites it.
  splitter.fShowPoly.SetMouseCursor();
  EXPECT_EQ(gAskedCursor, 0) << "the arrow over a button";
  splitter.SetMouseCursor();
  EXPECT_EQ(gAskedCursor, 133);
  CMouse::SetUserCursorLoader(old);
  EXPECT_EQ(splitter.fShowMono.GetBitmap(), CSeparatorButtonGUI::kSplitUp);
  EXPECT_EQ(splitter.fShowPoly.GetBitmap(), CSeparatorButtonGUI::kSplitDown);
  EXPECT_EQ(splitter.fRestoreSplit.GetBitmap(), CSeparatorButtonGUI::kSplitRestoreUD);
}

TEST_F(PatchWindowTest, ContextHelpIsTheFocusedParameters) {
  testsupport::AssertionRecorder asserts;
  // Whether a new patch has a focus is left open: if it has none, the id must be 0, and the
  // default focus is set so that the last check applies either way.
  if (!fPatch->HasFocusedParam()) {
    EXPECT_EQ(Window().GetContextHelpID(), 0u) << "nothing in focus: no help of its own";
    fPatch->InternalSetFocus(CParamSpec::kDefaultFocus);
  }
  EXPECT_EQ(Window().GetContextHelpID(), 80u) << "the morph knobs of the toolbar";
  EXPECT_EQ(asserts.Count(), 0);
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
  // Escape has to get through the lock, or a drag begun before the data went missing could not be
  // ended from the keyboard.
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

// ---------------------------------------------------------------- the menus

// The module clipboard, as far as the window uses it.
class RecordingClipboard : public CPatchClipboardABC {
 public:
  // The services hold a bare pointer, so the recorder publishes itself for as long as it lives and
  // takes itself out when destroyed. As a member of a fixture it is in place before SetUp and
  // until after TearDown.
  RecordingClipboard() { CPatchCanvasServices::gClipboard = this; }
  ~RecordingClipboard() override { CPatchCanvasServices::gClipboard = nullptr; }
  void RegisterDropListner(CPatchBackground*) override {}
  void RemoveDropListner(CPatchBackground*) override {}
  void DrawSelectionBoxes(CPatchBackground*, bool) override {}
  void BeginContextMenuPasteOperation(CView*, unsigned char) override {}
  void BeginKeybPasteOperation(CView* view) override { fPastes.push_back(view); }
  // Notes whether there was a selection at the time of the call, since a cut removes the selected
  // modules afterwards.
  void CopySelection(CPatch& patch) override { fCopied.push_back(patch.IsSelectionEmpty() ? "none" : "selection"); }
  bool IsEmpty() const override { return fEmpty; }

  bool fEmpty = true;
  std::vector<std::string> fCopied;
  std::vector<CView*> fPastes;
};

// The window's dialogs, answered from the test.
class RecordingDialogs : public CPatchWindowDialogsABC {
 public:
  RecordingDialogs() { CPatchCanvasServices::gDialogs = this; }
  ~RecordingDialogs() override { CPatchCanvasServices::gDialogs = nullptr; }
  // The state of the window is written down during the call: the command test expects it not to be
  // closeable while the dialog is open, and closeable again once the dialog has returned.
  void RunPatchSettings(CPatchView& window) override {
    fCalls.push_back(window.IsCloseable() ? "settings, closeable" : "settings");
  }
  // Fills in fChoice and answers with fConfirm, so a test sets the slot and the answer before it
  // gives the command.
  bool RunSlotDialog(CPatchView&, const std::string& name, SSlotChoice& choice) override {
    fCalls.push_back("slot " + name);
    choice = fChoice;
    return fConfirm;
  }
  void RunSaveInSynth(CPatchView&, const std::string& name, unsigned char port, unsigned char slot) override {
    fCalls.push_back("store " + name + " " + std::to_string(port) + ":" + std::to_string(slot));
  }
  bool RunNameDialog(CPatchView&, const std::string&, std::string&, std::size_t, TPixel) override { return false; }
  ESaveAnswer RunSaveAlert(const std::string&, bool) override { return kCancel; }

  std::vector<std::string> fCalls;
  SSlotChoice fChoice;
  bool fConfirm = true;
};

// Every file dialog is cancelled; the titles asked for are kept.
class CancellingChooser : public CFileDialogChooser {
 public:
  // Installs itself and keeps the chooser that was there, which the destructor puts back. The
  // count of requests is what the tests read; the default answer stands for a cancelled dialog.
  CancellingChooser() : fPrevious(CFileDialogChooser::Install(this)) {}
  ~CancellingChooser() override { CFileDialogChooser::Install(fPrevious); }
  SFileDialogAnswer Choose(const SFileDialogRequest&) override {
    ++fAsked;
    return {};
  }
  int fAsked = 0;
  CFileDialogChooser* fPrevious;
};

constexpr uint32_t kSave = 103, kSaveAs = 104, kUndo = 200, kRedo = 201, kCut = 202, kCopy = 203,
                   kPaste = 204, kClear = 205, kSettings = 300, kSendToSlot = 304, kStoreInSynth = 305,
                   kSnapshot = 404;
constexpr uint32_t kWindowCommands[] = {kSave,  kSaveAs, kUndo,     kRedo,       kCut,          kCopy,
                                        kPaste, kClear,  kSettings, kSendToSlot, kStoreInSynth, kSnapshot};

// The program's menu bar, built from its menu scripts.
class MenuBar {
 public:
  MenuBar() {
    for (int32_t script : {600128011, 600128002, 600128003}) {
      // The menus are owned by fMenus and the bar gets plain pointers. fBar is declared after
      // them, so it is destroyed first and does not outlive what it points at.
      fMenus.push_back(std::make_unique<CMenu>(script));
      fBar.AppendMenu(fMenus.back().get());
    }
  }
  // The window's commands enabled after a set-up pass.
  std::set<uint32_t> EnabledAfterSetup(CPatchView& window) {
    // Each pass starts from reset items, so a command enabled in an earlier step does not stay
    // enabled by accident. A command the bar lacks is skipped here; that they are all present is a
    // test of its own.
    fBar.ResetAllMenuItems();
    window.SetupMenus(&fBar);
    std::set<uint32_t> enabled;
    for (uint32_t id : kWindowCommands) {
      CMenu* menu = nullptr;
      uint16_t index = 0;
      if (!fBar.CommandIDToMenu(id, &menu, &index)) continue;
      CMenuItemInfo info;
      menu->GetItemInfo(index, &info);
      if (!info.fDisabledFlag) enabled.insert(id);
    }
    return enabled;
  }
  bool Has(uint32_t id) {
    CMenu* menu = nullptr;
    uint16_t index = 0;
    return fBar.CommandIDToMenu(id, &menu, &index);
  }

  std::vector<std::unique_ptr<CMenu>> fMenus;
  CMenuBar fBar;
};

class PatchWindowMenuTest : public PatchWindowTest {
 public:  // the tables' steps act on the fixture
  using PatchFixture::fPatch;
  using PatchFixture::Poly;
  using PatchWindowTest::Drag;
  using PatchWindowTest::Window;

  // The window comes first, then the program's resources, which the menus need. The keeper, module
  // 9, stays in place through the commands, so a cable drag can start from it each time; the
  // victim, module 2, is the one that gets cut, cleared and brought back.
  void SetUp() override {
    PatchWindowTest::SetUp();
    ASSERT_TRUE(testsupport::UseApplicationResourceFile());
    fMenus = std::make_unique<MenuBar>();
    fKeeper = AddModule(fOut, 9, 0, 20);  // cable drags start here
    fVictim = AddModule(fIn, 2, 1, 0);
    ASSERT_TRUE(fKeeper && fVictim);
    Poly().ClearAllDirtyFlags();  // nothing to fetch for modules made here
  }
  // The menus go while the window still exists, ahead of the base fixture's own order.
  void TearDown() override {
    fMenus.reset();
    PatchWindowTest::TearDown();
  }
  void StartDrag() {
    MouseOver(*fKeeper->fOutHoleList.front());
    Poly().BeginCableDrag(fKeeper->fOutHoleList.front());
  }
  bool Present(unsigned char id) { return Poly().GetModuleList().IsModulePresent(id); }
  void Select(CModule* module) {
    fPatch->ClearSelection();
    fPatch->AddToSelection(module);
  }

  RecordingClipboard fClipboard;
  RecordingDialogs fDialogs;
  CancellingChooser fChooser;
  std::unique_ptr<MenuBar> fMenus;
  CModule* fKeeper = nullptr;
  CModule* fVictim = nullptr;
};

TEST_F(PatchWindowMenuTest, TheApplicationMenusHoldEveryWindowCommand) {
  for (uint32_t id : kWindowCommands) EXPECT_TRUE(fMenus->Has(id)) << id;
}

struct EnableCase {
  const char* name;
  // Brings the fixture from the state of the previous step to this one; the steps build on each
  // other and cannot be reordered.
  std::function<void(PatchWindowMenuTest&)> prepare;
  std::set<uint32_t> enabled;
};

TEST_F(PatchWindowMenuTest, EachCommandIsEnabledByItsOwnCondition) {
  // One session of a local patch (no port is open), step by step.
  const std::set<uint32_t> always = {kSave, kSaveAs, kSettings};
  auto with = [&](std::initializer_list<uint32_t> more) {
    std::set<uint32_t> ids = always;
    ids.insert(more);
    return ids;
  };
  const std::vector<EnableCase> cases = {
      {"fresh", [](PatchWindowMenuTest&) {}, always},
      {"a module selected", [](PatchWindowMenuTest& t) { t.Select(t.fVictim); }, with({kCut, kCopy, kClear})},
      {"the clipboard holds modules",
       [](PatchWindowMenuTest& t) {
         t.fPatch->ClearSelection();
         t.fClipboard.fEmpty = false;
       },
       with({kPaste})},
      {"after an edit",
       [](PatchWindowMenuTest& t) {
         t.fClipboard.fEmpty = true;
         // Deleting the module also empties the selection, so the commands that need one go out
         // again and Undo is the only addition.
         t.Select(t.fVictim);
         t.fPatch->InternalDeleteSelection();
       },
       with({kUndo})},
      {"after undo",
       [](PatchWindowMenuTest& t) {
         t.fPatch->Undo();
         t.fPatch->ClearSelection();
       },
       with({kRedo})},
      {"locked, with undo, a selection and a full clipboard",
       [](PatchWindowMenuTest& t) {
         t.fClipboard.fEmpty = false;
         // Redo deletes the victim again, which makes Undo available. With a selection and a
         // filled clipboard each edit command but Redo has its own condition met, and only the
         // lock keeps them off.
         t.fPatch->Redo();
         t.Select(t.fKeeper);
         t.Poly().GetModuleList().fIsModulesDirty = true;
       },
       {}},
  };
  for (const EnableCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(*this);
    EXPECT_EQ(fMenus->EnabledAfterSetup(Window()), c.enabled);
  }
  Poly().GetModuleList().fIsModulesDirty = false;
}

struct CommandCase {
  uint32_t id;
  // True for commands during which a running cable drag goes on, such as the file and dialog ones;
  // false for the edit commands, copying included.
  bool keepsDrags;
  std::function<void(PatchWindowMenuTest&)> check;
};

TEST_F(PatchWindowMenuTest, EachCommandDoesItsWorkAndOnlyEditsEndTheDrags) {
  // The rows run in order on one patch. Cut removes module 2, Undo restores it, Redo removes it,
  // Undo restores it again and Clear removes it for good. Counts add up as well: one dialog from
  // the settings and one from the slot command make the 2 that the last two rows must leave
  // unchanged.
  const std::vector<CommandCase> cases = {
      {kSave, true, [](PatchWindowMenuTest& t) { EXPECT_EQ(t.fChooser.fAsked, 1); }},
      {kSaveAs, true, [](PatchWindowMenuTest& t) { EXPECT_EQ(t.fChooser.fAsked, 2); }},
      {kCopy, false,
       [](PatchWindowMenuTest& t) {
         EXPECT_EQ(t.fClipboard.fCopied, std::vector<std::string>{"selection"});
         EXPECT_TRUE(t.Present(2));
       }},
      {kCut, false,
       [](PatchWindowMenuTest& t) {
         // Cut copies as well as deletes: this second entry follows the one from the copy row, and
         // Clear later leaves the count at 2.
         EXPECT_EQ(t.fClipboard.fCopied.size(), 2u);
         EXPECT_FALSE(t.Present(2));
       }},
      {kUndo, false, [](PatchWindowMenuTest& t) { EXPECT_TRUE(t.Present(2)); }},
      {kRedo, false, [](PatchWindowMenuTest& t) { EXPECT_FALSE(t.Present(2)); }},
      {kUndo, false, [](PatchWindowMenuTest& t) { EXPECT_TRUE(t.Present(2)); }},
      {kClear, false,
       [](PatchWindowMenuTest& t) {
         EXPECT_FALSE(t.Present(2));
         EXPECT_EQ(t.fClipboard.fCopied.size(), 2u);  // nothing copied
       }},
      {kPaste, false,
       [](PatchWindowMenuTest& t) {
         EXPECT_EQ(t.fClipboard.fPastes, std::vector<CView*>{t.Window().GetRootView()});
       }},
      {kSettings, true,
       [](PatchWindowMenuTest& t) {
         EXPECT_EQ(t.fDialogs.fCalls.back(), "settings");  // not closeable while open
         EXPECT_TRUE(t.Window().IsCloseable());
       }},
      // No port is open: the slot dialog opens, but nothing can be sent.
      {kSendToSlot, true,
       [](PatchWindowMenuTest& t) {
         EXPECT_EQ(t.fDialogs.fCalls.back(), "slot " + t.fPatch->GetFlashName());
         EXPECT_FALSE(t.fPatch->IsConnected());
       }},
      // A local patch has no slot to store from or to snapshot.
      {kStoreInSynth, true, [](PatchWindowMenuTest& t) { EXPECT_EQ(t.fDialogs.fCalls.size(), 2u); }},
      {kSnapshot, true, [](PatchWindowMenuTest& t) { EXPECT_EQ(t.fDialogs.fCalls.size(), 2u); }},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.id);
    // The command acts on the module of id 2 while it is there, during a
    // cable drag from module 9.
    fVictim = dynamic_cast<CModule*>(Poly().GetModuleList().GetModule(2));
    // Null after a row that removed module 2, for example before the first Undo; the selection is
    // then left as it is.
    if (fVictim) Select(fVictim);
    fClipboard.fEmpty = false;
    StartDrag();
    ASSERT_TRUE(Drag().IsDragging());
    Window().HandleMenuSelection(&fMenus->fBar, c.id);
    EXPECT_EQ(Drag().IsDragging(), c.keepsDrags);
    c.check(*this);
    // Ends the drag that a file or dialog command left running, so the next row can begin its own.
    Drag().Abort();
  }
}

TEST_F(PatchWindowMenuTest, ALockedPatchLeavesEveryCommandToTheFramework) {
  // Deleting module 2 gives Undo something to restore, and selecting module 9 gives Cut and Clear
  // something to remove. If one of them got through the lock, module 2 would be back or module 9
  // gone.
  Select(fVictim);
  fPatch->InternalDeleteSelection();
  ASSERT_TRUE(fPatch->AnyUndo());
  Select(fKeeper);
  StartDrag();
  Poly().GetModuleList().fIsModulesDirty = true;
  for (uint32_t id : kWindowCommands) Window().HandleMenuSelection(&fMenus->fBar, id);
  Poly().GetModuleList().fIsModulesDirty = false;
  EXPECT_TRUE(Drag().IsDragging());
  EXPECT_TRUE(Present(9));
  EXPECT_FALSE(Present(2));
  EXPECT_TRUE(fClipboard.fCopied.empty());
  EXPECT_TRUE(fClipboard.fPastes.empty());
  EXPECT_TRUE(fDialogs.fCalls.empty());
  EXPECT_EQ(fChooser.fAsked, 0);
  Drag().Abort();
}

// ------------------------------------------------- a window on a synth slot

// The window of the patch in slot A of the simulated synthesizer.
class ConnectedWindowTest : public ::testing::Test {
 protected:
  // The factory is set first, since arriving patches need it for their modules. The link is given
  // the manager's patch link before it opens, so that the slots' patches have somewhere to go. The
  // view is opened once all slots have settled, and opening it is what makes fApp create the
  // window.
  void SetUp() override {
    ctltest::EnsureApplication();
    CModuleFactory::gFactory = &fFactory;
    fLink = std::make_unique<synthtest::SynthLink>(simsynth::Model::kRack);
    fManager = std::make_unique<CPatchManager>();
    fLink->UsePatchLink(CPatchManager::GetSynthPatchLink());
    fLink->Open();
    ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 2000));
    fPatch = fLink->Synth()->GetPatch(0);
    fPatch->OpenPatchView();
    ASSERT_NE(fApp.fWindow, nullptr);
    fManager->ZMoveToTop(fApp.fWindow);
    fApp.fWindow->Show();
    fApp.fWindow->PositionSubViews();
  }
  // Runs also when SetUp stopped early, so the pointers may be null. The window goes first, then
  // the patches, the manager and the link, and the factory pointer is cleared at the end.
  void TearDown() override {
    delete fApp.fWindow;
    fApp.fWindow = nullptr;
    if (fManager) fManager->DeleteAll();
    fManager.reset();
    fLink.reset();
    CModuleFactory::gFactory = nullptr;
  }
  // True when the synthesizer is known, named and unlocked and each of its slots has a connected,
  // complete and unlocked patch. The null check comes first, because before the link is up there
  // may be no synthesizer to ask.
  bool Settled() {
    CSynth* synth = fLink->Synth();
    if (synth == nullptr || synth->IsSynthLocked() || !synth->IsSynthNameAvailable()) return false;
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      if (!synth->IsPatchConnected(slot) || synth->GetPatch(slot)->IsPatchDirty() || synth->IsSlotLocked(slot))
        return false;
    }
    return true;
  }
  CPatchView& Window() { return *fApp.fWindow; }
  CPatchCanvas& Poly() { return static_cast<CPatchCanvas&>(*fPatch->GetBkg(kPoly)); }
  // Molecules of this id the synthesizer received for slot A.
  int Received(unsigned char id) const {
    int count = 0;
    // One message can carry several bodies, so each is looked at and adds 1 when its first byte is
    // the id. The test for an empty body stands before the read of that byte.
    for (const simsynth::LoggedMessage& message : fLink->fSim.Log())
      for (const simsynth::Bytes& body : message.bodies)
        count += message.frame && message.info.slot == 0 && !body.empty() && body[0] == id;
    return count;
  }
  // Editor and synthesizer passes, the window's idle among them.
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      fLink->Step();
      Window().Idle();
    }
  }

  WindowApp fApp;
  CModuleFactory fFactory;
  std::unique_ptr<synthtest::SynthLink> fLink;
  std::unique_ptr<CPatchManager> fManager;
  CPatch* fPatch = nullptr;
};

TEST_F(ConnectedWindowTest, LedsGoDarkWithTheFocusAndLightAgainWhenItReturns) {
  // A module with one LED, first on the canvas's blink list.
  CModule* module = nullptr;
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr) continue;
    std::unique_ptr<CModule> probe(fFactory.CreateModuleFromType(table->fType));
    if (probe->fBlink != 1 || probe->fLed == nullptr) continue;
    module = dynamic_cast<CModule*>(Poly().PrfNewModule(table->fType, 40, 0, 60, kModuleColorNone, kABCodeNormal));
    break;
  }
  ASSERT_NE(module, nullptr) << "the catalog has no type with one LED";
  Poly().ClearAllDirtyFlags();  // the slot is not asked about it
  ASSERT_EQ(Poly().GetDualBitBlinkModules().front(), module);
  // Compares addresses, not pixels: the LED is lit when the bitmap it shows is its own fBitmapOn.
  auto lit = [&] { return &module->fLed->GetShownBitmap() == &module->fLed->fBitmapOn; };
  CPortManager& ports = *fLink->fManager;

  // The third step sends the value while slot 1 has the focus, and the LED must stay dark. The
  // fourth gives the focus back and sends the same 1 as the first, which has to light the LED
  // again: an equal value must not be passed over as no change.
  struct Step {
    const char* name;
    TSlotNumber focus;
    bool ledSent;
    bool flushAsked;
    bool lit;
  } steps[] = {
      {"focused", 0, true, true, true},
      {"focus on another slot", 1, false, false, false},
      {"the slot sends while another has the focus", 1, true, false, false},
      {"focus back: asked again, the same value lights", 0, true, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Emptied for each step, so the count below covers the request of that step alone: 1 where the
    // focus comes to slot 0, otherwise 0.
    fLink->fSim.ClearLog();
    ports.SetFocusedSlot(0, step.focus);
    Window().SetupState();
    // These passes let a request reach the simulator before its log is read; the twenty after the
    // sending bring the LED value back to the window.
    Run(20);
    EXPECT_EQ(Received(simsynth::id::kFlushBlink), step.flushAsked ? 1 : 0);
    if (step.ledSent) fLink->fSim.SendLedDual(0, 0, {1});
    Run(20);
    EXPECT_EQ(lit(), step.lit);
  }
}

TEST_F(ConnectedWindowTest, SlotCommandsNeedAnOpenPortAndAConnectedPatch) {
  RecordingDialogs dialogs;
  MenuBar menus;
  const std::set<uint32_t> enabled = menus.EnabledAfterSetup(Window());
  for (uint32_t id : {kSendToSlot, kStoreInSynth, kSnapshot}) EXPECT_TRUE(enabled.count(id)) << id;

  fLink->fSim.ClearLog();
  Window().HandleMenuSelection(&menus.fBar, kSnapshot);
  Run(5);
  EXPECT_EQ(Received(simsynth::id::kSendCtrlSnap), 1);

  Window().HandleMenuSelection(&menus.fBar, kStoreInSynth);
  EXPECT_EQ(dialogs.fCalls.back(), "store " + fPatch->GetFlashName() + " 0:0");

  // Sent to slot B: the patch leaves A.
  dialogs.fChoice.fSlot = 1;
  Window().HandleMenuSelection(&menus.fBar, kSendToSlot);
  EXPECT_EQ(fPatch->GetSlotNumber(), 1);
  // The patch is locked while it moves to slot B, and a locked window ignores its commands, so the
  // next one waits.
  ASSERT_TRUE(fLink->RunUntil([&] { return !fPatch->IsLocked(); }, 2000));
  // Made local: it leaves the synthesizer.
  dialogs.fChoice.fLocal = true;
  Window().HandleMenuSelection(&menus.fBar, kSendToSlot);
  EXPECT_FALSE(fPatch->IsConnected());
  const std::set<uint32_t> local = menus.EnabledAfterSetup(Window());
  // A local patch can still be sent to a slot while a port is open; storing and taking a snapshot
  // need the connection it no longer has.
  EXPECT_TRUE(local.count(kSendToSlot));
  EXPECT_FALSE(local.count(kStoreInSynth));
  EXPECT_FALSE(local.count(kSnapshot));
}

// ---------------------------------------------------------------- the canvas

TEST_F(PatchWindowTest, ARubberBandSelectsTheModulesItTouchesInEitherDirection) {
  CModule* a = AddModule(fOut, 1, 0, 0);
  CModule* b = AddModule(fIn, 2, 1, 10);
  ASSERT_TRUE(a && b);
  const CLocalRect ra = a->GetRect();
  // Both bands cover the same 15 by 2 pixels inside module 1, first from the top left corner and
  // then from the bottom right. The second has its ends reversed and must still select the same
  // module.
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
    // The click fixes one corner; the other follows the mouse, which Idle reads, so that pass has
    // to come before Release ends the band.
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
    // Added out of order, at rows 28, 12 and 20, so the sorted result 3, 5, 7 cannot come from the
    // order of insertion.
    for (unsigned char id : {7, 3, 5}) blinkers.push_back(AddModule(table->fType, id, 0, static_cast<unsigned char>(id * 4)));
    break;
  }
  ASSERT_FALSE(blinkers.empty()) << "the catalog has no type with one LED";
  // Module 7 is on the list already; adding it again must leave the size at 3.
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
    // The base fixture made a patch window around both canvases. Deleting it frees the canvas
    // behind Poly(), which the patch still owns, to go into the test window.
    delete fApp.fWindow;  // the canvas goes in a test window instead
    fApp.fWindow = nullptr;
  }
  void TearDown() override {
    // Taken out of the test window first, because the canvas belongs to the patch: it has to be
    // deleted with the patch and not with the window.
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
  // The count is of painted columns, each up to 1024 pixels wide, so a view of 300 pixels needs
  // only one although two background tiles begin in it.
  EXPECT_EQ(Canvas().GetTilesPainted(), 1u);
  EXPECT_EQ(Pixel(0, 0), TileClient::kMark);
  EXPECT_EQ(Pixel(1, 1), TileClient::kFill);
  EXPECT_EQ(Pixel(256, 0), TileClient::kMark);
  // A tile is 256 by 126 pixels, so the next red corners lie at x 256 and at y 126, and 255,125 is
  // the last pixel of the first tile.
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
  // The 100s are the place of the window on the screen and 60,50 the point in it, so the band
  // spans 20,20 to 60,50.
  mouse.MoveTo(100 + 60, 100 + 50);
  Canvas().Idle();
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFF ^ TileClient::kFill);  // black frame, inverted
  EXPECT_EQ(Pixel(40, 20), 0xFFFFFF ^ TileClient::kFill);
  EXPECT_EQ(Pixel(40, 30), TileClient::kFill);  // inside stays
  // Release draws the frame once more, and inverting twice gives the old colour back: 0x204060
  // became 0xDFBF9F and is now 0x204060 again. The test does not paint the window in between.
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
  // 200 steps of 255 would be 51,000 pixels, more than there is, so the offset has to stop at the
  // end of the content: 32,768 less the 3,000 in view is 29,768.
  for (int i = 0; i < 200; ++i) Canvas().AutoScrollLeft(255);
  ASSERT_EQ(Canvas().GetHorisontalOffset(), 32768 - 3000);
  Canvas().UpdateGraphics();
  // The counter runs on from the first painting, so only the difference belongs to the second.
  const uint32_t before = Canvas().GetTilesPainted();
  fWindow->Paint();
  EXPECT_EQ(Canvas().GetTilesPainted() - before, 3u);
  // The grid keeps its phase in 32 bits: 29,768 hidden, next tile at 184.
  EXPECT_EQ(Pixel(184, 0), TileClient::kMark);
  // The hidden 29,768 pixels are 116 whole tiles, or 29,696, and 72 pixels of the next. The
  // remaining 256 - 72 = 184 pixels of that tile fill columns 0 to 183, so this is its last
  // column.
  EXPECT_EQ(Pixel(183, 0), TileClient::kFill);
}

}  // namespace
