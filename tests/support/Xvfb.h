#pragma once
// An Xvfb of a test's own on a free display (1024x768 unless told
// otherwise, 24 bits, no TCP).
// The server ends with the test process, however that ends, and keeps off
// the test's output.

#include <sys/types.h>

#include <string>

namespace testsupport {

class CXvfb {
 public:
  CXvfb() = default;
  ~CXvfb();
  CXvfb(const CXvfb&) = delete;
  CXvfb& operator=(const CXvfb&) = delete;

  // False when `program` cannot be run or gives no display within 15 s.
  // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH.
  bool Start(const std::string& program = "/usr/bin/Xvfb", const std::string& screen = "1024x768x24");
  // ":N" once started.
  const std::string& Display() const { return fDisplay; }
  // The server's process (-1 before it started).
  pid_t Pid() const { return fPid; }

 private:
  pid_t fPid = -1;
  std::string fDisplay;
};

}  // namespace testsupport
