// Random area edits between different nets on random areas: each edit's
// redo bubble, then its undo bubble, then its redo again, is run on the
// area as the patch runs them. The cables stay a forest with each
// connector once, undo gives back exactly the cables and modules there
// were, and redo after undo gives the edited area again. (Colours are not
// compared: connecting a cable gives its colour to both ends' nodes, which
// a later delete does not take back.)

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Patch/AreaMolecules.h"
#include "Patch/CableTreeText.h"
#include "Patch/StandInModule.h"
#include "Robustness/FuzzSupport.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/PatchData.h"

namespace {

constexpr unsigned char kModules = 8;
constexpr unsigned char kPlain = 10;

unsigned KeyOf(const CConnector& c) {
  return (unsigned{c.fModuleID} << 16) | (unsigned{c.fConnectorNo} << 8) | (c.fIsOutput ? 1u : 0u);
}

// The cables by their two ends (with their colours when asked), and the
// modules present.
struct Snapshot {
  std::set<std::tuple<unsigned, unsigned, unsigned>> fCables;
  std::set<unsigned> fModules;
  bool operator==(const Snapshot& other) const {
    return fCables == other.fCables && fModules == other.fModules;
  }
};

Snapshot Take(CPatchData& data, bool withColours) {
  Snapshot snapshot;
  for (CPatchData::CCableSegmentIterator it(data); !it.IsAtEnd(); ++it) {
    CCableSegmentSpec cable = *it;
    unsigned a = KeyOf(cable.fA);
    unsigned b = KeyOf(cable.fB);
    snapshot.fCables.insert({std::min(a, b), std::max(a, b), withColours ? unsigned{cable.fColor} : 0u});
  }
  for (const CPatchModuleABC* module : data) snapshot.fModules.insert(module->fID);
  return snapshot;
}

CConnector RandomConnector(fuzz::CRandom& random, CPatchData& data) {
  std::vector<unsigned char> ids;
  for (const CPatchModuleABC* module : data) ids.push_back(module->fID);
  unsigned char module = random.Pick(ids);
  bool output = random.OneIn(3);
  return CConnector(module, static_cast<unsigned char>(random.Below(output ? 4 : 4)), output);
}

CConnector ConnectorInTree(fuzz::CRandom& random, CPatchData& data) {
  std::vector<CConnector> nodes;
  for (CTree::CIterator it = data.fCableTree.begin(); it != data.fCableTree.end(); ++it) {
    nodes.push_back(*it);
  }
  if (nodes.empty()) return RandomConnector(random, data);
  return random.Pick(nodes);
}

// The base of the connector's net, or null when it has no cables.
CTree::CNode* NetOf(CPatchData& data, const CConnector& c) {
  CTree::CIterator node = data.fCableTree.find(CConnectorSpec(c));
  return node == data.fCableTree.end() ? nullptr : node.get_base().fCurrentNode;
}

// The outputs of the connector's net, not counting `except`; a connector
// without cables counts itself.
int OutputsOf(CPatchData& data, const CConnector& c, const CConnector& except) {
  CTree::CIterator node = data.fCableTree.find(CConnectorSpec(c));
  if (node == data.fCableTree.end()) return c.fIsOutput && c != except ? 1 : 0;
  CTree::CIterator base = node.get_base();
  int count = 0;
  for (CTree::CIterator it = base, stop = data.fCableTree.next_tree(base); it != stop; ++it) {
    if (it->fIsOutput && CConnector(*it) != except) ++count;
  }
  return count;
}

bool InOtherNets(CPatchData& data, const CConnector& a, const CConnector& b) {
  if (a == b) return false;
  CTree::CNode* netA = NetOf(data, a);
  return netA == nullptr || netA != NetOf(data, b);
}

// A second connector in another net than `a`, or free; false after a few
// tries.
bool OtherConnector(fuzz::CRandom& random, CPatchData& data, const CConnector& a, CConnector& b) {
  for (int i = 0; i < 20; ++i) {
    b = random.OneIn(2) ? ConnectorInTree(random, data) : RandomConnector(random, data);
    if (InOtherNets(data, a, b)) return true;
  }
  return false;
}

enum EEdit { kConnect, kDisconnect, kMove, kBreak, kDeleteChain, kRecolour, kDeleteSelection };
const char* const kEditNames[] = {"connect",  "disconnect",      "move", "break", "delete chain",
                                  "recolour", "delete selection"};

// Builds one random edit on the area; false when none fits. With
// `oneSource` no net gets a second output.
bool BuildEdit(fuzz::CRandom& random, CPatchData& data, EEdit edit, bool oneSource,
               CUndoRedoPair& pair) {
  const CConnector none(0, 0, false);
  CConnector a = ConnectorInTree(random, data);
  CConnector b;
  switch (edit) {
    case kConnect:
      if (random.OneIn(3)) a = RandomConnector(random, data);
      if (!OtherConnector(random, data, a, b)) return false;
      if (oneSource && OutputsOf(data, a, none) + OutputsOf(data, b, none) > 1) return false;
      data.GetNewCableMolecules(pair, CCableSegmentSpec(a, b, kCableColorUser1));
      return true;
    case kDisconnect:
      data.GetDisconnectCableNodeMolecules(pair, a);
      return true;
    case kMove:
      if (!OtherConnector(random, data, a, b)) return false;
      if (oneSource && OutputsOf(data, a, a) + OutputsOf(data, b, none) > 1) return false;
      data.GetMoveCableNodeMolecules(pair, a, b);
      return true;
    case kBreak:
      data.GetBreakCableNodeMolecules(pair, a);
      return true;
    case kDeleteChain:
      data.GetDeleteCableChainMolecules(pair, a);
      return true;
    case kRecolour:
      data.GetRecolorCableMolecules(pair, a, static_cast<ECableColor>(random.Below(7)));
      return true;
    case kDeleteSelection: {
      if (data.size() < 2) return false;
      CPatchSelection selection;
      unsigned count = random.Between(1, 3);
      for (unsigned i = 0; i < count; ++i) {
        selection.AddToSelection(data.GetModule(RandomConnector(random, data).fModuleID));
      }
      data.GetDeleteSelectionMolecules(pair, selection);
      selection.ClearSelection();
      return true;
    }
  }
  return false;
}

void ExpectForest(CPatchData& data, const std::string& where) {
  std::string why;
  EXPECT_TRUE(cabletext::IsForest(data.fCableTree, &why)) << where << ": " << why;
  EXPECT_TRUE(cabletext::FindAgreesWithScan(data.fCableTree, &why)) << where << ": " << why;
  for (CTree::CIterator it = data.fCableTree.begin(); it != data.fCableTree.end(); ++it) {
    EXPECT_TRUE(data.IsModulePresent(it->fModuleID)) << where << ": cable on a deleted module";
  }
}

// Random edits on 150 areas; cables compared by their ends, and by their
// colours when asked.
void RunEdits(uint64_t seed, bool withColours) {
  fuzz::CRandom random(seed);
  int applied = 0;
  for (int area = 0; area < 150; ++area) {
    standin::CArea canvas(random.OneIn(2) ? kPoly : kMono);
    CPatchData& data = canvas.fData;
    for (unsigned char id = 1; id <= kModules; ++id) canvas.Add(kPlain, id, 0, id);

    for (int step = 0; step < 40; ++step) {
      // Areas first grow by connections, then take every kind of edit.
      const EEdit edit = step < 12 ? kConnect : static_cast<EEdit>(random.Below(7));
      if (edit == kDeleteSelection && !random.OneIn(4)) continue;
      // A recoloured branch is no longer the colour of its net's signal.
      if (withColours && edit == kRecolour) continue;
      const std::string where = "area " + std::to_string(area) + " step " + std::to_string(step) +
                                " " + kEditNames[edit] + " on " + cabletext::Text(data.fCableTree);
      CUndoRedoPair pair(false);
      if (!BuildEdit(random, data, edit, withColours, pair)) continue;

      const Snapshot before = Take(data, withColours);
      try {
        areamolecules::Apply(*pair.fRedo, data);
        ExpectForest(data, where + " after redo");
        const Snapshot after = Take(data, withColours);
        areamolecules::Apply(*pair.fUndo, data);
        ExpectForest(data, where + " after undo");
        EXPECT_TRUE(Take(data, withColours) == before)
            << where << "\nredo: " << areamolecules::Text(*pair.fRedo)
            << "\nundo: " << areamolecules::Text(*pair.fUndo);
        areamolecules::Apply(*pair.fRedo, data);
        ExpectForest(data, where + " after redo again");
        EXPECT_TRUE(Take(data, withColours) == after) << where;
      } catch (const XPatchError& error) {
        ADD_FAILURE() << where << ": " << error.GetErrorString()
                      << "\nredo: " << areamolecules::Text(*pair.fRedo)
                      << "\nundo: " << areamolecules::Text(*pair.fUndo);
        return;
      }
      if (::testing::Test::HasFailure()) return;
      ++applied;
      // Deleted modules come back now and then, so that areas keep some.
      if (data.size() < 3) {
        for (unsigned char id = 1; id <= kModules; ++id) {
          if (!data.IsModulePresent(id)) canvas.Add(kPlain, id, 0, id);
        }
      }
    }
  }
  EXPECT_GT(applied, 2500);
}

}  // namespace

TEST(AreaEditFuzz, RedoThenUndoRestoresTheCables) { RunEdits(0xA4EAED17, false); }

// With at most one output per net and no user colours, as the cable
// gestures leave an area, the colours come back too.
TEST(AreaEditFuzz, RedoThenUndoRestoresTheColours) { RunEdits(0x5EEDC0105, true); }
