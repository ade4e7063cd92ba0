#pragma once
// Heap use seen from inside a benchmark program: a replacement operator new
// counts every allocation and its bytes, and the process's resident size is
// read from /proc/self/statm. Link bench_allocation_counter into a program
// and read the counters around the code a goal is about.

#include <cstdint>

namespace benchalloc {

// operator new calls and bytes asked for since the program started.
uint64_t Allocations();
uint64_t AllocatedBytes();
// Bytes allocated and not yet freed (sized and unsized deletes both count).
int64_t LiveBytes();
// Resident set size of the process in bytes.
int64_t ResidentBytes();

// Allocations and bytes made while one scope is open.
class CScope {
 public:
  CScope() : fCount(Allocations()), fBytes(AllocatedBytes()), fLive(LiveBytes()) {}
  uint64_t Count() const { return Allocations() - fCount; }
  uint64_t Bytes() const { return AllocatedBytes() - fBytes; }
  // Bytes still held from what was allocated in the scope (negative when
  // the scope freed more than it took).
  int64_t LiveDelta() const { return LiveBytes() - fLive; }

 private:
  uint64_t fCount, fBytes;
  int64_t fLive;
};

}  // namespace benchalloc
