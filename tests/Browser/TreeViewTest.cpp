// The tree container (pre-order walk, appending, erasing) and the tree
// view built on it: layout with indentation, opening and closing rows by
// their triangles, children supplied on the first opening, clicks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "portable/Browser/AutoToggelTriangelView.h"
#include "portable/Browser/BrowserRows.h"
#include "portable/Browser/TreeView.h"
#include "portable/Browser/TreeViewItem.h"
#include "portable/Utility/BrelinTree.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// ------------------------------------------------------------ the container

using TIntTree = CBrelinTree<int>;

// Checks a pre-order tree container on plain integers, then a tree view whose rows are opened,
// clicked and erased in a test window. Container tests compare a walk from Begin to End with the
// expected values. In the view tests, Node and Leaf insert an item and leave its position in
// fLast; a test copies that position before the next insertion replaces it, and passes the copy as
// parent. After inserting rows or calling ExpandNode directly, MacPositionTreeViewItems has to run
// before rectangles are compared, while a click on an expander lays the rows out by itself.
std::vector<int> Walk(const TIntTree& tree) {
  std::vector<int> values;
  for (auto it = tree.Begin(); it != tree.End(); it++) values.push_back(*it);
  return values;
}

TEST(BrelinTreeTest, EmptyTreeBeginsAtItsEnd) {
  TIntTree tree;
  EXPECT_TRUE(tree.Begin() == tree.End());
  auto it = tree.Begin();
  // Stepping at the end must stay there, since the comparison below still expects End.
  it++;  // nothing to step over
  EXPECT_TRUE(it == tree.End());
  EXPECT_EQ(0, tree.GetNumberOfNodes());
}

TEST(BrelinTreeTest, ValuesComeOutInPreOrder) {
  TIntTree tree;
  tree.InsertRootBack(1);
  auto second = tree.InsertRootBack(2);
  tree.InsertRootBack(3);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Walk(tree));

  // Added after root 3, yet 20 comes out before it: a node's descendants follow the node directly,
  // whatever the order of insertion.
  auto child = tree.InsertBack(second, 20);
  tree.InsertBack(second, 21);
  // Goes below 20 and therefore comes out before 21, the next sibling of 20.
  tree.InsertBack(child, 200);
  EXPECT_EQ((std::vector<int>{1, 2, 20, 200, 21, 3}), Walk(tree));
  EXPECT_EQ(6, tree.GetNumberOfNodes());

  // The post-increment answers the place it left.
  auto it = tree.Begin();
  EXPECT_EQ(1, *(it++));
  EXPECT_EQ(2, *it);
}

TEST(BrelinTreeTest, ErasingAtAFirstChildRemovesItsSiblingsAndDescendants) {
  TIntTree tree;
  tree.InsertRootBack(1);
  auto second = tree.InsertRootBack(2);
  tree.InsertRootBack(3);
  auto child = tree.InsertBack(second, 20);
  tree.InsertBack(second, 21);
  tree.InsertBack(child, 200);
  // Erasing at 20 also takes 21, its later sibling, and 200, its child: six nodes become three.
  // The parent's position stays usable, as the HasChildren call shows.
  tree.Erase(child);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Walk(tree));
  EXPECT_EQ(3, tree.GetNumberOfNodes());
  EXPECT_FALSE(second.HasChildren());

  tree.Erase(tree.End());  // the sentinel stays
  EXPECT_EQ(3, tree.GetNumberOfNodes());
  // The first root goes with its later siblings, which empties the whole tree.
  tree.Erase(tree.Begin());
  EXPECT_TRUE(tree.Begin() == tree.End());
  EXPECT_EQ(0, tree.GetNumberOfNodes());
  tree.InsertRootBack(7);  // usable again
  EXPECT_EQ((std::vector<int>{7}), Walk(tree));
}

// ------------------------------------------------------------ the view

struct SItem : CMacTreeItem {
  // Keeps a name for the test's own use; the text for the row is passed to the tree separately.
  explicit SItem(std::string name) : fName(std::move(name)) {}
  std::string fName;
};

class CRecordingTree : public CTreeView {
 public:
  using CTreeView::CTreeView;
  // Erases while the object is still a CRecordingTree. Once this body ends, virtual calls resolve
  // to CTreeView and no longer reach the overrides.
  ~CRecordingTree() override { Erase(); }
  // The position is that of the row being opened, so fOnEmpty can insert children below it. With
  // no function set, the call is counted and the row gets no children.
  void EmptyExpanderClickedAction(TIterator& position) override {
    ++fEmptyOpenings;
    if (fOnEmpty) fOnEmpty(position);
  }
  void ItemSecondClickedAction(CABCTreeItem* item) override { fSecondClicked.push_back(item); }

  std::function<void(TIterator&)> fOnEmpty;
  int fEmptyOpenings = 0;
  std::vector<CABCTreeItem*> fSecondClicked;
};

