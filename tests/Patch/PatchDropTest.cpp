// Dropping a set of modules on an area: cut, adapt, names, placement and
// making room.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Patch/CableTreeText.h"
#include "Patch/StandInModule.h"
#include "portable/Patch/PatchData.h"

using cabletext::Text;
using standin::Places;

namespace {

// A type without a once-per-area rule, so a test can add as many as it likes without the cut
// removing them.
constexpr unsigned char kPlain = 10;

// Keeps the order in which the area holds its modules, so comparing the result checks the order as
// well as the ids.
std::vector<unsigned char> IDs(const CPatchData& data) {
  std::vector<unsigned char> ids;
  for (const CPatchModuleABC* module : data) ids.push_back(module->fID);
  return ids;
}

std::vector<unsigned char> Types(const CPatchData& data) {
  std::vector<unsigned char> types;
  for (const CPatchModuleABC* module : data) types.push_back(module->GetType());
  return types;
}


// Writes each move as id:old>new with a space after it, the last one included, which is why the
// expected strings end in a space. No column is shown because a push only changes the row.
std::string Moves(const std::vector<CPatchData::SModuleMove>& moves) {
  std::string text;
  for (const auto& move : moves) {
    text += std::to_string(move.fID) + ":" + std::to_string(move.fOldY) + ">" +
            std::to_string(move.fNewY) + " ";
  }
  return text;
}

}  // namespace

// The target's area decides: type 127 never enters a kPoly area, but enters a kMono area that has
// none yet. For a type the area already holds, only the first match in the set is removed, so {63,
// 63} still brings one 63.
TEST(PatchDrop, CutRemovesTypesAnAreaHoldsOnce) {
  struct Case {
    const char* name;
    EContext area;
    std::vector<unsigned char> targetTypes;
    std::vector<unsigned char> setTypes;
    std::vector<unsigned char> kept;
  };
  const std::vector<Case> cases = {
      {"a second keyboard-voice module", kPoly, {1}, {kPlain, 1, kPlain}, {kPlain, kPlain}},
      {"only the first of its type", kMono, {63}, {63, 63}, {63}},
      {"every single type in turn", kMono, {1, 63, 65, 2, 127}, {127, 2, 65, 63, 1, kPlain}, {kPlain}},
      {"a type the area lacks stays", kMono, {1}, {2, 65}, {2, 65}},
      {"poly area in: never in the voice area", kPoly, {}, {127, kPlain}, {kPlain}},
      {"poly area in: kept in the common area", kMono, {}, {127, kPlain}, {127, kPlain}},
      {"poly area in: the common area has one", kMono, {127}, {127}, {}},
  };
  for (const Case& c : cases) {
    CPatchData target(CPatchData::kDestroy, c.area);
    CPatchData set(CPatchData::kDestroy, kPoly);
    unsigned char id = 1;
    for (unsigned char type : c.targetTypes) standin::Add(target, type, id++);
    // The ids run on from the target's, so no id occurs twice and the result depends on the types
    // alone.
    for (unsigned char type : c.setTypes) standin::Add(set, type, id++);
    set.CutForMergingWith(target);
    EXPECT_EQ(Types(set), c.kept) << c.name;
  }
}

// The sum may reach 126 but not 127: 120 + 6 is kept whole, while 120 + 7 loses all seven modules
// rather than just the one too many. The cables must go with the modules, or they would name
// modules that the set no longer has.
TEST(PatchDrop, CutKeepsAnAreaBelow127Modules) {
  struct Case {
    int target;
    int set;
    size_t kept;
  };
  for (const Case& c : {Case{120, 6, 6}, Case{120, 7, 0}, Case{0, 126, 126}, Case{126, 1, 0}}) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    CPatchData set(CPatchData::kDestroy, kPoly);
    for (int i = 0; i < c.target; ++i) standin::Add(target, kPlain, static_cast<unsigned char>(i + 1));
    for (int i = 0; i < c.set; ++i) standin::Add(set, kPlain, static_cast<unsigned char>(i + 1));
    cabletext::Fill(set.fCableTree, "1o(2)");
    set.CutForMergingWith(target);
    EXPECT_EQ(set.size(), c.kept) << c.target << " + " << c.set;
    EXPECT_EQ(set.fCableTree.empty(), c.kept == 0) << c.target << " + " << c.set;
  }
}

