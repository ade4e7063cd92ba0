// Undo history: order of steps, the 15-pair limit, redo cleared by a new
// edit, and ownership of the recorded bubbles.

#include "portable/BubbleAndMolecules/UndoRedo.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/Molecule.h"
#include "support/AssertionRecorder.h"

namespace {

// A molecule named by a number that records its deletion.
class StepMolecule : public CMolecule {
 public:
  StepMolecule(int tag, std::multiset<int>& deleted) : fTag(tag), fDeleted(deleted) {}
  // A multiset keeps repeated tags, so a tag recorded twice shows up in the comparison, where a
  // set would hide it.
  ~StepMolecule() override { fDeleted.insert(fTag); }
  int fTag;
  std::multiset<int>& fDeleted;
};

std::vector<int> Tags(const CBubble& bubble) {
  std::vector<int> tags;
  for (const CMolecule* molecule : bubble) {
    // The cast is unchecked, so the bubble must hold nothing but StepMolecule objects.
    tags.push_back(static_cast<const StepMolecule*>(molecule)->fTag);
  }
  return tags;
}

class UndoRedoTest : public ::testing::Test {
 protected:
  // Records edit n: redo molecule n, undo molecule -n.
  void Record(int n, bool realTime = false) {
    auto pair = std::make_unique<CUndoRedoPair>(realTime);
    pair->PushRedoMolecule(new StepMolecule(n, fDeleted));
    pair->PushUndoMolecule(new StepMolecule(-n, fDeleted));
    // The call takes the owning pointer by reference and empties it, so the pair must not be used
    // afterwards.
    fHistory.AddUndoRedoBubblePair(pair);
    EXPECT_EQ(nullptr, pair);  // taken over
  }

