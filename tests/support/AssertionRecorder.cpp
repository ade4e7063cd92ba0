/*
 * Hands each reported assertion to the newest live recorder on the calling thread, so one raised
 * on a worker thread misses the test thread's recorder.
 */
#include "support/AssertionRecorder.h"

#include <gtest/gtest.h>

#include "Core/Foundation/Debug.h"

namespace testsupport {

namespace {
thread_local AssertionRecorder* gActive = nullptr;
}

void RecordAssertion(const char* message) {
  if (gActive) {
    gActive->fMessages.emplace_back(message);
  } else {
    ADD_FAILURE() << "unexpected assertion: " << message;
  }
}

AssertionRecorder::AssertionRecorder() : fOuter(gActive) { gActive = this; }

// Recorders must end in reverse order of creation, on their own thread, or gActive can point at a
// dead one.
AssertionRecorder::~AssertionRecorder() { gActive = fOuter; }

bool AssertionRecorder::Contains(const std::string& text) const {
  for (const auto& m : fMessages)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

void InstallAssertionObserver() { NSRavlin::SetAssertObserver(&RecordAssertion); }

}  // namespace testsupport