// The renumbering must read old ids only. In the second case 1 becomes 2 and 2 becomes 3; done one
// after the other on the same tree, the cable 1(2) would end up as 3(3) instead of 2(3).
TEST(PatchDrop, AdaptGivesFreshIdsAndPrunesCables) {
  struct Case {
    const char* name;
    std::vector<unsigned char> targetIDs;
    std::vector<unsigned char> setIDs;
    const char* cables;
    std::vector<unsigned char> newIDs;
    const char* newCables;
  };
  // In the fourth case modules 1 and 5 are not in the set. Module 2 takes over the root, keeps 3
  // and gains 4, and the net stays in one piece as 1(2 3) under the new ids. Having lost its
  // source, it also changes from /0 to /6. The last case had no source to begin with, so it keeps
  // /0.
  const std::vector<Case> cases = {
      {"ids 3 and 5 into an area using 1 to 4", {1, 2, 3, 4}, {3, 5}, "3o/1(5/1)", {5, 6},
       "5o/1(6/1)"},
      {"old and new ids never mix", {1}, {1, 2}, "1o/0(2/0)", {2, 3}, "2o/0(3/0)"},
      {"a left-behind inner node lets its children move up", {}, {1, 3}, "1o/0(2/0(3/0))", {1, 2},
       "1o/0(2/0)"},
      {"a left-behind source: no signal, one net", {}, {2, 3, 4}, "1o/0(2/0(3/0) 4/0 5/0)",
       {1, 2, 3}, "1/6(2/6 3/6)"},
      {"nets wholly left behind vanish", {}, {2}, "7o(8) 6o(5) 2(9)", {1}, "1/0"},
  };
  for (const Case& c : cases) {
    // The target is kMono and the set kPoly, so the context check at the end can tell that the
    // modules took on the target's area.
    CPatchData target(CPatchData::kDestroy, kMono);
    CPatchData set(CPatchData::kDestroy, kPoly);
    for (unsigned char id : c.targetIDs) standin::Add(target, kPlain, id);
    for (unsigned char id : c.setIDs) standin::Add(set, kPlain, id);
    cabletext::Fill(set.fCableTree, c.cables);
    set.AdaptForMergingWith(target);
    EXPECT_EQ(IDs(set), c.newIDs) << c.name;
    EXPECT_EQ(Text(set.fCableTree, true), c.newCables) << c.name;
    EXPECT_EQ(set.front()->fContext, kMono) << c.name;
  }
}

// A number is added even when the area is empty. It fills a gap, so B1 and B3 give B2, and the
// order of the names does not count, so B2, B1, B3 give B4. Names are compared whole: B12 does not
// stand in the way of B1.
TEST(PatchDrop, NumberedNames) {
  struct Case {
    std::vector<std::string> names;
    std::string expected;
  };
  for (const Case& c : {Case{{"B1", "B2"}, "B3"}, Case{{"B1", "B3"}, "B2"}, Case{{}, "B1"},
                        Case{{"Other"}, "B1"}, Case{{"B", "B1"}, "B1"},
                        Case{{"B2", "B1", "B3"}, "B4"}, Case{{"B12"}, "B1"}}) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    unsigned char id = 1;
    for (const std::string& name : c.names) standin::Add(target, kPlain, id++)->fName = name;
    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 1)->fName = "B";
    set.AdjustModuleNamesFor(target);
    EXPECT_EQ(set.front()->fName, c.expected) << c.names.size() << " names";
  }
  CPatchData target(CPatchData::kDestroy, kPoly);
  CPatchData set(CPatchData::kDestroy, kPoly);
  // The name is cut to A-long-name-123 before the number 1 is added, so the last digit of the
  // result is the number and not part of the old name.
  standin::Add(set, kPlain, 1)->fName = "A-long-name-123456";
  set.AdjustModuleNamesFor(target);
  EXPECT_EQ(set.front()->fName, "A-long-name-1231");  // 15 characters and the number
}

