#include "support/JackServer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace testsupport {

namespace {
using Clock = std::chrono::steady_clock;

// A server killed before it could sign off keeps its entry in JACK's
// server registry, and with all eight entries taken no server starts
// ("Too many servers already active"). The entries of servers whose
// process is gone are freed, as JACK itself does for a name it meets again.
void ForgetDeadServers() {
  // The registry's head: magic, protocol, type, size, head length, entry
  // length, then eight servers of a process id and a 257-byte name.
  constexpr off_t kServersAt = 24;
  constexpr off_t kServerSize = 264;
  constexpr int kServers = 8;
  const int fd = ::open("/dev/shm/jack-shm-registry", O_RDWR);
  if (fd < 0) return;
  int32_t headLength = 0;
  if (::pread(fd, &headLength, sizeof headLength, 16) == sizeof headLength &&
      headLength == kServersAt + kServers * kServerSize) {
    for (int i = 0; i < kServers; ++i) {
      const off_t at = kServersAt + i * kServerSize;
      int32_t pid = 0;
      if (::pread(fd, &pid, sizeof pid, at) != sizeof pid || pid <= 0) continue;
      if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
      const char none[kServerSize] = {};
      // The name first: an entry with no process id is a free one.
      if (::pwrite(fd, none + sizeof pid, kServerSize - sizeof pid, at + sizeof pid) > 0)
        (void)!::pwrite(fd, none, sizeof pid, at);
    }
  }
  ::close(fd);
}
}  // namespace

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::string();
}

JackServer::JackServer(const std::string& prefix) : fName(prefix + "-" + std::to_string(::getpid())) {}

JackServer::~JackServer() { Stop(); }

std::string JackServer::Start(const std::filesystem::path& logFile, int periodFrames, ELateClient late) {
  const std::string jackd = FindProgram("jackd");
  if (jackd.empty()) return "jackd is not installed";
  ForgetDeadServers();
  // The editor reads a slot one request at a time: at 4096 frames reading
  // four slots took over 10 s, at 1024 frames it takes a few. The long
  // client time-out keeps slow (sanitized) clients from being dropped by
  // the server for missing a cycle, and outlasts the scenarios' holds of
  // the editor (up to 6 s stopped). Built before the fork, where
  // allocating is safe.
  const std::string period = std::to_string(periodFrames);
  std::vector<const char*> args = {"jackd", "--no-realtime", "-t", "15000", "-n", fName.c_str()};
  if (late == ELateClient::kWaitedFor) args.push_back("--sync");
  for (const char* arg : {"-d", "dummy", "-r", "48000", "-p", period.c_str()}) args.push_back(arg);
  args.push_back(nullptr);
  fPid = ::fork();
  if (fPid < 0) return "cannot fork";
  if (fPid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test, and clean up
    if (FILE* log = std::fopen(logFile.c_str(), "w")) {
      ::dup2(fileno(log), STDOUT_FILENO);
      ::dup2(fileno(log), STDERR_FILENO);
    }
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ::execv(jackd.c_str(), const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  // Clients in this process find the server by its name.
  ::setenv("JACK_DEFAULT_SERVER", fName.c_str(), 1);
  const std::string lsp = FindProgram("jack_lsp");
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < limit) {
    int status = 0;
    if (::waitpid(fPid, &status, WNOHANG) == fPid) {
      fPid = -1;
      std::ifstream in(logFile);
      std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return "jackd exited at start: " + log.substr(0, 400);
    }
    if (lsp.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return std::string();
    }
    const std::string probe = lsp + " -s " + fName + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return std::string();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Stop();
  return "jackd did not answer within 10 seconds";
}

void StopProcess(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const auto limit = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > limit) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void JackServer::Stop() {
  if (fPid > 0) {
    StopProcess(fPid);
    fPid = -1;
    RemoveLeftovers();
  }
  ::unsetenv("JACK_DEFAULT_SERVER");
}

void JackServer::RemoveLeftovers() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
    const std::string file = entry.path().filename().string();
    if (file.find("_" + fName + "_") != std::string::npos) std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace testsupport
