// Random cable edits on random areas: whatever is connected, disconnected,
// moved or broken, the cables stay a forest with each connector once, a
// refused edit changes nothing, and re-rooting keeps every cable's colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Patch/CableTreeText.h"
#include "Patch/StandInModule.h"
#include "Robustness/FuzzSupport.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/PatchData.h"

namespace {

// Runs long series of random cable edits and examines the structure after every step. The first
// test works on whole areas through CPatchData, with modules behind the connectors; the second
// calls the operations of a bare CCableTree. Each step records the state, performs one operation
// and then has IsForest and FindAgreesWithScan judge the result. The recorded state also serves to
// check refusals, re-rooting and copies, and it appears in the failure messages.
constexpr unsigned char kModules = 8;

// Every cable as (lower end, higher end) with its colour.
using CableSet = std::map<std::tuple<unsigned, unsigned>, unsigned>;

// Module, number and direction occupy separate bits, so different connectors get different keys:
// module 2, number 1 gives 0x20101 as an output and 0x20100 as an input.
unsigned KeyOf(const CConnector& c) {
  return (unsigned{c.fModuleID} << 16) | (unsigned{c.fConnectorNo} << 8) | (c.fIsOutput ? 1u : 0u);
}

// Ordering the two ends makes the result independent of which one is the parent in the tree, so
// sets taken before and after a re-rooting can be compared directly.
CableSet Cables(CPatchData& data) {
  CableSet cables;
  for (CPatchData::CCableSegmentIterator it(data); !it.IsAtEnd(); ++it) {
    CCableSegmentSpec cable = *it;
    unsigned a = KeyOf(cable.fA);
    unsigned b = KeyOf(cable.fB);
    cables[{std::min(a, b), std::max(a, b)}] = cable.fColor;
  }
  return cables;
}

CConnector RandomConnector(fuzz::CRandom& random) {
  // Now and then a connector that does not exist.
  unsigned char module = static_cast<unsigned char>(random.Between(1, kModules + (random.OneIn(20) ? 1 : 0)));
  // Numbers 0 to 2 match the three inputs and three outputs the area test gives each module; the
  // rarer range up to 5 also yields numbers past them.
  unsigned char number = static_cast<unsigned char>(random.Below(random.OneIn(20) ? 6 : 3));
  return CConnector(module, number, random.OneIn(3));
}

// A connector that has a node, or a random one when the tree is empty.
CConnector ConnectorInTree(fuzz::CRandom& random, CPatchData& data) {
  std::vector<CConnector> nodes;
  for (CTree::CIterator it = data.fCableTree.begin(); it != data.fCableTree.end(); ++it) {
    nodes.push_back(*it);
  }
  return nodes.empty() ? RandomConnector(random) : random.Pick(nodes);
}

ECableColor RandomColor(fuzz::CRandom& random) { return static_cast<ECableColor>(random.Below(7)); }

// Moves every cable of `from` to `to`, as the move gesture does.
void MoveCables(CPatchData& data, const CConnector& from, const CConnector& to) {
  // The cables are gathered first because the deletions and connections below change the tree that
  // the iterator walks.
  std::vector<CCableSegmentSpec> cables;
  for (CPatchData::CCableSegmentIterator it(data); !it.IsAtEnd(); ++it) {
    CCableSegmentSpec cable = *it;
    if (cable.fA == from || cable.fB == from) cables.push_back(cable);
  }
  for (const CCableSegmentSpec& cable : cables) {
    CConnector other = cable.fA == from ? cable.fB : cable.fA;
    // The old cable goes before the new one comes. In a chain to - from - other, connecting to
    // with other first would close a loop.
    data.DeleteCable(cable);
    // A cable between the two connectors themselves would become a cable from `to` to itself, so
    // it is only deleted. With cables from-to and from-C, just to-C is left.
    if (other != to) data.ConnectCable(CCableSegmentSpec(to, other, cable.fColor));
  }
}

// Cuts a connector off from its net's base, as the break gesture does.
void BreakAt(CPatchData& data, const CConnector& connector) {
  CTree::CIterator node = data.fCableTree.find(CConnectorSpec(connector));
  if (node == data.fCableTree.end()) return;
  CConnectorSpec chain = data.GetCableChainID(CConnectorSpec(connector));
  CTree::CIterator source = data.fCableTree.find(chain);
  // With the chain's own connector as base, the parent of any other node is its neighbour on the
  // side of that base. Cutting the cable to the parent therefore separates the connector together
  // with everything beyond it.
  data.fCableTree.make_base(source);
  // Re-rooting has rearranged parents and children, so the node is looked up afresh.
  node = data.fCableTree.find(CConnectorSpec(connector));
  // The base has no parent, hence no cable to cut.
  if (node.IsBase()) return;
  data.DeleteCable(CCableSegmentSpec(*node, *node.get_parent(), node->fColor));
}

}  // namespace

