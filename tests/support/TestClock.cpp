/*
 * Feeds the framework's timer from a microsecond counter that tests set and advance. The counter
 * is set before the timer is pointed at it, so the first reading is already the start time.
 */
#include "support/TestClock.h"

#include <atomic>
#include <cassert>

#include "Core/Foundation/Timer.h"

namespace testsupport {

namespace {

std::atomic<uint64_t> gNowUS{0};
std::atomic<bool> gInstalled{false};

uint64_t ReadTestClock() { return gNowUS.load(std::memory_order_acquire); }

}  // namespace

TestClock::TestClock(uint32_t startMS) {
  const bool wasInstalled = gInstalled.exchange(true);
  assert(!wasInstalled && "one TestClock at a time");
  (void)wasInstalled;
  SetMS(startMS);
  NSRavlin::CTimer::SetClockSource(&ReadTestClock);
}

TestClock::~TestClock() {
  NSRavlin::CTimer::SetClockSource(nullptr);
  gInstalled = false;
}

// Widened before multiplying: 5,000,000 ms are 5,000,000,000 us, more than 32 bits hold.
void TestClock::AdvanceMS(uint32_t ms) { AdvanceUS(uint64_t(ms) * 1000u); }
void TestClock::AdvanceUS(uint64_t us) { gNowUS.fetch_add(us, std::memory_order_acq_rel); }
void TestClock::SetMS(uint32_t ms) { gNowUS.store(uint64_t(ms) * 1000u, std::memory_order_release); }
int32_t TestClock::NowMS() const { return NSRavlin::CTimer::GetSystemMS(); }

}  // namespace testsupport
