// A replacement operator new that counts; each block carries its size in a
// header so that every form of delete can take it off the live count.

#include "AllocationCounter.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The totals are separate relaxed atomics, so another thread may see a new block in one before the
// others. Constant initialisation has them ready for allocations made by static constructors.
std::atomic<uint64_t> gCount{0};
std::atomic<uint64_t> gBytes{0};
std::atomic<int64_t> gLive{0};

// Keeps the block aligned for every fundamental type.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  // With a 16-byte header, a request for 24 bytes takes 40 from malloc but counts as 24. A request
  // for 0 still gets a pointer of its own.
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  // Thrown before the totals change, so a failed request is not counted.
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  gCount.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(size, std::memory_order_relaxed);
  gLive.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
  return block + kHeader;
}

// Steps back over the header to the size Allocate stored, so p must come from Allocate. The size
// is read before free gives the header back.
void Release(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  gLive.fetch_sub(static_cast<int64_t>(*reinterpret_cast<std::size_t*>(block)), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Allocate's exception must not leave a noexcept function, which would end the program.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace benchalloc {

uint64_t Allocations() { return gCount.load(std::memory_order_relaxed); }
uint64_t AllocatedBytes() { return gBytes.load(std::memory_order_relaxed); }
int64_t LiveBytes() { return gLive.load(std::memory_order_relaxed); }

// The second number in statm is resident pages: 2,500 pages of 4,096 bytes give 10,240,000. The
// result is 0 when the file cannot be opened or parsed.
int64_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

}  // namespace benchalloc
