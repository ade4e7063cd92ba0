// The note-sequencer graph: bars, triangles, zoom and scroll gestures and
// the two bytes of custom data they store, on a stand-in for its module.

#include <QBitmap>
#include <QCursor>
#include <QImage>

#include "Core/Interface/InputSource.h"
#include "Core/Platform/QtCursor.h"
#include "Graphs/GraphTestSupport.h"
#include "portable/clipboard/CursorLoader.h"
#include "support/TestResources.h"

using namespace graphtest;
using NSRavlin::CCursor;

namespace {

// Stands in for the sequencer module: collects the graph's requested
// custom data as the module does, records it and sets it back.
class CSeqcStandIn : public CRecordingContainer {
 public:
  using CRecordingContainer::CRecordingContainer;
  void CustomRequestChange() override {
    CCustomData redo;
    for (CPnlCustom* c : fCustoms) c->GetCustomRequestedChange(redo);
    fStored.push_back(redo.GetBytes());
    redo.ResetRWOperation();
    for (CPnlCustom* c : fCustoms) c->SetCustomData(redo);
  }
  std::vector<std::vector<unsigned char>> fStored;
};

class NoteSeqGraphTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    owner = std::make_unique<CSeqcStandIn>(window->GetRootView());
    graph = std::make_unique<SPlaced<CPnlNoteSeqGraph>>(Place<CPnlNoteSeqGraph>(*owner, std::vector<int>(16, 60), 27, 38));
  }
  void TearDown() override {
    graph.reset();
    owner.reset();
    GraphTest::TearDown();
  }
  CPnlNoteSeqGraph& G() { return *graph->fGraph; }
  void SetStored(unsigned char zoom, unsigned char scroll) {
    CCustomData data;
    data.WriteCustomUBYTE(zoom);
    data.WriteCustomUBYTE(scroll);
    data.ResetRWOperation();
    G().SetCustomData(data);
  }
  // A click inside the bars, away from the scroll bar.
  void ClickGraph() {
    const CLocalRect r = G().GetRect();
    G().OnClick(static_cast<short>(r.fLeft + 50), static_cast<short>(r.fTop + 30));
  }
  std::unique_ptr<CSeqcStandIn> owner;
  std::unique_ptr<SPlaced<CPnlNoteSeqGraph>> graph;
};

TEST_F(NoteSeqGraphTest, StartsAtZoomThreeAndScroll52) {
  unsigned char low = 0, high = 0;
  G().GetRndRange(low, high);
  EXPECT_EQ(53, low);
  EXPECT_EQ(76, high);
  CCustomData data;
  G().GetCustomData(data);
  EXPECT_EQ((std::vector<unsigned char>{3, 52}), data.GetBytes());
  EXPECT_EQ(204, G().GetRect().GetWidth());
  EXPECT_EQ(72, G().GetRect().GetHeight());
  EXPECT_EQ(G().GetRect().fLeft + 193, G().fScrollBar.GetRect().fLeft);
  EXPECT_EQ(11, G().fScrollBar.GetRect().GetWidth());
}

TEST_F(NoteSeqGraphTest, BarsFillTheirRowsAndNotesOutsideShowTriangles) {
  std::vector<int> notes(16, 60);
  notes[0] = 53;   // rows 69..71
  notes[1] = 76;   // rows 0..2
  notes[2] = 52;   // at the scroll position: below the window
  notes[3] = 100;  // above the window
  graph->Set(notes);
  for (int y = 69; y <= 71; ++y) EXPECT_EQ(kBlack, Scratch(5, y)) << y;
  EXPECT_EQ(kNoteBack, Scratch(5, 68));
  for (int y = 0; y <= 2; ++y) EXPECT_EQ(kBlack, Scratch(17, y)) << y;
  EXPECT_EQ(kNoteBack, Scratch(17, 3));
  EXPECT_EQ(kGrey, Scratch(29, 69));  // the down triangle's tip
  EXPECT_EQ(kGrey, Scratch(41, 0));   // the up triangle's tip
  EXPECT_EQ(kNoteBack, Scratch(41, 30));
  EXPECT_EQ(kGrey, Scratch(11, 30));  // a step separator
}

TEST_F(NoteSeqGraphTest, ZoomingInKeepsTheMiddleAndStoresTwoBytes) {
  ClickGraph();
  EXPECT_EQ(4, G().fZoom);
  EXPECT_EQ(55, G().fScroll);
  ASSERT_EQ(1u, owner->fStored.size());
  EXPECT_EQ((std::vector<unsigned char>{4, 55}), owner->fStored[0]);
  EXPECT_FALSE(G().fRequestChangeFlag);
}

TEST_F(NoteSeqGraphTest, ZoomingOutWithTheModifierIsStoredEvenWhenTheScrollStays) {
  SetStored(6, 60);
  CScriptedInput input;
  input.HoldAlternate(true);
  ClickGraph();  // round((70/6 - 70/5) x 0.5) = round(-1.17) = 0
  EXPECT_EQ(5, G().fZoom);
  EXPECT_EQ(60, G().fScroll);
  ASSERT_EQ(1u, owner->fStored.size());
  EXPECT_EQ((std::vector<unsigned char>{5, 60}), owner->fStored[0]);
}

TEST_F(NoteSeqGraphTest, ClickAtZoomSixSendsNothing) {
  SetStored(6, 60);
  ClickGraph();
  EXPECT_EQ(6, G().fZoom);
  EXPECT_TRUE(owner->fStored.empty());
}

