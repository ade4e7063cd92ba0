// The patch's side of the knob, controller and morph maps: requests,
// taking over a dump, repairs and the assignment undo/redo molecules.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Patch/AreaMolecules.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/PatchMaps.h"
#include "support/AssertionRecorder.h"

using areamolecules::Text;
using namespace PatchMaps;

namespace {

// The context comes last here, unlike in CParamSpec, so that it can default to kPoly.
CParamSpec P(unsigned char id, unsigned char param, EContext context = kPoly) {
  return CParamSpec(context, id, param);
}

// A patch whose parameters are valid unless listed, morphable unless
// listed; it records the bubbles it is asked to send.
class StandInPatch : public CPatchMapOwnerABC {
 public:
  bool IsParamValid(const CParamSpec& param) const override { return fInvalid.count(param) == 0; }
  bool IsParamMorphable(const CParamSpec& param) const override {
    return fNotMorphable.count(param) == 0;
  }
  // Adds one word for each request molecule in the bubble, in bubble order. Molecules of other
  // kinds add nothing, but the bubble is still recorded, as an empty text.
  void CleanerBubbleOutput(CBubble& bubble) const override {
    std::string text;
    for (const CMolecule* m : bubble) {
      if (dynamic_cast<const CMKnobMapRequest*>(m)) text += "knobs ";
      if (dynamic_cast<const CMCtrlMapRequest*>(m)) text += "ctrls ";
      if (dynamic_cast<const CMMorphMapRequest*>(m)) text += "morphs ";
    }
    fSent.push_back(text);
  }
  CPnlControl* GetControllerFromParamSpec(const CParamSpec& param) const override {
    fAsked.push_back(param);
    // The pointer is only a non-null marker made from the address of a char. Tests may compare it
    // with null but must not dereference it.
    return reinterpret_cast<CPnlControl*>(const_cast<char*>(&fControl));
  }

  // Both sets start empty, so a new patch accepts every parameter until a test lists one.
  std::set<CParamSpec> fInvalid;
  std::set<CParamSpec> fNotMorphable;
  // Mutable because the overrides that record into these two lists are const.
  mutable std::vector<std::string> fSent;
  mutable std::vector<CParamSpec> fAsked;
  char fControl = 0;
};

// A knob or controller map as "param>item " in key order.
template <typename Map>
std::string ItemText(const Map& map) {
  std::string text;
  for (typename Map::CParamIterator it(map); !it.IsAtEnd(); ++it) {
    // One entry reads "1.2>5 ", trailing space included, so the expected texts end in a space too,
    // and an empty map gives an empty text.
    text += areamolecules::Param((*it).fContext, (*it).fModuleID, (*it).fParamNo) + ">" +
            std::to_string(it.GetAssignment()) + " ";
  }
  return text;
}
// The instantiations decay to function pointers, the form in which CheckRepairs takes its text
// function.
const auto KnobText = ItemText<CKnobMap>;
const auto CtrlText = ItemText<CCtrlMap>;

std::string MorphText(const CMorphMap& map) {
  std::string text;
  for (CMorphMap::CParamIterator it(map); !it.IsAtEnd(); ++it) {
    // A morph of parameter 1.2 in group 0 with delta -20 reads "1.2>g0/-20 ".
    text += areamolecules::Param((*it).fContext, (*it).fModuleID, (*it).fParamNo) + ">g" +
            std::to_string(it.GetMorphGrp()) + "/" + std::to_string(it.GetMorphDelta()) + " ";
  }
  return text;
}

// Runs the knob molecules of a bubble on a map as the patch does.
void ApplyKnobs(const CBubble& bubble, CKnobMap& map) {
  // Molecules run strictly in bubble order. AddKnob refuses a knob that is still in use and its
  // result is ignored here, so an assignment placed before the matching removal shows up as a
  // missing entry in the final text.
  for (const CMolecule* m : bubble) {
    if (auto* a = dynamic_cast<const CMKnobAssign*>(m))
      map.AddKnob(P(a->fID, a->fParam, a->fContext), a->fKnob);
    if (auto* d = dynamic_cast<const CMKnobDeassign*>(m)) map.RemoveKnob(d->fKnob);
  }
}

// Entries, the first one and the keyboard sources of a morph map.
std::string MorphSummary(const CMorphMap& map) {
  const std::string entries = MorphText(map);
  std::string text = std::to_string(map.size()) + " ";
  // Only the first entry is kept, up to and including its space, so a long map stays readable: 25
  // morphs starting at 1.2 give "25 from 1.2>g0/1 kb 0000".
  if (!entries.empty()) text += "from " + entries.substr(0, entries.find(' ') + 1);
  text += "kb ";
  // One digit for each group from 0 to 3: 0 is off, 1 velocity and 2 note. "2100" therefore means
  // note on group 0 and velocity on group 1.
  for (unsigned char g = 0; g < 4; ++g) text += std::to_string(map.GetKeybAssignFromGroup(g));
  return text;
}

// A map filled by `fill`, repaired: the map error's type (-1 when none is
// thrown) and what the map keeps.
template <typename Map>
struct RepairCase {
  const char* name;
  std::function<void(Map&, StandInPatch&)> fill;
  int error;
  const char* after;
};

// Gives each case a new patch and map, so nothing carries over between rows. The map is compared
// after the exception has been caught, because the repair changes the map itself and throws to
// report that it did.
template <typename Map>
void CheckRepairs(const std::vector<RepairCase<Map>>& cases, std::string (*text)(const Map&)) {
  for (const RepairCase<Map>& c : cases) {
    StandInPatch patch;
    Map map;
    c.fill(map, patch);
    int error = -1;
    try {
      ValidateAndRepairMap(map, patch);
    } catch (const XPMapError& thrown) {
      EXPECT_EQ(thrown.fDump, XPatchError::kUndefinedDump) << c.name;
      error = thrown.fType;
    }
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(text(map), c.after) << c.name;
  }
}

}  // namespace

