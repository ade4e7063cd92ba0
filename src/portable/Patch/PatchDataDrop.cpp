// Adapting a dropped set of modules to its target area and placing it.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Patch/ModuleMolecules.h"
#include "portable/Patch/PatchData.h"

namespace {

constexpr const char* kSource = "PatchData";

// Types that an area may hold only once, in the order they are checked:
// "Keyboard - voice", "Keyboard - Patch", "MIDI - global", "Audio In",
// "Poly Area In".
constexpr unsigned char kSingleTypes[] = {1, 63, 65, 2, 127};
constexpr unsigned char kPolyAreaInType = 127;

// Pixels to grid steps, half away from zero, in single precision.
int RoundToSteps(int pixels, int step) {
  float steps = static_cast<float>(pixels) / static_cast<float>(step);
  // Adds half a step away from zero, then truncates. With a step of 10, 14 gives 1.4 + 0.5 = 1.9,
  // so 1; -15 gives -1.5 - 0.5, so -2. Zero takes the minus branch, and -0.5 still truncates to 0.
  return static_cast<int>(pixels >= 1 ? steps + 0.5f : steps - 0.5f);
}

}  // namespace

// The sum wraps in a byte, which is how a negative offset works: -2 arrives as 254, and column 10
// becomes 264 - 256 = 8. The caller must limit the offset first so that every module stays within
// 0 to 127.
void CPatchData::CSetModulePos::operator()(CPatchModuleABC* module) const {
  module->SetQuantPos(static_cast<unsigned char>(module->fX + fColumns),
                      static_cast<unsigned char>(module->fY + fRows));
}

void CPatchData::RemoveModuleIfTypePresentIn(CPatchData& target, unsigned char type) {
  auto ofType = [type](const CPatchModuleABC* m) { return m->GetType() == type; };
  if (std::none_of(target.begin(), target.end(), ofType)) return;
  iterator found = std::find_if(begin(), end(), ofType);
  if (found == end()) return;
  // Only an owning set may lose modules here; a kNormal list merely refers to modules that the
  // area shows.
  if (fType != kDestroy) _Assert(kSource, 276);
  EraseModule(found);
}

void CPatchData::CutForMergingWith(CPatchData& target) {
  for (unsigned char type : kSingleTypes) RemoveModuleIfTypePresentIn(target, type);
  // A poly target refuses this type even when it holds none itself, a case the loop above lets
  // through.
  if (target.GetContext() == kPoly) {
    iterator found = std::find_if(begin(), end(), [](const CPatchModuleABC* m) {
      return m->GetType() == kPolyAreaInType;
    });
    if (found != end()) {
      if (fType != kDestroy) _Assert(kSource, 258);
      EraseModule(found);
    }
  }
  int total = int{static_cast<unsigned char>(target.size())} +
              int{static_cast<unsigned char>(size())};
  // The limit counts both sides together: 100 modules in the target and 26 in the set pass as 126,
  // while 27 make 127 and the whole set goes, not just the surplus.
  if (total >= kModuleLimit) Clear();
}

void CPatchData::AdaptForMergingWith(CPatchData& target) {
  SetContext(target.GetContext());

  // Cables to modules left behind: inner nodes go, their children move up.
  for (CTree::CIterator it = fCableTree.begin(); it != fCableTree.end();) {
    // Both passes look modules up by their old ids, so they must finish before the ids change
    // below.
    if (!it.IsBase() && !IsModulePresent(it->fModuleID)) {
      it = fCableTree.erase(it);
    } else {
      ++it;
    }
  }
  // A base left behind was the net's source: the rest shows no signal and
  // stays one net.
  for (CTree::CIterator it = fCableTree.begin(); it != fCableTree.end();) {
    if (!IsModulePresent(it->fModuleID)) {
      // After the first pass only bases can still fail the test. The colour is set first, while
      // `it` still refers to the old base.
      fCableTree.RecolorTree(it, kCableColorNoSignal);
      it = fCableTree.KeepTreeIntactErase(it);
    } else {
      ++it;
    }
  }

  // Fresh ids; the cables pass through id + 128 so old and new never mix.
  std::vector<unsigned char> noted;
  unsigned short k = 1;
  for (CPatchModuleABC* module : *this) {
    // The target does not hold the new modules yet, so asking for the lowest free id each time
    // would repeat it; k asks for the next one instead. With 1, 2 and 4 taken, the set gets 3, 5
    // and 6.
    unsigned char newID = target.GetUniqueID(k++);
    // Without the detour, changing 3 to 5 and then 5 to 6 would put the cables of both modules on
    // 6. With it they wait on 133 and 134 until the second loop.
    if (fCableTree.ReplaceID(module->fID, static_cast<unsigned char>(newID + 128))) {
      noted.push_back(newID);
    }
    module->fID = newID;
  }
  for (unsigned char id : noted) {
    if (!fCableTree.ReplaceID(static_cast<unsigned char>(id + 128), id)) _Assert(kSource, 211);
  }
}

