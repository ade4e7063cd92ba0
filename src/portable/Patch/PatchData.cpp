/*
 * Holds the modules and cables of one area, or of a detached copy, and changes them by module id
 * and connector. The modules are a list of pointers, and fType decides their fate: a kDestroy list
 * deletes what it drops, another one just forgets it. The cables form a forest in fCableTree,
 * where a net is one tree and a node other than the base stands for the cable to its parent. The
 * iterators walk this shared state, and the Nav moves to another module also re-sort the list.
 * CPatchSelection refers to panels of one area and can produce a clone cut down to them.
 */
#include "portable/Patch/PatchData.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Patch/PatchAreaABC.h"
#include "portable/Patch/PatchLoad.h"

namespace {
constexpr const char* kSource = "PatchData";
}

// ---------------------------------------------------------------- construction

CPatchData::CPatchData(ESelectionType type, EContext context)
    : fType(type),
      fContext(context),
      fIsCablesDirty(true),
      fIsModulesDirty(true),
      fIsCustomDataDirty(true) {}

// The copy shares the module pointers with the other list but has its own copy of the tree. It is
// kNormal even when the source is kDestroy, because two deleting lists would free the same modules
// twice. The pointers are good only as long as the modules' owner keeps them.
CPatchData::CPatchData(CPatchData& other)
    : std::list<CPatchModuleABC*>(other),
      fCableTree(other.fCableTree),
      fType(kNormal),
      fContext(other.fContext),
      fIsCablesDirty(true),
      fIsModulesDirty(true),
      fIsCustomDataDirty(true) {}

CPatchData::~CPatchData() { Clear(); }

// Unlike the copy constructor, this duplicates the modules themselves. The clone is kDestroy and
// so owns its copies; the caller owns the clone, and deleting it frees them too.
CPatchData* CPatchData::Clone() const {
  auto* clone = new CPatchData(kDestroy, fContext);
  for (const CPatchModuleABC* module : *this) clone->push_back(module->Clone());
  clone->SetContext(fContext);
  // The const_cast is needed because copy_from takes a non-const tree.
  clone->fCableTree.copy_from(const_cast<CCableTree&>(fCableTree));
  return clone;
}

// The pointer is read before erase, which invalidates pos. Loops have to go on from the returned
// iterator.
CPatchData::iterator CPatchData::EraseModule(iterator pos) {
  CPatchModuleABC* module = *pos;
  iterator next = erase(pos);
  if (fType == kDestroy) delete module;
  return next;
}

void CPatchData::Clear() {
  for (iterator pos = begin(); pos != end();) pos = EraseModule(pos);
  fCableTree.clear();
}

// Returns right after the erase because pos is no longer valid. An unknown id changes nothing, and
// cables on the module stay in the tree.
void CPatchData::RemoveModule(unsigned char id) {
  for (iterator pos = begin(); pos != end(); ++pos) {
    if ((*pos)->fID == id) {
      EraseModule(pos);
      return;
    }
  }
}

// ---------------------------------------------------------------- queries

CPatchModuleABC* CPatchData::GetModule(unsigned char id) const {
  for (CPatchModuleABC* module : *this) {
    if (module->fID == id) return module;
  }
  return nullptr;
}

void CPatchData::SetContext(EContext context) {
  if (fContext != kMono && fContext != kPoly) _Assert(kSource, 154);
  fContext = context;
  // Modules carry their own copy of the context, which has to follow the list's.
  for (CPatchModuleABC* module : *this) module->fContext = context;
}

// Finds the n-th free id, counting from 1, so that several new modules can get ids before they are
// added. With ids 1 and 3 taken, n = 1 gives 2 and n = 2 gives 4; n = 0 acts like 1. Id 0 is never
// handed out as free: it is the result when too few ids are left.
unsigned char CPatchData::GetUniqueID(unsigned short n) const {
  unsigned short found = 0;
  // The counter is an int because an unsigned char could never pass 255 and the loop would not
  // end.
  for (int id = 1; id <= 255; ++id) {
    if (IsModulePresent(static_cast<unsigned char>(id))) continue;
    if (++found >= n) return static_cast<unsigned char>(id);
  }
  _Assert(kSource, 190);
  return 0;
}

