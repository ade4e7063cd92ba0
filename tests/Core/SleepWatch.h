#pragma once
// An event source in front of the one in place that tells a test what the
// event wait did with its sleep: how often it went to sleep, the longest
// sleep it asked for, and the moment it has gone to sleep, so that a test
// wakes a sleeping wait instead of guessing with a delay.
//
// The tests ask for sleeps far longer than any stall of a loaded machine:
// a wait that comes back at all was ended by what the test did, however
// slowly the machine ran the threads. A watchdog, long after any stall,
// ends a wait whose wake-up was lost and fails the test, so that a lost
// wake-up costs a minute and a half instead of the hour asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "Core/Interface/EventQueue.h"

namespace shelltest {

// An hour, in ticks and in ms: far longer than any stall.
constexpr uint32_t kAnHourOfTicks = 60 * 60 * 60;
constexpr int32_t kAnHourMS = 60 * 60 * 1000;

class CSleepWatch : public NSRavlin::CEventSource {
 public:
  static constexpr std::chrono::seconds kWatchdog{90};

  CSleepWatch()
      : fInner(NSRavlin::CEventQueue::GetEventSource()), fDeadline(std::chrono::steady_clock::now() + kWatchdog) {
    fPrevious = NSRavlin::CEventQueue::SetEventSource(this);
  }
  ~CSleepWatch() override { NSRavlin::CEventQueue::SetEventSource(fPrevious); }
  CSleepWatch(const CSleepWatch&) = delete;
  CSleepWatch& operator=(const CSleepWatch&) = delete;

  void Pump() override { fInner->Pump(); }

  // On the waiting thread (the test's own).
  void Sleep(int32_t ms) override {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      ++fSleeps;
      fLongestMS = std::max(fLongestMS, ms);
    }
    fChanged.notify_all();
    if (fExpired) {
      // Not even the watchdog's own wake-up ended the wait.
      std::fprintf(stderr, "The event wait ignores its wake-ups: stopped.\n");
      std::abort();
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(fDeadline - std::chrono::steady_clock::now()).count();
    if (left > 0) fInner->Sleep(static_cast<int32_t>(std::min<int64_t>(ms, left)));
    if (std::chrono::steady_clock::now() < fDeadline) return;
    fExpired = true;
    ADD_FAILURE() << "the wait was not woken: the watchdog ended it after " << kWatchdog.count() << " s";
    NSRavlin::CEventQueue::Wake();
  }

  void Wake() override { fInner->Wake(); }

  // Runs `wait` on this thread while another thread waits for it to go to
  // sleep, then calls `wake`. False when the wait never slept (then `wake`
  // was not called).
  bool WakeOnceAsleep(const std::function<void()>& wait, const std::function<void()>& wake) {
    bool woken = false;
    std::thread waker([&] {
      std::unique_lock<std::mutex> lock(fMutex);
      fChanged.wait_until(lock, fDeadline, [this] { return fSleeps > 0 || fWaitOver; });
      if (fSleeps == 0) return;
      lock.unlock();
      wake();
      woken = true;
    });
    wait();
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fWaitOver = true;
    }
    fChanged.notify_all();
    waker.join();
    return woken;
  }

  int Sleeps() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fSleeps;
  }
  // The longest sleep the wait asked the platform for.
  int32_t LongestSleepMS() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fLongestMS;
  }

 private:
  NSRavlin::CEventSource* fInner;
  NSRavlin::CEventSource* fPrevious = nullptr;
  const std::chrono::steady_clock::time_point fDeadline;
  bool fExpired = false;  // the waiting thread's only
  mutable std::mutex fMutex;
  std::condition_variable fChanged;
  int fSleeps = 0;
  int32_t fLongestMS = 0;
  bool fWaitOver = false;
};

}  // namespace shelltest