// Halves round away from zero: 128 of 256 pixels make one column and 8 of 15 make one row, in
// either direction. Going left or up, the offset stops at the edge: -900 pixels would be 4
// columns, but from column 1 only 1 is left. The returned value is the offset really applied, not
// the one asked for.
TEST(PatchDrop, DropOffsetsRoundToGridSteps) {
  struct Case {
    unsigned char column;
    unsigned char row;
    int16_t dx;
    int16_t dy;
    int16_t columns;
    int16_t rows;
  };
  const std::vector<Case> cases = {
      {3, 10, 127, 0, 0, 0},   {3, 10, 128, 0, 1, 0},  {3, 10, -128, 0, -1, 0},
      {3, 10, -127, 0, 0, 0},  {3, 10, 383, 0, 1, 0},  {3, 10, 384, 0, 2, 0},
      {0, 10, -300, 0, 0, 0},  {1, 10, -900, 0, -1, 0}, {3, 10, 0, 7, 0, 0},
      {3, 10, 0, 8, 0, 1},     {3, 10, 0, -8, 0, -1},  {3, 2, 0, -200, 0, -2},
  };
  for (const Case& c : cases) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 1, c.column, c.row);
    TPixel moved = set.AdjustPositionForDroppingOn(target, c.dx, c.dy, false);
    EXPECT_EQ(moved.x, c.columns) << c.dx << "," << c.dy;
    EXPECT_EQ(moved.y, c.rows) << c.dx << "," << c.dy;
    // Must stop the test here, because front() on an empty set is undefined.
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.front()->fX, c.column + c.columns);
    EXPECT_EQ(set.front()->fY, c.row + c.rows);
  }
}

// A drop into the top of a module lands below it; the modules it then
// covers are pushed down, each directly below the one pushed before.
TEST(PatchDrop, LandingAndMakingRoomCascade) {
  // Also in the last column, which ends at x = 32,768.
  for (unsigned char column : {2, 127}) {
    // Column 127 has no right neighbour, so the other column lies to its left. The right edge of
    // column 127, 32,768, is one more than an int16_t can hold, which makes it the place where
    // pixel sums in that type would overflow.
    const unsigned char other = column == 2 ? 3 : 126;
    CPatchData target(CPatchData::kDestroy, kPoly);
    standin::Add(target, kPlain, 1, column, 0, 4);   // rows 0 to 3
    standin::Add(target, kPlain, 2, column, 4, 2);   // rows 4 and 5
    standin::Add(target, kPlain, 3, column, 6, 3);   // rows 6 to 8
    standin::Add(target, kPlain, 4, column, 20, 1);  // far below
    standin::Add(target, kPlain, 5, other, 0, 9);    // another column

    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 9, column, 0, 3);
    TPixel moved = set.AdjustPositionForDroppingOn(target, 0, 30, false);
    EXPECT_EQ(moved.y, 4) << int(column);  // 2 rows down, then 2 more to clear module 1
    EXPECT_EQ(set.front()->fY, 4) << int(column);

    std::vector<CPatchData::SModuleMove> moves;
    EXPECT_TRUE(target.GetMakeRoomMoves(set, moves));
    // The set covers rows 4 to 6. Module 2 starts at the very row where the set has landed, yet it
    // is pushed and not landed on in turn: it goes to 7, and module 3 to 7 + 2 = 9. Module 4 at
    // row 20 is out of reach.
    EXPECT_EQ(Moves(moves), "2:4>7 3:6>9 ") << int(column);
    EXPECT_EQ(target.GetModule(2)->fY, 4);  // the target itself is unchanged
  }
}