uint32_t CPatchData::GetDynamicSize() const {
  uint32_t size = uint32_t{CPatchLoad::kCableDynMem} * GetNoOfCableSegments();
  for (const CPatchModuleABC* module : *this) {
    // A module without a resource spec adds nothing to the sum.
    if (const SModuleResourceSpec* spec = module->GetModuleResourceSpec()) size += spec->fDynMem;
  }
  return size;
}

SAreaRect CPatchData::GetSummedAbsRect() const {
  if (empty()) return SAreaRect();
  // The sum starts from a real module's rectangle, so the default one is returned for an empty
  // list but never mixed into the result.
  SAreaRect sum = front()->GetAbsRect();
  for (const CPatchModuleABC* module : *this) sum.Add(module->GetAbsRect());
  return sum;
}

void CPatchData::GetSelectionAbsCenter(int16_t& x, int16_t& y) const {
  SAreaRect sum = GetSummedAbsRect();
  // Half the width is cut to a whole pixel: left 10 and width 25 give 22.
  x = static_cast<int16_t>(sum.fLeft + sum.GetWidth() / 2);
  y = static_cast<int16_t>(sum.fTop + sum.GetHeight() / 2);
}

uint16_t CPatchData::GetNoOfCableSegments() const {
  // Every node but a net's base stands for one cable.
  CCableTree& tree = const_cast<CCableTree&>(fCableTree);
  uint16_t count = 0;
  for (CTree::CIterator it = tree.begin(); it != tree.end(); ++it) {
    // A net of 4 connectors has one base and therefore counts 3 cables.
    if (!it.IsBase()) ++count;
  }
  return count;
}

// Names a net by one of its connectors, so that two connectors of a net get the same answer. The
// first output found from the base on wins; a net without an output is named by its base. A
// connector that is not in the tree stands for itself, which ConnectCable uses to judge a fresh
// end by its own direction.
CConnectorSpec CPatchData::GetCableChainID(const CConnectorSpec& connector) {
  CTree::CIterator node = fCableTree.find(connector);
  if (node == fCableTree.end()) return connector;
  CTree::CIterator netBase = node.get_base();
  // Nets follow one another in the tree's iteration, so the walk has to stop where the next one
  // begins.
  CTree::CIterator stop = fCableTree.next_tree(netBase);
  for (CTree::CIterator it = netBase; it != stop; ++it) {
    if (it->fIsOutput) return *it;
  }
  return *netBase;
}

bool CPatchData::IsInTree(const CConnectorSpec& connector) {
  return fCableTree.find(connector) != fCableTree.end();
}

bool CPatchData::IsLeafNode(const CConnectorSpec& connector) {
  CTree::CIterator node = fCableTree.find(connector);
  return node != fCableTree.end() && node.IsLeaf();
}

CPnlHole* CPatchData::GetHole(const CConnectorSpec& connector) const {
  CPatchModuleABC* module = GetModule(connector.fModuleID);
  if (module == nullptr) {
    _Assert(kSource, 1568);
    return nullptr;
  }
  return module->GetHole(connector);
}

void CPatchData::GetConnectorAbsCenter(const CConnector& connector, TPixel& center) const {
  CPatchModuleABC* module = GetModule(connector.fModuleID);
  if (module == nullptr) {
    _Assert(kSource, 1575);
    return;
  }
  module->GetConnectorAbsCenter(CConnectorSpec(connector), center);
}

// Expects an output connector. A missing module or a colour outside the four cases asserts and
// falls back to the audio colour.
ECableColor CPatchData::MapConnectorColorToCableColor(const CConnector& connector) const {
  if (!connector.fIsOutput) _Assert(kSource, 1158);
  CPatchModuleABC* module = GetModule(connector.fModuleID);
  if (module == nullptr) {
    _Assert(kSource, 1167);
    return kCableColorAudio;
  }
  switch (module->GetConnectorColor(connector)) {
    case kLogic:
      return kCableColorLogic;
    case kAudio:
      return kCableColorAudio;
    case kControl:
      return kCableColorControl;
    case kMstSlv:
      return kCableColorMstSlv;
  }
  _Assert(kSource, 1167);
  return kCableColorAudio;
}

