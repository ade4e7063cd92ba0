/*
 * Edits and walks the forest by relinking raw parent and child pointers. Nodes are allocated in
 * insert and deleted in erase, which clear and the destructor also go through; an iterator is a
 * bare node pointer, so it survives re-rooting, joining and splitting but not the erasure of its
 * node. Pre-order stepping and next_tree share GetNextUpRight, and the cable iterators combine
 * find with next_tree into a half-open range. Structural edits and renames drop the search index,
 * because it holds node pointers in pre-order priority.
 */
#include "portable/Patch/CableTree.h"

#include <algorithm>
#include <cstdint>

#include "Core/Foundation/Debug.h"

namespace {
constexpr const char* kSource = "cableTree";
}

// ---------------------------------------------------------------- CNode

std::size_t CTree::CNode::IndexOf(const CNode* child) const {
  auto found = std::find(fChildren.begin(), fChildren.end(), child);
  return static_cast<std::size_t>(found - fChildren.begin());
}

// ---------------------------------------------------------------- CIterator

CTree::CIterator& CTree::CIterator::parent() {
  if (fCurrentNode->fParent == nullptr) {
    _Assert(kSource, 16);
    return *this;
  }
  fCurrentNode = fCurrentNode->fParent;
  return *this;
}

CTree::CIterator& CTree::CIterator::child() {
  // On a leaf this stays put without an assert, so a descending loop has to test IsLeaf itself.
  if (!fCurrentNode->fChildren.empty()) fCurrentNode = fCurrentNode->fChildren.front();
  return *this;
}

CTree::CIterator& CTree::CIterator::sibling() {
  CNode* parentNode = fCurrentNode->fParent;
  if (parentNode == nullptr) {
    _Assert(kSource, 34);
    return *this;
  }
  std::size_t index = parentNode->IndexOf(fCurrentNode);
  if (index >= parentNode->fChildren.size()) {
    _Assert(kSource, 37);
    fCurrentNode = parentNode;
    return *this;
  }
  fCurrentNode = index + 1 < parentNode->fChildren.size() ? parentNode->fChildren[index + 1]
                                                          : parentNode;
  return *this;
}

CTree::CIterator& CTree::CIterator::base() {
  // Climbs until the grandparent is null, which means the parent is the virtual base node.
  if (fCurrentNode->fParent == nullptr) {
    _Assert(kSource, 50);
    return *this;
  }
  while (fCurrentNode->fParent->fParent != nullptr) fCurrentNode = fCurrentNode->fParent;
  return *this;
}

CTree::CIterator& CTree::CIterator::leaf() {
  if (IsVirtualBase()) return *this;
  // A leaf first takes one pre-order step, or it would find itself again. In a net A with children
  // B and D, where B has child C, the calls go from A to C, then to D, then on to the next net or
  // end().
  if (IsLeaf()) {
    ++*this;
    if (IsVirtualBase()) return *this;
  }
  while (!IsLeaf()) child();
  return *this;
}

CTree::CIterator& CTree::CIterator::operator++() {
  // From end() this enters the first net, which size() relies on; in an empty tree it stays at
  // end().
  if (!fCurrentNode->fChildren.empty()) {
    fCurrentNode = fCurrentNode->fChildren.front();
  } else {
    fCurrentNode = GetNextUpRight(fCurrentNode);
  }
  return *this;
}

CTree::CIterator CTree::CIterator::operator++(int) {
  CIterator before = *this;
  ++*this;
  return before;
}

CTree::CIterator& CTree::CIterator::operator--() {
  _Assert(kSource, 132);
  return *this;
}

CTree::CIterator CTree::CIterator::operator--(int) {
  _Assert(kSource, 132);
  return *this;
}

bool CTree::CIterator::IsBase() const {
  return fCurrentNode->fParent != nullptr && fCurrentNode->fParent->fParent == nullptr;
}

std::size_t CTree::CIterator::SiblingCount() const {
  return fCurrentNode->fParent == nullptr ? 0 : fCurrentNode->fParent->fChildren.size();
}

