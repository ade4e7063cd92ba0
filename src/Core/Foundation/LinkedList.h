#pragma once
// A doubly linked list whose nodes come from a CNodePool, for lists with
// frequent insertions and removals (the file spec list, the queue of
// open-document requests). The list never deletes the values it holds.
//
// The header is a head sentinel node and a tail sentinel node: the head
// sentinel's successor is the first real node (the tail sentinel when
// empty), the tail sentinel's successor is always null and its predecessor
// the last real node (the head sentinel when empty).
//
// Checks are assertions (file "LinkedList"); after a failed check the
// operation goes on without touching memory it must not.

#include <cstdint>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/NodePool.h"

namespace NSRavlin {

template <class T>
class CLinkedList {
 public:
  struct CNode {
    CNode* fSucc = nullptr;  // first member: the pool chains free nodes through it
    CNode* fPred = nullptr;
    T fObject{};
  };

  class Iterator {
   public:
    Iterator() = default;
    Iterator(const Iterator&) = default;
    Iterator& operator=(const Iterator&) = default;

    // True on the tail sentinel.
    bool IsAtEnd() const { return fSucc == nullptr; }

    T& operator*() const {
      AssertValid();
      if (fCurrent == nullptr || fSucc == nullptr) {
        _Assert("LinkedList", 212);
        return Dummy();
      }
      return fCurrent->fObject;
    }

    // Moves to the stored successor, so an element removed through
    // RemoveAt can be stepped over.
    void operator++(int) {
      AssertValid();
      if (fSucc == nullptr) {
        _Assert("LinkedList", 220);
        return;
      }
      MoveTo(fSucc);
    }

    void AssertValid() const {
      if (fList == nullptr) {
        if (fCurrent != nullptr) _Assert("LinkedList", 160);
        return;
      }
      if (fCurrent == nullptr) {
        if (fSucc == nullptr) _Assert("LinkedList", 163);
        if (fPred == nullptr) _Assert("LinkedList", 164);
        return;
      }
      if (fCurrent->fSucc != fSucc) _Assert("LinkedList", 166);
      if (fCurrent->fPred != fPred) _Assert("LinkedList", 167);
    }

   private:
    friend class CLinkedList;
    Iterator(const CLinkedList* list, CNode* node) : fList(list) { MoveTo(node); }
    void MoveTo(CNode* node) {
      fCurrent = node;
      fSucc = node->fSucc;
      fPred = node->fPred;
    }

    mutable CNode* fCurrent = nullptr;  // null after its element was removed
    CNode* fSucc = nullptr;
    CNode* fPred = nullptr;
    const CLinkedList* fList = nullptr;
  };

  explicit CLinkedList(uint32_t growSize) : fNodePool(growSize) { ResetList(); }
  CLinkedList(const CLinkedList&) = delete;
  CLinkedList& operator=(const CLinkedList&) = delete;
  virtual ~CLinkedList() { fNodePool.FreeAll(); }

  // Makes the header empty without freeing any node.
  void ResetList() {
    fListHeader.fHeadNode.fSucc = &fListHeader.fTailNode;
    fListHeader.fHeadNode.fPred = nullptr;
    fListHeader.fTailNode.fSucc = nullptr;
    fListHeader.fTailNode.fPred = &fListHeader.fHeadNode;
  }

  bool IsEmpty() const {
    AssertValid();
    return fListHeader.fHeadNode.fSucc == TailSentinel();
  }

  void InsertAtTail(const T& value) {
    AssertValid();
    CNode* node = fNodePool.AllocNode();
    if (node == nullptr) {
      _Assert("LinkedList", 328);
      return;
    }
    CNode* last = fListHeader.fTailNode.fPred;
    node->fObject = value;
    node->fPred = last;
    node->fSucc = &fListHeader.fTailNode;
    last->fSucc = node;
    fListHeader.fTailNode.fPred = node;
    AssertValid();
  }

  T RemoveHead() {
    if (IsEmpty()) {
      _Assert("LinkedList", 353);
      return T{};
    }
    return Unlink(fListHeader.fHeadNode.fSucc);
  }

  T RemoveTail() {
    if (IsEmpty()) {
      _Assert("LinkedList", 363);
      return T{};
    }
    return Unlink(fListHeader.fTailNode.fPred);
  }

  // Unlinks the iterator's element; the iterator keeps its links, so
  // advancing it afterwards reaches the element that followed.
  void RemoveAt(const Iterator& it) {
    if (IsEmpty()) {
      _Assert("LinkedList", 425);
      return;
    }
    if (it.fList != this) {
      _Assert("LinkedList", 426);
      return;
    }
    if (it.fCurrent == nullptr || it.fSucc == nullptr || it.fCurrent == HeadSentinel()) {
      _Assert("LinkedList", 427);
      return;
    }
    Unlink(it.fCurrent);
    it.fCurrent = nullptr;
  }

  // Counted each time.
  uint32_t CountObjects() const {
    AssertValid();
    uint32_t count = 0;
    for (const CNode* node = fListHeader.fHeadNode.fSucc; node != TailSentinel(); node = node->fSucc) ++count;
    return count;
  }

  // On the first element, or on the tail sentinel when empty.
  Iterator GetStartIterator() const {
    AssertValid();
    return Iterator(this, fListHeader.fHeadNode.fSucc);
  }

  void AssertValid() const {
    if (fListHeader.fTailNode.fSucc != nullptr) _Assert("LinkedList", 580);
    bool headEmpty = fListHeader.fHeadNode.fSucc == TailSentinel();
    bool tailEmpty = fListHeader.fTailNode.fPred == HeadSentinel();
    if (headEmpty && !tailEmpty) _Assert("LinkedList", 582);
    if (!headEmpty && tailEmpty) _Assert("LinkedList", 584);
  }

 private:
  struct SListHeader {
    CNode fHeadNode;  // fSucc: the first node ("fHead")
    CNode fTailNode;  // fSucc: always null ("fTail"); fPred: the last node ("fTailPred")
  };

  CNode* HeadSentinel() const { return const_cast<CNode*>(&fListHeader.fHeadNode); }
  CNode* TailSentinel() const { return const_cast<CNode*>(&fListHeader.fTailNode); }

  T Unlink(CNode* node) {
    node->fPred->fSucc = node->fSucc;
    node->fSucc->fPred = node->fPred;
    T value = node->fObject;
    node->fObject = T{};
    fNodePool.FreeNode(node);
    AssertValid();
    return value;
  }

  static T& Dummy() {
    static T sDummy{};
    sDummy = T{};
    return sDummy;
  }

  SListHeader fListHeader;
  CNodePool<CNode> fNodePool;
};

}  // namespace NSRavlin
