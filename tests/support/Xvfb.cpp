/*
 * Runs an X server and, on request, a window manager as child processes. Start forks the server
 * and reads its display number from a pipe; StartWindowManager needs that display, so it fails
 * before then. Both children are ended with SIGTERM and reaped.
 */
#include "support/Xvfb.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
// A child that ends with the test process and writes nothing to its output.
pid_t ForkQuietChild() {
  // Returns in both processes: the parent gets the pid or -1, the child gets 0 and must exec or
  // _exit.
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    dup2(devNull, 1);
    dup2(devNull, 2);
  }
  return 0;
}

void EndChild(pid_t* pid) {
  if (*pid <= 0) return;
  kill(*pid, SIGTERM);
  waitpid(*pid, nullptr, 0);
  *pid = -1;
}
}  // namespace

// The server writes its display number to a pipe.
bool CXvfb::Start(const std::string& program, const std::string& screen) {
  if (access(program.c_str(), X_OK) != 0) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  fPid = ForkQuietChild();
  if (fPid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this write end, a server that died early would give no end of file.
  close(fds[1]);
  std::string number;
  pollfd entry = {fds[0], POLLIN, 0};
  // The timeout starts anew for each byte; 9, 9, newline gives ":99".
  while (poll(&entry, 1, 15000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  fDisplay = number.empty() ? std::string() : ":" + number;
  return !fDisplay.empty();
}

bool CXvfb::StartWindowManager(const std::string& program) {
  if (fDisplay.empty() || fManagerPid > 0 || access(program.c_str(), X_OK) != 0) return false;
  fManagerPid = ForkQuietChild();
  if (fManagerPid == 0) {
    setenv("DISPLAY", fDisplay.c_str(), 1);
    execl(program.c_str(), program.c_str(), "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  return fManagerPid > 0;
}

void CXvfb::StopWindowManager() { EndChild(&fManagerPid); }

CXvfb::~CXvfb() {
  // The manager ends first, while its server still runs.
  EndChild(&fManagerPid);
  EndChild(&fPid);
}

}  // namespace testsupport
