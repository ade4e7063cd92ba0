#include "portable/Patch/PatchData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Patch/CableTreeText.h"
#include "Patch/StandInModule.h"
#include "portable/Exceptions/XPatchError.h"
#include "support/AssertionRecorder.h"

using cabletext::Text;

// The cable drag manager of the patch window: only passed through here.
class CCableDragDropManager {};

namespace {

// The last constructor argument is the direction, false for an input and true for an output. In(1)
// and Out(1) are therefore two different connectors of one module, although both have number 0.
CConnector In(unsigned char module, unsigned char no = 0) { return CConnector(module, no, false); }
CConnector Out(unsigned char module, unsigned char no = 0) { return CConnector(module, no, true); }

// The order of the ends matters: when two free inputs are joined, a ends up below b in the tree.
CCableSegmentSpec Cable(CConnector a, CConnector b, ECableColor color = kCableColorAudio) {
  return CCableSegmentSpec(a, b, color);
}

// An area of modules 1 to 9 in column 0, each with four inputs and four
// outputs, and the given cables.
std::unique_ptr<CPatchData> Area(const std::string& cables = "") {
  // kDestroy makes the data the owner of its modules, so a test frees the whole area by dropping
  // the returned pointer.
  auto data = std::make_unique<CPatchData>(CPatchData::kDestroy, kPoly);
  for (unsigned char id = 1; id <= 9; ++id) standin::Add(*data, 10, id, 0, id);
  cabletext::Fill(data->fCableTree, cables);
  return data;
}

// Gives the IDs in list order, not sorted, so the tests on sorting and cloning can compare the
// order as well as the content.
std::vector<unsigned char> IDs(CPatchData& data) {
  std::vector<unsigned char> ids;
  for (const CPatchModuleABC* module : data) ids.push_back(module->fID);
  return ids;
}

}  // namespace

// Empty data still has its three dirty flags set: no modules yet is not the same as known to have
// no modules.
TEST(PatchData, NewDataIsEmptyAndDirty) {
  CPatchData data(CPatchData::kNormal, kMono);
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(data.fCableTree.empty());
  EXPECT_TRUE(data.fIsCablesDirty && data.fIsModulesDirty && data.fIsCustomDataDirty);
  EXPECT_EQ(data.GetContext(), kMono);
  EXPECT_EQ(data.GetSummedAbsRect(), SAreaRect());
}

// The kept module lives on the stack, so a delete from the kNormal data would be an error in
// itself. Both ways of letting go are tried, RemoveModule and the destructor.
TEST(PatchData, OnlyAnOwningDataDeletesItsModules) {
  standin::CModule kept(10, 1);
  {
    CPatchData refers(CPatchData::kNormal, kPoly);
    refers.push_back(&kept);
    refers.RemoveModule(1);
    // Put back after the removal, so that the destructor has a module to let go of too.
    refers.push_back(&kept);
  }  // the destructor clears without deleting
  EXPECT_EQ(kept.fID, 1);

  CPatchData owns(CPatchData::kDestroy, kPoly);
  standin::Add(owns, 10, 1);
  standin::Add(owns, 10, 2);
  owns.RemoveModule(1);  // deleted: the sanitizer build would see a leak otherwise
  owns.RemoveModule(7);  // none: nothing happens
  EXPECT_EQ(IDs(owns), std::vector<unsigned char>{2});
}

// With 1, 2 and 4 taken, n 1 fills the gap and gives 3, while n 2 passes over the gap and gives 5.
// IDs start at 1, and with 1 to 126 taken the answer is 127.
TEST(PatchData, UniqueIDs) {
  struct Case {
    std::vector<unsigned char> used;
    unsigned short n;
    unsigned char expected;
  };
  std::vector<unsigned char> upTo126;
  for (unsigned char id = 1; id <= 126; ++id) upTo126.push_back(id);
  for (const Case& c : {Case{{}, 1, 1}, Case{{1, 2, 4}, 1, 3}, Case{{1, 2, 4}, 2, 5},
                        Case{{2}, 1, 1}, Case{upTo126, 1, 127}}) {
    CPatchData data(CPatchData::kDestroy, kPoly);
    for (unsigned char id : c.used) standin::Add(data, 10, id);
    EXPECT_EQ(data.GetUniqueID(c.n), c.expected) << c.used.size() << " used, n " << c.n;
  }
}