// Each row checks the molecule texts and also runs them: redo must give the expected map, and undo
// on that result must bring back the starting one.
TEST(PatchMaps, AssignKnob) {
  struct Case {
    const char* name;
    std::vector<std::pair<CParamSpec, unsigned char>> map;
    CParamSpec param;
    unsigned char knob;
    const char* redo;
    const char* undo;
    const char* after;
  };
  // Undo holds the inverse steps in reverse order. In the last row redo frees 3, frees 5 and
  // assigns 1.2>5, so undo first frees 5, then gives it back to 1.3, then gives 3 back to 1.2. In
  // the row where the parameter already has the knob, that knob is freed twice, once as the
  // parameter's present knob and once as the wanted one. The repeated steps do no harm: the second
  // removal finds nothing, and the second add is refused.
  const std::vector<Case> cases = {
      {"free knob", {}, P(1, 2), 5, "ka 1.2>5", "kd 5", "1.2>5 "},
      {"knob 23 only takes the present one away",
       {{P(1, 2), 5}},
       P(1, 2),
       23,
       "kd 5",
       "ka 1.2>5",
       ""},
      {"the knob it already has",
       {{P(1, 2), 5}},
       P(1, 2),
       5,
       "kd 5, kd 5, ka 1.2>5",
       "kd 5, ka 1.2>5, ka 1.2>5",
       "1.2>5 "},
      {"the knob of another parameter",
       {{P(1, 3), 5}},
       P(1, 2),
       5,
       "kd 5, ka 1.2>5",
       "kd 5, ka 1.3>5",
       "1.2>5 "},
      {"both",
       {{P(1, 2), 3}, {P(1, 3), 5}},
       P(1, 2),
       5,
       "kd 3, kd 5, ka 1.2>5",
       "kd 5, ka 1.3>5, ka 1.2>3",
       "1.2>5 "},
  };
  for (const Case& c : cases) {
    CKnobMap map;
    // The starting map is built through AddKnob, so a row with a duplicate knob or parameter stops
    // the test instead of running on a half-filled map.
    for (const auto& [param, knob] : c.map) ASSERT_TRUE(map.AddKnob(param, knob));
    const std::string before = KnobText(map);
    CUndoRedoPair pair(false);
    GetAssignKnobToParamMolecules(map, pair, c.param, c.knob);
    EXPECT_EQ(Text(*pair.fRedo), c.redo) << c.name;
    EXPECT_EQ(Text(*pair.fUndo), c.undo) << c.name;
    ApplyKnobs(*pair.fRedo, map);
    EXPECT_EQ(KnobText(map), c.after) << c.name;
    ApplyKnobs(*pair.fUndo, map);
    EXPECT_EQ(KnobText(map), before) << c.name;
  }
}

