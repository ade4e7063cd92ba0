// The framework's event queue and wait: masks, order, activate events
// first, flushing, update events for windows with pending areas, the sleep
// of the wait and its wake-up, and drawing handed to the screen.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Core/Interface/EventQueue.h"
#include "Core/Interface/HeadlessWindow.h"
#include "Core/Interface/InputSource.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Foundation/Timer.h"
#include "ShellTestSupport.h"
#include "SleepWatch.h"

using namespace NSRavlin;

namespace {

// The global exists only so that the call runs during static initialisation, before main starts
// the tests. googletest takes ownership of the environment, so nothing here deletes it.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

// A still mouse and keyboard that count how often they are read.
struct SCountingInput : CInputSource {
  // Installs itself as the current input source and keeps the one that Set hands back, which the
  // destructor puts back. Two of these must therefore be destroyed in the reverse order of their
  // creation, or a stale pointer stays installed.
  SCountingInput() : fPrevious(CInputSource::Set(this)) {}
  ~SCountingInput() override { CInputSource::Set(fPrevious); }
  CMouse::CGlobalState GetMouse() const override {
    ++fReads;
    return CMouse::CGlobalState();
  }
  CModifierKeyStatus GetModifierKeys() const override {
    ++fReads;
    return CModifierKeyStatus();
  }
  CInputSource* fPrevious;
  // Mutable because the two getters that count are const overrides.
  mutable int fReads = 0;
};

// The queue is static state shared by all tests, so it is reset on both sides of each one.
// Teardown deletes the windows first, so that the reset also clears whatever their deletion leaves
// queued.
class EventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { CEventQueue::Reset(); }
  void TearDown() override {
    shelltest::DeleteAllWindows();
    CEventQueue::Reset();
  }

  // Hands a whole record to CEventQueue::Post. The tests of refused events call PostEvent instead,
  // because its result tells whether the event was taken.
  static void Post(uint16_t what, uint32_t message = 0) {
    EventRecord event;
    event.what = what;
    event.message = message;
    CEventQueue::Post(event);
  }

  // Uses the steady clock, so a change of the system time cannot disturb the result. The cast cuts
  // fractions off: 99.9 ms is reported as 99.
  static int64_t MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
  }
};

TEST_F(EventQueueTest, MaskBits) {
  // The event code is the number of its bit: 0x0002 is bit 1, and 0x8000 is bit 15, the last of a
  // 16-bit mask. Code 20 lies beyond that and gets 0, which matches no mask.
  EXPECT_EQ(EventMaskBit(kMouseDown), 0x0002);
  EXPECT_EQ(EventMaskBit(kOSEvent), 0x8000);
  EXPECT_EQ(EventMaskBit(kHighLevelEvent), kHighLevelEventMask);
  EXPECT_EQ(EventMaskBit(10), 0);  // bit 10 stands for high-level events only
  EXPECT_EQ(EventMaskBit(20), 0);
}

TEST_F(EventQueueTest, FirstEventOfTheMaskInOrder) {
  Post(kMouseDown, 1);
  Post(kKeyDown, 2);
  Post(kMouseUp, 3);
  EventRecord event;
  // The key event sits between the two others, so this takes it out of the middle. The mouse
  // events must then still come out as 1 and 3, and the last Get shows that each was removed when
  // it was returned.
  ASSERT_TRUE(CEventQueue::Get(EventMaskBit(kKeyDown), &event));
  EXPECT_EQ(event.message, 2u);
  ASSERT_TRUE(CEventQueue::Get(kEveryEventMask, &event));
  EXPECT_EQ(event.message, 1u);
  ASSERT_TRUE(CEventQueue::Get(kEveryEventMask, &event));
  EXPECT_EQ(event.message, 3u);
  EXPECT_FALSE(CEventQueue::Get(kEveryEventMask, &event));
}

TEST_F(EventQueueTest, ActivateEventsComeFirst) {
  Post(kMouseDown, 1);
  Post(kActivateEvent, 2);
  EventRecord event;
  ASSERT_TRUE(CEventQueue::Get(kEveryEventMask, &event));
  EXPECT_EQ(event.what, kActivateEvent);
}

TEST_F(EventQueueTest, KeyReleasesArePostedOnlyWhenAskedFor) {
  // Relies on the system event mask that the reset in SetUp leaves in force, which has no key
  // releases in it.
  EXPECT_FALSE(CEventQueue::PostEvent(kKeyUp, 0));
  CEventQueue::SetSystemEventMask(kEveryEventMask);
  EXPECT_TRUE(CEventQueue::PostEvent(kKeyUp, 0));
  EXPECT_TRUE(CEventQueue::IsPending(kKeyUpMask));
}