// ---------------------------------------------------------------- CTree

CTree::CTree(CTree& other) { copy_from(other); }

CTree::~CTree() { clear(); }

// Gives the node that follows the whole subtree of `node`: climbs until an ancestor has a right
// sibling, or ends on the virtual base node. With A(B(C), D), C is the last child of B, so the
// climb reaches B and returns D.
CTree::CNode* CTree::GetNextUpRight(CNode* node) {
  while (node->fParent != nullptr) {
    CNode* parentNode = node->fParent;
    std::size_t index = parentNode->IndexOf(node);
    if (index >= parentNode->fChildren.size()) {
      _Assert(kSource, 408);
    } else if (index + 1 < parentNode->fChildren.size()) {
      return parentNode->fChildren[index + 1];
    }
    node = parentNode;
  }
  return node;
}

void CTree::copy_from(CTree& other) {
  // The copy of the other tree's virtual base node is erased again so that
  // its children, the copied nets, take its place after this tree's nets.
  CIterator copied = copy(other.end(), end());
  erase(copied);
}

CTree::CIterator CTree::copy(CIterator source, CIterator destination) {
  // The child list is taken first: copying a tree into itself must not
  // visit its own new nodes.
  std::vector<CNode*> sourceChildren = source.fCurrentNode->fChildren;
  // Insertion appends, so visiting the source children in order keeps their order in the copy.
  CIterator copied = insert(destination, source.fCurrentNode->fKey);
  for (CNode* child : sourceChildren) copy(CIterator(child), copied);
  return copied;
}

CTree::CIterator CTree::begin() {
  return fBaseNode.fChildren.empty() ? end() : CIterator(fBaseNode.fChildren.front());
}

// Skips the subtree of `it`. For a base this is the next net; for an inner node it is the
// exclusive end of a walk over its subtree.
CTree::CIterator CTree::next_tree(CIterator it) const {
  return CIterator(GetNextUpRight(it.fCurrentNode));
}

CTree::CIterator CTree::insert(CIterator parentIt, const CConnectorSpec& key) {
  DropIndex();
  CNode* node = new CNode(key, parentIt.fCurrentNode);
  parentIt.fCurrentNode->fChildren.push_back(node);
  return CIterator(node);
}

CTree::CIterator CTree::erase(CIterator it) {
  CNode* node = it.fCurrentNode;
  CNode* parentNode = node->fParent;
  if (parentNode == nullptr) {
    // The virtual base node is never erased.
    _Assert(kSource, 464);
    return end();
  }
  DropIndex();
  // Taken before relinking. If the node has children, its first child follows it, and that child
  // also takes over its place.
  CIterator following = it;
  ++following;
  std::size_t index = parentNode->IndexOf(node);
  if (index >= parentNode->fChildren.size()) {
    _Assert(kSource, 464);
    return following;
  }
  // Children move up in order: in the list X, N, Y with N holding P and Q, the result is X, P, Q,
  // Y. Erasing a base with several children therefore turns each child into a net of its own;
  // KeepTreeIntactErase prevents that.
  for (CNode* child : node->fChildren) child->fParent = parentNode;
  auto place = parentNode->fChildren.begin() + static_cast<std::ptrdiff_t>(index);
  place = parentNode->fChildren.erase(place);
  parentNode->fChildren.insert(place, node->fChildren.begin(), node->fChildren.end());
  node->fChildren.clear();
  delete node;
  return following;
}

void CTree::clear() { erase_tree(end()); }

// Removes what lies below `it` but keeps `it`. Each pass deletes one node and lifts its children,
// so the loop ends when the last descendant is gone.
void CTree::erase_tree(CIterator it) {
  while (!it.fCurrentNode->fChildren.empty()) erase(CIterator(it.fCurrentNode->fChildren.front()));
}

