/*
 * Checks the cable tree by parsing a tree from short text, editing or searching it, and comparing
 * the text it prints afterwards with the expected one. Most edits are table entries holding a
 * function that looks up its own nodes in the tree it is handed, so an entry can be written before
 * its tree exists. A shared runner searches before the edit and again after it, which exposes a
 * search index that outlived the edit, and also checks the parent links. Misuse is tested with a
 * recorder that catches the tree's assertion reports, together with a check that the tree or
 * iterator kept its state.
 */
#include "portable/Patch/CableTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Patch/CableTreeText.h"
#include "support/AssertionRecorder.h"

using cabletext::Fill;
using cabletext::Key;
using cabletext::Text;

namespace {

CCableTree Tree(const std::string& text) {
  CCableTree tree;
  Fill(tree, text);
  return tree;
}

// Looks for connector 0 only, so a node written with "#n" cannot be reached this way. A missing
// node is a non-fatal failure: the test runs on with `end()` as the result. When a connector
// occurs twice, this gives its first node in pre-order.
CTree::CIterator At(CTree& tree, unsigned char module, bool output = false) {
  CTree::CIterator it = tree.find(Key(module, output));
  EXPECT_NE(it, tree.end()) << "no node " << int(module);
  return it;
}

// Edits that take their iterators by reference, as table entries.
std::function<void(CCableTree&)> Split(unsigned char module) {
  // The node is looked up when the edit runs, not when the table is built. The named iterator is
  // needed because `split` takes a reference and cannot bind to the temporary that `At` returns.
  return [module](CCableTree& t) {
    CTree::CIterator it = At(t, module);
    t.split(it);
  };
}
std::function<void(CCableTree&)> MakeBase(unsigned char module) {
  return [module](CCableTree& t) {
    CTree::CIterator it = At(t, module);
    t.make_base(it);
  };
}
std::function<void(CCableTree&)> Join(unsigned char aModule, unsigned char bModule) {
  // The net of a is re-rooted at a and then hung below b as its last child. With a = 3 and b = 5,
  // "1(2(3)) 4(5) 6" becomes "4(5(3(2(1)))) 6": the chain 1, 2, 3 turns round and the net's old
  // place at the top level is gone.
  return [aModule, bModule](CCableTree& t) {
    CTree::CIterator a = At(t, aModule);
    CTree::CIterator b = At(t, bModule);
    t.join(a, b);
  };
}

// A tree before an edit and after it, as text.
struct EditCase {
  const char* name;
  const char* before;
  std::function<void(CCableTree&)> edit;
  const char* after;
};

// Searches before the edit build the index; the edit must drop it.
void RunEditCases(const std::vector<EditCase>& cases, bool withColor) {
  for (const EditCase& c : cases) {
    CCableTree tree = Tree(c.before);
    std::string why;
    EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << c.name << " before: " << why;
    c.edit(tree);
    EXPECT_EQ(Text(tree, withColor), c.after) << c.name;
    // `IsForest` also fails on a connector that occurs twice, so a table entry must not leave
    // twins behind. Input and output of one module count as different, which is why "7(2 3(7o))"
    // passes.
    EXPECT_TRUE(cabletext::IsForest(tree)) << c.name;
    EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << c.name << ": " << why;
  }
}

// `step` has to advance the same iterator that is passed as `it`, otherwise the loop never ends.
// Each entry reads node-parent/colour, so "3-2/2" is module 3 below module 2 with colour 2.
// Connector numbers and the output mark are left out.
std::vector<std::string> Cables(CCableTree::CCableIteratorABC& it,
                                 const std::function<void()>& step) {
  std::vector<std::string> cables;
  while (!it.IsAtEnd()) {
    CCableSegmentSpec cable = *it;
    cables.push_back(std::to_string(cable.fA.fModuleID) + "-" + std::to_string(cable.fB.fModuleID) +
                     "/" + std::to_string(cable.fColor));
    step();
  }
  return cables;
}

}  // namespace

TEST(CableTree, EmptyTree) {
  CCableTree tree;
  EXPECT_EQ(tree.begin(), tree.end());
  EXPECT_TRUE(tree.empty());
  EXPECT_EQ(tree.size(), 0u);
  EXPECT_EQ(tree.find(Key(0)), tree.end());  // the virtual base node is never a hit
  CCableTree other;
  tree.copy_from(other);
  EXPECT_TRUE(tree.empty());
}