  std::multiset<int> fDeleted;  // outlives the history
  // Members are destroyed in reverse order, so the history goes first and its molecules can still
  // write their tags into fDeleted.
  CUndoRedo fHistory;
};

TEST_F(UndoRedoTest, NewHistoryIsEmpty) {
  EXPECT_FALSE(fHistory.AnyUndo());
  EXPECT_FALSE(fHistory.AnyRedo());
  EXPECT_EQ(15, CUndoRedo::kMaxNoOfUndoSteps);
}

TEST_F(UndoRedoTest, PairPushesRedoAtBackAndUndoAtFront) {
  CUndoRedoPair pair(false);
  for (int step = 1; step <= 3; ++step) {
    pair.PushRedoMolecule(new StepMolecule(step, fDeleted));
    pair.PushUndoMolecule(new StepMolecule(-step, fDeleted));
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Tags(*pair.fRedo));
  // A compound edit has to be taken back in reverse. Putting undo molecules in front means that
  // reading the bubble from front to back gives that order.
  EXPECT_EQ((std::vector<int>{-3, -2, -1}), Tags(*pair.fUndo));
  EXPECT_TRUE(pair.fUndo->fAutoDeleteMolecules);
  EXPECT_TRUE(pair.fRedo->fAutoDeleteMolecules);
}

TEST_F(UndoRedoTest, PairClearDeletesMoleculesAndKeepsBubbles) {
  CUndoRedoPair pair(false);
  pair.PushRedoMolecule(new StepMolecule(1, fDeleted));
  pair.PushUndoMolecule(new StepMolecule(-1, fDeleted));
  // Kept to show that Clear empties the bubble in place, so a pointer to it stays usable.
  CBubble* undo = pair.fUndo;
  pair.Clear();
  EXPECT_EQ((std::multiset<int>{-1, 1}), fDeleted);
  EXPECT_EQ(undo, pair.fUndo);
  EXPECT_TRUE(pair.fUndo->empty());
  EXPECT_TRUE(pair.fRedo->empty());
}

// Sixteen edits against a limit of 15 push out one pair, and both its molecules are deleted with
// it. Edits 16 down to 2 then make exactly 15 undo steps.
TEST_F(UndoRedoTest, SixteenthEditDropsTheOldestWithItsMolecules) {
  for (int n = 1; n <= 16; ++n) Record(n);
  EXPECT_EQ(15u, fHistory.fUndoList.size());
  EXPECT_EQ((std::multiset<int>{-1, 1}), fDeleted);
  // The fifteen newest come back newest first; edit 1 is gone.
  for (int n = 16; n >= 2; --n) {
    // The fatal check ends the test before Undo is called on an empty list, which would be
    // reported.
    ASSERT_TRUE(fHistory.AnyUndo());
    EXPECT_EQ((std::vector<int>{-n}), Tags(fHistory.Undo()));
  }
  EXPECT_FALSE(fHistory.AnyUndo());
  EXPECT_EQ(15u, fHistory.fRedoList.size());
}

TEST_F(UndoRedoTest, NewEditClearsRedo) {
  Record(1);  // A
  Record(2);  // B
  EXPECT_EQ((std::vector<int>{-2}), Tags(fHistory.Undo()));
  EXPECT_TRUE(fHistory.AnyRedo());
  // Undoing B moved its pair to the redo list. Recording C empties that list and so deletes both
  // of B's molecules.
  Record(3);  // C
  EXPECT_FALSE(fHistory.AnyRedo());
  EXPECT_EQ((std::multiset<int>{-2, 2}), fDeleted);  // B is gone
  EXPECT_EQ((std::vector<int>{-3}), Tags(fHistory.Undo()));
}

TEST_F(UndoRedoTest, RedoRestoresEditsInTheirOriginalOrder) {
  Record(1);
  Record(2);
  // Edit 2 is moved first and edit 1 after it, so edit 1 is at the front of the redo list and
  // comes back first.
  fHistory.Undo();
  fHistory.Undo();
  EXPECT_EQ((std::vector<int>{1}), Tags(fHistory.Redo()));
  EXPECT_EQ((std::vector<int>{2}), Tags(fHistory.Redo()));
  EXPECT_FALSE(fHistory.AnyRedo());
  EXPECT_TRUE(fDeleted.empty());  // moving never deletes
}

TEST_F(UndoRedoTest, TheSameBubbleIsReturnedEachTime) {
  Record(1);
  // Comparing addresses shows that the pair itself travels between the lists and is not copied, so
  // a returned reference stays good across the moves.
  CBubble& first = fHistory.Undo();
  fHistory.Redo();
  EXPECT_EQ(&first, &fHistory.Undo());
}

TEST_F(UndoRedoTest, RealTimeKindOfTheFrontPair) {
  Record(1, /*realTime=*/false);  // a module move
  Record(2, /*realTime=*/true);   // a knob turn
  EXPECT_TRUE(fHistory.IsUndoRealTimeBubble());
  // The knob turn passes to the redo list and the module move becomes the front of the undo list,
  // so the two queries now speak of different pairs.
  fHistory.Undo();
  EXPECT_TRUE(fHistory.IsRedoRealTimeBubble());
  EXPECT_FALSE(fHistory.IsUndoRealTimeBubble());
}

TEST_F(UndoRedoTest, DestructionDeletesEveryPairAndMolecule) {
  std::multiset<int> deleted;
  {
    CUndoRedo history;
    for (int n = 1; n <= 3; ++n) {
      auto pair = std::make_unique<CUndoRedoPair>(false);
      pair->PushRedoMolecule(new StepMolecule(n, deleted));
      pair->PushUndoMolecule(new StepMolecule(-n, deleted));
      history.AddUndoRedoBubblePair(pair);
    }
    // One pair is undone so that the destructor finds pairs in both lists.
    history.Undo();
  }
  EXPECT_EQ((std::multiset<int>{-3, -2, -1, 1, 2, 3}), deleted);
}

TEST_F(UndoRedoTest, EmptyListIsReportedAndGivesAnEmptyBubble) {
  testsupport::AssertionRecorder rec;
  EXPECT_TRUE(fHistory.Undo().empty());
  EXPECT_TRUE(fHistory.Redo().empty());
  EXPECT_FALSE(fHistory.IsUndoRealTimeBubble());
  EXPECT_FALSE(fHistory.IsRedoRealTimeBubble());
  // There is one report for each of the four calls. The two moves still hand out a valid
  // reference, to an empty bubble, and the two queries answer false.
  EXPECT_EQ(4, rec.Count());
}

}  // namespace