TEST(CableTreeFuzz, RandomEditsKeepAForest) {
  fuzz::CRandom random(0xCAB1E5);
  for (int round = 0; round < 60; ++round) {
    CPatchData data(CPatchData::kDestroy, kPoly);
    for (unsigned char id = 1; id <= kModules; ++id) {
      auto* module = standin::Add(data, 10, id);
      module->fInputs = 3;
      module->fOutputColors = {kAudio, kControl, kLogic};
    }
    for (int step = 0; step < 200; ++step) {
      const std::string before = cabletext::Text(data.fCableTree, true);
      // The text serves for refused edits, which must change nothing; this set serves for
      // re-rooting, which may change the base but not the cables.
      const CableSet cablesBefore = Cables(data);
      std::string operation;
      try {
        switch (random.Below(6)) {
          case 0:
            operation = "connect";
            data.ConnectCable(CCableSegmentSpec(RandomConnector(random), RandomConnector(random),
                                                RandomColor(random)));
            break;
          case 1: {
            operation = "connect within the tree";
            // Both ends can lie in one net, or even be the same connector, which tries the
            // connections that would close a loop.
            data.ConnectCable(CCableSegmentSpec(ConnectorInTree(random, data),
                                                ConnectorInTree(random, data), RandomColor(random)));
            break;
          }
          case 2: {
            operation = "disconnect";
            CConnector a = ConnectorInTree(random, data);
            CTree::CIterator node = data.fCableTree.find(CConnectorSpec(a));
            // About three times in four this deletes a real cable, the one to the parent. A base,
            // or the remaining quarter, takes two connectors from the tree that need not share a
            // cable. The test against end comes first because an empty tree yields a connector
            // without a node.
            if (node != data.fCableTree.end() && !node.IsBase() && !random.OneIn(4)) {
              data.DeleteCable(CCableSegmentSpec(a, *node.get_parent(), kCableColorAudio));
            } else {
              data.DeleteCable(CCableSegmentSpec(a, ConnectorInTree(random, data), kCableColorAudio));
            }
            break;
          }
          case 3:
            operation = "move";
            MoveCables(data, ConnectorInTree(random, data), RandomConnector(random));
            break;
          case 4:
            operation = "break";
            BreakAt(data, ConnectorInTree(random, data));
            break;
          default: {
            operation = "re-root";
            CTree::CIterator node = data.fCableTree.find(CConnectorSpec(ConnectorInTree(random, data)));
            if (node != data.fCableTree.end()) data.fCableTree.make_base(node);
            ASSERT_EQ(Cables(data), cablesBefore) << "re-rooting changed a cable: " << before;
            break;
          }
        }
      } catch (XPatchError&) {
        // A refused single edit leaves the cables as they were. (A move
        // that fails half-way is several edits.)
        if (operation != "move") {
          ASSERT_EQ(cabletext::Text(data.fCableTree, true), before) << operation;
        }
      }
      std::string why;
      // Reached after a caught exception too, so even a move that stopped half-way must leave a
      // forest.
      ASSERT_TRUE(cabletext::IsForest(data.fCableTree, &why))
          << operation << " on " << before << ": " << why;
      ASSERT_TRUE(cabletext::FindAgreesWithScan(data.fCableTree, &why))
          << operation << " on " << before << ": " << why;
      // Every connector in the tree has a cable.
      for (CTree::CIterator it = data.fCableTree.begin(); it != data.fCableTree.end();
           it = data.fCableTree.next_tree(it)) {
        // The loop steps from base to base, and a base that is also a leaf is a net of one
        // connector without cables.
        if (operation != "move") {
          ASSERT_FALSE(it.IsLeaf()) << operation << " left a lone connector after " << before;
        }
      }
    }
  }
}

TEST(CableTreeFuzz, RandomTreeOperationsKeepAForest) {
  fuzz::CRandom random(0x7EE);
  for (int round = 0; round < 80; ++round) {
    CCableTree tree;
    unsigned char next = 1;
    for (int step = 0; step < 150; ++step) {
      std::vector<CTree::CIterator> nodes;
      for (CTree::CIterator it = tree.begin(); it != tree.end(); ++it) nodes.push_back(it);
      const std::string before = cabletext::Text(tree);
      CTree::CIterator pick = nodes.empty() ? tree.end() : random.Pick(nodes);
      // An empty tree has no node to pick, so only an insertion is possible then.
      switch (nodes.empty() ? 0 : random.Below(8)) {
        case 0:
          if (next < 250) tree.insert(random.OneIn(3) ? tree.end() : pick, cabletext::Key(next++));
          break;
        case 1:
          tree.erase(pick);
          break;
        case 2:
          tree.KeepTreeIntactErase(pick);
          break;
        case 3:
          tree.split(pick);
          break;
        case 4:
          tree.make_base(pick);
          break;
        case 5: {
          CTree::CIterator other = random.Pick(nodes);
          // Joining two nodes of one tree would make a loop, so the bases must differ.
          if (pick.get_base() != other.get_base()) tree.join(pick, other);
          break;
        }
        case 6: {
          CCableTree copy;
          copy.copy_from(tree);
          ASSERT_EQ(cabletext::Text(copy), before);
          break;
        }
        default: {
          // The cable iterators of any connector, present or not, stop.
          CConnectorSpec key = random.OneIn(4) ? cabletext::Key(255) : *pick;
          size_t visited = 0;
          for (CCableTree::CCompleteTreeIterator it(tree, key); !it.IsAtEnd(); ++it) ++visited;
          for (CCableTree::CCompleteBranchIterator it(tree, key); !it.IsAtEnd(); ++it) ++visited;
          // Each of the two iterators may visit a node at most once: a tree of 5 nodes allows 10
          // visits. Key 255 is never inserted, as insertion stops at 249, so it stands for the
          // absent connector.
          ASSERT_LE(visited, 2 * tree.size());
          break;
        }
      }
      std::string why;
      ASSERT_TRUE(cabletext::IsForest(tree, &why)) << before << ": " << why;
      ASSERT_TRUE(cabletext::FindAgreesWithScan(tree, &why)) << before << ": " << why;
    }
  }
}
