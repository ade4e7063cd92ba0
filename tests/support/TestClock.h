#pragma once
// A clock that moves only when a test moves it. While one exists, every
// framework clock (CTimer ticks, us, ms) reads it, so time-outs, repeats and
// the 32-bit wrap of the ms clock are tested without sleeping.

#include <cstdint>

namespace testsupport {

class TestClock {
 public:
  // Starts at `startMS` (wrapping 32-bit ms values are fine: pass
  // 0x7FFFFF00 to test the wrap).
  explicit TestClock(uint32_t startMS = 1000);
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void AdvanceMS(uint32_t ms);
  void AdvanceUS(uint64_t us);
  void SetMS(uint32_t ms);
  int32_t NowMS() const;
};

}  // namespace testsupport
