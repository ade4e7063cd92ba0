// Shared main of every test executable: a private HOME, and assertions that
// fail the running test unless it records them.

#include <gtest/gtest.h>

#include <filesystem>

#include "Core/Foundation/LowApplication.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

// The application's maker, as a program defines it.
const char gRavlinCompanyName[] = "Brelin";

// Qt's font and desktop-bus set-up keep their memory to the end of the
// process without freeing it, and so do the MIDI library's JACK buffers when
// no JACK server runs: not leaks of ours.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:jack_ringbuffer_create\n";
}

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
