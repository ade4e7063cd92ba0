#pragma once
// Counts what operator new hands out while a CAllocationCount lives, so a
// test can show that a reader refused damaged input without first
// allocating what the input asked for. Replaces the global operator new and
// delete: include it in exactly one source file of a test program.
//
// The counts cover C++ allocations only (containers, bitmaps); C libraries
// that call malloc themselves are not seen.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace fuzz {

struct SAllocationCounts {
  std::atomic<bool> fCounting{false};
  std::atomic<size_t> fTotal{0};
  std::atomic<size_t> fLargest{0};
};

inline SAllocationCounts& AllocationCounts() {
  static SAllocationCounts counts;
  return counts;
}

class CAllocationCount {
 public:
  CAllocationCount() {
    AllocationCounts().fTotal = 0;
    AllocationCounts().fLargest = 0;
    AllocationCounts().fCounting = true;
  }
  ~CAllocationCount() { AllocationCounts().fCounting = false; }
  CAllocationCount(const CAllocationCount&) = delete;
  CAllocationCount& operator=(const CAllocationCount&) = delete;

  // Bytes asked for since the count began, all together and at once.
  size_t Total() const { return AllocationCounts().fTotal; }
  size_t Largest() const { return AllocationCounts().fLargest; }
};

}  // namespace fuzz

void* operator new(std::size_t size) {
  fuzz::SAllocationCounts& counts = fuzz::AllocationCounts();
  if (counts.fCounting) {
    counts.fTotal += size;
    size_t largest = counts.fLargest;
    while (size > largest && !counts.fLargest.compare_exchange_weak(largest, size)) {
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
