#pragma once
// A small ordered tree: every node has a value, a first child and a next
// sibling. A sentinel node without a value sits above the top-level nodes;
// an iterator at the sentinel is End(). Iterators step in pre-order
// (a node, then its children, then its next sibling).
//
// The tree owns its nodes and destroys the values in them through the
// allocator; for pointer values that frees nothing: whoever put the
// pointers in deletes what they point to. Main thread only.

#include <cstdint>
#include <memory>

template <class T, class TAllocator = std::allocator<T>>
class CBrelinTree {
 public:
  struct CTreeNode {
    template <class... TArgs>
    explicit CTreeNode(TArgs&&... args) : fData(std::forward<TArgs>(args)...) {}
    ~CTreeNode() {
      fLeft = nullptr;
      fRight = nullptr;
      fPrevious = nullptr;
      fSuper = nullptr;
    }
    CTreeNode* fLeft = nullptr;      // next sibling
    CTreeNode* fRight = nullptr;     // first child
    CTreeNode* fPrevious = nullptr;  // previous sibling, or the parent of a first child
    CTreeNode* fSuper = nullptr;     // parent; the sentinel for top-level nodes
    T fData;
  };

  class TIterator {
   public:
    TIterator() = default;
    TIterator(CTreeNode* node, const CBrelinTree* tree) : fNode(node), fTree(tree) {}

    // Steps on in pre-order and answers the old place.
    TIterator operator++(int) {
      TIterator old = *this;
      Step();
      return old;
    }
    TIterator& operator++() {
      Step();
      return *this;
    }
    bool operator==(const TIterator& other) const { return fNode == other.fNode; }
    bool operator!=(const TIterator& other) const { return fNode != other.fNode; }
    T& operator*() const { return fNode->fData; }

    CTreeNode* GetNode() const { return fNode; }
    bool HasChildren() const { return fNode != nullptr && fNode->fRight != nullptr; }
    int16_t GetStepColumn() const { return fStepColumn; }

   private:
    void Step() {
      if (fTree == nullptr || fTree->fNumberOfNodes == 0 || fNode == nullptr) return;
      if (fNode->fRight != nullptr && fNode->fRight != fLastNode) {
        fNode = fNode->fRight;
        return;
      }
      for (;;) {
        if (fNode->fLeft != nullptr && fNode->fLeft != fLastNode) {
          fNode = fNode->fLeft;
          return;
        }
        if (fNode == fTree->fRoot) return;
        fNode = fNode->fSuper;
        fLastNode = fNode->fRight;
      }
    }

    CTreeNode* fNode = nullptr;
    CTreeNode* fLastNode = nullptr;  // a node the walk must not enter again
    int16_t fStepColumn = 0;
    const CBrelinTree* fTree = nullptr;
  };

  CBrelinTree() : fRoot(NewNode()) {}
  ~CBrelinTree() {
    delete_node(fRoot->fRight);
    DeleteOne(fRoot);
  }
  CBrelinTree(const CBrelinTree&) = delete;
  CBrelinTree& operator=(const CBrelinTree&) = delete;

  TIterator Begin() const { return TIterator(fRoot->fRight != nullptr ? fRoot->fRight : fRoot, this); }
  TIterator End() const { return TIterator(fRoot, this); }
  int32_t GetNumberOfNodes() const { return fNumberOfNodes; }
  bool IsEmpty() const { return fRoot->fRight == nullptr; }

  // For an empty tree: the value becomes the first top-level node.
  TIterator InsertRoot(const T& value) {
    CTreeNode* node = NewNode(value);
    ++fNumberOfNodes;
    ConnectRight(End(), node);
    return TIterator(node, this);
  }
  TIterator InsertRootBack(const T& value) { return InsertBack(End(), value); }

  // Appends the value as the last child of `parent`.
  TIterator InsertBack(TIterator parent, const T& value) {
    if (IsEmpty()) return InsertRoot(value);
    CTreeNode* node = NewNode(value);
    ++fNumberOfNodes;
    CTreeNode* at = parent.GetNode();
    if (at->fRight != nullptr) {
      CTreeNode* last = at->fRight;
      while (last->fLeft != nullptr) last = last->fLeft;
      ConnectLeft(TIterator(last, this), node);
    } else {
      ConnectRight(parent, node);
    }
    return TIterator(node, this);
  }

  // Unlinks the node at `position` from the one before it and deletes it
  // with its following siblings and all their descendants. At the
  // sentinel nothing happens.
  void Erase(TIterator position) {
    CTreeNode* node = position.GetNode();
    if (node == nullptr || node == fRoot) return;
    CTreeNode* before = node->fPrevious;
    if (before != nullptr) {
      if (before->fRight == node) before->fRight = nullptr;
      if (before->fLeft == node) before->fLeft = nullptr;
    }
    delete_node(node);
  }

  // Deletes the node, its following siblings and all their descendants.
  void delete_node(CTreeNode* node) {
    while (node != nullptr) {
      CTreeNode* next = node->fLeft;
      delete_node(node->fRight);
      DeleteOne(node);
      --fNumberOfNodes;
      node = next;
    }
  }

  // Links `node` as the first child of the iterator's node.
  void ConnectRight(TIterator at, CTreeNode* node) {
    at.GetNode()->fRight = node;
    node->fPrevious = at.GetNode();
    node->fSuper = at.GetNode();
  }
  // Links `node` as the next sibling of the iterator's node.
  void ConnectLeft(TIterator at, CTreeNode* node) {
    at.GetNode()->fLeft = node;
    node->fPrevious = at.GetNode();
    node->fSuper = at.GetNode()->fSuper;
  }

 private:
  using TNodeAllocator = typename std::allocator_traits<TAllocator>::template rebind_alloc<CTreeNode>;
  using TNodeTraits = std::allocator_traits<TNodeAllocator>;

  template <class... TArgs>
  CTreeNode* NewNode(TArgs&&... args) {
    CTreeNode* node = TNodeTraits::allocate(value_allocator, 1);
    try {
      TNodeTraits::construct(value_allocator, node, std::forward<TArgs>(args)...);
    } catch (...) {
      TNodeTraits::deallocate(value_allocator, node, 1);
      throw;
    }
    return node;
  }
  void DeleteOne(CTreeNode* node) {
    TNodeTraits::destroy(value_allocator, node);
    TNodeTraits::deallocate(value_allocator, node, 1);
  }

  TNodeAllocator value_allocator;  // first: the sentinel is made with it
  CTreeNode* fRoot;
  int32_t fNumberOfNodes = 0;  // values, not counting the sentinel
};