TEST(PatchMaps, AssignCtrl) {
  CCtrlMap map;
  map.AddCtrl(P(1, 2), 7);
  map.AddCtrl(P(2, 0), 1);
  CUndoRedoPair none(false);
  // Controller 121 plays the part knob 23 has for knobs: the present assignment is taken away and
  // no new one is made.
  GetAssignCtrlToParamMolecules(map, none, P(1, 2), 121);
  EXPECT_EQ(Text(*none.fRedo), "cd 7");
  EXPECT_EQ(Text(*none.fUndo), "ca 1.2>7");
  // The first call only filled its pair and left the map alone, so 1.2 is still on controller 7
  // here. Redo frees 7, takes 1 from 2.0 and gives it to 1.2.
  CUndoRedoPair taken(false);
  GetAssignCtrlToParamMolecules(map, taken, P(1, 2), 1);
  EXPECT_EQ(Text(*taken.fRedo), "cd 7, cd 1, ca 1.2>1");
  EXPECT_EQ(Text(*taken.fUndo), "cd 1, ca 2.0>1, ca 1.2>7");
}

TEST(PatchMaps, AddingRefusesUsedKnobsAndSecondKnobs) {
  CKnobMap map;
  EXPECT_TRUE(map.AddKnob(P(1, 2), 5));
  // Knob 5 belongs to 1.2, so 1.3 cannot have it. The next line fails for the other reason: 1.2
  // already has a knob. Neither refusal changes the map.
  EXPECT_FALSE(map.AddKnob(P(1, 3), 5));
  EXPECT_FALSE(map.AddKnob(P(1, 2), 6));
  EXPECT_EQ(KnobText(map), "1.2>5 ");
}

// The parameter being assigned is 1.2 in all rows. P(0, 0) as the linked parameter means there is
// none, and group 4 means no morph, so "ma 1.2>g4/0" is a removal.
TEST(PatchMaps, AssignMorph) {
  struct Case {
    const char* name;
    std::vector<std::pair<CParamSpec, CMorphSpec>> map;
    CParamSpec linked;
    unsigned char group;
    int8_t delta;
    const char* redo;
    const char* undo;
  };
  // The delta argument counts only for a parameter that has no morph yet: 1.2 at -20 moves to
  // group 2 still at -20, although 10 was passed. A linked parameter is handled before the main
  // one and never gets the passed delta. In the last row 1.3 leaves group 3 and enters group 1
  // with its own 9, then 1.2 enters with 7, and undo goes back through the three steps from the
  // end.
  const std::vector<Case> cases = {
      {"new morph", {}, P(0, 0), 1, 10, "ma 1.2>g1/10", "ma 1.2>g4/0"},
      {"another group keeps the delta",
       {{P(1, 2), CMorphSpec(0, -20)}},
       P(0, 0),
       2,
       10,
       "ma 1.2>g4/0, ma 1.2>g2/-20",
       "ma 1.2>g4/0, ma 1.2>g0/-20"},
      {"group 4 removes both",
       {{P(1, 2), CMorphSpec(0, -20)}, {P(1, 3), CMorphSpec(0, 5)}},
       P(1, 3),
       4,
       10,
       "ma 1.2>g4/0, ma 1.3>g4/0",
       "ma 1.3>g0/5, ma 1.2>g0/-20"},
      {"linked parameter starts at delta 0",
       {},
       P(1, 3),
       1,
       7,
       "ma 1.3>g1/0, ma 1.2>g1/7",
       "ma 1.2>g4/0, ma 1.3>g4/0"},
      {"linked parameter keeps its delta",
       {{P(1, 3), CMorphSpec(3, 9)}},
       P(1, 3),
       1,
       7,
       "ma 1.3>g4/0, ma 1.3>g1/9, ma 1.2>g1/7",
       "ma 1.2>g4/0, ma 1.3>g4/0, ma 1.3>g3/9"},
  };
  for (const Case& c : cases) {
    CMorphMap map;
    for (const auto& [param, spec] : c.map) ASSERT_TRUE(map.AddMorph(param, spec));
    CUndoRedoPair pair(false);
    GetAssignMorphToParamMolecules(map, pair, P(1, 2), c.linked, c.group, c.delta);
    EXPECT_EQ(Text(*pair.fRedo), c.redo) << c.name;
    EXPECT_EQ(Text(*pair.fUndo), c.undo) << c.name;
  }
}

