#pragma once
// A pool of list nodes, allocated in blocks of a fixed number of nodes so
// that frequent insertions and removals allocate only once per block. Free
// nodes are chained through their first member, `fSucc`; blocks are
// released only all together.
//
// Checks are assertions (file "NodePool").

#include <cstdint>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

template <class CNode>
class CNodePool {
 public:
  explicit CNodePool(uint32_t growSize) : fPoolGrowSize(growSize) {
    if (growSize == 0) {
      _Assert("NodePool", 20);
      fPoolGrowSize = 1;  // a pool that never grows would hand out nothing
    }
  }
  CNodePool(const CNodePool&) = delete;
  CNodePool& operator=(const CNodePool&) = delete;
  virtual ~CNodePool() { FreeAll(); }

  // The first free node; grows the pool by one block when none is free.
  CNode* AllocNode() {
    if (fFirstFreeNode == nullptr) GrowPool();
    if (fFirstFreeNode == nullptr) {
      _Assert("NodePool", 39);
      return nullptr;
    }
    if (fFreeNodes == 0) _Assert("NodePool", 43);
    CNode* node = fFirstFreeNode;
    fFirstFreeNode = node->fSucc;
    node->fSucc = nullptr;
    --fFreeNodes;
    return node;
  }

  // Puts the node at the head of the free chain.
  void FreeNode(CNode* node) {
    if (node == nullptr) {
      _Assert("NodePool", 51);
      return;
    }
    if (fAllocatedNodes == 0) {
      _Assert("NodePool", 63);
      return;
    }
    node->fSucc = fFirstFreeNode;
    fFirstFreeNode = node;
    ++fFreeNodes;
  }

  // A block of fPoolGrowSize nodes, chained in array order, at the head of
  // the block chain; its first node becomes the first free one.
  // One allocation per block: its first node only links the blocks.
  void GrowPool() {
    CNode* block = new CNode[fPoolGrowSize + 1];
    CNode* nodes = block + 1;
    for (uint32_t i = 0; i + 1 < fPoolGrowSize; ++i) nodes[i].fSucc = &nodes[i + 1];
    nodes[fPoolGrowSize - 1].fSucc = fFirstFreeNode;
    block->fSucc = fNodePoolArray;
    fNodePoolArray = block;
    fFirstFreeNode = &nodes[0];
    fAllocatedNodes += fPoolGrowSize;
    fFreeNodes += fPoolGrowSize;
  }

  // Releases every block; nodes handed out become invalid.
  void FreeAll() {
    while (fNodePoolArray != nullptr) {
      CNode* next = fNodePoolArray->fSucc;
      delete[] fNodePoolArray;
      fNodePoolArray = next;
    }
    if (fNodePoolArray != nullptr) _Assert("NodePool", 74);
    fFirstFreeNode = nullptr;
    fAllocatedNodes = 0;
    fFreeNodes = 0;
  }

  // Nodes held in blocks, and how many of them are free.
  uint32_t GetAllocatedNodes() const { return fAllocatedNodes; }
  uint32_t GetFreeNodes() const { return fFreeNodes; }
  uint32_t GetPoolGrowSize() const { return fPoolGrowSize; }

 private:
  CNode* fFirstFreeNode = nullptr;
  CNode* fNodePoolArray = nullptr;  // the newest block
  uint32_t fPoolGrowSize;
  uint32_t fAllocatedNodes = 0;
  uint32_t fFreeNodes = 0;
};

}  // namespace NSRavlin
