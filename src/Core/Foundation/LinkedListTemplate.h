#pragma once
// A singly linked list with a forward iterator, for the framework's short
// lists (windows, the views of one group, menu items, exit tasks). It
// allocates one node per insertion and counts and indexes by walking from
// the head. The list frees its nodes, never the values they hold: a list of
// pointers that owns its objects deletes them itself.
//
// Preconditions are checked by assertion (file "LinkedListTemplate"); after
// a failed check the operation goes on without touching memory it must not.

#include <cstdint>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

template <class T>
class CLinkedListTemplate {
  struct SNode {
    T fObj;
    SNode* fNext;
  };

 public:
  // No index in search results.
  static constexpr uint32_t kNoIndex = 666;

  class Iterator {
   public:
    // Starts at the first element.
    explicit Iterator(const CLinkedListTemplate* list) : fList(list) {
      if (list == nullptr) {
        _Assert("LinkedListTemplate", 170);
        return;
      }
      fCurrent = list->fFirstPtr;
      fLast = list->fFirstPtr;
    }

    bool IsAtEnd() const {
      if (fList == nullptr) _Assert("LinkedListTemplate", 195);
      return fCurrent == nullptr;
    }

    void GetNext() {
      if (fList == nullptr) _Assert("LinkedListTemplate", 181);
      if (fCurrent == nullptr) {
        _Assert("LinkedListTemplate", 182);
        return;
      }
      fLast = fCurrent;
      fCurrent = fCurrent->fNext;
    }
    void operator++(int) { GetNext(); }

   private:
    friend class CLinkedListTemplate;
    SNode* fCurrent = nullptr;  // null at the end
    SNode* fLast = nullptr;     // the node before, or the first node at the start
    const CLinkedListTemplate* fList;
  };

  CLinkedListTemplate() = default;
  CLinkedListTemplate(const CLinkedListTemplate&) = delete;
  CLinkedListTemplate& operator=(const CLinkedListTemplate&) = delete;
  ~CLinkedListTemplate() {
    while (fFirstPtr != nullptr) HeadRemove();
  }

  bool IsEmpty() const {
    if ((fFirstPtr == nullptr) != (fLastPtr == nullptr)) _Assert("LinkedListTemplate", 232);
    return fFirstPtr == nullptr;
  }

  T& GetHead() const {
    if (IsEmpty()) {
      _Assert("LinkedListTemplate", 268);
      return Dummy();
    }
    return fFirstPtr->fObj;
  }

  void HeadRemove() {
    if (IsEmpty()) {
      _Assert("LinkedListTemplate", 256);
      return;
    }
    SNode* old = fFirstPtr;
    fFirstPtr = old->fNext;
    if (fFirstPtr == nullptr) fLastPtr = nullptr;
    delete old;
  }

  void TailInsert(const T& value) {
    SNode* node = new SNode{value, nullptr};
    if (fLastPtr == nullptr) {
      fFirstPtr = node;
    } else {
      fLastPtr->fNext = node;
    }
    fLastPtr = node;
  }

  void HeadInsert(const T& value) {
    SNode* node = new SNode{value, fFirstPtr};
    fFirstPtr = node;
    if (fLastPtr == nullptr) fLastPtr = node;
  }

  // Inserts before the iterator's element, or appends at the end; the
  // iterator then refers to the new element.
  void InsertAt(Iterator& it, const T& value) {
    if (it.fCurrent == fFirstPtr) {
      HeadInsert(value);
      it.fCurrent = fFirstPtr;
      it.fLast = fFirstPtr;
    } else if (it.fCurrent != nullptr) {
      SNode* node = new SNode{value, it.fCurrent};
      it.fLast->fNext = node;
      it.fCurrent = node;
    } else {
      TailInsert(value);
      it.fCurrent = fLastPtr;
    }
  }

  // An index equal to the count appends.
  void InsertAtIndex(uint32_t index, const T& value) {
    if (index == 0) {
      HeadInsert(value);
      return;
    }
    SNode* before = fFirstPtr;
    for (uint32_t i = 1; i < index && before != nullptr; ++i) before = before->fNext;
    if (before == nullptr) {
      _Assert("LinkedListTemplate", 395);
      return;
    }
    SNode* node = new SNode{value, before->fNext};
    before->fNext = node;
    if (before == fLastPtr) fLastPtr = node;
  }

