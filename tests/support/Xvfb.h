#pragma once
// An Xvfb of a test's own on a free display (1024x768 unless told
// otherwise, 24 bits, no TCP).
// The server ends with the test process, however that ends, and keeps off
// the test's output; so does a window manager started on it.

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

  // Runs a window manager on the display (false when `program` cannot be
  // run); whether it manages windows yet is for the caller to see.
  bool StartWindowManager(const std::string& program = "/usr/bin/openbox");
  // Ends it and waits for it to be gone; the windows go back to the root.
  void StopWindowManager();
  bool HasWindowManager() const { return fManagerPid > 0; }

 private:
  pid_t fPid = -1;
  pid_t fManagerPid = -1;
  std::string fDisplay;
};

}  // namespace testsupport