void CPatchData::ClearOutCDDReferences(CCableDragDropManager& manager) {
  for (CPatchModuleABC* module : *this) module->UnRegisterConnectors(manager);
}

// ---------------------------------------------------------------- dirty state

bool CPatchData::IsCablesDirty(unsigned short& segmentCount) const {
  // segmentCount keeps its old value when the answer is false.
  if (!fIsCablesDirty) return false;
  segmentCount = GetNoOfCableSegments();
  return true;
}

namespace {
template <typename Flag>
bool LowestIDWith(const CPatchData& data, unsigned char& id, Flag flag) {
  // The search covers the whole list because its order follows insertion or position, not ids.
  // With 9, 4 and 6 in the list and 9 and 6 flagged, the result is 6. The found flag keeps the
  // caller's old id out of the comparison, and without a match id stays untouched.
  bool found = false;
  for (const CPatchModuleABC* module : data) {
    if (flag(*module) && (!found || module->fID < id)) {
      id = module->fID;
      found = true;
    }
  }
  return found;
}
}  // namespace

bool CPatchData::IsModuleParamsDirty(unsigned char& id) const {
  return LowestIDWith(*this, id, [](const CPatchModuleABC& m) { return m.fIsParamsDirty; });
}

bool CPatchData::IsModuleNameDirty(unsigned char& id) const {
  return LowestIDWith(*this, id, [](const CPatchModuleABC& m) { return m.fIsNameDirty; });
}

void CPatchData::ClearDirtyModuleParamsFlag(unsigned char id) {
  GetModuleOrThrow(id).fIsParamsDirty = false;
}

void CPatchData::ClearDirtyModuleNameFlag(unsigned char id) {
  GetModuleOrThrow(id).fIsNameDirty = false;
}

// ---------------------------------------------------------------- single changes

CPatchModuleABC& CPatchData::GetModuleOrThrow(unsigned char id) const {
  CPatchModuleABC* module = GetModule(id);
  if (module == nullptr) throw XPDontExist(XPDontExist::kModule);
  return *module;
}

void CPatchData::SetParam(unsigned char id, unsigned char paramNo, TParamValue value) {
  GetModuleOrThrow(id).SetParam(paramNo, value);
}

void CPatchData::SetCustomData(unsigned char id, const CCustomData& data) {
  GetModuleOrThrow(id).SetCustomData(data);
}

void CPatchData::SetModuleName(unsigned char id, const std::string& name) {
  GetModuleOrThrow(id).SetName(name);
}

void CPatchData::MoveModule(unsigned char id, unsigned char column, unsigned char row) {
  GetModuleOrThrow(id).SetQuantPos(column, row);
}

void CPatchData::SetColor(unsigned char id, EModuleColor color) {
  GetModuleOrThrow(id).SetColor(color);
}

void CPatchData::SetABCode(unsigned char id, EModuleABCode code) {
  GetModuleOrThrow(id).SetABCode(code);
}

// Inputs and outputs are numbered separately, each from 0, so the connector's direction picks the
// count to compare with.
void CPatchData::CheckConnectorAndThrow(const CConnector& connector) const {
  const CPatchModuleABC& module = GetModuleOrThrow(connector.fModuleID);
  unsigned char count = connector.fIsOutput ? module.GetOutputCount() : module.GetInputCount();
  if (connector.fConnectorNo >= count) throw XPDontExist(XPDontExist::kConnector);
}