TEST(PatchData, ContextReachesEveryModule) {
  CPatchData data(CPatchData::kDestroy, kPoly);
  standin::Add(data, 10, 1)->fContext = kPoly;
  data.SetContext(kMono);
  EXPECT_EQ(data.front()->fContext, kMono);
  testsupport::AssertionRecorder recorder;
  // Written straight to the field, past SetContext, to get a toolbar context into the data. The
  // next SetContext then asserts but still carries out the change to kPoly.
  data.fContext = kToolbar;
  data.SetContext(kPoly);
  // The assertion is recognised by its text, so a change to that text fails this check even when
  // the assertion still fires.
  EXPECT_TRUE(recorder.Contains("PatchData, line 154"));
  EXPECT_EQ(data.GetContext(), kPoly);
}

// A column is 256 wide, so the module in column 127 ends at 128 * 256 = 32768, one more than an
// int16_t can hold. The rectangle must therefore be summed in wider integers.
TEST(PatchData, GeometryIsComputedIn32Bits) {
  CPatchData data(CPatchData::kDestroy, kPoly);
  standin::Add(data, 10, 1, 127, 2, 3);
  standin::Add(data, 10, 2, 125, 0, 1);
  SAreaRect sum = data.GetSummedAbsRect();
  EXPECT_EQ(sum.fLeft, 125 * 256);
  EXPECT_EQ(sum.fRight, 32768);  // past a 16-bit rectangle
  EXPECT_EQ(sum.fTop, 0);
  EXPECT_EQ(sum.fBottom, 75);
  int16_t x = 0, y = 0;
  data.GetSelectionAbsCenter(x, y);
  // The centre does fit in 16 bits: (32000 + 32768) / 2 = 32384, which is 32000 + 384. Narrowing
  // the right edge before halving would give a wrong value.
  EXPECT_EQ(x, 125 * 256 + 384);
  EXPECT_EQ(y, 37);  // 75 / 2 rounded toward zero
}

// The tree has six nodes in two nets. The two bases have no cable to a parent, which leaves four
// cables. They count 3 each, so the size is 4 * 3 + 100 + 7 = 119. Module 9 is in no net and its
// memory still counts.
TEST(PatchData, DynamicSize) {
  auto data = Area("1o(2 3(4)) 5(6)");
  static_cast<standin::CModule*>(data->GetModule(2))->fCost.fDynMem = 100;
  static_cast<standin::CModule*>(data->GetModule(9))->fCost.fDynMem = 7;
  EXPECT_EQ(data->GetNoOfCableSegments(), 4);
  EXPECT_EQ(data->GetDynamicSize(), 4u * 3 + 107);
}

// A net is identified by its first output in tree order, wherever that sits: Out(4) stands for the
// net of base 1, also when asked from Out(5) or from the base itself. A net without outputs goes
// by its base, here In(6), and a connector in no net stands for itself.
TEST(PatchData, ChainIDs) {
  auto data = Area("1(2 3(4o 5o)) 6(7)");
  struct Case {
    CConnectorSpec connector;
    CConnectorSpec chain;
  };
  for (const Case& c : {Case{CConnectorSpec(Out(5)), CConnectorSpec(Out(4))},
                        Case{CConnectorSpec(In(1)), CConnectorSpec(Out(4))},
                        Case{CConnectorSpec(In(7)), CConnectorSpec(In(6))},
                        Case{CConnectorSpec(In(8)), CConnectorSpec(In(8))}}) {
    EXPECT_EQ(data->GetCableChainID(c.connector), c.chain) << int(c.connector.fModuleID);
  }
  EXPECT_TRUE(data->IsInTree(CConnectorSpec(In(2))));
  // Input 0 of module 2 is in the tree but output 0 is not, so a lookup has to compare the
  // direction as well as the module and number.
  EXPECT_FALSE(data->IsInTree(CConnectorSpec(Out(2))));
  EXPECT_TRUE(data->IsLeafNode(CConnectorSpec(In(2))));
  EXPECT_FALSE(data->IsLeafNode(CConnectorSpec(In(3))));
}

