// Custom data when memory runs out: the allocation failure reaches the
// caller, so a short buffer is never taken for the module's data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "portable/Utility/CustomData.h"

namespace {
bool gFailAllocations = false;
}

void* operator new(std::size_t size) {
  if (gFailAllocations) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(CustomDataAlloc, AFailedAllocationPassesOnAndAppendsNothing) {
  CCustomData data;
  bool threw = false;
  gFailAllocations = true;
  try {
    data.WriteCustomUWORD(0x1234);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  gFailAllocations = false;
  EXPECT_TRUE(threw);
  EXPECT_EQ(0u, data.GetSize());
  data.WriteCustomUWORD(0x1234);  // with memory again it works
  EXPECT_EQ(2u, data.GetSize());
}

}  // namespace
