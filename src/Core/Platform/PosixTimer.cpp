#include <time.h>

#include <atomic>
#include <chrono>

#include "Core/Foundation/Timer.h"

namespace NSRavlin {

namespace {

uint64_t MonotonicUS() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

std::atomic<CTimer::TClockSource> gClockSource{nullptr};

}  // namespace

CTimer::TClockSource CTimer::SetClockSource(TClockSource source) { return gClockSource.exchange(source); }

uint32_t CTimer::GetSystemTick() { return uint32_t(GetSystemUS() * 60u / 1000000u); }

uint64_t CTimer::GetSystemUS() {
  const TClockSource source = gClockSource.load(std::memory_order_acquire);
  return source != nullptr ? source() : MonotonicUS();
}

int32_t CTimer::GetRealMS() { return static_cast<int32_t>(static_cast<uint32_t>(MonotonicUS() / 1000)); }

int32_t CTimer::GetSystemMS() {
  // The low 32 bits, as a wrapping clock: compare differences only.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(GetSystemUS()) / 1000));
}

void CTimer::WaitForMS(int32_t ms) {
  const int32_t start = GetRealMS();
  while (static_cast<int32_t>(static_cast<uint32_t>(GetRealMS()) - static_cast<uint32_t>(start)) < ms) {
  }
}

void CTimer::WaitForTicks(int32_t ticks) { WaitForMS(TicksToMS(ticks)); }

// The products are formed in 64 bits, so long spans never overflow; a result
// beyond 32 bits keeps its low 32 bits, as the clocks themselves wrap.
int32_t CTimer::MSToTicks(int32_t ms) { return int32_t(int64_t(ms) * 6 / 100); }

int32_t CTimer::TicksToMS(int32_t ticks) { return int32_t(uint32_t(uint64_t(int64_t(ticks) * 100 / 6))); }

CTimer::CTimer(TCallback callback, void* data, int32_t periodMS)
    : fData(data), fCallback(callback), fPeriodMS(periodMS > 0 ? periodMS : 1) {
  fMacTimeTask = std::thread([this] { Run(); });
}

CTimer::~CTimer() {
  __atomic_store_n(&fStop, true, __ATOMIC_RELEASE);
  if (fMacTimeTask.joinable()) fMacTimeTask.join();
}

uint32_t CTimer::GetTickCount() const { return __atomic_load_n(&fTickCount, __ATOMIC_ACQUIRE); }

void CTimer::Run() {
  auto next = std::chrono::steady_clock::now();
  while (!__atomic_load_n(&fStop, __ATOMIC_ACQUIRE)) {
    next += std::chrono::milliseconds(fPeriodMS);
    // Sleep in short steps so that stopping never waits a whole long period.
    while (std::chrono::steady_clock::now() < next) {
      if (__atomic_load_n(&fStop, __ATOMIC_ACQUIRE)) return;
      const auto step = std::min<std::chrono::steady_clock::duration>(next - std::chrono::steady_clock::now(),
                                                                       std::chrono::milliseconds(5));
      if (step.count() > 0) std::this_thread::sleep_for(step);
    }
    __atomic_add_fetch(&fTickCount, 1u, __ATOMIC_ACQ_REL);
    if (fCallback) fCallback(this);
  }
}

}  // namespace NSRavlin