// Joins the nets of the two ends into one tree. Both connectors are checked before the tree
// changes, so a throw from here leaves it as it was.
void CPatchData::ConnectCable(const CCableSegmentSpec& cable) {
  CheckConnectorAndThrow(cable.fA);
  CheckConnectorAndThrow(cable.fB);
  const CConnectorSpec a(cable.fA, cable.fColor);
  const CConnectorSpec b(cable.fB, cable.fColor);

  // A cable within one net would close a loop.
  CTree::CIterator aIt = fCableTree.find(a);
  CTree::CIterator bIt = fCableTree.find(b);
  // An end that is not in the tree yet cannot close a loop, and only iterators that are not at the
  // end may be asked for their base. Equal connectors are refused separately, as they may both be
  // new.
  if (a == b || (aIt != fCableTree.end() && bIt != fCableTree.end() &&
                 aIt.get_base() == bIt.get_base())) {
    throw XPDontExist(XPDontExist::kCable);
  }

  // The net that holds the output keeps its base; the other is re-rooted
  // at its end and hung below.
  bool aHoldsOutput = GetCableChainID(a).fIsOutput;
  // A connector without cables first becomes a net of one node, so join can treat new and existing
  // ends alike.
  if (aIt == fCableTree.end()) aIt = fCableTree.push_back(a);
  if (bIt == fCableTree.end()) bIt = fCableTree.push_back(b);
  // If neither net holds an output, a's net goes below b's.
  CTree::CIterator& child = aHoldsOutput ? bIt : aIt;
  CTree::CIterator& parent = aHoldsOutput ? aIt : bIt;
  fCableTree.join(child, parent);
  // Both ends take the cable's colour once the re-rooting has moved every
  // other cable's colour to its new node.
  aIt->fColor = cable.fColor;
  bIt->fColor = cable.fColor;
}

// Accepts the two ends in either order, since the tree alone knows which one is the child.
// Connectors of one net that are not direct neighbours have no cable between them and throw.
void CPatchData::DeleteCable(const CCableSegmentSpec& cable) {
  CheckConnectorAndThrow(cable.fA);
  CheckConnectorAndThrow(cable.fB);
  CTree::CIterator aIt = fCableTree.find(CConnectorSpec(cable.fA));
  CTree::CIterator bIt = fCableTree.find(CConnectorSpec(cable.fB));
  if (aIt == fCableTree.end() || bIt == fCableTree.end()) throw XPDontExist(XPDontExist::kCable);

  CTree::CIterator child;
  CTree::CIterator parent;
  // A base has no parent, so IsBase has to be asked first.
  if (!aIt.IsBase() && aIt.get_parent() == bIt) {
    child = aIt;
    parent = bIt;
  } else if (!bIt.IsBase() && bIt.get_parent() == aIt) {
    child = bIt;
    parent = aIt;
  } else {
    throw XPDontExist(XPDontExist::kCable);
  }
  fCableTree.split(child);
  // After the split the child is the base of its own net; without children it has no cable left
  // and goes. The parent goes only if it is both base and leaf. In a chain A-B-C with base A,
  // deleting B-C erases C but keeps B, which still carries A-B.
  if (child.IsLeaf()) fCableTree.erase(child);
  if (parent.IsBase() && parent.IsLeaf()) fCableTree.erase(parent);
}

// Stops at the first match; a cable that is not found is no error.
void CPatchData::RecolorCable(const CCableSegmentSpec& cable) {
  for (CCableSegmentIterator it(*this); !it.IsAtEnd(); ++it) {
    if (*it == cable) {
      it.SetColor(cable.fColor);
      return;
    }
  }
}

// ---------------------------------------------------------------- sorting and selection

void CPatchData::MacModulePositionSort() {
  // list::sort is stable: modules on one place keep their order.
  sort([](const CPatchModuleABC* a, const CPatchModuleABC* b) {
    // Column first, then row, so the modules of a column stand together from top to bottom. The
    // Nav methods depend on this order.
    if (a->fX != b->fX) return a->fX < b->fX;
    return a->fY < b->fY;
  });
}

// The reverse of MacModulePositionSort: the rightmost column and the lowest row come first.
bool CPatchData::CSortOnPos::operator()(const CPatchModuleABC* a, const CPatchModuleABC* b) const {
  if (a->fX != b->fX) return a->fX > b->fX;
  return a->fY > b->fY;
}

// Meant for a clone, whose modules are other objects than the selected panels, so they are
// compared by id. The cable tree keeps its cables, including those of dropped modules.
void CPatchData::KeepSelectionOnly(const CPatchSelection& selection) {
  if (fType != kDestroy) _Assert(kSource, 1824);
  for (iterator pos = begin(); pos != end();) {
    if (selection.IsModulePresent((*pos)->fID)) {
      ++pos;
    } else {
      pos = EraseModule(pos);
    }
  }
}

// ---------------------------------------------------------------- CModuleIterator