unsigned char CPatchData::GetFreeNameIndex(std::string base) const {
  std::vector<unsigned char> numbers;
  for (const CPatchModuleABC* module : *this) {
    if (module->fName.compare(0, base.size(), base) != 0) continue;
    // A matching name is at least as long as `base`, so substr cannot throw.
    std::string digits = module->fName.substr(base.size(), 3);
    numbers.push_back(static_cast<unsigned char>(std::atoi(digits.c_str())));
  }
  std::sort(numbers.begin(), numbers.end());
  // Counts how far the sorted numbers run from 1 without a gap: 1, 2 and 4 stop at i = 2 and give
  // 3. No matching name gives 1.
  unsigned int i = 0;
  while (i < numbers.size() && numbers[i] == i + 1) ++i;
  return static_cast<unsigned char>(i + 1);
}

void CPatchData::AdjustModuleNamesFor(CPatchData& target) {
  for (CPatchModuleABC* module : *this) {
    _Trace("Module name: %s", module->fName.c_str());
    std::string base = module->fName;
    // The number goes behind the whole old name, so "Osc1" becomes "Osc11" when no name in the
    // target starts with it. The cut to 15 characters bounds the result at 18, since a byte adds
    // at most three digits.
    module->SetName(base.substr(0, 15) + std::to_string(target.GetFreeNameIndex(base)));
  }
}

TPixel CPatchData::AdjustPositionForDroppingOn(CPatchData& target, int16_t dx, int16_t dy,
                                               bool isMoveInSelf) {
  TPixel moved{0, 0};
  if (empty()) return moved;

  std::vector<const CPatchModuleABC*> obstacles;
  for (const CPatchModuleABC* module : target) {
    // In a move within the area the set's modules are still in the target under the same ids; they
    // must not block their own move.
    if (!isMoveInSelf || !IsModulePresent(module->fID)) obstacles.push_back(module);
  }

  auto [leftmost, rightmost] = std::minmax_element(
      begin(), end(), [](const CPatchModuleABC* a, const CPatchModuleABC* b) { return a->fX < b->fX; });
  int columns = RoundToSteps(dx, CPatchModuleABC::kWidthQuant);
  // The set stops at the left edge as a whole and keeps its shape: with its leftmost module in
  // column 2, -5 becomes -2. The right edge refuses the drop instead.
  columns = std::max(columns, -int{(*leftmost)->fX});
  if ((*rightmost)->fX + columns > kMaxQuantPos) {
    Clear();
    return moved;
  }
  std::for_each(begin(), end(), CSetModulePos(static_cast<unsigned char>(columns), 0));

  // The sort puts the topmost module of each column first, which the lastColumn test below relies
  // on. It follows the column move because obstacles are compared by the new columns.
  MacModulePositionSort();

  // Each column's topmost module lands below a module whose top edge it
  // would fall into.
  int32_t push = 0;
  int lastColumn = -1;
  for (const CPatchModuleABC* module : *this) {
    if (module->fX == lastColumn) continue;
    lastColumn = module->fX;
    SAreaRect landing = module->GetAbsRect();
    landing.Offset(0, dy);
    bool hit = false;
    int32_t nearest = 0;
    for (const CPatchModuleABC* obstacle : obstacles) {
      SAreaRect rect = obstacle->GetAbsRect();
      // An obstacle that starts below the landing edge does not push the set; it gives way itself
      // in GetMakeRoomMoves.
      if (obstacle->fX != module->fX || !rect.Intersects(landing) || rect.fTop > landing.fTop) {
        continue;
      }
      int32_t distance = rect.fBottom - landing.fTop;
      if (!hit || distance < nearest) nearest = distance;
      hit = true;
    }
    // The largest push of all columns applies to the whole set, so its shape survives: 40 pixels
    // in one column and 15 in another give 40.
    if (hit) push = std::max(push, nearest);
  }

  int rows = RoundToSteps(dy + push, CPatchModuleABC::kHeightQuant);
  auto [topmost, lowest] = std::minmax_element(
      begin(), end(), [](const CPatchModuleABC* a, const CPatchModuleABC* b) { return a->fY < b->fY; });
  rows = std::max(rows, -int{(*topmost)->fY});
  if ((*lowest)->fY + rows > kMaxQuantPos) {
    Clear();
    return moved;
  }
  std::for_each(begin(), end(), CSetModulePos(0, static_cast<unsigned char>(rows)));

  // The target's modules it lands on must have room below.
  std::vector<SModuleMove> pushed;
  // Only the verdict counts here; the moves are worked out again when the molecules are built.
  // Since {0, 0} is also a valid offset, a refused drop shows by the empty set.
  if (!target.GetMakeRoomMoves(*this, pushed)) {
    Clear();
    return moved;
  }
  moved.x = static_cast<int16_t>(columns);
  moved.y = static_cast<int16_t>(rows);
  return moved;
}