TEST(CableTree, IteratorMoves) {
  CCableTree tree = Tree("1(2(3) 4) 5");
  CTree::CIterator three = At(tree, 3);
  EXPECT_EQ(three.get_child(), three);  // a leaf keeps the iterator
  EXPECT_EQ(three.get_sibling(), At(tree, 2));  // after the last child: the parent
  EXPECT_EQ(At(tree, 2).get_sibling(), At(tree, 4));
  EXPECT_EQ(three.get_base(), At(tree, 1));
  EXPECT_EQ(At(tree, 1).get_base(), At(tree, 1));
  EXPECT_TRUE(At(tree, 5).IsBase());
  EXPECT_FALSE(three.IsBase());
  EXPECT_EQ(At(tree, 1).ChildCount(), 2u);
  // The count includes the node itself: 2 and 4 are the two children of 1.
  EXPECT_EQ(At(tree, 4).SiblingCount(), 2u);
  EXPECT_EQ(At(tree, 1).get_leaf(), three);  // first leaf of the subtree
  EXPECT_EQ(three.get_leaf(), At(tree, 4));  // next leaf in pre-order
  EXPECT_EQ(At(tree, 5).get_leaf(), tree.end());
  EXPECT_EQ(tree.end().get_leaf(), tree.end());

  std::string order;
  for (CTree::CIterator it = tree.begin(); it != tree.end(); ++it) order += std::to_string(it->fModuleID);
  EXPECT_EQ(order, "12345");
  // `next_tree` skips everything below the node it starts from. From 1 it passes over 2, 3 and 4
  // to reach 5. From 3, the last child of 2, it has to climb before it finds 4.
  EXPECT_EQ(tree.next_tree(At(tree, 1)), At(tree, 5));
  EXPECT_EQ(tree.next_tree(At(tree, 5)), tree.end());
  EXPECT_EQ(tree.next_tree(At(tree, 3)), At(tree, 4));
  EXPECT_EQ(tree.size(), 5u);
}

TEST(CableTree, MisuseIsReportedAndHarmless) {
  CCableTree tree = Tree("1(2)");
  struct Case {
    const char* name;
    std::function<void(CCableTree&)> misuse;
  };
  const std::vector<Case> cases = {
      {"parent of end", [](CCableTree& t) { t.end().parent(); }},
      {"sibling of end", [](CCableTree& t) { t.end().sibling(); }},
      {"base of end", [](CCableTree& t) { t.end().base(); }},
      {"step back", [](CCableTree& t) { --t.begin(); }},
      {"erase end", [](CCableTree& t) { t.erase(t.end()); }},
  };
  // The cases share one tree, so each must leave it intact for the next one. A new recorder for
  // each case keeps an earlier report from satisfying a later check.
  for (const Case& c : cases) {
    testsupport::AssertionRecorder recorder;
    c.misuse(tree);
    EXPECT_TRUE(recorder.Contains("cableTree")) << c.name;
    EXPECT_EQ(Text(tree), "1(2)") << c.name;
  }
}

TEST(CableTree, FindIgnoresColourAndSearchesSubtrees) {
  CCableTree tree = Tree("1(2/3(3)) 4o(5)");
  // Node 2 was parsed with colour 3 and the key carries another colour, yet the search hits.
  EXPECT_EQ(tree.find(Key(2, false, kCableColorNoSignal)), At(tree, 2));
  EXPECT_EQ(tree.find(Key(4)), tree.end());  // input and output differ
  EXPECT_EQ(tree.find_partial(At(tree, 2), Key(3)), At(tree, 3));
  // The node where a partial search starts counts as part of its subtree.
  EXPECT_EQ(tree.find_partial(At(tree, 2), Key(2)), At(tree, 2));
  EXPECT_EQ(tree.find_partial(At(tree, 2), Key(5)), tree.end());  // other net
  EXPECT_EQ(tree.find_partial(At(tree, 3), Key(4, true)), tree.end());
}