CPatchData::CModuleIterator::CModuleIterator(CPatchData& data, unsigned char startID)
    : fData(&data), fPos(data.begin()) {
  // Id 0 means the first module. An id that is not in the list leaves the iterator at the end.
  if (startID == 0) return;
  fPos = std::find_if(data.begin(), data.end(),
                      [startID](const CPatchModuleABC* m) { return m->fID == startID; });
}

CPatchData::CModuleIterator::CModuleIterator(CPatchAreaABC& area, unsigned char startID)
    : CModuleIterator(area.GetModuleList(), startID) {}

CPatchData::CModuleIterator& CPatchData::CModuleIterator::operator++() {
  if (IsAtEnd()) {
    _Assert(kSource, 1881);
    return *this;
  }
  ++fPos;
  return *this;
}

CPatchData::CModuleIterator& CPatchData::CModuleIterator::operator--() {
  if (fPos == fData->begin()) {
    _Assert(kSource, 1888);
    return *this;
  }
  --fPos;
  return *this;
}

// Steps up within the column and wraps around. Sorting reorders the area's own list, but
// list::sort keeps iterators valid, so fPos still points at the same module.
void CPatchData::CModuleIterator::NavModuleUp() {
  if (IsAtEnd()) return;
  fData->MacModulePositionSort();
  unsigned char column = (*fPos)->fX;
  if (fPos != fData->begin() && (*std::prev(fPos))->fX == column) {
    --fPos;
    return;
  }
  // From the topmost module to the lowest of the column.
  while (std::next(fPos) != fData->end() && (*std::next(fPos))->fX == column) ++fPos;
}

void CPatchData::CModuleIterator::NavModuleDown() {
  if (IsAtEnd()) return;
  fData->MacModulePositionSort();
  unsigned char column = (*fPos)->fX;
  if (std::next(fPos) != fData->end() && (*std::next(fPos))->fX == column) {
    ++fPos;
    return;
  }
  // From the lowest module to the topmost of the column.
  while (fPos != fData->begin() && (*std::prev(fPos))->fX == column) --fPos;
}

void CPatchData::CModuleIterator::NavModuleLeft() { NavModuleSideways(true); }

void CPatchData::CModuleIterator::NavModuleRight() { NavModuleSideways(false); }

// Goes to the nearest occupied column and there to the module closest in height. If no module lies
// on that side, the iterator stays where it is.
void CPatchData::CModuleIterator::NavModuleSideways(bool toLeft) {
  if (IsAtEnd()) return;
  fData->MacModulePositionSort();
  const unsigned char column = (*fPos)->fX;
  const int row = (*fPos)->fY;

  // The nearest column on that side that holds modules.
  bool found = false;
  unsigned char target = 0;
  for (const CPatchModuleABC* module : *fData) {
    bool onSide = toLeft ? module->fX < column : module->fX > column;
    // Until something is found, target holds no real column, so the first module on the side is
    // taken as it is. From column 5 with modules in 2, 3 and 8, left gives 3 and right gives 8.
    bool nearer = !found || (toLeft ? module->fX > target : module->fX < target);
    if (onSide && nearer) {
      target = module->fX;
      found = true;
    }
  }
  if (!found) return;

  // In it: the topmost module at or below the row, and the one above it.
  iterator first = std::find_if(fData->begin(), fData->end(),
                                [target](const CPatchModuleABC* m) { return m->fX == target; });
  // The sort has put the column's modules side by side, so first and last enclose it.
  iterator last = first;
  while (std::next(last) != fData->end() && (*std::next(last))->fX == target) ++last;
  iterator below = first;
  while (below != std::next(last) && (*below)->fY < row) ++below;
  if (below == std::next(last)) {
    fPos = last;  // every module lies above: the lowest
    return;
  }
  if (below == first) {
    fPos = below;
    return;
  }
  iterator above = std::prev(below);
  // From row 10 with modules at rows 8 and 12 both distances are 2: a move to the left takes 12, a
  // move to the right takes 8.
  int belowDistance = (*below)->fY - row;
  int aboveDistance = row - (*above)->fY;
  // On equal distance the lower one wins to the left, the upper to the right.
  if (toLeft) {
    fPos = belowDistance <= aboveDistance ? below : above;
  } else {
    fPos = aboveDistance <= belowDistance ? above : below;
  }
}