// The tree is 280 pixels high, enough for the few rows these tests lay out without scrolling.
const CLocalRect kTreeRect(10, 20, 210, 300);

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    fWindow = std::make_unique<CTestWindow>(300, 320);
    fTree = std::make_unique<CRecordingTree>(fWindow->GetRootView());
    fTree->Position(&kTreeRect);
  }
  void TearDown() override {
    fTree.reset();
    fWindow.reset();
  }

  // Without a parent the row goes in at the top level. Leaf works the same way through
  // InsertChild.
  SItem* Node(const std::string& name, CTreeView::TIterator* parent = nullptr) {
    auto* item = new SItem(name);
    fLast = parent ? fTree->InsertNode(*parent, item, name, CABCIcon()) : fTree->InsertNode(item, name, CABCIcon());
    return item;
  }
  SItem* Leaf(const std::string& name, CTreeView::TIterator* parent = nullptr) {
    auto* item = new SItem(name);
    fLast = parent ? fTree->InsertChild(*parent, item, name, CABCIcon()) : fTree->InsertChild(item, name, CABCIcon());
    return item;
  }
  static int16_t Top(const SItem* item) { return item->fItem->GetRect().fTop; }
  // Row 2, for example, has its top at 20 + 2 * 19 = 58.
  static int16_t RowTop(int row) { return int16_t(kTreeRect.fTop + row * kListRowHeight); }
  // Judged by geometry alone: a row counts as hidden if it does not overlap the tree, whether it
  // was never placed or was moved away by closing its parent.
  static bool Hidden(const SItem* item) {
    CLocalRect rect = item->fItem->GetRect();
    return !rect.Intersect(kTreeRect);
  }
  // Clicks the row's triangle; the scripted mouse releases it there.
  void ClickTriangle(SItem* item) {
    const CLocalPoint at = Middle(item->fItem->GetTriangle()->GetRect());
    CScriptedMouse mouse;
    // The script is filled before Click, because the release is looked up while the click is being
    // handled.
    mouse.Hold(at.fX, at.fY);
    fTree->Click(ClickAt(at.fX, at.fY));
  }

  std::unique_ptr<CTestWindow> fWindow;
  std::unique_ptr<CRecordingTree> fTree;
  CTreeView::TIterator fLast;
};

TEST_F(TreeViewTest, EmptyTreeLaysOutNothing) {
  EXPECT_TRUE(fTree->Begin() == fTree->End());
  fTree->MacPositionTreeViewItems();
  fTree->Erase();
  EXPECT_EQ(0, fTree->CountSubViews());
}

TEST_F(TreeViewTest, ClosedRowsHideTheirChildrenAndOpenRowsIndentThem) {
  SItem* a = Node("a");
  // A copy, since the insertion of a1 overwrites fLast.
  auto aPos = fLast;
  SItem* a1 = Node("a1", &aPos);
  auto a1Pos = fLast;
  SItem* a1x = Leaf("a1x", &a1Pos);
  SItem* a2 = Leaf("a2", &aPos);
  SItem* b = Leaf("b");

  fTree->MacPositionTreeViewItems();
  EXPECT_EQ(RowTop(0), Top(a));
  EXPECT_EQ(RowTop(1), Top(b));
  EXPECT_TRUE(Hidden(a1));  // never placed

  // ExpandNode alone moves nothing. The layout below brings the tops to 39 for a1, 58 for a1x, 77
  // for a2 and 96 for b.
  a->fItem->ExpandNode(true);
  a1->fItem->ExpandNode(true);
  fTree->MacPositionTreeViewItems();
  EXPECT_EQ(RowTop(1), Top(a1));
  EXPECT_EQ(RowTop(2), Top(a1x));
  EXPECT_EQ(RowTop(3), Top(a2));
  EXPECT_EQ(RowTop(4), Top(b));
  EXPECT_EQ(2, a1x->fItem->GetDisplayColumn());
  // Depth 2 draws its icon 32 pixels further right; the triangle stays.
  EXPECT_EQ(a->fItem->GetIconRect().fLeft + 32, a1x->fItem->GetIconRect().fLeft);
  EXPECT_EQ(a->fItem->GetTriangle()->GetRect().fLeft, a1->fItem->GetTriangle()->GetRect().fLeft);
  EXPECT_EQ(a->fItem->GetRect().fLeft + 3, a->fItem->GetTriangle()->GetRect().fLeft);
  EXPECT_EQ(a->fItem->GetRect().fTop + 4, a->fItem->GetTriangle()->GetRect().fTop);

  // Closing a1 hides exactly its child; the rows after it move up by one row.
  fTree->MacExpanderClicked(*a1->fItem);
  EXPECT_FALSE(a1->fItem->IsExpanded());
  EXPECT_TRUE(Hidden(a1x));
  // With a1x gone, a2 moves from 77 to 58 and b from 96 to 77, without a separate layout call.
  EXPECT_EQ(RowTop(2), Top(a2));
  EXPECT_EQ(RowTop(3), Top(b));

  // Opening it again keeps the child made before.
  fTree->MacExpanderClicked(*a1->fItem);
  EXPECT_TRUE(a1->fItem->IsExpanded());
  EXPECT_EQ(RowTop(2), Top(a1x));
  // Row a1 had a child on both clicks, so the tree never had to ask for one.
  EXPECT_EQ(0, fTree->fEmptyOpenings);
}