std::size_t CTree::size() const {
  std::size_t count = 0;
  // The cast only satisfies the iterator's constructor; the walk reads and changes nothing.
  CIterator it(const_cast<CNode&>(fBaseNode));
  for (++it; !it.IsVirtualBase(); ++it) ++count;
  return count;
}

// Packs module, connector and direction without the colour, so that lookups ignore it. Module 5,
// connector 3, output gives 0x050301.
uint32_t CTree::IndexKey(const CConnector& key) {
  return (uint32_t{key.fModuleID} << 16) | (uint32_t{key.fConnectorNo} << 8) | (key.fIsOutput ? 1u : 0u);
}

void CTree::BuildIndex() {
  fIndex.clear();
  for (CIterator it = begin(); !it.IsVirtualBase(); ++it) fIndex.emplace_back(IndexKey(*it), it.fCurrentNode);
  // Stable, so that of equal keys the first in pre-order stays first, as a
  // scan would find it.
  std::stable_sort(fIndex.begin(), fIndex.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  fIndex.erase(std::unique(fIndex.begin(), fIndex.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               fIndex.end());
  fIndexed = true;
}

CTree::CIterator CTree::find(const CConnectorSpec& key) {
  if (!fIndexed) {
    // The first four searches after an edit scan; the fifth builds the index. Direct calls of
    // find_partial do not count.
    if (fScansSinceEdit < kScansBeforeIndex) {
      ++fScansSinceEdit;
      return find_partial(end(), key);
    }
    BuildIndex();
  }
  const uint32_t wanted = IndexKey(key);
  auto found = std::lower_bound(fIndex.begin(), fIndex.end(), wanted,
                                [](const auto& entry, uint32_t k) { return entry.first < k; });
  // lower_bound gives the first entry not below the key, which may belong to another connector,
  // hence the equality test.
  return found != fIndex.end() && found->first == wanted ? CIterator(found->second) : end();
}

namespace {

// The first node below `node` with the key, in iteration order. Recursion
// instead of the iterator: each iterator step up searches the parent's
// child list, which made a search quadratic in the number of nets, and
// every connector asks for its node on each set-up pass.
CTree::CNode* FindBelow(CTree::CNode* node, const CConnectorSpec& key) {
  for (CTree::CNode* child : node->fChildren) {
    if (child->fKey == key) return child;
    if (CTree::CNode* found = FindBelow(child, key)) return found;
  }
  return nullptr;
}

}  // namespace

CTree::CIterator CTree::find_partial(CIterator it, const CConnectorSpec& key) {
  // The virtual base node is skipped because its key names no connector, yet could equal the one
  // searched for.
  if (!it.IsVirtualBase() && *it == key) return it;
  CNode* found = FindBelow(it.fCurrentNode, key);
  return found != nullptr ? CIterator(found) : end();
}

// Reverses the parent links from the net's base down to `node`, which must not be the virtual base
// node. For the path A, B, C with colours a, b, c, C becomes parent of B and B parent of A; the
// colours become b, c, c. C's own colour is left for the caller to settle. `newParent` does not
// receive `node` in its child list: the caller must add it.
void CTree::Reorder(CNode* node, CNode* newParent) {
  // Nodes stay, but the pre-order changes: of two nodes of one connector
  // another may come first.
  DropIndex();
  // The path from the net's base down to the node.
  std::vector<CNode*> path;
  for (CNode* walk = node; walk->fParent != nullptr; walk = walk->fParent) path.push_back(walk);
  std::reverse(path.begin(), path.end());

  CNode* oldBase = path.front();
  std::vector<CNode*>& nets = oldBase->fParent->fChildren;
  // This loses the net's position, so a caller that wants it back must look it up beforehand.
  nets.erase(nets.begin() + static_cast<std::ptrdiff_t>(oldBase->fParent->IndexOf(oldBase)));

  for (std::size_t i = 0; i < path.size(); ++i) {
    CNode* walk = path[i];
    CNode* parentAfter = i + 1 < path.size() ? path[i + 1] : newParent;
    // For the last path node this is `newParent`, which is not among its children, so nothing is
    // removed.
    auto found = std::find(walk->fChildren.begin(), walk->fChildren.end(), parentAfter);
    if (found != walk->fChildren.end()) walk->fChildren.erase(found);
    // The former parent goes in as the last child, so sibling order can differ after re-rooting.
    if (i > 0) walk->fChildren.push_back(path[i - 1]);
    walk->fParent = parentAfter;
  }
  // The cable between two path nodes is now stood for by the upper one:
  // its colour moves up with it.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) path[i]->fKey.fColor = path[i + 1]->fKey.fColor;
}

void CTree::make_base(CIterator& it) {
  if (it.IsVirtualBase()) {
    _Assert(kSource, 50);
    return;
  }
  if (it.IsBase()) return;
  CNode* oldBase = it.get_base().fCurrentNode;
  // Looked up before Reorder takes the old base out of the list. Nets X, A, Y re-rooted at a node
  // C of A become X, C, Y.
  std::size_t place = fBaseNode.IndexOf(oldBase);
  if (place >= fBaseNode.fChildren.size()) {
    _Assert(kSource, 322);
    return;
  }
  ECableColor baseColor = oldBase->fKey.fColor;
  Reorder(it.fCurrentNode, &fBaseNode);
  // Reorder has already handed this node's cable colour to its former parent, so it can take the
  // old base's colour.
  it.fCurrentNode->fKey.fColor = baseColor;
  fBaseNode.fChildren.insert(fBaseNode.fChildren.begin() + static_cast<std::ptrdiff_t>(place),
                             it.fCurrentNode);
}

void CTree::join(CIterator& a, CIterator& b) {
  if (a.IsVirtualBase() || b.IsVirtualBase() || a.get_base() == b.get_base()) {
    // A net joined into itself would no longer be a tree.
    _Assert(kSource, 350);
    return;
  }
  Reorder(a.fCurrentNode, b.fCurrentNode);
  // Completes the link: Reorder set the parent of `a` but left the child list of `b` alone. If `a`
  // was already a base, Reorder merely took it off the net list.
  b.fCurrentNode->fChildren.push_back(a.fCurrentNode);
}

void CTree::split(CIterator& it) {
  CNode* node = it.fCurrentNode;
  if (node->fParent == nullptr) {
    _Assert(kSource, 34);
    return;
  }
  // The node keeps its subtree and colour, though its cable to the parent is gone. Splitting a
  // base just moves its net to the end of the list.
  DropIndex();
  std::vector<CNode*>& siblings = node->fParent->fChildren;
  std::size_t index = node->fParent->IndexOf(node);
  if (index < siblings.size()) siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
  node->fParent = &fBaseNode;
  fBaseNode.fChildren.push_back(node);
}

void CTree::DebugPrintNode(CNode* node) {
  _Trace("Object %lx with %d children :   m(%d) c(%d) io(%d)",
         static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(node)),
         static_cast<int>(node->fChildren.size()), node->fKey.fModuleID, node->fKey.fConnectorNo,
         node->fKey.fIsOutput ? 1 : 0);
  for (CNode* child : node->fChildren) DebugPrintNode(child);
}

void CTree::DebugPrint() {
  DebugPrintNode(&fBaseNode);
  _Trace("----------");
  int count = 0;
  for (CIterator it = begin(); it != end(); ++it) {
    const CConnectorSpec& key = *it;
    // One byte each for module, connector, direction and colour, from the top. This differs from
    // the IndexKey layout: module 5, connector 3, output, colour 2 is 0x05030102.
    uint32_t packed = (uint32_t{key.fModuleID} << 24) | (uint32_t{key.fConnectorNo} << 16) |
                      (uint32_t{key.fIsOutput ? 1u : 0u} << 8) | uint32_t{key.fColor};
    _Trace("Node: %x", packed);
    ++count;
  }
  _Trace("----------");
  _Trace("Count is:%d", count);
}

// ---------------------------------------------------------------- CCableTree

bool CCableTree::ReplaceID(unsigned char oldID, unsigned char newID) {
  // The index is sorted by module ID, so renaming invalidates it although no link changes.
  DropIndex();
  bool changed = false;
  for (CIterator it = begin(); it != end(); ++it) {
    if (it->fModuleID == oldID) {
      it->fModuleID = newID;
      changed = true;
    }
  }
  return changed;
}

CTree::CIterator CCableTree::KeepTreeIntactErase(CIterator it) {
  // Only a base with several children would fall apart; the children of any other node stay joined
  // through its parent or single child.
  if (!it.IsVirtualBase() && it.IsBase() && it.ChildCount() > 1) {
    CIterator first(it.fCurrentNode->fChildren.front());
    // A copy, because split takes entries out of the child list during the loop. For base A with
    // children B, C and D, C and D are hung below B with their colours, then B takes A's place.
    std::vector<CNode*> others(it.fCurrentNode->fChildren.begin() + 1,
                               it.fCurrentNode->fChildren.end());
    for (CNode* other : others) {
      CIterator otherIt(other);
      split(otherIt);
      join(otherIt, first);
    }
  }
  return erase(it);
}

void CCableTree::RecolorTree(CIterator it, ECableColor color) {
  // Covers `it` and its subtree, including the colour of a base. From end() the range is empty.
  // The index can stay, since it holds no colours.
  CIterator stop = next_tree(it);
  for (CIterator walk = it; walk != stop; ++walk) walk->fColor = color;
}

CCableSegmentSpec CCableTree::CCableIteratorABC::operator*() const {
  CNode* node = fNodeIt.fCurrentNode;
  // A position on the virtual base node has no parent to pair with, so it gives a default segment.
  if (node == nullptr || node->fParent == nullptr) return CCableSegmentSpec();
  return CCableSegmentSpec(node->fKey, node->fParent->fKey, node->fKey.fColor);
}

void CCableTree::CCableIteratorABC::Step(unsigned int assertLine) {
  if (IsAtEnd()) {
    _Assert(kSource, assertLine);
    return;
  }
  ++fNodeIt;
}

CCableTree::CCompleteTreeIterator::CCompleteTreeIterator(CCableTree& tree,
                                                         const CConnectorSpec& spec) {
  CIterator node = tree.find(spec);
  fNodeIt = fEndIt = tree.end();
  if (node == tree.end()) return;
  CIterator netBase = node.get_base();
  fEndIt = tree.next_tree(netBase);
  // The base stands for no cable, so the walk starts one step after it. A net of a single node is
  // then at its end at once.
  fNodeIt = netBase;
  ++fNodeIt;
}

CCableTree::CCompleteBranchIterator::CCompleteBranchIterator(CCableTree& tree,
                                                             const CConnectorSpec& spec) {
  CIterator node = tree.find(spec);
  fNodeIt = fEndIt = tree.end();
  if (node == tree.end()) return;
  if (node.IsBase()) {
    fEndIt = tree.next_tree(node);
    fNodeIt = node;
    ++fNodeIt;
    return;
  }
  // Climbs to the child of the base that heads the branch. In A(B(C), D), asking for C yields the
  // cables B to A and C to B, but not D to A.
  CIterator head = node;
  while (!head.get_parent().IsBase()) head.parent();
  fNodeIt = head;
  fEndIt = tree.next_tree(head);
}

CCableTree::CPartialTreeIterator::CPartialTreeIterator(CCableTree& tree,
                                                       const CConnectorSpec& spec) {
  CIterator node = tree.find(spec);
  fNodeIt = fEndIt = tree.end();
  if (node == tree.end()) return;
  if (node.IsLeaf()) {
    _Assert(kSource, 650);
    return;
  }
  // The connector's own cable to its parent is left out; the range starts at its first child and
  // ends after its subtree.
  fEndIt = tree.next_tree(node);
  fNodeIt = node;
  ++fNodeIt;
}