TEST_F(NoteSeqGraphTest, ScrollStopsAtTheTopOfTheRange) {
  SetStored(1, 58);
  EXPECT_EQ(58, G().MaxScroll());
  EXPECT_EQ(41, G().fScrollBar.GetValue());
  G().StepScroll(+1);
  EXPECT_TRUE(owner->fStored.empty());
  G().StepScroll(-1);
  EXPECT_EQ(52, G().fScroll);  // six semitones a step at zoom 1
  ASSERT_EQ(1u, owner->fStored.size());
}

TEST_F(NoteSeqGraphTest, ThumbValuesReachBothEnds) {
  G().BarScroll(41);
  EXPECT_EQ(G().MaxScroll(), G().fScroll);
  EXPECT_EQ(41, G().fScrollBar.GetValue());
  G().BarScroll(0);
  EXPECT_EQ(0, G().fScroll);
  EXPECT_TRUE(owner->fStored.empty());  // told at the end of the drag only
  G().EndOfScroll();
  ASSERT_EQ(1u, owner->fStored.size());
  EXPECT_EQ((std::vector<unsigned char>{3, 0}), owner->fStored[0]);
}

TEST_F(NoteSeqGraphTest, ScrollBarClicksStepAndTheThumbDrags) {
  const CLocalRect bar = G().fScrollBar.GetRect();
  const int v = G().fScrollBar.GetValue();  // 52 x 41 / 105 = 20
  EXPECT_EQ(20, v);
  G().OnClick(static_cast<short>(bar.fLeft + 5), static_cast<short>(bar.fTop + 2));
  EXPECT_EQ(56, G().fScroll);
  G().OnClick(static_cast<short>(bar.fLeft + 5), static_cast<short>(bar.fBottom - 2));
  EXPECT_EQ(52, G().fScroll);
  ASSERT_EQ(2u, owner->fStored.size());

  // Grab the thumb and move the mouse up by 10 pixels.
  CScriptedInput input;
  input.MoveTo(100, 300);
  input.Press();
  const int thumbY = bar.fTop + 51 - v + 5;
  G().OnClick(static_cast<short>(bar.fLeft + 5), static_cast<short>(thumbY));
  ASSERT_TRUE(G().fScrollBar.DoesViewHaveMouseCapture());
  input.MoveTo(100, 290);
  G().fScrollBar.Idle();
  EXPECT_EQ(30, G().fScrollBar.GetValue());
  EXPECT_EQ(2u, owner->fStored.size());
  input.Release();
  G().fScrollBar.Release();
  EXPECT_FALSE(G().fScrollBar.DoesViewHaveMouseCapture());
  ASSERT_EQ(3u, owner->fStored.size());
  EXPECT_EQ(G().fScroll, owner->fStored[2][1]);
}

TEST_F(NoteSeqGraphTest, StoredValuesOutOfRangeAreKeptAndComputedSafely) {
  SetStored(0, 255);
  CCustomData data;
  G().GetCustomData(data);
  EXPECT_EQ((std::vector<unsigned char>{0, 255}), data.GetBytes());
  EXPECT_EQ(41, G().fScrollBar.GetValue());
  unsigned char low = 0, high = 0;
  G().GetRndRange(low, high);
  EXPECT_EQ(59, low);  // zoom 1: scroll limited to 58
  EXPECT_EQ(127, high);
  G().Draw();
  G().StepScroll(+1);  // 255 + 6 does not wrap
  EXPECT_EQ(58, G().fScroll);
  SetStored(200, 52);
  G().Draw();
  ClickGraph();  // taken as zoom 6: nothing more
  EXPECT_EQ(6, G().fZoom);
}

}  // namespace

namespace {

int16_t gAskedCursor = 0;
const CCursor* RecordCursor(int16_t id) {
  gAskedCursor = id;
  return nullptr;  // no cursor: nothing is shown
}

TEST_F(NoteSeqGraphTest, CursorShowsTheZoomDirection) {
  const CMouse::TUserCursorLoader old = CMouse::SetUserCursorLoader(&RecordCursor);
  CScriptedInput input;
  G().SetMouseCursor();
  EXPECT_EQ(132, gAskedCursor);
  input.HoldAlternate(true);
  G().SetMouseCursor();
  EXPECT_EQ(138, gAskedCursor);
  CMouse::SetUserCursorLoader(old);
}

// The zoom cursors the graph asks for are in the application's resource
// file: a lens aiming at its centre, one for each direction.
TEST(NoteSeqGraphCursors, TheZoomCursorsOfTheResourceFileLoad) {
  ctltest::EnsureApplication();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
  const CCursor* in = CursorLoader::LoadUserCursor(CPnlNoteSeqGraph::kZoomInCursor);
  const CCursor* out = CursorLoader::LoadUserCursor(CPnlNoteSeqGraph::kZoomOutCursor);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->MacGetCursor().fCursor.hotSpot(), QPoint(6, 6));
  EXPECT_EQ(out->MacGetCursor().fCursor.hotSpot(), QPoint(6, 6));
  EXPECT_NE(in->MacGetCursor().fCursor.bitmap().toImage(),
            out->MacGetCursor().fCursor.bitmap().toImage());
}

TEST_F(NoteSeqGraphTest, ContextMenuIsRefusedAndOnlyTheScrollBarCounts) {
  const CLocalRect bar = G().fScrollBar.GetRect();
  EXPECT_TRUE(G().IsOnScrollBar(CLocalPoint(bar.fLeft, bar.fTop)));
  EXPECT_FALSE(G().IsOnScrollBar(CLocalPoint(static_cast<int16_t>(bar.fLeft - 1), bar.fTop)));
  G().DoContextMenu(CLocalPoint(bar.fLeft, bar.fTop));
  EXPECT_TRUE(owner->fStored.empty());
}

}  // namespace