bool CPatchData::GetMakeRoomMoves(const CPatchData& placedSet,
                                  std::vector<SModuleMove>& moves) const {
  moves.clear();
  CPatchData* work = Clone();
  // Modules moved within the area are still in the clone at their old places and would be pushed
  // about as if they stayed.
  for (const CPatchModuleABC* module : placedSet) work->RemoveModule(module->fID);
  work->MacModulePositionSort();

  bool fits = true;
  for (const CPatchModuleABC* kept : *work) {
    for (const CPatchModuleABC* dropped : placedSet) {
      if (kept->fX != dropped->fX || !kept->GetAbsRect().Intersects(dropped->GetAbsRect())) continue;
      // The distance from the kept module's top to the dropped one's bottom, in rows. Both
      // rectangles are read anew for each pair, so earlier pushes count; the sorted set lets a
      // pushed module meet the next dropped one further down.
      int32_t rows = (dropped->GetAbsRect().fBottom - kept->GetAbsRect().fTop) /
                     CPatchModuleABC::kHeightQuant;
      if (!work->InsertSpace(kept->fX, static_cast<unsigned char>(rows), kept->fY)) fits = false;
    }
  }

  for (const CPatchModuleABC* module : *this) {
    const CPatchModuleABC* placed = work->GetModule(module->fID);
    if (placed == nullptr || (placed->fX == module->fX && placed->fY == module->fY)) continue;
    moves.push_back({module->fID, module->fX, module->fY, placed->fX, placed->fY});
  }
  delete work;
  return fits;
}

bool CPatchData::InsertSpace(unsigned char column, unsigned char rows, unsigned char start) {
  // Rows are worked out in int: a push past the last row is refused, not
  // wrapped.
  int bandStart = start;
  int nextFree = start + rows;
  bool fits = true;
  // The list must be sorted by row within the column. For start 4 and 2 rows, a module at row 4
  // with height 2 goes to 6, and the band becomes rows 6 and 7; a module at row 6 then goes to 8.
  for (CPatchModuleABC* module : *this) {
    if (module->fX != column || module->fY < bandStart || module->fY >= nextFree) continue;
    if (nextFree > kMaxQuantPos) {
      fits = false;
      continue;
    }
    int oldRow = module->fY;
    module->SetQuantPos(module->fX, static_cast<unsigned char>(nextFree));
    bandStart = oldRow + module->fHeight;
    nextFree += module->fHeight;
  }
  return fits;
}

// ---------------------------------------------------------------- the drop's molecules

void CPatchData::GetMakeRoomForMolecules(CUndoRedoPair& pair, CPatchData& placedSet) {
  std::vector<SModuleMove> moves;
  // The result can be ignored: a set that does not fit was cleared by the placement, and an empty
  // set moves nothing.
  GetMakeRoomMoves(placedSet, moves);
  auto moveTo = [this](unsigned char id, unsigned char column, unsigned char row) {
    auto* molecule = new CMModuleMove;
    molecule->fContext = fContext;
    molecule->fID = id;
    molecule->fXPos = column;
    molecule->fYPos = row;
    return molecule;
  };
  for (const SModuleMove& move : moves) {
    pair.PushRedoMolecule(moveTo(move.fID, move.fNewX, move.fNewY));
    pair.PushUndoMolecule(moveTo(move.fID, move.fOldX, move.fOldY));
  }
}

void CPatchData::GetMoveModulesMolecules(CUndoRedoPair& pair, const TPixel& offset) {
  for (const CPatchModuleABC* module : *this) {
    // The module already stands at its new place, so redo takes its position as it is and undo
    // subtracts the offset. After a move by {2, -1} to column 5, row 4, undo leads back to column
    // 3, row 5.
    pair.PushRedoMolecule(NewModuleMoveMolecule(*module));
    CMModuleMove* back = NewModuleMoveMolecule(*module);
    back->Offset(static_cast<short>(-offset.x), static_cast<short>(-offset.y));
    pair.PushUndoMolecule(back);
  }
}

void CPatchData::GetNewModulesMolecules(CUndoRedoPair& pair) {
  if (empty()) return;
  for (const CPatchModuleABC* module : *this) {
    pair.PushRedoMolecule(NewModuleNewMolecule(*module));
    pair.PushUndoMolecule(NewModuleDeleteMolecule(*module));
  }
  // The dumps refer to modules by id, so they follow the molecules that create those modules.
  pair.PushRedoMolecule(new CMCableDump(this));
  for (CCableSegmentIterator it(*this); !it.IsAtEnd(); ++it) {
    const CCableSegmentSpec segment = *it;
    pair.PushUndoMolecule(new CMCableDelete(fContext, segment.fA, segment.fB, CMCableABC::kDump));
  }
  pair.PushRedoMolecule(new CMModuleParamDump(this));
  pair.PushRedoMolecule(new CMModuleCustomDataDump(this));
  pair.PushRedoMolecule(new CMModuleNameDump(this));
}