TEST_F(TreeViewTest, OpeningAnEmptyRowAsksForItsChildrenOnce) {
  SItem* folder = Node("folder");
  SItem* after = Leaf("after");
  // Inserts during the click, through the position handed in; the click then opens the row and
  // lays out the new child.
  fTree->fOnEmpty = [&](CTreeView::TIterator& position) {
    auto* item = new SItem("inside");
    fTree->InsertChild(position, item, "inside", CABCIcon());
  };
  fTree->MacPositionTreeViewItems();
  ClickTriangle(folder);
  EXPECT_EQ(1, fTree->fEmptyOpenings);
  EXPECT_TRUE(folder->fItem->IsExpanded());
  // The triangle has a status of its own, which has to agree with the state of the row.
  EXPECT_TRUE(folder->fItem->GetTriangle()->GetStatus());
  // The new child takes row 1 and pushes "after" to row 2.
  EXPECT_EQ(RowTop(2), Top(after));

  ClickTriangle(folder);  // closes
  EXPECT_FALSE(folder->fItem->IsExpanded());
  EXPECT_EQ(RowTop(1), Top(after));
  ClickTriangle(folder);  // opens with the child it has
  EXPECT_EQ(1, fTree->fEmptyOpenings);
  EXPECT_TRUE(folder->fItem->IsExpanded());
}

TEST_F(TreeViewTest, AnEmptyRowThatGetsNoChildrenStaysClosed) {
  SItem* folder = Node("empty");
  fTree->MacPositionTreeViewItems();
  ClickTriangle(folder);
  // The tree did ask, but fOnEmpty is not set here, so nothing was inserted and there is nothing
  // to open.
  EXPECT_EQ(1, fTree->fEmptyOpenings);
  EXPECT_FALSE(folder->fItem->IsExpanded());
  EXPECT_FALSE(folder->fItem->GetTriangle()->GetStatus());  // shows closed
}

TEST_F(TreeViewTest, ReleasingTheMouseOffTheTriangleOpensNothing) {
  SItem* folder = Node("folder");
  fTree->MacPositionTreeViewItems();
  const CLocalPoint at = Middle(folder->fItem->GetTriangle()->GetRect());
  CScriptedMouse mouse;
  mouse.Hold(at.fX, at.fY);
  // The press is on the triangle, but the last position is 100 pixels to its right, and that one
  // decides.
  mouse.Hold(int16_t(at.fX + 100), at.fY);
  fTree->Click(ClickAt(at.fX, at.fY));
  EXPECT_EQ(0, fTree->fEmptyOpenings);
  EXPECT_FALSE(folder->fItem->IsExpanded());
}

TEST_F(TreeViewTest, SingleClickSelectsAndDoubleClickActsOnce) {
  SItem* a = Leaf("a");
  SItem* b = Leaf("b");
  fTree->MacPositionTreeViewItems();
  const CLocalPoint onA = Middle(a->fItem->GetRect());
  fTree->Click(ClickAt(onA.fX, onA.fY));
  EXPECT_EQ(a->fItem, fTree->GetSelection());
  EXPECT_TRUE(fTree->fSecondClicked.empty());

  const CLocalPoint onB = Middle(b->fItem->GetRect());
  // No single click on b comes first, so the double click must also move the selection from a.
  fTree->Click(CClickSpec(CClickSpec::kDoubleClick, onB.fX, onB.fY, 0, CModifierKeyStatus()));
  ASSERT_EQ(1u, fTree->fSecondClicked.size());
  EXPECT_EQ(b, fTree->fSecondClicked[0]);
  EXPECT_EQ(b->fItem, fTree->GetSelection());
  EXPECT_FALSE(a->fItem->IsSelected());
}

TEST_F(TreeViewTest, EraseDropsTheSelectionWithTheRows) {
  SItem* a = Leaf("a");
  fTree->MacPositionTreeViewItems();
  const CLocalPoint onA = Middle(a->fItem->GetRect());
  fTree->Click(ClickAt(onA.fX, onA.fY));
  fTree->Erase();
  EXPECT_EQ(nullptr, fTree->GetSelection());
  EXPECT_EQ(0, fTree->CountSubViews());
  Leaf("again");
  fTree->MacPositionTreeViewItems();
  // One subview for the one new row shows that nothing was left from before Erase.
  EXPECT_EQ(1, fTree->CountSubViews());
}

TEST_F(TreeViewTest, TheBaseViewAssertsWhenAnEmptyRowIsOpened) {
  CTreeView plain(fWindow->GetRootView());
  plain.Position(&kTreeRect);
  auto* item = new SItem("x");
  plain.InsertNode(item, "x", CABCIcon());
  plain.MacPositionTreeViewItems();
  // Installed just before the click, so that the count covers the click and not the set-up.
  testsupport::AssertionRecorder recorder;
  plain.MacExpanderClicked(*item->fItem);
  EXPECT_EQ(1, recorder.Count());
  EXPECT_FALSE(item->fItem->IsExpanded());
  // A plain CTreeView is used here, so the test erases the rows itself, as CRecordingTree does in
  // its destructor.
  plain.Erase();
}

}  // namespace
