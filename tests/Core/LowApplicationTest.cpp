// The low-level application record and the clocks.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/Timer.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

// There are 60 ticks in 1000 ms. 17 ms is 1.02 ticks and gives 1, 16 ms is 0.96 and gives 0, and
// -17 gives -1 where rounding down would give -2. Both directions truncate, so a round trip can
// lose time: 1 tick becomes 16 ms, and 16 ms becomes 0 ticks.
TEST(Clocks, TickConversionsTruncateTowardZero) {
  struct {
    int32_t ms, ticks;
  } toTicks[] = {{1000, 60}, {16, 0}, {17, 1}, {-17, -1}, {0, 0},
                 // spans of weeks: the product must not overflow 32 bits
                 {2000000000, 120000000}, {-2000000000, -120000000}};
  for (const auto& c : toTicks) EXPECT_EQ(CTimer::MSToTicks(c.ms), c.ticks) << c.ms;
  // The long spans matter here too: 120000000 ticks times 1000 is far beyond 32 bits, although the
  // result fits.
  struct {
    int32_t ticks, ms;
  } toMS[] = {{60, 1000}, {1, 16}, {3, 50}, {-1, -16}, {120000000, 2000000000}, {-120000000, -2000000000}};
  for (const auto& c : toMS) EXPECT_EQ(CTimer::TicksToMS(c.ticks), c.ms) << c.ticks;
}

TEST(Clocks, MillisecondsAdvance) {
  const int32_t start = CTimer::GetSystemMS();
  const uint32_t startTick = CTimer::GetSystemTick();
  CTimer::WaitForMS(50);
  const int32_t passed = CTimer::GetSystemMS() - start;
  EXPECT_GE(passed, 50);
  // The upper bound is loose because a busy machine may wake the thread late. It only catches a
  // clock that runs in the wrong unit.
  EXPECT_LT(passed, 1000);
  EXPECT_GE(CTimer::GetSystemTick() - startTick, 2u);
}

// Called while the test thread sleeps, hence the atomic counter, which reaches the function
// through the timer's data pointer.
void CountCall(CTimer* timer) { static_cast<std::atomic<int>*>(timer->GetData())->fetch_add(1); }

TEST(Clocks, TestClockDrivesEveryClockAndWraps) {
  {
    // The start lies 256 ms before the 32-bit wrap, which reads as -256 in the signed clock. After
    // 0x200 ms the clock stands at 256, and the difference is still 512. Callers must compare
    // differences, never the raw values.
    testsupport::TestClock clock(0xFFFFFF00u);
    const int32_t start = CTimer::GetSystemMS();
    EXPECT_EQ(start, static_cast<int32_t>(0xFFFFFF00u));
    clock.AdvanceMS(0x200);  // past the 32-bit wrap of the ms clock
    EXPECT_EQ(static_cast<int32_t>(CTimer::GetSystemMS() - start), 0x200);
    const uint32_t tick = CTimer::GetSystemTick();
    clock.AdvanceMS(1000);
    EXPECT_EQ(CTimer::GetSystemTick() - tick, 60u);
    // Real waits still end while the test clock stands still.
    CTimer::WaitForMS(2);
    EXPECT_EQ(static_cast<int32_t>(CTimer::GetSystemMS() - start), 0x200 + 1000);
  }
  // Removed again: the monotonic clock is back.
  const int32_t a = CTimer::GetSystemMS();
  // This wait can only show up in the clock if the test clock's destructor has really uninstalled
  // it; a clock still standing would give a difference of 0.
  CTimer::WaitForMS(3);
  EXPECT_GE(static_cast<int32_t>(CTimer::GetSystemMS() - a), 3);
}

TEST(Timer, OneCallPerPeriodUntilDestroyed) {
  std::atomic<int> calls{0};
  {
    // A 10 ms period fits about twelve times into 120 ms. Asking for five leaves room for a slow
    // machine.
    CTimer timer(&CountCall, &calls, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_GE(timer.GetTickCount(), 5u);
  }
  // Read after the timer's scope has ended. The destructor must have stopped the calls by then, or
  // the count could still grow during the three further periods below.
  const int atEnd = calls.load();
  EXPECT_GE(atEnd, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls.load(), atEnd);  // nothing after destruction
}

TEST(LowLevelApplication, ReadsVersionAndCreatorFromItsResources) {
  // The version, creator and reference number below all come from this file, so the test stops if
  // it cannot be opened.
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  {
    testsupport::AssertionRecorder rec;  // no company name is defined in a test
    CLowLevelApplication application("Test Application", CLowLevelApplication::MacGetProgramFileSpec(),
                                     MacGetApplicationResFile());
    EXPECT_EQ(CLowLevelApplication::Get(), &application);
    char name[kMaxApplicationNameLength + 1];
    application.GetName(name);
    EXPECT_STREQ(name, "Test Application");
    EXPECT_EQ(application.GetVersion().GetBuild(), 1);
    EXPECT_EQ(application.GetVersion().GetMajor(), 1);
    // Four characters and the terminating zero.
    char creator[5];
    application.MacGetCreator().Get(creator);
    EXPECT_STREQ(creator, "ZELK");
    EXPECT_EQ(application.MacGetResourceRefNum(), MacGetApplicationResFile());
    const CFileSpec file = application.GetFileSpec();
    // The caller owns the directory object that NewParentDirForFile returns, so the unique_ptr
    // deletes it.
    std::unique_ptr<CDirSpec> folder(CDirSpec::NewParentDirForFile(&file));
    EXPECT_TRUE(application.GetStartDirectory().IsEqual(folder.get()));
  }
  // Its resource file stays open after it has gone.
  EXPECT_TRUE(MacIsResFileOpen(MacGetApplicationResFile()));
  // The destructor also clears the pointer behind Get, which lets the next test create an
  // application of its own.
  EXPECT_FALSE(CLowLevelApplication::IsCreated());
}

TEST(LowLevelApplication, WithoutBundleTheCreatorIsUnknown) {
  testsupport::AssertionRecorder rec;
  const int16_t memory = MacNewMemoryResFile();
  CLowLevelApplication application("Bare", CFileSpec(), memory);
  char creator[5];
  application.MacGetCreator().Get(creator);
  EXPECT_STREQ(creator, "????");
  EXPECT_EQ(application.GetVersion().GetMajor(), 666);
  MacCloseResFile(memory);
}

TEST(LowLevelApplication, PlatformVersions) {
  const CVersion system = CLowLevelApplication::GetSystemVersion();
  EXPECT_GT(system.GetMajor(), 0);
  CVersion appearance;
  EXPECT_TRUE(CLowLevelApplication::MacGetAppearanceSDKVersion(&appearance));
  EXPECT_EQ(appearance.GetMajor(), 6);
  // The odd start value shows whether a failed query writes to its argument. Callers may rely on
  // their own default surviving.
  CVersion transport(9, 9, 9);
  EXPECT_FALSE(CLowLevelApplication::MacGetOpenTransportVersion(&transport));
  EXPECT_EQ(transport.GetMajor(), 9);  // left alone
}

}  // namespace