TEST(PatchMaps, MorphRoomAt25And24Entries) {
  CMorphMap map;
  // With 23 entries there is room for two more, enough for a linked pair. The 24th leaves one
  // place, enough for a single morph only, and the 25th fills the map.
  for (unsigned char i = 0; i < 23; ++i) map.AddMorph(P(1, i), CMorphSpec(0, 1));
  EXPECT_TRUE(map.IsFreeMorphs());
  EXPECT_TRUE(map.IsFreeLinkedMorphs());
  map.AddMorph(P(1, 23), CMorphSpec(0, 1));
  EXPECT_TRUE(map.IsFreeMorphs());
  EXPECT_FALSE(map.IsFreeLinkedMorphs());
  {
    // A linked morph needs room for two.
    testsupport::AssertionRecorder recorder;
    CUndoRedoPair pair(false);
    GetAssignMorphToParamMolecules(map, pair, P(2, 0), P(2, 1), 0, 1);
    EXPECT_EQ(recorder.Count(), 1);
  }
  map.AddMorph(P(1, 24), CMorphSpec(0, 1));
  EXPECT_FALSE(map.IsFreeMorphs());
  {
    testsupport::AssertionRecorder recorder;
    CUndoRedoPair pair(false);
    // The map is full at 25, so a single new morph asserts even without a linked parameter.
    GetAssignMorphToParamMolecules(map, pair, P(2, 0), P(0, 0), 0, 1);
    EXPECT_EQ(recorder.Count(), 1);
    // Taking a morph away needs no room.
    CUndoRedoPair removal(false);
    GetAssignMorphToParamMolecules(map, removal, P(1, 0), P(0, 0), 4, 0);
    // Still 1, the assertion of the assignment above: the removal added none.
    EXPECT_EQ(recorder.Count(), 1);
    EXPECT_EQ(Text(*removal.fRedo), "ma 1.0>g4/0");
  }
}

// Note and velocity can each drive only one group, so assigning one has to take it from its
// present group first. In the expected texts 0 is off, 1 velocity and 2 note.
TEST(PatchMaps, KeyboardAssign) {
  struct Case {
    const char* name;
    std::vector<EKeyboardMorphAssign> groups;
    unsigned char group;
    EKeyboardMorphAssign assign;
    const char* redo;
    const char* undo;
  };
  // A group is switched off before it takes a new source, but only if it had one: group 0 goes
  // from 2 through 0 to 1, while group 1 in the first row is set directly. The last row follows
  // from the same search for groups that hold the wanted source: for kOff it finds groups 1 and 3,
  // which are off already, and leaves group 2 with its velocity.
  const std::vector<Case> cases = {
      {"velocity moves to another group",
       {kOff, kOff, kOff, kVelocity},
       1,
       kVelocity,
       "kb g3=0, kb g1=1",
       "kb g1=0, kb g3=1"},
      {"a group changes from note to velocity",
       {kNote, kOff, kOff, kOff},
       0,
       kVelocity,
       "kb g0=0, kb g0=1",
       "kb g0=0, kb g0=2"},
      {"off: every off group is set off too",
       {kNote, kOff, kVelocity, kOff},
       0,
       kOff,
       "kb g0=0, kb g1=0, kb g3=0, kb g0=0",
       "kb g0=0, kb g3=0, kb g1=0, kb g0=2"},
  };
  for (const Case& c : cases) {
    CMorphMap map;
    for (unsigned char g = 0; g < 4; ++g) map.SetKeyboardMorphAssign(g, c.groups[g]);
    CUndoRedoPair pair(false);
    GetAssignGroupToKeyboardMolecules(map, pair, c.group, c.assign);
    EXPECT_EQ(Text(*pair.fRedo), c.redo) << c.name;
    EXPECT_EQ(Text(*pair.fUndo), c.undo) << c.name;
  }
}

