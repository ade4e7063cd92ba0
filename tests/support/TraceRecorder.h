#pragma once
// Records the framework's trace lines during a test.
//
// While a recorder lives, every traced line is collected in it instead of
// going to the sink before it; that sink is put back when the recorder
// ends, also when a failed ASSERT ends the test early.

#include <string>
#include <vector>

#include "Core/Foundation/Debug.h"

namespace testsupport {

class TraceRecorder {
 public:
  TraceRecorder() : fOuter(Current()) {
    Current() = this;
    fPreviousSink = NSRavlin::SetTraceSink(&Record);
  }
  ~TraceRecorder() {
    NSRavlin::SetTraceSink(fPreviousSink);
    Current() = fOuter;
  }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  const std::vector<std::string>& Lines() const { return fLines; }
  void Clear() { fLines.clear(); }

 private:
  static TraceRecorder*& Current() {
    static TraceRecorder* current = nullptr;
    return current;
  }
  static void Record(const char* line) {
    if (Current() != nullptr) Current()->fLines.emplace_back(line);
  }

  std::vector<std::string> fLines;
  TraceRecorder* fOuter;
  NSRavlin::TTraceSink fPreviousSink = nullptr;
};

}  // namespace testsupport