TEST_F(EventQueueTest, FlushKeepsHighLevelEvents) {
  Post(kMouseDown);
  Post(kHighLevelEvent);
  Post(kKeyDown);
  CEventQueue::Flush(kEveryEventMask);
  ASSERT_EQ(CEventQueue::Count(), 1u);
  EXPECT_TRUE(CEventQueue::IsPending(kHighLevelEventMask));
}

TEST_F(EventQueueTest, ModalMaskLeavesHighLevelEventsQueued) {
  Post(kHighLevelEvent);
  Post(kKeyDown);
  EventRecord event;
  // Zero ticks makes this a look at the queue without a sleep. The high-level event was posted
  // first, yet the key event is returned; the second call then finds nothing, although the
  // excluded event is still queued.
  ASSERT_TRUE(CEventQueue::WaitNextEvent(kEveryEventMask & ~kHighLevelEventMask, &event, 0));
  EXPECT_EQ(event.what, kKeyDown);
  EXPECT_FALSE(CEventQueue::WaitNextEvent(kEveryEventMask & ~kHighLevelEventMask, &event, 0));
  EXPECT_TRUE(CEventQueue::IsPending(kHighLevelEventMask));
}

TEST_F(EventQueueTest, TheWaitSleepsForItsTicks) {
  shelltest::CSleepWatch watch;
  EventRecord event;
  // Starts as true so that the false expected below can only come from the call.
  bool got = true;
  const int64_t ms = MillisecondsOf([&] { got = CEventQueue::WaitNextEvent(kEveryEventMask, &event, 6); });
  EXPECT_FALSE(got);
  EXPECT_EQ(event.what, kNullEvent);
  EXPECT_GE(ms, 95);  // 6 ticks: 100 ms
  // Never asked to sleep past them (how long the machine took to come back
  // is its own business).
  EXPECT_GE(watch.Sleeps(), 1);
  EXPECT_LE(watch.LongestSleepMS(), 100);
}

TEST_F(EventQueueTest, AnEventEndsTheWaitAtOnce) {
  shelltest::CSleepWatch watch;
  Post(kKeyDown, 7);
  EventRecord event;
  EXPECT_TRUE(CEventQueue::WaitNextEvent(kEveryEventMask, &event, shelltest::kAnHourOfTicks));
  EXPECT_EQ(event.message, 7u);
  // No sleep at all means that the queue is looked at before the wait goes to sleep.
  EXPECT_EQ(watch.Sleeps(), 0);
}