TEST(PatchDrop, OnlyEachColumnsTopModuleLands) {
  CPatchData target(CPatchData::kDestroy, kPoly);
  standin::Add(target, kPlain, 1, 0, 0, 2);
  standin::Add(target, kPlain, 2, 1, 5, 4);
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, kPlain, 7, 0, 1, 1);  // falls into module 1: 1 row
  standin::Add(set, kPlain, 8, 1, 6, 1);  // falls into module 2: 3 rows
  standin::Add(set, kPlain, 9, 0, 3, 1);  // not the top of its column
  TPixel moved = set.AdjustPositionForDroppingOn(target, 0, 0, false);
  EXPECT_EQ(moved.y, 3);  // the largest push of the columns
  // All three modules shift by the same 3 rows, so the set keeps its shape even where column 0
  // needed only 1. The set also comes out sorted by column and then row, although 8 was added
  // before 9.
  EXPECT_EQ(Places(set), "7@0,4 9@0,6 8@1,9 ");
}

// Landing needs a module that starts at or above the set's top row and reaches into it. Module 1
// starts at row 3, below the top at row 2, so the set stays and module 1 goes to 2 + 3 = 5.
TEST(PatchDrop, ModulesBelowTheDropTopArePushedNotLandedOn) {
  CPatchData target(CPatchData::kDestroy, kPoly);
  standin::Add(target, kPlain, 1, 0, 3, 2);
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, kPlain, 7, 0, 2, 3);
  TPixel moved = set.AdjustPositionForDroppingOn(target, 0, 0, false);
  EXPECT_EQ(moved.y, 0);
  std::vector<CPatchData::SModuleMove> moves;
  EXPECT_TRUE(target.GetMakeRoomMoves(set, moves));
  EXPECT_EQ(Moves(moves), "1:3>5 ");
}

TEST(PatchDrop, AMoveDoesNotLandOnItself) {
  for (bool inSelf : {true, false}) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    standin::Add(target, kPlain, 5, 0, 0, 3);
    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 5, 0, 0, 3);
    TPixel moved = set.AdjustPositionForDroppingOn(target, 0, 15, inSelf);
    // The drop puts the top at row 1, inside rows 0 to 2 of the old place. In a move that place is
    // being vacated and does not count; otherwise the set lands below it, at row 3.
    EXPECT_EQ(moved.y, inSelf ? 1 : 3) << inSelf;
  }
  CPatchData target(CPatchData::kDestroy, kPoly);
  standin::Add(target, kPlain, 5, 0, 0, 3);
  standin::Add(target, kPlain, 6, 0, 3, 1);
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, kPlain, 5, 0, 1, 3);  // moved down one row: onto module 6
  std::vector<CPatchData::SModuleMove> moves;
  // GetMakeRoomMoves takes no flag for a move; what marks module 5 as the one being moved is the
  // id it shares with the set. A copy therefore needs its fresh ids before this call.
  EXPECT_TRUE(target.GetMakeRoomMoves(set, moves));
  EXPECT_EQ(Moves(moves), "6:3>4 ");  // module 5 itself is no obstacle
}

// 105 pixels are 7 rows, so 120 + 7 = 127 still fits, while 120 pixels lead to 128. Unlike the
// left and top edges, these limits do not shorten the offset: the set is emptied with its cables,
// although module 1 alone would have fitted.
TEST(PatchDrop, NothingPassesColumnOrRow127) {
  struct Case {
    const char* name;
    unsigned char column;
    unsigned char row;
    int16_t dx;
    int16_t dy;
    bool dropped;
  };
  const std::vector<Case> cases = {
      {"column 127 stays", 126, 0, 256, 0, true},
      {"past column 127", 127, 0, 256, 0, false},
      {"far past column 127", 100, 0, 32000, 0, false},
      {"row 127 stays", 0, 120, 0, 105, true},
      {"past row 127", 0, 120, 0, 120, false},
  };
  for (const Case& c : cases) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 1, 0, 0);
    standin::Add(set, kPlain, 2, c.column, c.row);
    cabletext::Fill(set.fCableTree, "1o(2)");
    set.AdjustPositionForDroppingOn(target, c.dx, c.dy, false);
    EXPECT_EQ(!set.empty(), c.dropped) << c.name;
    EXPECT_EQ(!set.fCableTree.empty(), c.dropped) << c.name;
  }
}