  // Removes the iterator's element; the iterator then refers to the element
  // that followed (or is at the end).
  void RemoveAt(Iterator& it) {
    if (IsEmpty()) {
      _Assert("LinkedListTemplate", 336);
      return;
    }
    if (it.fCurrent == nullptr) {
      _Assert("LinkedListTemplate", 340);
      return;
    }
    if (it.fCurrent == fFirstPtr) {
      SNode* old = fFirstPtr;
      fFirstPtr = old->fNext;
      if (fFirstPtr == nullptr) fLastPtr = nullptr;
      delete old;
      it.fCurrent = fFirstPtr;
      it.fLast = fFirstPtr;
      return;
    }
    SNode* old = it.fCurrent;
    it.fLast->fNext = old->fNext;
    if (old == fLastPtr) fLastPtr = it.fLast;
    delete old;
    it.fCurrent = it.fLast->fNext;
  }

  void RemoveAtIndex(uint32_t index) {
    if (IsEmpty()) {
      _Assert("LinkedListTemplate", 407);
      return;
    }
    if (index >= CountItems()) {
      _Assert("LinkedListTemplate", 413);
      return;
    }
    SNode* before = nullptr;
    SNode* node = fFirstPtr;
    for (uint32_t i = 0; i < index && node != nullptr; ++i) {
      before = node;
      node = node->fNext;
    }
    if (node == nullptr) {
      _Assert("LinkedListTemplate", 418);
      return;
    }
    if (before == nullptr) {
      HeadRemove();
      return;
    }
    before->fNext = node->fNext;
    if (node == fLastPtr) fLastPtr = before;
    delete node;
  }

  T& GetAt(Iterator& it) const {
    if (IsEmpty()) {
      _Assert("LinkedListTemplate", 365);
      return Dummy();
    }
    if (it.fCurrent == nullptr) {
      _Assert("LinkedListTemplate", 369);
      return Dummy();
    }
    return it.fCurrent->fObj;
  }

  // Counted from the head each time.
  T& GetAtIndex(uint32_t index) const {
    if (IsEmpty()) {
      _Assert("LinkedListTemplate", 426);
      return Dummy();
    }
    if (index >= CountItems()) {
      _Assert("LinkedListTemplate", 432);
      return Dummy();
    }
    SNode* node = fFirstPtr;
    for (uint32_t i = 0; i < index && node != nullptr; ++i) node = node->fNext;
    if (node == nullptr) {
      _Assert("LinkedListTemplate", 437);
      return Dummy();
    }
    return node->fObj;
  }

  // Counted each time.
  uint32_t CountItems() const {
    uint32_t count = 0;
    for (SNode* node = fFirstPtr; node != nullptr; node = node->fNext) ++count;
    return count;
  }

  // The index of the first equal element; false with kNoIndex when a
  // non-empty list has none, false with *index untouched when empty.
  bool FindIndex(const T& value, uint32_t* index) const {
    if (IsEmpty()) return false;
    uint32_t i = 0;
    for (SNode* node = fFirstPtr; node != nullptr; node = node->fNext, ++i) {
      if (node->fObj == value) {
        *index = i;
        return true;
      }
    }
    *index = kNoIndex;
    return false;
  }

  // The address of the first equal stored element; false with null when a
  // non-empty list has none, false with *where untouched when empty.
  bool FindPtr(const T& value, T** where) const {
    if (IsEmpty()) return false;
    for (SNode* node = fFirstPtr; node != nullptr; node = node->fNext) {
      if (node->fObj == value) {
        *where = &node->fObj;
        return true;
      }
    }
    *where = nullptr;
    return false;
  }

 private:
  // What a failed precondition hands back instead of an element.
  static T& Dummy() {
    static T sDummy{};
    sDummy = T{};
    return sDummy;
  }

  SNode* fFirstPtr = nullptr;
  SNode* fLastPtr = nullptr;
};

}  // namespace NSRavlin