TEST(PatchMaps, DeleteModuleAssignments) {
  CKnobMap knobs;
  knobs.AddKnob(P(1, 2), 5);
  knobs.AddKnob(P(1, 3), 7);
  knobs.AddKnob(P(2, 0), 1);
  knobs.AddKnob(P(1, 0, kMono), 2);
  CUndoRedoPair knobPair(false);
  // Context and module must both match. Knob 1 is on module 2 and knob 2 on module 1 of kMono, so
  // only 5 and 7 are freed. Undo puts them back in reverse order.
  GetDeleteModuleMolecules(knobs, knobPair, kPoly, 1);
  EXPECT_EQ(Text(*knobPair.fRedo), "kd 5, kd 7");
  EXPECT_EQ(Text(*knobPair.fUndo), "ka 1.3>7, ka 1.2>5");

  CCtrlMap ctrls;
  ctrls.AddCtrl(P(1, 0, kMono), 7);
  ctrls.AddCtrl(P(1, 1), 8);
  CUndoRedoPair ctrlPair(false);
  // The kPoly parameter 1.1 has the same module number but another context, so controller 8 stays.
  GetDeleteModuleMolecules(ctrls, ctrlPair, kMono, 1);
  EXPECT_EQ(Text(*ctrlPair.fRedo), "cd 7");
  EXPECT_EQ(Text(*ctrlPair.fUndo), "ca m1.0>7");

  CMorphMap morphs;
  morphs.AddMorph(P(1, 2), CMorphSpec(2, -5));
  morphs.AddMorph(P(3, 0), CMorphSpec(1, 5));
  CUndoRedoPair morphPair(false);
  // Undo carries the group and delta the map held, 2 and -5, since the removal itself keeps
  // neither.
  GetDeleteModuleMolecules(morphs, morphPair, kPoly, 1);
  EXPECT_EQ(Text(*morphPair.fRedo), "ma* 1.2>g4/0");
  EXPECT_EQ(Text(*morphPair.fUndo), "ma* 1.2>g2/-5");
}

TEST(PatchMaps, RepairKnobMap) {
  CheckRepairs<CKnobMap>(
      {
          {"in order", [](CKnobMap& map, StandInPatch&) { map.AddKnob(P(1, 2), 5); }, -1, "1.2>5 "},
          {"knob used twice: the first key keeps it",
           [](CKnobMap& map, StandInPatch&) {
             // Written with the subscript operator because AddKnob would refuse the second use of
             // knob 5. Key order decides, not insertion order: 1.2 comes before 2.0 and 3.0 and
             // keeps the knob, and 1.1 with knob 6 is not involved.
             map[P(2, 0)] = 5;
             map[P(1, 2)] = 5;
             map[P(3, 0)] = 5;
             map[P(1, 1)] = 6;
           },
           XPMapError::kKnobMap, "1.1>6 1.2>5 "},
          {"knob on a parameter the patch lacks",
           [](CKnobMap& map, StandInPatch& patch) {
             map.AddKnob(P(1, 2), 5);
             // AddKnob knows nothing of the patch, so it accepts a parameter the patch lacks. Only
             // the repair, which is given the patch, can find it.
             map.AddKnob(P(9, 0), 6);
             patch.fInvalid.insert(P(9, 0));
           },
           XPMapError::kKnobMap, "1.2>5 "},
      },
      KnobText);
}

TEST(PatchMaps, RepairCtrlMap) {
  CheckRepairs<CCtrlMap>(
      {
          {"controllers 64 and 7: 64 goes",
           [](CCtrlMap& map, StandInPatch&) {
             // Both entries are valid on their own and use different controllers, so the error
             // comes from the number 64 alone.
             map.AddCtrl(P(1, 2), 64);
             map.AddCtrl(P(1, 3), 7);
           },
           XPMapError::kCtrlMap, "1.3>7 "},
          {"controller used twice: thrown before 32 is looked at",
           [](CCtrlMap& map, StandInPatch&) {
             // Key 1.2 is lower than 1.3 and keeps controller 7, although 1.3 was written first.
             map[P(1, 3)] = 7;
             map[P(1, 2)] = 7;
             map[P(1, 4)] = 32;
           },
           XPMapError::kCtrlMap, "1.2>7 1.4>32 "},
          {"controller on a parameter the patch lacks",
           [](CCtrlMap& map, StandInPatch& patch) {
             map.AddCtrl(P(1, 2), 7);
             patch.fInvalid.insert(P(1, 2));
           },
           XPMapError::kCtrlMap, ""},
          {"in order", [](CCtrlMap& map, StandInPatch&) { map.AddCtrl(P(1, 2), 120); }, -1,
           "1.2>120 "},
      },
      CtrlText);
}

