#include "portable/Port/RunningClock.h"

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"

namespace {

struct SRunningClock {
  int32_t fRunningMS = 0;
  int32_t fLastSystemMS = 0;
  uint32_t fStops = 0;
  bool fStarted = false;
};

SRunningClock& Clock() {
  static SRunningClock clock;
  return clock;
}

}  // namespace

int32_t CRunningClock::NowMS() {
  SRunningClock& clock = Clock();
  const int32_t system = NSRavlin::CTimer::GetSystemMS();
  if (clock.fStarted) {
    auto gap = static_cast<int32_t>(static_cast<uint32_t>(system) - static_cast<uint32_t>(clock.fLastSystemMS));
    if (gap > kLongestGap) {
      // Rare enough to trace: a slow machine shows here as many of them.
      _Trace("CRunningClock: the editor stood still for %d ms", int(gap));
      gap = kLongestGap;
      ++clock.fStops;
    }
    // A clock that went back (a test clock set again) adds nothing.
    if (gap > 0)
      clock.fRunningMS = static_cast<int32_t>(static_cast<uint32_t>(clock.fRunningMS) + static_cast<uint32_t>(gap));
  }
  clock.fStarted = true;
  clock.fLastSystemMS = system;
  return clock.fRunningMS;
}

uint32_t CRunningClock::StopCount() { return Clock().fStops; }

void CRunningClock::ContinueFrom(int32_t runningMS) {
  SRunningClock& clock = Clock();
  clock.fRunningMS = runningMS;
  clock.fStarted = false;
}
