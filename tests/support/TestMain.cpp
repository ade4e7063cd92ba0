// Shared main of every test executable: a private HOME, assertions that
// fail the running test unless it records them, and no row that passes by
// being skipped.

#include <gtest/gtest.h>

#include <cstdio>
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

// A skipped row tests nothing, and a run that lists it as passed hides
// that: a missing tool is an install step and a row that cannot apply is not
// generated, so any skip fails the program.
int FailOnSkippedRows() {
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (run.skipped_test_count() == 0) return 0;
  for (int s = 0; s < run.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *run.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& row = *suite.GetTestInfo(t);
      if (row.result()->Skipped()) std::fprintf(stderr, "SKIPPED ROW: %s.%s\n", suite.name(), row.name());
    }
  }
  std::fprintf(stderr, "%d row(s) skipped: a skipped row fails the run\n", run.skipped_test_count());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::TestHome();
  testsupport::InstallAssertionObserver();
  ::testing::AddGlobalTestEnvironment(new TestHomeCleanup);
  const int failed = RUN_ALL_TESTS();
  return failed != 0 ? failed : FailOnSkippedRows();
}