TEST(PatchMaps, RepairMorphMap) {
  CheckRepairs<CMorphMap>(
      {
          {"27 morphs: the 25 highest keys stay",
           [](CMorphMap& map, StandInPatch&) {
             // AddMorph does not stop at the limit of 25, so the map really holds 27. The two
             // lowest keys, 1.0 and 1.1, are dropped, and the first one left is 1.2.
             for (unsigned char i = 0; i < 27; ++i) map.AddMorph(P(1, i), CMorphSpec(0, 1));
           },
           XPMapError::kMorphMap, "25 from 1.2>g0/1 kb 0000"},
          {"velocity on groups 1 and 3: group 1 keeps it",
           [](CMorphMap& map, StandInPatch&) {
             // SetKeyboardMorphAssign lets two groups hold the same source. The repair goes by
             // group number and clears group 3, and the note on group 0 is untouched, which gives
             // "2100".
             map.SetKeyboardMorphAssign(1, kVelocity);
             map.SetKeyboardMorphAssign(3, kVelocity);
             map.SetKeyboardMorphAssign(0, kNote);
           },
           XPMapError::kMorphMap, "0 kb 2100"},
          {"note on two groups",
           [](CMorphMap& map, StandInPatch&) {
             // The lower group wins here too: group 0 keeps the note and group 2 is switched off.
             map.SetKeyboardMorphAssign(0, kNote);
             map.SetKeyboardMorphAssign(2, kNote);
           },
           XPMapError::kMorphMap, "0 kb 2000"},
          {"morphs of missing or unmorphable parameters",
           [](CMorphMap& map, StandInPatch& patch) {
             // 1.0 goes because the patch lacks it and 1.2 because it cannot be morphed. Only 1.1,
             // in neither set, is left with its group 1 and delta 2.
             map.AddMorph(P(1, 0), CMorphSpec(0, 1));
             map.AddMorph(P(1, 1), CMorphSpec(1, 2));
             map.AddMorph(P(1, 2), CMorphSpec(2, 3));
             patch.fInvalid.insert(P(1, 0));
             patch.fNotMorphable.insert(P(1, 2));
           },
           XPMapError::kMorphMap, "1 from 1.1>g1/2 kb 0000"},
          {"in order",
           [](CMorphMap& map, StandInPatch&) {
             map.AddMorph(P(1, 0), CMorphSpec(0, 1));
             map.SetKeyboardMorphAssign(0, kNote);
             map.SetKeyboardMorphAssign(1, kVelocity);
           },
           -1, "1 from 1.0>g0/1 kb 2100"},
      },
      MorphSummary);
}

// Validate reports a removal through its return value, while ValidateAndRepairMap reports it by
// throwing.
TEST(PatchMaps, ValidateTellsWhetherItRemoved) {
  StandInPatch patch;
  CKnobMap map;
  map.AddKnob(P(1, 2), 5);
  EXPECT_FALSE(Validate(map, patch));
  patch.fInvalid.insert(P(1, 2));
  EXPECT_TRUE(Validate(map, patch));
  EXPECT_TRUE(map.empty());
}

