// The molecules of a drop: the target's modules making room, the set's
// moves or its new modules with their cables and data.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Patch/AreaMolecules.h"
#include "Patch/CableTreeText.h"
#include "Patch/StandInModule.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Patch/PatchData.h"

using areamolecules::Text;
using standin::Places;

namespace {

constexpr unsigned char kPlain = 10;

// Copies `set` onto `target` the way the clipboard does, into `pair`.
void CopyDrop(CPatchData& target, CPatchData& set, int16_t dx, int16_t dy, CUndoRedoPair& pair) {
  // The order matters. The set needs its fresh ids before molecules name its modules, and its
  // final rows before the target can work out which of its own modules must give way.
  set.CutForMergingWith(target);
  set.AdaptForMergingWith(target);
  set.AdjustModuleNamesFor(target);
  set.AdjustPositionForDroppingOn(target, dx, dy, false);
  target.GetMakeRoomForMolecules(pair, set);
  // Comes after the room is made, so that on redo the target's modules have moved aside before the
  // new ones appear.
  set.GetNewModulesMolecules(pair);
}

}  // namespace

TEST(PatchDropMolecules, MakeRoomMovesInTargetOrder) {
  CPatchData target(CPatchData::kDestroy, kPoly);
  standin::Add(target, kPlain, 3, 2, 6, 3);
  standin::Add(target, kPlain, 1, 2, 0, 4);
  standin::Add(target, kPlain, 2, 2, 4, 2);
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, kPlain, 9, 2, 4, 3);

  CUndoRedoPair pair(false);
  target.GetMakeRoomForMolecules(pair, set);
  // The set covers rows 4 to 6, so module 2 goes to 4 + 3 = 7 and, being 2 high, sends module 3 to
  // 7 + 2 = 9. The push runs down the column, but the list follows the order in which the target
  // holds its modules, so 3 is named first. Undo is the exact reverse.
  EXPECT_EQ(Text(*pair.fRedo), "move 3@2,9, move 2@2,7");
  EXPECT_EQ(Text(*pair.fUndo), "move 2@2,4, move 3@2,6");
  EXPECT_EQ(Places(target), "3@2,6 1@2,0 2@2,4 ");  // only the molecules move them
}

TEST(PatchDropMolecules, MoveGoesBackByTheOffset) {
  CPatchData target(CPatchData::kDestroy, kPoly);
  standin::Add(target, kPlain, 5, 0, 0, 2);
  standin::Add(target, kPlain, 6, 1, 3, 2);
  standin::Add(target, kPlain, 7, 1, 7, 1);
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, kPlain, 5, 0, 0, 2);
  standin::Add(set, kPlain, 6, 1, 3, 2);

  // One column right and six rows down: module 6 lands in column 2, module
  // 5 over module 7 in column 1, pushing it.
  TPixel moved = set.AdjustPositionForDroppingOn(target, 256, 90, true);
  EXPECT_EQ(moved.x, 1);
  EXPECT_EQ(moved.y, 6);
  CUndoRedoPair pair(false);
  target.GetMakeRoomForMolecules(pair, set);
  // The set already stands at its new places here, so the old ones follow from taking `moved` off
  // again: module 6 at 2,9 goes back to 2 - 1, 9 - 6 = 1,3.
  set.GetMoveModulesMolecules(pair, moved);
  EXPECT_EQ(Text(*pair.fRedo), "move 7@1,8, move 5@1,6, move 6@2,9");
  // The set's modules leave first, so row 7 is free again when module 7 returns to it; module 5
  // had covered rows 6 and 7.
  EXPECT_EQ(Text(*pair.fUndo), "move 6@1,3, move 5@0,0, move 7@1,7");
}

