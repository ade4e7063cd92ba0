#include "support/Xvfb.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The server writes its display number to a pipe.
bool CXvfb::Start(const std::string& program, const std::string& screen) {
  if (access(program.c_str(), X_OK) != 0) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  fPid = fork();
  if (fPid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, 1);
      dup2(devNull, 2);
    }
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd entry = {fds[0], POLLIN, 0};
  while (poll(&entry, 1, 15000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  fDisplay = number.empty() ? std::string() : ":" + number;
  return !fDisplay.empty();
}

CXvfb::~CXvfb() {
  if (fPid > 0) {
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
  }
}

}  // namespace testsupport
