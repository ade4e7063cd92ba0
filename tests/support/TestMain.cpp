// Shared main of every test executable: a private HOME, and assertions that
// fail the running test unless it records them.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

namespace {

class TestHomeCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(testsupport::TestHome(), ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::TestHome();
  testsupport::InstallAssertionObserver();
  ::testing::AddGlobalTestEnvironment(new TestHomeCleanup);
  return RUN_ALL_TESTS();
}
