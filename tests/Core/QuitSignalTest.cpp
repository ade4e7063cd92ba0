// SIGTERM and SIGINT become the quit request through the event queue.

#include <gtest/gtest.h>

#include <csignal>

#include "Core/Interface/EventQueue.h"
#include "Core/Platform/PosixQuitSignals.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"

using namespace NSRavlin;

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

class QuitSignals : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    CEventQueue::Reset();
    MacInstallQtPlatform();
    ASSERT_TRUE(CQuitSignals::Install());
  }
  void TearDown() override {
    CQuitSignals::Remove();
    MacRemoveQtPlatform();
    CEventQueue::Reset();
  }
};

TEST_P(QuitSignals, BecomeOneQuitRequest) {
  raise(GetParam());
  raise(GetParam());  // two in a row: still one request
  EventRecord event;
  bool got = false;
  for (int i = 0; i < 50 && !got; ++i) got = CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 1);
  ASSERT_TRUE(got);
  ASSERT_NE(event.fHighLevel, nullptr);
  EXPECT_EQ(event.fHighLevel->fEventID, kQuitApplicationEvent);
  for (int i = 0; i < 5; ++i) CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 1);
  EXPECT_FALSE(CEventQueue::IsPending(kHighLevelEventMask));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignals, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
