#pragma once
// The editor's running time: the system clock as far as the editor saw it
// pass. One clock for the whole program, read on the main thread by every
// synth port, so that the gap between two readings is one idle pass
// however many ports take turns.
//
// A gap longer than kLongestGap is a stop of the editor (the machine
// suspended, a debugger, a stop signal, a starved processor, a menu held
// open) and counts as kLongestGap. An answer that was on its way during a
// stop is taken when the editor runs again instead of the stop counting as
// the synthesizer's silence; yet the clock never stands still, so a
// synthesizer that stopped answering is found at any idle cadence.
//
// Main thread only.

#include <cstdint>

class CRunningClock {
 public:
  static constexpr int32_t kLongestGap = 1000;

  // Reads the system clock and returns the running time in ms. Like the
  // system clock it wraps: compare two readings by their difference.
  static int32_t NowMS();
  // How many stops the clock has seen so far: a reader that keeps the
  // count can tell later whether the editor stood still meanwhile.
  static uint32_t StopCount();
  // Tests: the running time goes on from `runningMS`, counted from the
  // next reading, so that a test can cross the clock's wraps.
  static void ContinueFrom(int32_t runningMS);
};