// ---------------------------------------------------------------- CParameterIterator

CPatchData::CParameterIterator::CParameterIterator(CPatchData& data, unsigned char startID,
                                                   unsigned char startParam)
    : fModuleIt(data, startID), fParamNo(startParam) {
  // If the start module has too few parameters, the search moves on to the next module that has
  // this number: with startParam 3, the first one with at least 4.
  SeekModuleWithParam(startParam);
}

CPatchData::CParameterIterator::CParameterIterator(CPatchAreaABC& area, unsigned char startID,
                                                   unsigned char startParam)
    : CParameterIterator(area.GetModuleList(), startID, startParam) {}

void CPatchData::CParameterIterator::SeekModuleWithParam(unsigned char paramNo) {
  while (!fModuleIt.IsAtEnd() && paramNo >= (*fModuleIt)->GetParamCount()) ++fModuleIt;
  fParamNo = paramNo;
}

CPatchData::CParameterIterator& CPatchData::CParameterIterator::operator++() {
  if (IsAtEnd()) {
    _Assert(kSource, 2046);
    return *this;
  }
  // The sum is computed as int, so parameter 255 does not wrap to 0. Past the last parameter the
  // walk goes on at parameter 0 of the next module that has one.
  if (fParamNo + 1 < (*fModuleIt)->GetParamCount()) {
    ++fParamNo;
    return *this;
  }
  ++fModuleIt;
  SeekModuleWithParam(0);
  return *this;
}

// The iterator must stand on a module; the end is not checked here.
CPnlControl* CPatchData::CParameterIterator::operator*() const {
  return (*fModuleIt)->GetParamControl(fParamNo);
}

// Stays within the module: at the last parameter nothing happens, where operator++ would go on to
// the next module.
void CPatchData::CParameterIterator::NavNextParam() {
  if (!IsAtEnd() && fParamNo + 1 < (*fModuleIt)->GetParamCount()) ++fParamNo;
}

void CPatchData::CParameterIterator::NavPrevParam() {
  if (!IsAtEnd() && fParamNo > 0) --fParamNo;
}

// The four module moves go back to parameter 0 even if the module stays the same. Unlike
// operator++, they do not skip modules without parameters.
void CPatchData::CParameterIterator::NavModuleUp() {
  fModuleIt.NavModuleUp();
  fParamNo = 0;
}

void CPatchData::CParameterIterator::NavModuleDown() {
  fModuleIt.NavModuleDown();
  fParamNo = 0;
}

void CPatchData::CParameterIterator::NavModuleLeft() {
  fModuleIt.NavModuleLeft();
  fParamNo = 0;
}

void CPatchData::CParameterIterator::NavModuleRight() {
  fModuleIt.NavModuleRight();
  fParamNo = 0;
}

// ---------------------------------------------------------------- cable iterators

CPatchData::CCableSegmentIterator::CCableSegmentIterator(CPatchData& data)
    : fNodeIt(data.fCableTree.begin()), fEndIt(data.fCableTree.end()) {
  // The tree begins with a base, which has no cable of its own, so the first segment has to be
  // looked for.
  SkipBases();
}

CPatchData::CCableSegmentIterator::CCableSegmentIterator(CPatchAreaABC& area)
    : CCableSegmentIterator(area.GetModuleList()) {}

void CPatchData::CCableSegmentIterator::SkipBases() {
  while (fNodeIt != fEndIt && fNodeIt.IsBase()) ++fNodeIt;
}

CPatchData::CCableSegmentIterator& CPatchData::CCableSegmentIterator::operator++() {
  if (IsAtEnd()) {
    _Assert(kSource, 1755);
    return *this;
  }
  ++fNodeIt;
  SkipBases();
  return *this;
}

// Gives the node's end first and its parent's second. At the end there is no node to read, so an
// empty spec is returned.
CCableSegmentSpec CPatchData::CCableSegmentIterator::operator*() const {
  if (IsAtEnd()) return CCableSegmentSpec();
  return CCableSegmentSpec(*fNodeIt, *fNodeIt.get_parent(), fNodeIt->fColor);
}

void CPatchData::CCableSegmentIterator::SetColor(ECableColor color) {
  if (IsAtEnd()) return;
  fNodeIt->fColor = color;
  fNodeIt.get_parent()->fColor = color;
}

