#pragma once
// The cable nets of one patch area.
//
// `CTree` is a forest of connector trees below one virtual base node that
// is no connector; each child of the virtual base node is the base of one
// net, every other node stands for the cable between its connector and its
// parent's. A node's colour is the colour of that cable; a base's colour
// belongs to no cable. Re-rooting a net moves each cable's colour to the
// node that stands for the cable afterwards, so every cable keeps its
// colour.
//
// Nets are small (an area holds at most 127 modules), yet every connector
// of every panel asks for its node on each set-up pass: `find` keeps an
// index from connector to node, built once a few searches have run since
// the last edit (an edit followed by a search or two, as when cables are
// connected, pays no more than a scan) and dropped by every edit. A node's
// colour may be changed through an iterator; its connector only through
// `ReplaceID`.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "portable/BubbleAndMolecules/Connector.h"

class CTree {
 public:
  class CNode {
   public:
    // The virtual base node: key all zero, no parent.
    CNode() : fParent(nullptr) {}
    CNode(const CConnectorSpec& key, CNode* parent) : fKey(key), fParent(parent) {}
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    // Position of `child` in the child list, or the list's size.
    std::size_t IndexOf(const CNode* child) const;

    CConnectorSpec fKey;
    CNode* fParent;
    std::vector<CNode*> fChildren;
  };

  // A position in the tree. The position on the virtual base node is end().
  class CIterator {
   public:
    CIterator() : fCurrentNode(nullptr) {}
    explicit CIterator(CNode* node) : fCurrentNode(node) {}
    explicit CIterator(CNode& node) : fCurrentNode(&node) {}

    CIterator& parent();
    CIterator& child();
    // To the next sibling; after the last child, back to the parent.
    CIterator& sibling();
    CIterator& base();
    // To the next leaf in pre-order (from an inner node, the first leaf of
    // its subtree).
    CIterator& leaf();

    CIterator get_parent() const { return CIterator(*this).parent(); }
    CIterator get_child() const { return CIterator(*this).child(); }
    CIterator get_sibling() const { return CIterator(*this).sibling(); }
    CIterator get_base() const { return CIterator(*this).base(); }
    CIterator get_leaf() const { return CIterator(*this).leaf(); }

    // One pre-order step; past the last node the virtual base node.
    CIterator& operator++();
    CIterator operator++(int);
    // There is no backward step.
    CIterator& operator--();
    CIterator operator--(int);

    bool operator==(const CIterator& other) const { return fCurrentNode == other.fCurrentNode; }
    bool operator!=(const CIterator& other) const { return fCurrentNode != other.fCurrentNode; }

    CConnectorSpec& operator*() const { return fCurrentNode->fKey; }
    CConnectorSpec* operator->() const { return &fCurrentNode->fKey; }

    bool IsBase() const;
    bool IsLeaf() const { return fCurrentNode->fChildren.empty(); }
    std::size_t ChildCount() const { return fCurrentNode->fChildren.size(); }
    std::size_t SiblingCount() const;
    bool IsVirtualBase() const { return fCurrentNode->fParent == nullptr; }

    CNode* fCurrentNode;
  };

  CTree() = default;
  CTree(CTree& other);
  CTree& operator=(const CTree&) = delete;
  virtual ~CTree();

  // Appends deep copies of all nets of `other`, in their order, after the
  // nets this tree has.
  void copy_from(CTree& other);
  // Appends below `destination` a deep copy of `source` and its subtree.
  CIterator copy(CIterator source, CIterator destination);

  CIterator begin();
  CIterator end() { return CIterator(fBaseNode); }
  CIterator next_tree(CIterator it) const;
  CIterator base(CIterator it) const { return it.get_base(); }
  CIterator parent(CIterator it) const { return it.get_parent(); }

  CIterator insert(CIterator parent, const CConnectorSpec& key);
  CIterator push_back(const CConnectorSpec& key) { return insert(end(), key); }
  // Deletes the node; its children take its place. Returns the node that
  // followed it in pre-order.
  CIterator erase(CIterator it);
  void clear();
  void erase_tree(CIterator it);
  bool empty() const { return fBaseNode.fChildren.empty(); }
  std::size_t size() const;

  // Keys compare without their colour. end() when there is none. `find`
  // answers from the index; `find_partial` always scans `it`'s subtree in
  // pre-order (from end(), the whole tree: the same answer as `find`).
  CIterator find(const CConnectorSpec& key);
  CIterator find_partial(CIterator it, const CConnectorSpec& key);

  // Re-roots the net of `it` at `it`; the net keeps its place.
  void make_base(CIterator& it);
  // Re-roots the net of `a` at `a` and hangs it as the last child of `b`.
  // The two must be different nets; `a` keeps its colour, which becomes
  // the colour of the new cable.
  void join(CIterator& a, CIterator& b);
  // Detaches `it` with its subtree as a new net after all others.
  void split(CIterator& it);

  void DebugPrint();

 protected:
  // Every edit that adds, removes, moves or renames a node calls this.
  void DropIndex() {
    fIndexed = false;
    fScansSinceEdit = 0;
  }

  CNode fBaseNode;

 private:
  // Scans after an edit before the index is built.
  static constexpr unsigned kScansBeforeIndex = 4;

  static CNode* GetNextUpRight(CNode* node);
  static uint32_t IndexKey(const CConnector& key);
  void BuildIndex();
  void Reorder(CNode* node, CNode* newParent);
  void DebugPrintNode(CNode* node);

  // (connector, its first node in pre-order), sorted by connector.
  std::vector<std::pair<uint32_t, CNode*>> fIndex;
  bool fIndexed = false;
  unsigned fScansSinceEdit = 0;
};

class CCableTree : public CTree {
 public:
  CCableTree() = default;
  CCableTree(CCableTree& other) : CTree(other) {}

  // Every node of module `oldID` takes `newID`; true when one changed.
  bool ReplaceID(unsigned char oldID, unsigned char newID);
  // Erases `it` so that its net stays one net.
  CIterator KeepTreeIntactErase(CIterator it);
  void RecolorTree(CIterator it, ECableColor color);

  // The cables of a part of the net that holds a connector, in pre-order,
  // each as (node's colour, node, parent). A connector in no net gives no
  // cable.
  class CCableIteratorABC {
   public:
    bool IsAtEnd() const { return fNodeIt == fEndIt; }
    CCableSegmentSpec operator*() const;

   protected:
    CCableIteratorABC() = default;
    void Step(unsigned int assertLine);

    CIterator fNodeIt;
    CIterator fEndIt;
  };

  // Every cable of the net.
  class CCompleteTreeIterator : public CCableIteratorABC {
   public:
    CCompleteTreeIterator(CCableTree& tree, const CConnectorSpec& spec);
    CCompleteTreeIterator& operator++() {
      Step(603);
      return *this;
    }
  };

  // The cables of the connector's branch: the subtree of the base's child
  // that holds it, starting with the cable from that child to the base;
  // the whole net when the connector is the base.
  class CCompleteBranchIterator : public CCableIteratorABC {
   public:
    CCompleteBranchIterator(CCableTree& tree, const CConnectorSpec& spec);
    CCompleteBranchIterator& operator++() {
      Step(638);
      return *this;
    }
  };

  // The cables below the connector's node.
  class CPartialTreeIterator : public CCableIteratorABC {
   public:
    CPartialTreeIterator(CCableTree& tree, const CConnectorSpec& spec);
    CPartialTreeIterator& operator++() {
      Step(663);
      return *this;
    }
  };
};