// Runs both edits through one table by way of member pointers. The whole tree is compared
// afterwards, colours included, because an edit may move a net, turn it round or drop nodes far
// from the cable itself.
TEST(PatchData, ConnectAndDeleteCables) {
  using Edit = void (CPatchData::*)(const CCableSegmentSpec&);
  const Edit connect = &CPatchData::ConnectCable;
  const Edit remove = &CPatchData::DeleteCable;
  struct Case {
    const char* name;
    const char* before;
    Edit edit;
    CCableSegmentSpec cable;
    const char* after;
  };
  // A colour is kept in the child's node. In 1/6(2/4(3/5)) cable 1-2 has colour 4 and cable 2-3
  // has 5. Joining 3 below 4 turns the net round, so 2 is now below 3 and takes the 5, and 1 is
  // below 2 and takes the 4. On deletion, a part that keeps a cable becomes a net of its own at
  // the end, as 3(4) does, while a part left with a single connector is dropped, as 3 is from
  // 1o(2(3)).
  const std::vector<Case> cases = {
      {"input to a free output: the output is the base", "", connect,
       Cable(In(1), Out(2), kCableColorControl), "2o/1(1/1)"},
      {"output to a free input", "", connect, Cable(Out(1), In(2)), "1o/0(2/0)"},
      {"two free inputs: A below B", "", connect, Cable(In(1), In(2), kCableColorNoSignal),
       "2/6(1/6)"},
      {"an input net hangs below the output", "1/0(3/0)", connect, Cable(In(3), Out(4)),
       "4o/0(3/0(1/0))"},
      {"the output's net keeps its base", "4o/0(5/0)", connect, Cable(In(5), In(1)),
       "4o/0(5/0(1/0))"},
      {"colours of re-rooted cables stay with their cables", "1/6(2/4(3/5))", connect,
       Cable(In(3), In(4), kCableColorNoSignal), "4/6(3/6(2/5(1/4)))"},
      {"nets keep their order", "7 8 4o(5)", connect, Cable(In(7), In(5)), "8/0 4o/0(5/0(7/0))"},
      {"delete the only cable of a net: both ends go", "7 1o(2) 8", remove, Cable(Out(1), In(2)),
       "7/0 8/0"},
      {"delete in either direction", "1o(2)", remove, Cable(In(2), Out(1)), ""},
      {"delete in the middle of a chain: two nets", "1o(2(3))", remove, Cable(In(3), In(2)),
       "1o/0(2/0)"},
      {"delete above a subtree", "1o(2(3(4)))", remove, Cable(In(2), In(3)),
       "1o/0(2/0) 3/0(4/0)"},
      {"delete: the base keeps other children", "1o(2 3)", remove, Cable(Out(1), In(2)),
       "1o/0(3/0)"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh area, since the edit changes the tree in place.
    auto data = Area(c.before);
    (data.get()->*c.edit)(c.cable);
    EXPECT_EQ(Text(data->fCableTree, true), c.after) << c.name;
    // The text shows the content of the tree; this checks its structure separately, after each
    // edit.
    EXPECT_TRUE(cabletext::IsForest(data->fCableTree)) << c.name;
  }
}

// A refused edit must throw the right text and leave the tree as it was. The ends have to exist
// before their nets are looked at: a missing module and a connector number out of range have their
// own messages. Connectors are numbered 0 to 3 in this area, so 4 is the first number too high. A
// loop is refused because a net is a tree, with one way between two connectors.
TEST(PatchData, ConnectAndDeleteRefuseBadCables) {
  struct Case {
    const char* name;
    bool connect;
    CCableSegmentSpec cable;
    const char* error;
  };
  const char* before = "1o(2 3(4)) 5(6)";
  const std::vector<Case> cases = {
      {"connector with itself", true, Cable(In(2), In(2)), "Cable doesn't exist"},
      {"two connectors of one net (a loop)", true, Cable(In(2), In(4)), "Cable doesn't exist"},
      {"base with its own leaf", true, Cable(Out(1), In(4)), "Cable doesn't exist"},
      {"missing module", true, Cable(In(2), In(42)), "Module doesn't exist"},
      {"input number too high", true, Cable(In(2), In(7, 4)), "Connector doesn't exist"},
      {"output number too high", false, Cable(Out(1, 4), In(2)), "Connector doesn't exist"},
      {"no such cable between two nets", false, Cable(In(2), In(6)), "Cable doesn't exist"},
      {"two nodes of one net not joined by a cable", false, Cable(In(2), In(4)),
       "Cable doesn't exist"},
      {"an end in no net", false, Cable(In(2), In(7)), "Cable doesn't exist"},
  };
  for (const Case& c : cases) {
    auto data = Area(before);
    try {
      if (c.connect) {
        data->ConnectCable(c.cable);
      } else {
        data->DeleteCable(c.cable);
      }
      // Reached when the edit did not throw. It does not leave the loop, so the tree is still
      // compared below and the remaining cases run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (XPatchError& error) {
      EXPECT_EQ(error.GetErrorString(), c.error) << c.name;
      // The container does not know which dump an edit belongs to, so its errors leave that field
      // undefined.
      EXPECT_EQ(error.fDump, XPatchError::kUndefinedDump) << c.name;
    }
    // Compared after the error, which shows that the checks come before the first change to the
    // tree. The colours are all 0 because the starting text gives none.
    EXPECT_EQ(Text(data->fCableTree, true), "1o/0(2/0 3/0(4/0)) 5/0(6/0)") << c.name;
  }
}

TEST(PatchData, RecolorCable) {
  auto data = Area("1o/0(2/0(3/0))");
  // The parent end's node takes the colour too: its own cable changes.
  data->RecolorCable(Cable(In(2), In(3), kCableColorUser1));
  EXPECT_EQ(Text(data->fCableTree, true), "1o/0(2/4(3/4))");
  // Here the parent end is base 1. Its colour becomes 2 along with that of node 2, but a base has
  // no cable of its own, so no other cable changes. Node 3 keeps its 4.
  data->RecolorCable(Cable(In(2), Out(1), kCableColorLogic));
  EXPECT_EQ(Text(data->fCableTree, true), "1o/2(2/2(3/4))");
  // Unlike DeleteCable, recolouring a cable that is not there is passed over without an exception.
  data->RecolorCable(Cable(In(5), Out(1), kCableColorMstSlv));  // no such cable
  EXPECT_EQ(Text(data->fCableTree, true), "1o/2(2/2(3/4))");
}

// The segment iterator goes through the tree in text order and gives a node as fA, its parent as
// fB and the node's colour. Bases are stepped over: after 4-3 comes 6-5, with no entry for 5
// itself.
TEST(PatchData, CableIterators) {
  auto data = Area("1o/0(2/1 3/2(4/3)) 5/0(6/4)");
  std::vector<std::string> all;
  for (CPatchData::CCableSegmentIterator it(*data); !it.IsAtEnd(); ++it) {
    CCableSegmentSpec cable = *it;
    all.push_back(std::to_string(cable.fA.fModuleID) + "-" + std::to_string(cable.fB.fModuleID) +
                  "/" + std::to_string(cable.fColor));
  }
  EXPECT_EQ(all, (std::vector<std::string>{"2-1/1", "3-1/2", "4-3/3", "6-5/4"}));

  std::vector<std::string> ofThree;
  // Finds the cables that touch module 3 at either end: 1>3, where it is the child, and 3>4, where
  // it is the parent. Get fills in the parent end first, the opposite of the order in a segment
  // spec.
  for (CPatchData::CConnectedCablesIterator it(*data, 3); !it.IsAtEnd(); ++it) {
    CConnector parentEnd, nodeEnd;
    it.Get(parentEnd, nodeEnd);
    ofThree.push_back(std::to_string(parentEnd.fModuleID) + ">" + std::to_string(nodeEnd.fModuleID) +
                      "/" + std::to_string(it.GetColor()));
  }
  EXPECT_EQ(ofThree, (std::vector<std::string>{"1>3/2", "3>4/3"}));

  CPatchData::CCableSegmentIterator it(*data);
  // Moves from cable 2-1 to cable 3-1. SetColor then paints both nodes of that cable, as
  // RecolorCable does.
  ++it;
  it.SetColor(kCableColorUser2);  // node 3 and its parent 1
  EXPECT_EQ(Text(data->fCableTree, true), "1o/5(2/1 3/5(4/3)) 5/0(6/4)");

  CPatchData empty(CPatchData::kDestroy, kPoly);
  CPatchData::CCableSegmentIterator none(empty);
  EXPECT_TRUE(none.IsAtEnd());
  testsupport::AssertionRecorder recorder;
  // An iterator over an empty tree starts at its end, and stepping on from there is reported by an
  // assertion.
  ++none;
  EXPECT_TRUE(recorder.Contains("1755"));
}

// Setters find their module by ID and throw when there is none. The dirty queries work the other
// way round: they search the modules and hand back the ID of one that is dirty.
TEST(PatchData, ModuleSettersAndDirtyFlags) {
  auto data = Area();
  data->SetModuleName(3, "A very long module name");
  // Names are cut to 16 characters, spaces included.
  EXPECT_EQ(data->GetModule(3)->fName, "A very long modu");
  data->MoveModule(3, 4, 5);
  EXPECT_EQ(data->GetModule(3)->fX, 4);
  EXPECT_EQ(data->GetModule(3)->fY, 5);
  data->SetColor(3, kModuleColorBlue);
  data->SetABCode(3, kABCodeForceB2A);
  data->SetParam(3, 1, 99);
  EXPECT_EQ(data->GetModule(3)->fColor, kModuleColorBlue);
  EXPECT_EQ(data->GetModule(3)->fCodeState, kABCodeForceB2A);
  EXPECT_EQ(static_cast<standin::CModule*>(data->GetModule(3))->fParams[1], 99);

  // Clearing a dirty flag is held to the same rule as the setters: a missing module is an error,
  // not something to pass over.
  const std::vector<std::function<void(CPatchData&)>> onMissing = {
      [](CPatchData& d) { d.SetModuleName(42, "x"); },
      [](CPatchData& d) { d.MoveModule(42, 1, 1); },
      [](CPatchData& d) { d.SetColor(42, kModuleColorRed); },
      [](CPatchData& d) { d.SetABCode(42, kABCodeNormal); },
      [](CPatchData& d) { d.SetParam(42, 0, 1); },
      [](CPatchData& d) { d.ClearDirtyModuleParamsFlag(42); },
      [](CPatchData& d) { d.ClearDirtyModuleNameFlag(42); },
  };
  for (const auto& call : onMissing) {
    EXPECT_THROW(call(*data), XPDontExist);
  }

  unsigned char id = 0;
  // SetParam above changed a value of module 3 and yet no module is dirty here, so a local edit
  // does not set this flag.
  EXPECT_FALSE(data->IsModuleParamsDirty(id));
  // Module 9 is marked before module 4, yet 4 is found first: the search follows the module list,
  // not the order of marking. Once 4 is cleared, the next query gives 9.
  data->GetModule(9)->fIsParamsDirty = true;
  data->GetModule(4)->fIsParamsDirty = true;
  data->GetModule(6)->fIsNameDirty = true;
  EXPECT_TRUE(data->IsModuleParamsDirty(id));
  EXPECT_EQ(id, 4);
  data->ClearDirtyModuleParamsFlag(4);
  EXPECT_TRUE(data->IsModuleParamsDirty(id));
  EXPECT_EQ(id, 9);
  // The name flags are separate from the parameter flags: module 6 is found while module 9 still
  // waits for its parameters.
  EXPECT_TRUE(data->IsModuleNameDirty(id));
  EXPECT_EQ(id, 6);

  unsigned short segments = 0;
  data->ConnectCable(Cable(Out(1), In(2)));
  // The query also hands back the number of cables, which is 1 after the connect.
  EXPECT_TRUE(data->IsCablesDirty(segments));
  EXPECT_EQ(segments, 1);
  data->ClearDirtyCablesFlag();
  EXPECT_FALSE(data->IsCablesDirty(segments));
}

TEST(PatchData, ConnectorColours) {
  auto data = Area();
  struct Case {
    unsigned char output;
    ECableColor color;
  };
  // The stand-in's outputs 0 to 3 carry audio, control, logic, master-slave.
  for (const Case& c : {Case{0, kCableColorAudio}, Case{1, kCableColorControl},
                        Case{2, kCableColorLogic}, Case{3, kCableColorMstSlv}}) {
    EXPECT_EQ(data->MapConnectorColorToCableColor(Out(1, c.output)), c.color);
  }
  testsupport::AssertionRecorder recorder;
  // An input has no signal type of its own to take a colour from, so asking for one asserts. The
  // returned colour is left unchecked here.
  data->MapConnectorColorToCableColor(In(1));
  EXPECT_TRUE(recorder.Contains("1158"));
  // A missing module asserts too, and audio is the colour to fall back on.
  EXPECT_EQ(data->MapConnectorColorToCableColor(Out(42)), kCableColorAudio);
  EXPECT_TRUE(recorder.Contains("1167"));
}

// Clone makes new modules and owns them, whatever happens to the source. The copy constructor
// makes a second list of the same modules and is kNormal, so its destructor leaves them alone.
TEST(PatchData, CloneIsDeep) {
  auto data = Area("1o/1(2/1)");
  data->GetModule(2)->fName = "Two";
  std::unique_ptr<CPatchData> clone(data->Clone());
  EXPECT_EQ(clone->fType, CPatchData::kDestroy);
  EXPECT_EQ(IDs(*clone), IDs(*data));
  EXPECT_NE(clone->GetModule(2), data->GetModule(2));
  EXPECT_EQ(clone->GetModule(2)->fName, "Two");
  EXPECT_EQ(Text(clone->fCableTree, true), "1o/1(2/1)");
  // Changing the clone's tree must leave the source's cable in place.
  clone->DeleteCable(Cable(Out(1), In(2)));
  EXPECT_EQ(Text(data->fCableTree), "1o(2)");

  // Declared after the source data and so destroyed before it, which keeps the module pointers it
  // shares valid for its whole life.
  CPatchData shared(*data);
  EXPECT_EQ(shared.fType, CPatchData::kNormal);
  EXPECT_EQ(shared.GetModule(2), data->GetModule(2));
  EXPECT_EQ(Text(shared.fCableTree), "1o(2)");
}

// Modules are ordered by column and then by row. Modules 1, 3 and 5 share column 2, row 5, and
// must keep the order they were added in, which calls for a stable sort.
TEST(PatchData, SortKeepsEqualPlacesInOrder) {
  CPatchData data(CPatchData::kDestroy, kPoly);
  standin::Add(data, 10, 1, 2, 5);
  standin::Add(data, 10, 2, 0, 9);
  standin::Add(data, 10, 3, 2, 5);
  standin::Add(data, 10, 4, 0, 1);
  standin::Add(data, 10, 5, 2, 5);
  data.MacModulePositionSort();
  EXPECT_EQ(IDs(data), (std::vector<unsigned char>{4, 2, 1, 3, 5}));

  // This comparison runs the other way from MacModulePositionSort: it is true when the first
  // module lies further right, or further down in the same column. Equal places give false in this
  // order, as a sort predicate must.
  CPatchData::CSortOnPos descending;
  EXPECT_TRUE(descending(data.GetModule(1), data.GetModule(2)));  // right of it
  EXPECT_TRUE(descending(data.GetModule(2), data.GetModule(4)));  // below it
  EXPECT_FALSE(descending(data.GetModule(1), data.GetModule(3)));
}

// Up and down stay within a column and wrap. Left and right go to the nearest column that has
// modules, so column 2 leads to 5 across the empty ones, and do not wrap. In that column the
// module nearest in row is taken.
TEST(PatchData, KeyboardNavigation) {
  // Column 0: 1 at row 0, 2 at row 10. Column 2: 3 at row 2, 4 at row 8,
  // 5 at row 20. Column 5: 6 at row 5, 7 at row 11.
  auto layout = [] {
    // Added out of order on purpose of the layout: the expected modules follow from their places
    // and not from their positions in the list.
    auto data = std::make_unique<CPatchData>(CPatchData::kDestroy, kPoly);
    standin::Add(*data, 10, 5, 2, 20);
    standin::Add(*data, 10, 1, 0, 0);
    standin::Add(*data, 10, 6, 5, 5);
    standin::Add(*data, 10, 3, 2, 2);
    standin::Add(*data, 10, 2, 0, 10);
    standin::Add(*data, 10, 7, 5, 11);
    standin::Add(*data, 10, 4, 2, 8);
    return data;
  };
  struct Case {
    const char* name;
    unsigned char start;
    void (CPatchData::CModuleIterator::*move)();
    unsigned char expected;
  };
  using It = CPatchData::CModuleIterator;
  // From 6 in row 5, going left compares rows 2, 8 and 20 at distances 3, 3 and 15, and the tie
  // goes to the lower one, module 4. From 4 in row 8, going right compares rows 5 and 11, both 3
  // away, and takes the upper one, module 6.
  const std::vector<Case> cases = {
      {"up within a column", 4, &It::NavModuleUp, 3},
      {"up from the top wraps to the lowest", 3, &It::NavModuleUp, 5},
      {"down within a column", 3, &It::NavModuleDown, 4},
      {"down from the lowest wraps to the top", 5, &It::NavModuleDown, 3},
      {"left from the only leftmost column stays", 1, &It::NavModuleLeft, 1},
      {"right from the rightmost column stays", 7, &It::NavModuleRight, 7},
      {"left: tie goes to the lower", 6, &It::NavModuleLeft, 4},  // rows 2 and 8 are 3 away
      {"left: every module above takes the lowest", 5, &It::NavModuleLeft, 2},
      {"left: the nearer is below", 4, &It::NavModuleLeft, 2},
      {"right: nearest column", 1, &It::NavModuleRight, 3},
      {"right: the nearer is above", 2, &It::NavModuleRight, 4},
      {"right: tie goes to the upper", 4, &It::NavModuleRight, 6},  // rows 5 and 11 are 3 away
      {"left: the nearer is above", 7, &It::NavModuleLeft, 4},
  };
  for (const Case& c : cases) {
    auto data = layout();
    It it(*data, c.start);
    (it.*c.move)();
    // Has to stop the test, since the next check dereferences the iterator.
    ASSERT_FALSE(it.IsAtEnd()) << c.name;
    EXPECT_EQ((*it)->fID, c.expected) << c.name;
  }

  auto data = layout();
  // An ID that no module has puts the iterator at the end instead of throwing.
  It atEnd(*data, 42);
  EXPECT_TRUE(atEnd.IsAtEnd());
  atEnd.NavModuleUp();  // nothing at the end
  EXPECT_TRUE(atEnd.IsAtEnd());
  testsupport::AssertionRecorder recorder;
  // Navigation at the end does nothing, but ++ at the end and -- at the first module are caught by
  // assertions.
  ++atEnd;
  It first(*data);
  --first;
  EXPECT_TRUE(recorder.Contains("1881"));
  EXPECT_TRUE(recorder.Contains("1888"));
}

TEST(PatchData, ParameterWalk) {
  CPatchData data(CPatchData::kDestroy, kPoly);
  // Module 2 gets no parameters, so the walk must pass over it and go from 1.1 straight to 3.0.
  standin::Add(data, 10, 1)->SetParamCount(2);
  standin::Add(data, 10, 2)->SetParamCount(0);
  standin::Add(data, 10, 3)->SetParamCount(1);
  standin::Add(data, 10, 4)->SetParamCount(3);

  auto walk = [&](unsigned char id, unsigned char param) {
    std::string visited;
    for (CPatchData::CParameterIterator it(data, id, param); !it.IsAtEnd(); ++it) {
      visited += std::to_string(it.GetModuleID()) + "." + std::to_string(it.GetParamNo()) + " ";
    }
    return visited;
  };
  // ID 0 belongs to no module and makes the walk start at the first one.
  EXPECT_EQ(walk(0, 0), "1.0 1.1 3.0 4.0 4.1 4.2 ");
  EXPECT_EQ(walk(1, 1), "1.1 3.0 4.0 4.1 4.2 ");
  // Module 3 has just parameter 0, so a start at 3.2 looks for parameter 2 in the later modules
  // and finds it in 4. In walk(4, 3) no later module is left, which gives an empty walk.
  EXPECT_EQ(walk(3, 2), "4.2 ");  // the next module that has that parameter
  EXPECT_EQ(walk(4, 3), "");

  CPatchData::CParameterIterator it(data, 4, 1);
  // Unlike ++, NavNextParam and NavPrevParam stay inside the module and stop at its ends: from 1
  // to 2 and 2 again, then back to 1, 0 and 0.
  it.NavNextParam();
  EXPECT_EQ(it.GetParamNo(), 2);
  it.NavNextParam();
  EXPECT_EQ(it.GetParamNo(), 2);
  it.NavPrevParam();
  it.NavPrevParam();
  it.NavPrevParam();
  EXPECT_EQ(it.GetParamNo(), 0);
  it.NavModuleUp();
  EXPECT_EQ(it.GetModuleID(), 3);
  EXPECT_EQ(it.GetParamNo(), 0);
}

TEST(PatchData, Selection) {
  // Two areas are needed because a selection belongs to one area at a time.
  standin::CArea area(kMono);
  standin::CArea other(kPoly);
  auto* a1 = area.Add(10, 1);
  auto* a2 = area.Add(10, 2);
  area.Add(10, 3);
  auto* b1 = other.Add(10, 1);
  cabletext::Fill(area.fData.fCableTree, "1o(2(3))");

  CPatchSelection selection;
  selection.AddToSelection(a1);
  selection.AddToSelection(a2);
  // Adding a module twice must not list it twice, or the size would be 3.
  selection.AddToSelection(a1);  // already selected
  EXPECT_EQ(selection.size(), 2u);
  EXPECT_TRUE(a1->fIsSelected);
  EXPECT_EQ(selection.GetContext(), kMono);

  CConnector outside, inside;
  // A cable is inside when both its modules are selected, and on the border when just one is. For
  // a border cable the unselected end comes back first, whichever way round the cable was given.
  EXPECT_TRUE(selection.IsInsideSegment(Cable(In(2), Out(1))));
  EXPECT_FALSE(selection.IsBorderSegment(Cable(In(2), Out(1)), outside, inside));
  EXPECT_TRUE(selection.IsBorderSegment(Cable(In(3), In(2)), outside, inside));
  EXPECT_EQ(outside, In(3));
  EXPECT_EQ(inside, In(2));

  std::unique_ptr<CPatchData> stripped(selection.GetSelectionStrippedClone());
  EXPECT_EQ(IDs(*stripped), (std::vector<unsigned char>{1, 2}));
  // The clone drops the unselected module 3 but still has the cable to it, so whoever uses the
  // clone must expect cables to modules that are not in it.
  EXPECT_EQ(Text(stripped->fCableTree), "1o(2(3))");  // pruned only when merged

  // A panel of another area starts a new selection there.
  selection.AddToSelection(b1);
  // Modules of two areas are not mixed: adding b1 first lets go of a1 and a2 and clears their
  // selected marks.
  EXPECT_FALSE(a1->fIsSelected);
  EXPECT_EQ(selection.size(), 1u);
  EXPECT_EQ(selection.fOrignalSource, &other);
  selection.RemoveFromSelection(b1);
  EXPECT_FALSE(b1->fIsSelected);
  EXPECT_TRUE(selection.IsEmpty());

  // An empty selection has no area to ask, so both calls assert, and the clone comes back as null.
  // Callers have to test for that.
  CPatchSelection none;
  testsupport::AssertionRecorder recorder;
  none.GetContext();
  EXPECT_EQ(none.GetSelectionStrippedClone(), nullptr);
  EXPECT_TRUE(recorder.Contains("2206"));
  EXPECT_TRUE(recorder.Contains("2230"));
}

TEST(PatchData, HighlightAndDragTargets) {
  // Needs no base class: HighLightCable takes any type with a matching Highlight method.
  struct CRenderer {
    void Highlight(const CConnector& a, const CConnector& b) {
      segments.push_back(std::to_string(a.fModuleID) + "-" + std::to_string(b.fModuleID));
    }
    std::vector<std::string> segments;
  } renderer;
  auto data = Area("1o(2(3) 4)");
  // Highlights the cables between input 3 and base 1, the one nearest the base first. The branch
  // to module 4 hangs off the same base and is left out.
  data->HighLightCable(renderer, In(3));
  EXPECT_EQ(renderer.segments, (std::vector<std::string>{"2-1", "3-2"}));
  CCableDragDropManager manager;
  data->ClearOutCDDReferences(manager);
  // Module 9 has no cables and is still reached, exactly once: the clearing goes over the modules,
  // not over the cable tree.
  EXPECT_EQ(static_cast<standin::CModule*>(data->GetModule(9))->fUnregisterCount, 1);
}