// Visits the cables with at least one end on the module; a cable with both ends there comes once,
// because it is one node.
CPatchData::CConnectedCablesIterator::CConnectedCablesIterator(CPatchData& data,
                                                               unsigned char moduleID)
    : CCableSegmentIterator(data), fModuleID(moduleID) {
  SkipOtherModules();
}

void CPatchData::CConnectedCablesIterator::SkipOtherModules() {
  while (!IsAtEnd() && fNodeIt->fModuleID != fModuleID &&
         fNodeIt.get_parent()->fModuleID != fModuleID) {
    // The base class operator is named explicitly, as this class's own operator++ calls
    // SkipOtherModules and would recurse.
    CCableSegmentIterator::operator++();
  }
}

CPatchData::CConnectedCablesIterator& CPatchData::CConnectedCablesIterator::operator++() {
  if (IsAtEnd()) {
    _Assert(kSource, 1792);
    return *this;
  }
  CCableSegmentIterator::operator++();
  SkipOtherModules();
  return *this;
}

CPatchData::CConnectedCablesIterator CPatchData::CConnectedCablesIterator::operator++(int) {
  CConnectedCablesIterator before = *this;
  ++*this;
  return before;
}

// Must not be called at the end, since both nodes are read without a check.
void CPatchData::CConnectedCablesIterator::Get(CConnector& parentEnd, CConnector& nodeEnd) const {
  parentEnd = *fNodeIt.get_parent();
  nodeEnd = *fNodeIt;
}

// ---------------------------------------------------------------- CPatchSelection

void CPatchSelection::AddToSelection(CPatchModuleABC* panel) {
  // A panel that is already selected is left alone, so the list holds no duplicates.
  if (std::find(begin(), end(), panel) != end()) return;
  // A selection belongs to one area, because ids are looked up without their area. A panel from
  // another area therefore replaces the whole selection.
  if (panel->GetBkg() != fOrignalSource) {
    ClearSelection();
    fOrignalSource = panel->GetBkg();
  }
  push_back(panel);
  panel->SetSelectedAndInvalidate(true);
}

void CPatchSelection::RemoveFromSelection(CPatchModuleABC* panel) {
  auto found = std::find(begin(), end(), panel);
  if (found == end()) return;
  panel->SetSelectedAndInvalidate(false);
  erase(found);
}

// The source area is kept, so GetContext still answers for it after clearing.
void CPatchSelection::ClearSelection() {
  for (CPatchModuleABC* panel : *this) panel->SetSelectedAndInvalidate(false);
  clear();
}

bool CPatchSelection::IsModulePresent(unsigned char id) const {
  return std::any_of(begin(), end(), [id](const CPatchModuleABC* p) { return p->fID == id; });
}

EContext CPatchSelection::GetContext() const {
  if (fOrignalSource == nullptr) {
    _Assert(kSource, 2206);
    return kPoly;
  }
  return fOrignalSource->GetContext();
}

bool CPatchSelection::IsInsideSegment(const CCableSegmentSpec& cable) const {
  return IsModulePresent(cable.fA.fModuleID) && IsModulePresent(cable.fB.fModuleID);
}

// Exactly one end must be selected. When the answer is false, both out parameters keep their old
// values.
bool CPatchSelection::IsBorderSegment(const CCableSegmentSpec& cable, CConnector& outside,
                                      CConnector& inside) const {
  bool aSelected = IsModulePresent(cable.fA.fModuleID);
  bool bSelected = IsModulePresent(cable.fB.fModuleID);
  if (aSelected == bSelected) return false;
  outside = aSelected ? cable.fB : cable.fA;
  inside = aSelected ? cable.fA : cable.fB;
  return true;
}

// Clones the whole area and then drops what is not selected, so ids and cables stay those of the
// original. The caller owns the result. Without a source area it is null.
CPatchData* CPatchSelection::GetSelectionStrippedClone() const {
  if (fOrignalSource == nullptr) {
    _Assert(kSource, 2230);
    return nullptr;
  }
  CPatchData* clone = fOrignalSource->GetModuleList().Clone();
  clone->KeepSelectionOnly(*this);
  return clone;
}