TEST(PatchMaps, ADumpReplacesTheWholeMap) {
  CKnobMap map;
  CMKnobMapDump knobDump;
  knobDump.fMap.AddKnob(P(1, 3), 7);
  ReceiveDumpMolecule(map, knobDump);
  EXPECT_EQ(KnobText(map), "1.3>7 ");
  EXPECT_FALSE(map.fIsDirty);

  // A second dump does not merge with what the first brought.
  CMKnobMapDump second;
  second.fMap.AddKnob(P(1, 2), 5);
  {
    testsupport::AssertionRecorder recorder;
    // The map already holds 1.3>7 from the first dump. Receiving another one raises one assertion
    // but still takes effect, and 1.3 is gone afterwards.
    ReceiveDumpMolecule(map, second);
    EXPECT_EQ(recorder.Count(), 1);
  }
  EXPECT_EQ(KnobText(map), "1.2>5 ");

  CCtrlMap ctrls;
  ctrls.AddCtrl(P(1, 1), 9);
  CMCtrlMapDump ctrlDump;
  ctrlDump.fMap.AddCtrl(P(1, 2), 7);
  {
    testsupport::AssertionRecorder recorder;
    ReceiveDumpMolecule(ctrls, ctrlDump);
  }
  // The entry 1.1>9 was put in by hand, not by a dump, and is replaced all the same.
  EXPECT_EQ(CtrlText(ctrls), "1.2>7 ");
  EXPECT_FALSE(ctrls.fIsDirty);

  CMorphMap morphs;
  morphs.AddMorph(P(1, 1), CMorphSpec(0, 4));
  // Set so that the old keyboard source can be seen to go: the dump has group 0 off, and that must
  // win over the note. The morph values come over with the dump as well, as the 99 of group 1
  // shows.
  morphs.SetKeyboardMorphAssign(0, kNote);
  CMMorphMapDump morphDump;
  morphDump.MorphMapAdd(P(1, 2), CMorphSpec(3, -1));
  morphDump.SetKeyboardMorphAssign(2, kVelocity);
  morphDump.fMap.SetMorphValue(1, 99);
  {
    testsupport::AssertionRecorder recorder;
    ReceiveDumpMolecule(morphs, morphDump);
  }
  EXPECT_EQ(MorphText(morphs), "1.2>g3/-1 ");
  EXPECT_EQ(morphs.GetKeybAssignFromGroup(0), kOff);
  EXPECT_EQ(morphs.GetKeybAssignFromGroup(2), kVelocity);
  EXPECT_EQ(morphs.GetMorphValue(1), 99);
  EXPECT_FALSE(morphs.fIsDirty);
}

TEST(PatchMaps, RequestsWhileDirty) {
  StandInPatch patch;
  CKnobMap knobs;
  CCtrlMap ctrls;
  CMorphMap morphs;
  EXPECT_TRUE(SendRequestBubble(morphs, patch));
  EXPECT_TRUE(SendRequestBubble(knobs, patch));
  EXPECT_TRUE(SendRequestBubble(ctrls, patch));
  // Asking does not make a map clean, so a second request before the dump has come is sent again.
  EXPECT_TRUE(SendRequestBubble(knobs, patch));
  EXPECT_EQ(patch.fSent, (std::vector<std::string>{"morphs ", "knobs ", "ctrls ", "knobs "}));
  EXPECT_TRUE(knobs.fIsDirty);

  // An empty dump is enough to clear the dirty flag. From here on the requests return false and
  // send nothing, so the count stays at 4.
  ReceiveDumpMolecule(knobs, CMKnobMapDump());
  ReceiveDumpMolecule(ctrls, CMCtrlMapDump());
  ReceiveDumpMolecule(morphs, CMMorphMapDump());
  EXPECT_FALSE(SendRequestBubble(knobs, patch));
  EXPECT_FALSE(SendRequestBubble(ctrls, patch));
  EXPECT_FALSE(SendRequestBubble(morphs, patch));
  EXPECT_EQ(patch.fSent.size(), 4u);
}

TEST(PatchMaps, IteratorsFindTheirControls) {
  StandInPatch patch;
  CKnobMap knobs;
  knobs.AddKnob(P(1, 2), 5);
  CKnobMap::CParamIterator knob(knobs);
  EXPECT_NE(GetControl(knob, &patch), nullptr);
  CMorphMap morphs;
  morphs.AddMorph(P(2, 1), CMorphSpec(0, 1));
  EXPECT_NE(GetControl(CMorphMap::CParamIterator(morphs), &patch), nullptr);
  CCtrlMap ctrls;
  ctrls.AddCtrl(P(3, 0), 7);
  EXPECT_NE(GetControl(CCtrlMap::CParamIterator(ctrls), &patch), nullptr);
  // The parameters in the order of the three calls above, which shows that each iterator passes on
  // the entry it points at.
  EXPECT_EQ(patch.fAsked, (std::vector<CParamSpec>{P(1, 2), P(2, 1), P(3, 0)}));

  testsupport::AssertionRecorder recorder;
  // Without a patch there is nobody to ask: the result is null and one assertion is raised.
  EXPECT_EQ(GetControl(knob, nullptr), nullptr);
  EXPECT_EQ(recorder.Count(), 1);
}
