// Cable gestures and module deletions as undo/redo pairs: the molecules in
// running order, and that redo then undo gives the area its cables back.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Patch/AreaMolecules.h"
#include "Patch/CableTreeText.h"
#include "Patch/StandInModule.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Patch/PatchData.h"

using areamolecules::Text;

namespace {

// The module type that every module of an `Area` gets; the undo test below compares it with the
// type stored in the molecules.
constexpr unsigned char kPlain = 10;

// Cables as a set of "low-high/colour", independent of the tree's shape.
std::set<std::string> CableSet(CPatchData& data) {
  std::set<std::string> cables;
  for (CPatchData::CCableSegmentIterator it(data); !it.IsAtEnd(); ++it) {
    std::string a = areamolecules::End((*it).fA);
    std::string b = areamolecules::End((*it).fB);
    // The ends are put in text order, so "3-1o" and "1o-3" both become "1o-3". This matters
    // because an undo may rebuild a net with another base, which swaps node and parent although
    // the cables are the same.
    if (b < a) std::swap(a, b);
    cables.insert(a + "-" + b + "/" + std::to_string((*it).fColor));
  }
  return cables;
}

// An area of modules 1 to 9, each with 4 inputs and outputs 0 (audio) and
// 1 (control), and the cables of `tree`.
struct Area {
  explicit Area(const std::string& tree) : fArea(kPoly) {
    // The row equals the module's id, which lets a test recognise a restored position: module 2
    // must come back at row 2.
    for (unsigned char id = 1; id <= 9; ++id) {
      standin::CModule* module = fArea.Add(kPlain, id, 0, id);
      // A cable's expected signal colour follows from this list: output 0 gives audio, printed as
      // 0, and output 1 gives control, printed as 1.
      module->fOutputColors = {kAudio, kControl};
    }
    // The tree is filled directly and not through `ConnectCable`, so base, child order and colours
    // are exactly as the case wrote them, even a colour that does not fit the net's signal.
    cabletext::Fill(fArea.fData.fCableTree, tree);
  }
  CPatchData& Data() { return fArea.fData; }
  standin::CArea fArea;
};

struct Case {
  const char* name;
  const char* tree;
  // Fills the pair from the area's data. The molecules are not applied here; `Check` does that
  // later.
  std::function<void(CPatchData&, CUndoRedoPair&)> build;
  const char* redo;
  const char* undo;
  // The cables after redo, as node-parent/colour in walk order, when given.
  const char* after = nullptr;
};

// Builds the pair, checks its molecules, then runs redo and undo on the
// area: the cables come back as they were.
void Check(const Case& c) {
  Area area(c.tree);
  CUndoRedoPair pair(false);
  c.build(area.Data(), pair);
  EXPECT_EQ(Text(*pair.fRedo), c.redo) << c.name;
  EXPECT_EQ(Text(*pair.fUndo), c.undo) << c.name;

  // Taken after the build, which may already have re-rooted a net. The set ignores the tree's
  // shape, so this does not disturb the comparison.
  const std::set<std::string> before = CableSet(area.Data());
  areamolecules::Apply(*pair.fRedo, area.Data());
  if (c.after != nullptr) {
    EXPECT_EQ(areamolecules::Cables(area.Data()), c.after) << c.name;
  }
  EXPECT_TRUE(cabletext::IsForest(area.Data().fCableTree)) << c.name;
  // Undo runs on the data that redo left, so its molecules must reverse the redo's from last to
  // first.
  areamolecules::Apply(*pair.fUndo, area.Data());
  EXPECT_TRUE(cabletext::IsForest(area.Data().fCableTree)) << c.name;
  EXPECT_EQ(CableSet(area.Data()), before) << c.name;
}

CConnector In(unsigned char id, unsigned char no = 0) { return CConnector(id, no, false); }
CConnector Out(unsigned char id, unsigned char no = 0) { return CConnector(id, no, true); }

}  // namespace