// A wake-up from another thread, before the wait or while it sleeps: the
// wait asks for an hour, so coming back at all shows the wake-up ended it
// (the watch fails the test if only its watchdog did).
struct SWakeCase {
  // Also used as the test's name suffix, so it must be unique and made of letters and digits.
  const char* fName;
  bool fWhileAsleep;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SWakeCase.
void PrintTo(const SWakeCase& row, std::ostream* out) { *out << row.fName; }

class EventQueueWakeTest : public EventQueueTest, public ::testing::WithParamInterface<SWakeCase> {};

TEST_P(EventQueueWakeTest, AWakeFromAnotherThreadEndsTheWait) {
  shelltest::CSleepWatch watch;
  EventRecord event;
  // Filled with another kind beforehand, so the null event expected at the end proves that the
  // wait wrote the record.
  event.what = kKeyDown;
  bool got = true;
  auto wait = [&] { got = CEventQueue::WaitNextEvent(kEveryEventMask, &event, shelltest::kAnHourOfTicks); };
  auto wake = [] { CEventQueue::Wake(); };
  if (GetParam().fWhileAsleep) {
    EXPECT_TRUE(watch.WakeOnceAsleep(wait, wake)) << "the wait never slept";
  } else {
    // The join makes sure the wake-up is complete before the wait begins, so it has to be
    // remembered until then.
    std::thread(wake).join();
    wait();
    EXPECT_EQ(watch.Sleeps(), 0) << "the wait slept although a wake-up came first";
  }
  // A wake-up brings no event of its own: the caller sees the same result as when the time runs
  // out.
  EXPECT_FALSE(got);
  EXPECT_EQ(event.what, kNullEvent);
}

INSTANTIATE_TEST_SUITE_P(Rows, EventQueueWakeTest,
                         ::testing::Values(SWakeCase{"BeforeTheWait", false}, SWakeCase{"WhileItSleeps", true}),
                         [](const ::testing::TestParamInfo<SWakeCase>& info) { return info.param.fName; });

TEST_F(EventQueueTest, UpdateEventsForShownWindowsWithPendingAreas) {
  // Never shown, so its invalid area must not produce an update event. The fixture's teardown
  // deletes the windows made here.
  auto* hidden = new shelltest::CRecordingWindow("hidden");
  hidden->Invalidate();
  EventRecord event;
  EXPECT_FALSE(CEventQueue::WaitNextEvent(EventMaskBit(kUpdateEvent), &event, 0));

  auto* shown = new shelltest::CRecordingWindow("shown");
  const CGlobalRect frame(10, 10, 110, 90);
  shown->PrimeAtPos(&frame);
  ASSERT_TRUE(shown->HasUpdateArea());
  EXPECT_FALSE(CEventQueue::WaitNextEvent(EventMaskBit(kMouseDown), &event, 0));  // not asked for
  {
    // An update carries no input state: the live mouse and keys are a
    // round trip to the display each, and none may come before a repaint.
    SCountingInput input;
    ASSERT_TRUE(CEventQueue::WaitNextEvent(EventMaskBit(kUpdateEvent), &event, 0));
    EXPECT_EQ(input.fReads, 0);
  }
  EXPECT_EQ(event.what, kUpdateEvent);
  EXPECT_EQ(event.fWindow, shown->GetNative());
  // Posted events come before updates.
  Post(kKeyDown);
  // Showing the window also queued an activate event, which would come before the key, so the mask
  // leaves it out.
  ASSERT_TRUE(CEventQueue::WaitNextEvent(kEveryEventMask & ~EventMaskBit(kActivateEvent), &event, 0));
  EXPECT_EQ(event.what, kKeyDown);
}

TEST_F(EventQueueTest, TheActiveWindowIsToldWhenTheFrontChanges) {
  auto* first = new shelltest::CRecordingWindow("first");
  const CGlobalRect frame(0, 0, 50, 50);
  first->PrimeAtPos(&frame);
  EventRecord event;
  const uint16_t activates = EventMaskBit(kActivateEvent);
  ASSERT_TRUE(CEventQueue::WaitNextEvent(activates, &event, 0));
  EXPECT_EQ(event.fWindow, first->GetNative());
  EXPECT_NE(event.modifiers & kActivateFlag, 0);
  EXPECT_FALSE(CEventQueue::WaitNextEvent(activates, &event, 0));

  auto* second = new shelltest::CRecordingWindow("second");
  second->PrimeAtPos(&frame);
  // A change of front gives two events in a fixed order: first the old window with the flag clear,
  // then the new one with it set.
  ASSERT_TRUE(CEventQueue::WaitNextEvent(activates, &event, 0));
  EXPECT_EQ(event.fWindow, first->GetNative());
  EXPECT_EQ(event.modifiers & kActivateFlag, 0);
  ASSERT_TRUE(CEventQueue::WaitNextEvent(activates, &event, 0));
  EXPECT_EQ(event.fWindow, second->GetNative());
  EXPECT_NE(event.modifiers & kActivateFlag, 0);

  // A window that went away is not told anything.
  delete second;
  ASSERT_TRUE(CEventQueue::WaitNextEvent(activates, &event, 0));
  EXPECT_EQ(event.fWindow, first->GetNative());
  EXPECT_NE(event.modifiers & kActivateFlag, 0);
  EXPECT_FALSE(CEventQueue::WaitNextEvent(activates, &event, 0));
}

TEST_F(EventQueueTest, WhatWasDrawnReachesTheScreenDuringTheWait) {
  auto* window = new shelltest::CRecordingWindow("drawn");
  const CGlobalRect frame(0, 0, 40, 30);
  window->PrimeAtPos(&frame);
  auto* native = static_cast<CHeadlessWindow*>(window->GetNative());
  native->GetPort()->PaintRect(CPixelRect(2, 3, 5, 4));
  // Counted after the painting, so a higher count afterwards comes from the wait alone.
  const int before = native->GetRepaintCount();
  EventRecord event;
  CEventQueue::WaitNextEvent(EventMaskBit(kKeyDown), &event, 0);
  EXPECT_GT(native->GetRepaintCount(), before);
  EXPECT_TRUE(native->GetLastRepaintRect().IsPointIn(3, 4));
}

TEST_F(EventQueueTest, AFloodOfInputIsBounded) {
  for (size_t i = 0; i < CEventQueue::kMaxQueuedEvents; ++i) ASSERT_TRUE(CEventQueue::PostEvent(kKeyDown, 0));
  // At the limit the new event is refused, and the count shows that those already queued stay.
  EXPECT_FALSE(CEventQueue::PostEvent(kKeyDown, 0));
  EXPECT_EQ(CEventQueue::Count(), CEventQueue::kMaxQueuedEvents);
}

}  // namespace
