#pragma once
// A JACK server of a test's own, on the dummy driver (no sound hardware),
// under a name of its own so tests running side by side never meet. Clients
// in this process find it through JACK_DEFAULT_SERVER, which Start sets and
// Stop clears. The server never outlives the test process.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

// The full path of a program on PATH, or empty.
std::string FindProgram(const char* name);
// Ends a child process: SIGTERM, then SIGKILL after five seconds; reaps it.
void StopProcess(pid_t pid);

class JackServer {
 public:
  // The server's name is `prefix` and the process id.
  explicit JackServer(const std::string& prefix = "quorvex-test");
  ~JackServer();
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  // MIDI crosses the server once a period each way (frames at 48 kHz).
  static constexpr int kQuickPeriod = 1024;  // 21 ms
  static constexpr int kSlowPeriod = 4096;   // 85 ms: a transfer spread over seconds

  // What the server does with a client still busy when the next period is
  // due.
  enum class ELateClient {
    // The period runs on without it: JACK's default, and a musician's
    // server. A reader with one connection reads the writer's own buffer, so
    // a late reader may read it after the writer has rewritten it: it gets
    // one period's events twice and never those of the period before.
    kLeftBehind,
    // The period waits for it (jackd -S): every client reads each period's
    // events once, however late it runs.
    kWaitedFor,
  };

  // Empty on success, else why the server could not run; its output goes
  // to `logFile`.
  std::string Start(const std::filesystem::path& logFile, int periodFrames = kQuickPeriod,
                    ELateClient late = ELateClient::kLeftBehind);
  void Stop();
  const std::string& Name() const { return fName; }

 private:
  // A server that had to be killed leaves its shared memory behind.
  void RemoveLeftovers();

  std::string fName;
  pid_t fPid = -1;
};

}  // namespace testsupport
