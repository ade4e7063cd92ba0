#pragma once
// The standalone simulated synthesizer (tests/simsynth_program) run as a
// child process by a test: started with its arguments, ready once it has
// printed its ready line, stopped when this object goes (and with the test
// process, should that end first).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/JackServer.h"

namespace testsupport {

class SimSynthProgram {
 public:
  explicit SimSynthProgram(std::string path) : fPath(std::move(path)) {}
  ~SimSynthProgram() { Stop(); }
  SimSynthProgram(const SimSynthProgram&) = delete;
  SimSynthProgram& operator=(const SimSynthProgram&) = delete;

  // Starts it and waits for its ready line; empty on success, else why not.
  // Its standard error goes to `errorFile` when one is given.
  std::string Start(const std::vector<std::string>& args, const std::string& errorFile = {}) {
    int out[2];
    if (::pipe(out) != 0) return "cannot make a pipe";
    fPid = ::fork();
    if (fPid < 0) return "cannot fork";
    if (fPid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      if (!errorFile.empty()) {
        const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (error >= 0) ::dup2(error, STDERR_FILENO);
      }
      std::vector<char*> argv{const_cast<char*>(fPath.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    return line.rfind("ready", 0) == 0 ? std::string() : "the program did not get ready: " + line;
  }

  pid_t Pid() const { return fPid; }

  void Stop() {
    StopProcess(fPid);
    fPid = -1;
  }

 private:
  std::string fPath;
  pid_t fPid = -1;
};

}  // namespace testsupport
