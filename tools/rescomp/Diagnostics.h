#pragma once
// Error reports of the resource compiler, each "file:line: message".

#include <cstdio>
#include <string>

namespace rescomp {

class CDiagnostics {
 public:
  void Error(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), line, message.c_str());
    ++fErrorCount;
  }
  int ErrorCount() const { return fErrorCount; }

 private:
  int fErrorCount = 0;
};

}  // namespace rescomp
