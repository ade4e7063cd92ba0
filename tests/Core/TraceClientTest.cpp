// The trace client: silent without a terminal, and lines that reach the real
// trace terminal (tools/traceterm) running as a second process.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/ComPort.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Timer.h"
#include "Core/Foundation/TraceClient.h"

extern char** environ;

using namespace NSRavlin;

namespace {

// Every test of this program uses its own scope of shared blocks, so a trace
// terminal or a client of another test running meanwhile is never met.
class TraceScope : public ::testing::Environment {
 public:
  void SetUp() override { setenv("QUORVEX_SHM_SCOPE", ("trace" + std::to_string(getpid())).c_str(), 1); }
};
const auto* const gScope = ::testing::AddGlobalTestEnvironment(new TraceScope);

std::string TerminalPath() {
  if (const char* path = std::getenv("QUORVEX_TRACETERM")) return path;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "quorvex-traceterm").string();
}

// The trace terminal as a child process whose output the test reads.
class CTerminal {
 public:
  explicit CTerminal(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {TerminalPath()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&fPID, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) fPID = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fOutput = out[0];
  }

  ~CTerminal() {
    if (fPID > 0) {
      kill(fPID, SIGTERM);  // ends it whatever happened in the test
      waitpid(fPID, nullptr, 0);
    }
    if (fOutput >= 0) close(fOutput);
    // A port it left behind (a client was still connected when it ended) is
    // stale now; looking it up withdraws it.
    for (const char* signature : kTraceServerSignature) ComPortDoesExist(signature);
  }

  bool Started() const { return fPID > 0; }

  // Waits until the terminal serves port "RVLa"; false after 10 seconds.
  bool WaitUntilServing() const {
    const int32_t start = CTimer::GetSystemMS();
    while (CTimer::GetSystemMS() - start < 10000) {
      if (ComPortDoesExist("RVLa") == kComPortResult_Success) return true;
      usleep(2000);
    }
    return false;
  }

  // Everything it printed, once it has ended (it is ended after 10 seconds).
  std::vector<std::string> Lines() {
    int status = 0;
    const int32_t start = CTimer::GetSystemMS();
    while (waitpid(fPID, &status, WNOHANG) == 0) {
      if (CTimer::GetSystemMS() - start > 10000) kill(fPID, SIGKILL);
      usleep(2000);
    }
    fPID = -1;
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fOutput, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
      lines.push_back(text.substr(from, at - from));
    }
    return lines;
  }

 private:
  pid_t fPID = -1;
  int fOutput = -1;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(TraceClient, WithoutATerminalNothingIsCreated) {
  ASSERT_EQ(ComPortDoesExist("RVLa"), kComPortResult_PortNotFound);
  CTraceClient::Create("Quiet");
  EXPECT_FALSE(CTraceClient::IsCreated());
  _Trace("nobody listens %d", 1);
  _TraceTerminal("Standard Terminal", "nobody");
  _TraceVariable("Group", "Name", "1");
}

constexpr int kBannerLines = 8;  // two empty lines and six more

TEST(TraceClientTwoProcesses, LinesReachTheTerminal) {
  CTerminal terminal({"--ports", "2", "--exit-after", std::to_string(kBannerLines + 3), "--timeout", "20"});
  ASSERT_TRUE(terminal.Started()) << TerminalPath();
  ASSERT_TRUE(terminal.WaitUntilServing());

  CTraceClient::Create("Test Client");
  ASSERT_TRUE(CTraceClient::IsCreated());
  _Trace("hello %d", 5);
  _TraceVariable("Ravlin Graphics", "DriveIdle()->Idle() call count", "12");
  _TraceTerminal("A page whose name is much longer than thirty-two characters", "text");
  CTraceClient::Destroy();
  EXPECT_FALSE(CTraceClient::IsCreated());

  const std::vector<std::string> lines = terminal.Lines();
  ASSERT_EQ(lines.size(), size_t(kBannerLines + 3));
  const std::string page = "RVLa: Test Client\tT\tStandard Terminal\t";
  EXPECT_EQ(lines[0], page);
  EXPECT_EQ(lines[2].rfind(page + "Session Start. Ravlin Trace Client.", 0), 0u);
  EXPECT_TRUE(Contains(lines, page + "Ravlin Version: 37"));
  EXPECT_TRUE(Contains(lines, page + "App:'Test Client' version n/a"));
  EXPECT_TRUE(Contains(lines, page + std::string(49, '=')));
  EXPECT_TRUE(Contains(lines, "RVLa: Test Client\thello 5"));
  EXPECT_TRUE(Contains(lines, "RVLa: Test Client\tV\tRavlin Graphics\tDriveIdle()->Idle() call count\t12"));
  EXPECT_TRUE(Contains(lines, "RVLa: Test Client\tT\tA page whose name is much longer\ttext"));
}

// Devices served in this process, one panel connected to each busy one.
struct SPorts {
  explicit SPorts(int count, int busy) {
    for (int i = 0; i < count; ++i) {
      fDevices.emplace_back();
      ComPortCreate(kTraceServerSignature[i], &fDevices.back());
      struct_ComServerIOBuffer* buffer = nullptr;
      ComPortServerIOBufferCreate(fDevices.back(), &buffer);
      fBuffers.push_back(buffer);
      if (i < busy) {
        fPanels.emplace_back();
        ComPortConnect(kTraceServerSignature[i], &fPanels.back());
      }
    }
  }
  ~SPorts() {
    for (struct_ComClientPort* panel : fPanels) ComPortDisconnect(panel);
    for (struct_ComServerIOBuffer* buffer : fBuffers) ComPortServerIOBufferDestroy(buffer);
    for (struct_ComServerPort* device : fDevices) ComPortDestroy(device);
  }
  std::vector<struct_ComServerPort*> fDevices;
  std::vector<struct_ComServerIOBuffer*> fBuffers;
  std::vector<struct_ComClientPort*> fPanels;
};

TEST(TraceClient, ABusyPortSendsTheClientToTheNext) {
  SPorts ports(2, 1);
  CTraceClient::Create("Second");
  ASSERT_TRUE(CTraceClient::IsCreated());
  unsigned char data[kComPortMaxMessageSize];
  unsigned short length = 0;
  ComPortServerRead(ports.fBuffers[1], &length, data);
  EXPECT_GT(length, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data)), "Second\tT\tStandard Terminal\t");
  ComPortServerRead(ports.fBuffers[0], &length, data);
  EXPECT_EQ(length, 0);
  CTraceClient::Destroy();
}

TEST(TraceClient, AllTenBusyFailsToSetUp) {
  SPorts ports(10, 10);
  EXPECT_THROW(CTraceClient::Create("Crowded"), XTraceClientInitError);
  EXPECT_FALSE(CTraceClient::IsCreated());
}

TEST(TraceClient, AStalledTerminalCannotHangTheEnd) {
  SPorts ports(1, 0);  // serves RVLa but never reads
  CTraceClient::Create("Stalled");
  ASSERT_TRUE(CTraceClient::IsCreated());
  const std::string line(200, 'x');
  for (int i = 0; i < 100; ++i) _Trace("%s", line.c_str());  // far more than the rings hold
  const int32_t start = CTimer::GetSystemMS();
  CTraceClient::Destroy();
  EXPECT_LT(CTimer::GetSystemMS() - start, kTraceDrainMS + 1500);
}

}  // namespace