TEST(PatchDropMolecules, NewModulesWithTheirCablesAndData) {
  CPatchData target(CPatchData::kDestroy, kPoly);
  standin::Add(target, kPlain, 1, 0, 0, 2);
  standin::Add(target, kPlain, 2, 0, 2, 1);
  cabletext::Fill(target.fCableTree, "1o(2)");
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, kPlain, 3, 0, 0, 1);
  standin::Add(set, kPlain, 5, 0, 1, 1);
  standin::Add(set, kPlain, 7, 1, 0, 1);
  cabletext::Fill(set.fCableTree, "3o(5 7#1)");

  CUndoRedoPair pair(false);
  CopyDrop(target, set, 0, 0, pair);
  // New ids 3, 4, 5; the set lands below module 1 and pushes module 2.
  EXPECT_EQ(Places(set), "3@0,2 4@0,3 5@1,2 ");
  EXPECT_EQ(Text(*pair.fRedo), "move 2@0,4, new 3, new 4, new 5, cables, params, customs, names");
  // Cables go before the modules they join, and the modules go last to first. Module 2 returns at
  // the end, once module 3 has freed row 2.
  EXPECT_EQ(Text(*pair.fUndo), "del* 5#1-3o, del* 4-3o, mdel 5, mdel 4, mdel 3, move 2@0,2");

  const std::string before = cabletext::Text(target.fCableTree, true) + " | " + Places(target);
  areamolecules::Apply(*pair.fRedo, target);
  EXPECT_EQ(cabletext::Text(target.fCableTree), "1o(2) 3o(4 5#1)");
  EXPECT_EQ(Places(target), "1@0,0 2@0,4 3@0,2 4@0,3 5@1,2 ");
  EXPECT_EQ(target.GetModule(4)->fName, "Mod1");
  areamolecules::Apply(*pair.fUndo, target);
  EXPECT_EQ(cabletext::Text(target.fCableTree, true) + " | " + Places(target), before);
}

// A column is 256 pixels wide and a row 15 high, so the copies reach 127 + 1 = 128 and the moves
// 120 + 10 = 130 and 100 + 30 = 130. Module 3 would fit in each case, but a set is dropped whole
// or not at all, so both lists stay empty.
TEST(PatchDropMolecules, NothingDroppedGivesNoMolecules) {
  struct Case {
    const char* name;
    unsigned char column;
    unsigned char row;
    int16_t dx;
    int16_t dy;
    bool isMove;
  };
  const Case cases[] = {
      {"copy past column 127", 127, 0, 256, 0, false},
      {"copy past row 127", 0, 127, 0, 15, false},
      {"move past column 127", 120, 0, 2560, 0, true},
      {"move past row 127", 0, 100, 0, 450, true},
  };
  for (const Case& c : cases) {
    CPatchData target(CPatchData::kDestroy, kPoly);
    standin::Add(target, kPlain, 1, 0, 0, 1);
    standin::Add(target, kPlain, 2, c.column, c.row, 1);
    CPatchData set(CPatchData::kDestroy, kPoly);
    standin::Add(set, kPlain, 2, c.column, c.row, 1);
    standin::Add(set, kPlain, 3, 0, 5, 1);
    cabletext::Fill(set.fCableTree, "2o(3)");
    CUndoRedoPair pair(false);
    if (c.isMove) {
      TPixel moved = set.AdjustPositionForDroppingOn(target, c.dx, c.dy, true);
      target.GetMakeRoomForMolecules(pair, set);
      set.GetMoveModulesMolecules(pair, moved);
    } else {
      CopyDrop(target, set, c.dx, c.dy, pair);
    }
    EXPECT_TRUE(pair.fRedo->empty()) << c.name << ": " << Text(*pair.fRedo);
    EXPECT_TRUE(pair.fUndo->empty()) << c.name;
  }

  // A set the cut emptied.
  CPatchData target(CPatchData::kDestroy, kPoly);
  // An area holds type 1 only once, so the cut takes the set's single module out. The later steps
  // of the drop then have to cope with an empty set.
  standin::Add(target, 1, 1);
  CPatchData set(CPatchData::kDestroy, kPoly);
  standin::Add(set, 1, 4);
  CUndoRedoPair pair(false);
  CopyDrop(target, set, 0, 0, pair);
  EXPECT_TRUE(pair.fRedo->empty());
}