// A plain tree may hold a connector twice; find answers its first node in
// pre-order, whichever comes first after an edit.
TEST(CableTree, FindAnswersTheFirstOfTwinNodes) {
  CCableTree tree = Tree("1(2) 3(1o 1)");
  std::string why;
  ASSERT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  CTree::CIterator first = tree.find(Key(1));
  ASSERT_TRUE(first.IsBase());
  // Splitting the base 1 moves its net to the end, so the twin below 3 now comes first in
  // pre-order. An index kept from the search above would still answer with the base.
  tree.split(first);
  EXPECT_EQ(Text(tree), "3(1o 1) 1(2)");
  EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  EXPECT_FALSE(tree.find(Key(1)).IsBase());
  CTree::CIterator twin = tree.find(Key(1));
  // Re-rooting the net of 3 at its twin gives "1(3(1o)) 1(2)", so the first node found is a base
  // again.
  tree.make_base(twin);
  EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  EXPECT_TRUE(tree.find(Key(1)).IsBase());
  // A join moves the other twin's net below this one, after it.
  tree.clear();
  Fill(tree, "1(2) 3(4(1))");
  ASSERT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  CTree::CIterator two = tree.find(Key(2));
  CTree::CIterator four = tree.find(Key(4));
  // The net "1(2)" is re-rooted to "2(1)" and becomes the last child of 4. The 1 that was already
  // below 4 therefore precedes the one that moved in, although the moved one was first before the
  // join.
  tree.join(two, four);
  EXPECT_EQ(Text(tree), "3(4(1 2(1)))");
  EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  // `four` was taken before the join and is still usable, because the join relinks nodes and
  // leaves 4 in place.
  EXPECT_EQ(tree.find(Key(1)).get_parent(), four);
  // Both twins are renamed: after this no node answers to 1, and the first 9 is the child of 4.
  EXPECT_TRUE(tree.ReplaceID(1, 9));
  EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  EXPECT_EQ(tree.find(Key(1)), tree.end());
  EXPECT_EQ(tree.find(Key(9)).get_parent(), four);
}

// A copy answers from its own nodes, never from the original's.
TEST(CableTree, CopyFindsItsOwnNodes) {
  CCableTree tree = Tree("1(2 3o) 4(5)");
  std::string why;
  ASSERT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  CCableTree copy(tree);
  ASSERT_TRUE(cabletext::FindAgreesWithScan(copy, &why)) << why;
  // Iterators compare by node, so an equal one would mean that the copy's index still points into
  // the original.
  for (CTree::CIterator it = tree.begin(); it != tree.end(); ++it) EXPECT_NE(copy.find(*it), it);
  tree.clear();
  EXPECT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << why;
  EXPECT_EQ(Text(copy), "1(2 3o) 4(5)");
}

// Re-rooting reverses only the path from the new base up to the old one, and each former parent
// becomes the last child of its former child. In "1(4 2(5 3 6))" with new base 3 the path is 3, 2,
// 1: node 2 loses 3, keeps 5 and 6 and gains 1, while 1 keeps 4. The result is "3(2(5 6 1(4)))".
TEST(CableTree, StructuralEdits) {
  const std::vector<EditCase> cases = {
      {"erase base: children become nets in its place", "9 1(2(5) 3 4) 8",
       [](CCableTree& t) { t.erase(At(t, 1)); }, "9 2(5) 3 4 8"},
      {"keep-intact erase: later children below the first", "9 1(2(5) 3(6) 4) 8",
       [](CCableTree& t) { t.KeepTreeIntactErase(At(t, 1)); }, "9 2(5 3(6) 4) 8"},
      {"keep-intact erase of an inner node is a plain erase", "1(2(3 4))",
       [](CCableTree& t) { t.KeepTreeIntactErase(At(t, 2)); }, "1(3 4)"},
      {"keep-intact erase of a base with one child", "1(2(3))",
       [](CCableTree& t) { t.KeepTreeIntactErase(At(t, 1)); }, "2(3)"},
      {"erase inner node: children in order at its place", "1(7 2(3 4) 8)",
       [](CCableTree& t) { t.erase(At(t, 2)); }, "1(7 3 4 8)"},
      {"insert at end: a new net last", "1(2)",
       [](CCableTree& t) { t.insert(t.end(), Key(3)); }, "1(2) 3"},
      {"push_back", "1", [](CCableTree& t) { t.push_back(Key(2)); }, "1 2"},
      {"insert below a node: last child", "1(2)",
       [](CCableTree& t) { t.insert(At(t, 1), Key(3)); }, "1(2 3)"},
      {"split inner node: its subtree becomes the last net", "1(2(3) 4) 5",
       Split(2),
       "1(4) 5 2(3)"},
      {"split of a base moves its net last", "1(2) 5",
       Split(1),
       "5 1(2)"},
      {"make_base on the leaf of a chain", "9 1(2(3)) 8",
       MakeBase(3),
       "9 3(2(1)) 8"},
      {"make_base keeps side branches in place", "1(4 2(5 3 6))",
       MakeBase(3),
       "3(2(5 6 1(4)))"},
      {"make_base on a base changes nothing", "1(2) 3",
       MakeBase(1),
       "1(2) 3"},
      {"join a deep leaf below another net", "1(2(3)) 4(5) 6",
       Join(3, 5),
       "4(5(3(2(1)))) 6"},
      {"join keeps the place of b's net", "4 1(2)",
       Join(4, 2),
       "1(2(4))"},
      {"erase_tree keeps the node", "1(2(3) 4) 5",
       [](CCableTree& t) { t.erase_tree(At(t, 1)); }, "1 5"},
      {"clear", "1(2(3) 4) 5", [](CCableTree& t) { t.clear(); }, ""},
      {"replace id", "1(2 3(1o))",
       [](CCableTree& t) { EXPECT_TRUE(t.ReplaceID(1, 7)); }, "7(2 3(7o))"},
      {"replace id with no such node changes nothing", "1(2)",
       [](CCableTree& t) { EXPECT_FALSE(t.ReplaceID(5, 7)); }, "1(2)"},
  };
  // Colours are left out of the comparison because these trees give none and every parsed node has
  // the default.
  RunEditCases(cases, false);
}