TEST(PatchDrop, NoModuleIsPushedPastRow127) {
  // The set covers rows 119 to 122: module 1 goes to 123, module 2 to 125
  // and module 3, when there, to 128.
  for (bool withThird : {false, true}) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    standin::Add(target, kPlain, 1, 0, 120, 2);
    standin::Add(target, kPlain, 2, 0, 124, 3);
    if (withThird) standin::Add(target, kPlain, 3, 0, 127, 1);
    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 9, 0, 119, 4);
    set.AdjustPositionForDroppingOn(target, 0, 0, false);
    // The placement already tries the pushes and empties the set when one of them fails, so a
    // refused drop never gets as far as moving part of the target.
    EXPECT_EQ(set.empty(), withThird);
    std::vector<CPatchData::SModuleMove> moves;
    // Refills the set that the refused drop emptied, so that GetMakeRoomMoves is tried on its own.
    // Without the third module this lays a second module over the same rows, which changes no
    // push.
    standin::Add(set, kPlain, 9, 0, 119, 4);
    EXPECT_EQ(target.GetMakeRoomMoves(set, moves), !withThird);
    if (!withThird) {
      EXPECT_EQ(Moves(moves), "1:120>123 2:124>125 ");
    }
  }
}

// Works on the area itself instead of returning a list of moves. Gaps soak up part of a push: 4
// rows from row 2 send module 1 to 6 and module 2 to 8, but module 3 only from 9 to 11, and module
// 4 stays. When a push would pass row 127, as 9 + 120 = 129 does, nothing at all moves.
TEST(PatchDrop, InsertSpace) {
  struct Case {
    const char* name;
    unsigned char rows;
    unsigned char start;
    const char* after;
    bool fits;
  };
  // Column 0: 1 at row 2 (2 high), 2 at row 4 (3 high), 3 at row 9, 4 at
  // row 20; column 1: 5 at row 2.
  const std::vector<Case> cases = {
      {"cascade of touching modules", 2, 2, "1@0,4 2@0,6 3@0,9 4@0,20 5@1,2 ", true},
      {"a longer push reaches the next", 4, 2, "1@0,6 2@0,8 3@0,11 4@0,20 5@1,2 ", true},
      {"a band above every module", 1, 0, "1@0,2 2@0,4 3@0,9 4@0,20 5@1,2 ", true},
      {"start inside the column", 3, 4, "1@0,2 2@0,7 3@0,10 4@0,20 5@1,2 ", true},
      {"nothing to push", 0, 2, "1@0,2 2@0,4 3@0,9 4@0,20 5@1,2 ", true},
      {"a push past row 127 is refused", 120, 9, "1@0,2 2@0,4 3@0,9 4@0,20 5@1,2 ", false},
  };
  for (const Case& c : cases) {
    CPatchData data(CPatchData::kDestroy, kPoly);
    standin::Add(data, kPlain, 1, 0, 2, 2);
    standin::Add(data, kPlain, 2, 0, 4, 3);
    standin::Add(data, kPlain, 3, 0, 9, 1);
    standin::Add(data, kPlain, 4, 0, 20, 1);
    standin::Add(data, kPlain, 5, 1, 2, 1);
    EXPECT_EQ(data.InsertSpace(0, c.rows, c.start), c.fits) << c.name;
    EXPECT_EQ(Places(data), c.after) << c.name;
  }
}

TEST(PatchDrop, SetModulePosWorksInBytes) {
  standin::CModule module(kPlain, 1, 3, 10);
  // The two values are added to the position, not stored as the new one. The column wraps as a
  // byte: 3 + 255 = 258, less 256, is 2.
  CPatchData::CSetModulePos(255, 2)(&module);  // 255 is one column left
  EXPECT_EQ(module.fX, 2);
  EXPECT_EQ(module.fY, 12);
}
