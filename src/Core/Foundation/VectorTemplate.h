#pragma once
// A growable array of individually allocated elements. The vector owns
// copies of its elements; insertion and removal move the pointers, never
// the elements. The pointer array grows in steps of 16 and shrinks only
// through ResetVector.
//
// Checks are assertions (file "VectorTemplate"); after a failed check the
// operation goes on without touching memory it must not.

#include <cstdint>
#include <cstring>
#include <utility>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

template <class T>
class CVector {
 public:
  static constexpr uint32_t kPtrAllocIncr = 16;

  CVector() { Resize(kPtrAllocIncr); }

  // Deep copy; the pointer array is the count rounded up to a multiple of
  // 16 (none for an empty source).
  CVector(const CVector& other) {
    if (other.fCount == 0) return;
    Resize(other.fCount);
    for (uint32_t i = 0; i < other.fCount; ++i) {
      fVector[i] = new T(*other.fVector[i]);
      fCount = i + 1;
    }
  }

  CVector& operator=(const CVector& other) {
    if (this != &other) {
      CVector copy(other);
      Swap(copy);
    }
    return *this;
  }

  ~CVector() { Dispose(); }

  // Deletes every element and the pointer array.
  void Dispose() {
    for (uint32_t i = 0; i < fCount; ++i) delete fVector[i];
    delete[] fVector;
    fVector = nullptr;
    fCount = 0;
    fPtrAllocCount = 0;
  }

  // Dispose, then an empty pointer array of 16.
  void ResetVector() {
    Dispose();
    Resize(kPtrAllocIncr);
  }
  void RemoveAll() { ResetVector(); }

  uint32_t GetCount() const { return fCount; }
  bool IsEmpty() const { return fCount == 0; }
  // Length of the pointer array.
  uint32_t GetAllocatedCount() const { return fPtrAllocCount; }

  T& GetAt(uint32_t index) { return const_cast<T&>(std::as_const(*this).GetAt(index)); }
  const T& GetAt(uint32_t index) const {
    if (fCount == 0) {
      _Assert("VectorTemplate", 206);
      return Dummy();
    }
    if (index >= fCount) {
      _Assert("VectorTemplate", 207);
      return Dummy();
    }
    if (fVector[index] == nullptr) {
      _Assert("VectorTemplate", 208);
      return Dummy();
    }
    return *fVector[index];
  }

  // A copy of `value` becomes the element at `index`; an index equal to
  // the count appends.
  void InsertBefore(uint32_t index, const T& value) {
    if (index > fCount) {
      _Assert("VectorTemplate", 221);
      return;
    }
    T* element = new T(value);
    if (fCount + 1 > fPtrAllocCount) Resize(fCount + 1);
    std::memmove(fVector + index + 1, fVector + index, (fCount - index) * sizeof(T*));
    fVector[index] = element;
    ++fCount;
  }

  // Appends `count` copies of `value`.
  void Append(uint32_t count, const T& value) {
    if (count == 0) {
      _Assert("VectorTemplate", 248);
      return;
    }
    for (uint32_t i = 0; i < count; ++i) InsertBefore(fCount, value);
  }

  void RemoveAt(uint32_t index) {
    if (fCount == 0) {
      _Assert("VectorTemplate", 273);
      return;
    }
    if (index >= fCount) {
      _Assert("VectorTemplate", 274);
      return;
    }
    delete fVector[index];
    std::memmove(fVector + index, fVector + index + 1, (fCount - index - 1) * sizeof(T*));
    --fCount;
    fVector[fCount] = nullptr;
  }

  // A pointer array of 16 * ceil(n / 16) entries, the pointers kept.
  void Resize(uint32_t n) {
    if (n == 0) {
      _Assert("VectorTemplate", 389);
      return;
    }
    if (n < fCount) {
      _Assert("VectorTemplate", 390);
      return;
    }
    uint32_t entries = (n + fPtrAllocIncr - 1) / fPtrAllocIncr * fPtrAllocIncr;
    T** array = new T*[entries]();
    if (fCount > 0) std::memcpy(array, fVector, fCount * sizeof(T*));
    delete[] fVector;
    fVector = array;
    fPtrAllocCount = entries;
  }

 private:
  void Swap(CVector& other) {
    std::swap(fVector, other.fVector);
    std::swap(fCount, other.fCount);
    std::swap(fPtrAllocCount, other.fPtrAllocCount);
  }

  // What a failed precondition hands back instead of an element.
  static T& Dummy() {
    static T sDummy{};
    sDummy = T{};
    return sDummy;
  }

  T** fVector = nullptr;  // each element allocated on its own
  uint32_t fCount = 0;
  uint32_t fPtrAllocCount = 0;
  uint32_t fPtrAllocIncr = kPtrAllocIncr;
};

}  // namespace NSRavlin