TEST(CableTree, EraseReturnsTheFollowingNode) {
  CCableTree tree = Tree("1(2(3 4) 5)");
  // Erasing 2 lifts 3 and 4 into its place, so the following node is its former first child. Node
  // 3 survives the erase, so it does not matter which of the two arguments is evaluated first.
  EXPECT_EQ(tree.erase(At(tree, 2)), At(tree, 3));
  EXPECT_EQ(tree.erase(At(tree, 5)), tree.end());
}

TEST(CableTree, JoinWithinOneNetIsRefused) {
  // The pairs are a node with its ancestor, a node with its descendant, and a node with itself. A
  // join in any of them would close a loop, which a tree cannot hold.
  for (const auto& [aModule, bModule] : std::vector<std::pair<int, int>>{{3, 1}, {1, 3}, {2, 2}}) {
    CCableTree tree = Tree("1(2(3)) 4");
    CTree::CIterator a = At(tree, static_cast<unsigned char>(aModule));
    CTree::CIterator b = At(tree, static_cast<unsigned char>(bModule));
    testsupport::AssertionRecorder recorder;
    tree.join(a, b);
    EXPECT_EQ(recorder.Count(), 1);
    EXPECT_EQ(Text(tree), "1(2(3)) 4");
  }
}

// Re-rooting leaves every cable with the colour it had.
TEST(CableTree, ColoursStayWithTheirCables) {
  // A node's colour belongs to the cable to its parent, so re-rooting must shift colours along the
  // reversed path. In "1/0(2/1(3/2) 4/4)" cable 3-2 has colour 2. Once 3 is the base, that cable
  // is stored at node 2, and 2-1 moves its colour 1 to node 1. The old base's colour, which
  // belongs to no cable, goes to the new base.
  const std::vector<EditCase> cases = {
      {"make_base", "1/0(2/1(3/2) 4/4)",
       MakeBase(3),
       "3/0(2/2(1/1(4/4)))"},
      {"make_base and back restores everything", "1/5(2/1(3/2))",
       [](CCableTree& t) {
         // After this step the tree is "3/5(2/2(1/1))": the base colour 5 waits at node 3, and the
         // second step can bring it back to 1.
         MakeBase(3)(t);
         MakeBase(1)(t);
       },
       "1/5(2/1(3/2))"},
      {"join: a's colour is the new cable's", "1/0(2/1(3/2)) 7/0(8/3)",
       Join(3, 8),
       "7/0(8/3(3/2(2/2(1/1))))"},
      {"recolour a subtree", "1/0(2/1(3/2) 4/4)",
       [](CCableTree& t) { t.RecolorTree(At(t, 2), kCableColorNoSignal); },
       "1/0(2/6(3/6) 4/4)"},
  };
  RunEditCases(cases, true);
}

TEST(CableTree, CopiesAreDeepAndAppend) {
  CCableTree source = Tree("1/1(2/2) 3o/3(4/4)");
  CCableTree copy(source);
  EXPECT_EQ(Text(copy, true), "1/1(2/2) 3o/3(4/4)");
  copy.find(Key(2))->fColor = kCableColorNoSignal;
  EXPECT_EQ(Text(source, true), "1/1(2/2) 3o/3(4/4)");

  // Into a tree that has nets, the copies come after them.
  CCableTree target = Tree("9(8)");
  target.copy_from(source);
  EXPECT_EQ(Text(target), "9(8) 1(2) 3o(4)");

  CCableTree below = Tree("9");
  // The source node may belong to another tree. Its whole subtree is copied below the given node
  // rather than beside it.
  below.copy(At(source, 3, true), below.begin());
  EXPECT_EQ(Text(below), "9(3o(4))");
}

