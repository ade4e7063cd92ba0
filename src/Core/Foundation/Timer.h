#pragma once
// Clocks and the periodic timer. A tick is 1/60 s. Clock values wrap; compare
// them by difference, never a > b + n. The clocks can be read from any thread.

#include <cstdint>
#include <thread>

namespace NSRavlin {

class CTimer {
 public:
  using TCallback = void (*)(CTimer* timer);

  // Starts a timer that calls `callback` once per period, on its own thread,
  // with the tick count advanced before each call.
  CTimer(TCallback callback, void* data, int32_t periodMS);
  virtual ~CTimer();  // stops it; no call runs after it returns
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;

  uint32_t GetTickCount() const;
  void* GetData() const { return fData; }

  static uint32_t GetSystemTick();  // 60 a second since the system started
  static uint64_t GetSystemUS();
  static int32_t GetSystemMS();  // low 32 bits of GetSystemUS() / 1000
  // Busy-wait on the real clock, also while a clock source is installed.
  static void WaitForMS(int32_t ms);
  static void WaitForTicks(int32_t ticks);
  // The monotonic clock in ms, never replaced: for real waits and sleeps.
  static int32_t GetRealMS();

  // Every clock above (tick, us, ms) reads this source while one is set, so
  // deadlines, time-outs and the 32-bit wrap are tested without waiting.
  // The source answers microseconds; null restores the monotonic clock.
  using TClockSource = uint64_t (*)();
  static TClockSource SetClockSource(TClockSource source);  // answers the previous one
  static int32_t MSToTicks(int32_t ms);     // ms * 6 / 100, truncated toward zero
  static int32_t TicksToMS(int32_t ticks);  // ticks * 100 / 6, truncated toward zero

 private:
  void Run();

  void* fData;
  uint32_t fTickCount = 0;
  TCallback fCallback;
  int32_t fPeriodMS;
  bool fStop = false;
  std::thread fMacTimeTask;
};

}  // namespace NSRavlin