TEST(PatchAreaEdits, Disconnect) {
  auto disconnect = [](CConnector c) {
    return [c](CPatchData& d, CUndoRedoPair& p) { d.GetDisconnectCableNodeMolecules(p, c); };
  };
  // Neighbours of the removed connector are joined again so that the rest of the net keeps its
  // signal. In "2(3 4(1o))" the output lies beyond 4, so 4 takes the place of 2: cable 3-2 is
  // replaced by 4-3, and 4-2 goes. When the output itself is removed no signal is left, so the
  // cables turn to colour 6 before they are deleted and 2 is joined to 3 in that colour.
  const std::vector<Case> cases = {
      {"middle of output chain O, B, C", "1o(2(3))", disconnect(In(2)),
       "del 2-1o, del 3-2, con 1o-3/0", "del 1o-3, con 3-2/0, con 2-1o/0", "3-1o/0"},
      {"leaf", "1o(2 3)", disconnect(In(3)), "del 3-1o", "con 3-1o/0"},
      {"output joins its neighbours without signal", "1o(2 3)", disconnect(Out(1)),
       "rec 2-1o/6, rec 3-1o/6, del 2-1o, del 3-1o, con 2-3/6",
       "del 2-3, con 3-1o/0, con 2-1o/0, rec 3-1o/0, rec 2-1o/0", "2-3/6"},
      {"base input: the child toward the output takes its place", "2(3 4(1o))", disconnect(In(2)),
       "del 3-2, con 4-3/0, del 4-2", "con 4-2/0, del 4-3, con 3-2/0"},
      {"inner node with the output below it", "5(2(1o) 3)", disconnect(In(2)),
       "del 2-5, con 1o-5/0, del 1o-2", "con 1o-2/0, del 1o-5, con 2-5/0"},
      {"no cables", "1o(2)", disconnect(In(4)), "", ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(PatchAreaEdits, NewCableColours) {
  auto connect = [](CConnector a, CConnector b) {
    return [a, b](CPatchData& d, CUndoRedoPair& p) {
      // The colour asked for is the same in each case, but the expected one comes from the nets:
      // 6, no signal, when neither end has an output, otherwise the colour of the output's signal.
      d.GetNewCableMolecules(p, CCableSegmentSpec(a, b, kCableColorUser2));
    };
  };
  // A net that gains a signal is recoloured before the new cable is made, and undo removes the
  // cable before it gives the old colours back. For "6(7/4)" joined to a control net, 7-6 goes
  // from 4 to 1, then 6-2 is made with 1; undo deletes 6-2 and sets 7-6 to 4.
  const std::vector<Case> cases = {
      {"two free inputs", "", connect(In(4), In(5)), "con 4-5/6", "del 4-5"},
      {"nets without output", "2(3/6) 4(5/6)", connect(In(3), In(5)), "con 3-5/6", "del 3-5"},
      {"output to free input takes its signal", "", connect(Out(1, 1), In(4)), "con 1o#1-4/1",
       "del 1o#1-4"},
      {"output recolours a net without output", "2(3)", connect(Out(1, 1), In(3)),
       "rec 3-2/1, con 1o#1-3/1", "del 1o#1-3, rec 3-2/0", "3-1o#1/1 2-3/1"},
      {"input of a net with output, first end", "1o#1(2/1)", connect(In(2), In(5)), "con 2-5/1",
       "del 2-5"},
      {"input of a net with output, second end", "1o#1(2/1) 6(7/4)", connect(In(6), In(2)),
       "rec 7-6/1, con 6-2/1", "del 6-2, rec 7-6/4"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(PatchAreaEdits, RecolourAndDeleteChain) {
  const std::vector<Case> cases = {
      {"recolour the branch of an inner node", "1o(2(3) 4)",
       [](CPatchData& d, CUndoRedoPair& p) {
         // The branch is the part of the net that hangs from one child of the base. Starting at 3
         // it climbs to 2 and takes 2-1o and 3-2, but not 4-1o. Deleting a chain, below, has the
         // same extent.
         d.GetRecolorCableMolecules(p, In(3), kCableColorUser1);
       },
       "rec 2-1o/4, rec 3-2/4", "rec 3-2/0, rec 2-1o/0"},
      {"recolour at the base: the whole net", "1o(2 4)",
       [](CPatchData& d, CUndoRedoPair& p) {
         d.GetRecolorCableMolecules(p, Out(1), kCableColorUser1);
       },
       "rec 2-1o/4, rec 4-1o/4", "rec 4-1o/0, rec 2-1o/0"},
      {"delete the branch of an inner node", "1o(2(3) 4)",
       [](CPatchData& d, CUndoRedoPair& p) { d.GetDeleteCableChainMolecules(p, In(3)); },
       "del 2-1o, del 3-2", "con 3-2/0, con 2-1o/0"},
      {"connect-recolour of a free target only gives the colour", "",
       [](CPatchData& d, CUndoRedoPair& p) {
         // Output 1 of module 1 carries control. The target has no cables to recolour, so the
         // returned colour is the only result.
         EXPECT_EQ(d.GetConnectRecolorMolecules(p, Out(1, 1), In(3)), kCableColorControl);
       },
       "", ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(PatchAreaEdits, MoveCableEnd) {
  auto move = [](CConnector f, CConnector t) {
    return [f, t](CPatchData& d, CUndoRedoPair& p) { d.GetMoveCableNodeMolecules(p, f, t); };
  };
  // Each cable at the moved end becomes a delete followed by a connect, with recolouring ahead of
  // all of them. The moved end is written first: "del 2-3" means the cable that the tree holds as
  // 3 below 2, so deletion has to accept the ends in either order.
  const std::vector<Case> cases = {
      {"e: to a free input keeps the colours", "1o(2/1(3/4))", move(In(2), In(5)),
       "del 2-1o, con 5-1o/1, del 2-3, con 5-3/4", "del 5-3, con 2-3/4, del 5-1o, con 2-1o/1"},
      {"a: onto an output", "2(3/4)", move(In(2), Out(1, 1)), "rec 3-2/1, del 2-3, con 1o#1-3/1",
       "del 1o#1-3, con 2-3/4, rec 3-2/4"},
      {"b: onto a net with an output", "1o#1(2/1) 5(6/4)", move(In(5), In(2)),
       "rec 6-5/1, del 5-6, con 2-6/1", "del 2-6, con 5-6/4, rec 6-5/4"},
      {"c: an output's cables lose their signal", "1o(2 3)", move(Out(1), In(4)),
       "rec 2-1o/6, rec 3-1o/6, del 1o-2, con 4-2/6, del 1o-3, con 4-3/6",
       "del 4-3, con 1o-3/0, del 4-2, con 1o-2/0, rec 3-1o/0, rec 2-1o/0"},
      {"d: carries the signal into the target's net", "1o(2/0) 5(6/4)", move(In(2), In(6)),
       "rec 6-5/0, del 2-1o, con 6-1o/0", "del 6-1o, con 2-1o/0, rec 6-5/4"},
      {"no cables at the start", "1o(2)", move(In(4), In(5)), "", ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(PatchAreaEdits, BreakNet) {
  auto breakAt = [](CConnector c) {
    return [c](CPatchData& d, CUndoRedoPair& p) { d.GetBreakCableNodeMolecules(p, c); };
  };
  // Breaking at an input cuts only its cable toward the output. What hangs below it stays
  // connected but turns to colour 6, as 3-2 does in "1o(2(3))" broken at 2. Breaking at the output
  // cuts all of its own cables, while 4-3 stays. A net without an output has no such cable, so
  // nothing happens.
  const std::vector<Case> cases = {
      {"at the output", "1o(2 3(4))", breakAt(Out(1)),
       "rec 2-1o/6, rec 3-1o/6, rec 4-3/6, del 2-1o, del 3-1o",
       "con 3-1o/0, con 2-1o/0, rec 4-3/0, rec 3-1o/0, rec 2-1o/0", "4-3/6"},
      {"input with nothing below", "1o(2 3)", breakAt(In(3)), "del 3-1o", "con 3-1o/0"},
      {"input with cables below", "1o(2(3))", breakAt(In(2)), "rec 3-2/6, del 2-1o",
       "con 2-1o/0, rec 3-2/0"},
      {"net re-rooted at its output first", "2(1o 3)", breakAt(In(3)), "del 3-2", "con 3-2/0"},
      {"net without output", "2(3)", breakAt(In(3)), "", ""},
      {"no cables", "2(3)", breakAt(In(5)), "", ""},
  };
  for (const Case& c : cases) Check(c);

  Area area("2(1o 3)");
  CUndoRedoPair pair(false);
  // Building these molecules changes the tree at once: the net is re-rooted at its output before
  // anything is applied. The cables stay the same, only their parent links turn.
  area.Data().GetBreakCableNodeMolecules(pair, In(3));
  EXPECT_EQ(cabletext::Text(area.Data().fCableTree), "1o(2(3))");
}

TEST(PatchAreaEdits, DeleteSelection) {
  auto remove = [](std::vector<unsigned char> ids) {
    return [ids](CPatchData& d, CUndoRedoPair& p) {
      CPatchSelection selection;
      for (unsigned char id : ids) selection.AddToSelection(d.GetModule(id));
      d.GetDeleteSelectionMolecules(p, selection);
    };
  };
  // Redo removes the cables before the modules, and undo creates the modules before it reconnects
  // them, so no cable is handled while its module is absent. Pieces that lose their source are
  // chained in colour 6: without 1, the net "1o(2 3 4)" leaves 2-3 and 3-4. With several modules,
  // undo creates them in the reverse order of their deletion.
  const std::vector<Case> cases = {
      {"input in the middle of O1, I2, I3", "1o(2(3))", remove({2}),
       "del* 2-1o, del* 3-2, con* 3-1o/0, mdel 2",
       "new 2, name 2, custom 2, params 2, del* 3-1o, con* 3-2/0, con* 2-1o/0", "3-1o/0"},
      {"single cable to an unselected module", "1o(2)", remove({2}), "del* 2-1o, mdel 2",
       "new 2, name 2, custom 2, params 2, con* 2-1o/0", ""},
      {"the source goes: pieces chained without signal", "1o(2 3 4)", remove({1}),
       "rec 2-1o/6, rec 3-1o/6, rec 4-1o/6, del* 2-1o, del* 3-1o, del* 4-1o, con* 2-3/6, "
       "con* 3-4/6, mdel 1",
       "new 1, name 1, custom 1, params 1, del* 3-4, del* 2-3, con* 4-1o/0, con* 3-1o/0, "
       "con* 2-1o/0, rec 4-1o/0, rec 3-1o/0, rec 2-1o/0", "3-4/6 2-3/6"},
      {"a cable between selected modules", "1o(2(3))", remove({1, 2}),
       "rec 2-1o/6, rec 3-2/6, del* 2-1o, del* 3-2, mdel 1, mdel 2",
       "new 2, name 2, custom 2, params 2, new 1, name 1, custom 1, params 1, con* 3-2/0, "
       "con* 2-1o/0, rec 3-2/0, rec 2-1o/0"},
      {"two nets", "1o(2) 3o(4(5))", remove({2, 4}),
       "del* 2-1o, del* 4-3o, del* 5-4, con* 5-3o/0, mdel 2, mdel 4",
       "new 4, name 4, custom 4, params 4, new 2, name 2, custom 2, params 2, del* 5-3o, "
       "con* 5-4/0, con* 4-3o/0, con* 2-1o/0"},
      {"module without cables", "1o(2)", remove({5}), "mdel 5",
       "new 5, name 5, custom 5, params 5"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(PatchAreaEdits, UndoOfADeletionRestoresModulesAndTheirData) {
  Area area("1o(2(3))");
  auto* module = static_cast<standin::CModule*>(area.Data().GetModule(2));
  module->fName = "Osc";
  // Only parameter 1 is set, so the dump checked below must read {0, 77}.
  module->SetParam(1, 77);
  CCustomData bytes;
  bytes.WriteCustomUBYTE(9);
  module->SetCustomData(bytes);

  CPatchSelection selection;
  selection.AddToSelection(module);
  CUndoRedoPair pair(false);
  area.Data().GetDeleteSelectionMolecules(pair, selection);
  // Emptied before the redo, so that the selection no longer refers to module 2 when that module
  // is removed.
  selection.ClearSelection();

  auto* molecule = pair.fUndo->front();
  auto* created = dynamic_cast<CMModuleNew*>(molecule);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->fType, kPlain);
  EXPECT_EQ(created->fYPos, 2);
  EXPECT_EQ(created->fName, "Osc");
  // The undo starts with new, name, custom data and parameters in this order, and the iterator
  // steps through them one at a time. An additional molecule among them would shift the checks
  // that follow.
  auto it = std::next(pair.fUndo->begin());
  EXPECT_EQ(dynamic_cast<CMModuleName*>(*it)->fName, "Osc");
  EXPECT_EQ(dynamic_cast<CMCustomData*>(*++it)->fData, bytes);
  auto* params = dynamic_cast<CMModuleParamDump*>(*++it);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->fTypeMap.at(2), kPlain);
  EXPECT_EQ(std::vector<int>(params->fParamMap.at(2)->begin(), params->fParamMap.at(2)->end()),
            (std::vector<int>{0, 77}));

  areamolecules::Apply(*pair.fRedo, area.Data());
  EXPECT_FALSE(area.Data().IsModulePresent(2));
  // `Apply` skips custom data and parameter molecules, so only the module's presence and name are
  // checked in the area. The other values are checked on the molecules above.
  areamolecules::Apply(*pair.fUndo, area.Data());
  EXPECT_TRUE(area.Data().IsModulePresent(2));
  EXPECT_EQ(area.Data().GetModule(2)->fName, "Osc");
}

TEST(PatchAreaEdits, ReplaceModuleAddsNothing) {
  Area area("1o(2)");
  CUndoRedoPair pair(false);
  area.Data().GetReplaceModuleMolecules(pair, 1, 2);
  EXPECT_TRUE(pair.fRedo->empty());
  EXPECT_TRUE(pair.fUndo->empty());
}