TEST(CableTree, CableIterators) {
  // Net 1 with base 1: 2 below 1, 3 and 6 below 2, 4 below 3; net 5 beside.
  const char* text = "1/0(2/1(3/2(4/3) 6/4) 7/5) 5(9)";
  struct Case {
    const char* name;
    int kind;  // 0 complete, 1 branch, 2 partial
    unsigned char connector;
    std::vector<std::string> cables;
  };
  // The kinds differ in where the walk starts. From 3, a complete walk covers the whole net. A
  // branch walk climbs to 2, the head just below the base, and so leaves out 7-1. A partial walk
  // takes only cables strictly below its connector, so from 2 it omits 2-1.
  const std::vector<Case> cases = {
      {"complete from a leaf", 0, 4, {"2-1/1", "3-2/2", "4-3/3", "6-2/4", "7-1/5"}},
      {"complete from the base", 0, 1, {"2-1/1", "3-2/2", "4-3/3", "6-2/4", "7-1/5"}},
      {"branch of the base is the whole net", 1, 1, {"2-1/1", "3-2/2", "4-3/3", "6-2/4", "7-1/5"}},
      {"branch two levels down starts at its head", 1, 3, {"2-1/1", "3-2/2", "4-3/3", "6-2/4"}},
      {"branch of a one-cable head", 1, 7, {"7-1/5"}},
      {"partial below an inner node", 2, 2, {"3-2/2", "4-3/3", "6-2/4"}},
      {"complete of the last net", 0, 9, {"9-5/0"}},
      {"complete of a connector in no net", 0, 42, {}},
      {"branch of a connector in no net", 1, 42, {}},
      {"partial of a connector in no net", 2, 42, {}},
  };
  for (const Case& c : cases) {
    CCableTree tree = Tree(text);
    testsupport::AssertionRecorder recorder;
    std::vector<std::string> cables;
    if (c.kind == 0) {
      CCableTree::CCompleteTreeIterator it(tree, Key(c.connector));
      cables = Cables(it, [&] { ++it; });
    } else if (c.kind == 1) {
      CCableTree::CCompleteBranchIterator it(tree, Key(c.connector));
      cables = Cables(it, [&] { ++it; });
    } else {
      CCableTree::CPartialTreeIterator it(tree, Key(c.connector));
      cables = Cables(it, [&] { ++it; });
    }
    EXPECT_EQ(cables, c.cables) << c.name;
    // A connector that is in no net gives an empty walk and is not reported as misuse.
    EXPECT_TRUE(recorder.None()) << c.name;
  }
}

TEST(CableTree, CableIteratorMisuse) {
  CCableTree tree = Tree("1(2)");
  {
    testsupport::AssertionRecorder recorder;
    CCableTree::CPartialTreeIterator it(tree, Key(2));  // a leaf has no cable below
    EXPECT_TRUE(it.IsAtEnd());
    EXPECT_TRUE(recorder.Contains("650"));
  }
  struct Case {
    const char* line;
    std::function<void()> step;
  };
  CCableTree::CCompleteTreeIterator complete(tree, Key(1));
  CCableTree::CCompleteBranchIterator branch(tree, Key(1));
  CCableTree::CPartialTreeIterator partial(tree, Key(1));
  // The tree has a single cable, so one step brings each iterator to its end. The steps in the
  // loop below then go past it, and each must be reported.
  ++complete;
  ++branch;
  ++partial;
  for (const Case& c : std::vector<Case>{{"603", [&] { ++complete; }},
                                         {"638", [&] { ++branch; }},
                                         {"663", [&] { ++partial; }}}) {
    testsupport::AssertionRecorder recorder;
    c.step();
    EXPECT_TRUE(recorder.Contains(c.line)) << c.line;
  }
  // Stepping past the end leaves the iterators at their end.
  EXPECT_TRUE(complete.IsAtEnd() && branch.IsAtEnd() && partial.IsAtEnd());
}

TEST(CableTree, DebugPrintChangesNothing) {
  CCableTree tree = Tree("1(2(3)) 4");
  tree.DebugPrint();
  EXPECT_EQ(Text(tree), "1(2(3)) 4");
}
