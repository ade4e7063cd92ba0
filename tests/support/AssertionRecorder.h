#pragma once
// Records framework assertions during a test.
//
// Outside any recorder, an assertion fails the running test: code under
// test must not assert unless the test says it expects that. Inside a
// recorder's lifetime the messages are collected for the test to inspect.

#include <string>
#include <vector>

namespace testsupport {

class AssertionRecorder {
 public:
  AssertionRecorder();
  ~AssertionRecorder();
  AssertionRecorder(const AssertionRecorder&) = delete;
  AssertionRecorder& operator=(const AssertionRecorder&) = delete;

  int Count() const { return static_cast<int>(fMessages.size()); }
  bool None() const { return fMessages.empty(); }
  const std::vector<std::string>& Messages() const { return fMessages; }
  // True when some message contains `text`.
  bool Contains(const std::string& text) const;
  void Clear() { fMessages.clear(); }

 private:
  friend void RecordAssertion(const char* message);
  std::vector<std::string> fMessages;
  AssertionRecorder* fOuter;
};

// Installs the process-wide observer; called once by the test main.
void InstallAssertionObserver();

}  // namespace testsupport
