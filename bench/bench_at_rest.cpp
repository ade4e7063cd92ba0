// The editor at rest as a musician runs it: the real program under an X
// server of its own (Xvfb, 1600 x 1000, MIT-SHM as Qt uses it, the xcb
// platform plugin), a patch window for each of several patch files of two
// modules and a cable given at start, then nothing happening. Measured
// from /proc, nothing from the program's own clock:
//
//   resident memory  VmRSS of the editor, with its anonymous and shared
//                    memory parts (RssAnon, RssShmem)
//   CPU at rest      the editor's processor time (user + system) over the
//                    measured span, as a percentage of one core; the X
//                    server's beside it, which is what the editor asks of it
//
// Rows: four windows and 60 windows, each in an editor started anew. The
// goals: four windows under 150 MB and under 1 % of a core; 60 windows
// within 0.1 % of a core of four windows, each window beyond four adding at
// most one frame of its own pixels (its client width x height x 4 bytes).
//
// QUORVEX_AT_REST_SECONDS (20) sets the measured span, after a settling
// time of QUORVEX_AT_REST_SETTLE (20) seconds once every window is open
// (on a busy machine 60 windows take that long to be drawn and settle).
// QUORVEX_AT_REST_WINDOWS (4,60) lists the window counts to measure (the
// first is the base of the 60-window goals). Needs Xvfb and
// QUORVEX_RESOURCE_DIR (taken next to the program, ../resources, when
// unset). Exits 1 when a goal fails or the editor cannot be measured.

#include "BenchPatchFile.h"
#include "ScenarioHarness.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempHome.h"

namespace fs = std::filesystem;

const char gRavlinCompanyName[] = "Brelin";

namespace {

constexpr double kFourWindowsMB = 150.0;
constexpr double kFourWindowsCPU = 1.0;  // percent of a core
constexpr double kMoreWindowsCPU = 0.1;  // percent of a core beyond four windows'
constexpr const char* kScreen = "1600x1000x24";
constexpr const char* kFilePrefix = "rest-";

int EnvInt(const char* name, int fallback, int low, int high) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::clamp(std::atoi(text), low, high) : fallback;
}

std::vector<int> WindowCounts() {
  std::vector<int> counts;
  const char* text = std::getenv("QUORVEX_AT_REST_WINDOWS");
  std::stringstream list(text != nullptr && *text != '\0' ? text : "4,60");
  std::string item;
  while (std::getline(list, item, ',')) {
    const int n = std::atoi(item.c_str());
    if (n > 0 && n <= 99) counts.push_back(n);
  }
  return counts;
}

// User + system processor ticks of a process (0 when it is gone).
long long CpuTicks(pid_t pid) {
  const std::string stat = e2e::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

// A "Name:  1234 kB" line of /proc/PID/status, in MB (decimal: 1,000,000).
double StatusMB(pid_t pid, const std::string& name) {
  const std::string status = e2e::ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find(name + ":");
  if (at == std::string::npos) return -1;
  return std::atof(status.c_str() + at + name.size() + 1) * 1024.0 / 1e6;
}

struct SMeasure {
  int fWindows = 0;
  double fCpu = -1;      // percent of one core, the editor
  double fServerCpu = -1;  // the X server
  double fRss = -1, fAnon = -1, fShmem = -1;  // MB
  double fFrameMB = 0;  // one frame of the largest patch window's pixels
  std::string fWhy;     // empty when measured
};

int PatchWindowCount(e2e::CScenario& scenario, double* frameMB) {
  int count = 0;
  for (const e2e::SWindow& w : scenario.Windows()) {
    if (w.fName.find(kFilePrefix) == std::string::npos) continue;
    ++count;
    *frameMB = std::max(*frameMB, w.fWidth * static_cast<double>(w.fHeight) * 4 / 1e6);
  }
  return count;
}

SMeasure MeasureAtRest(int windows, const fs::path& patch, int settleSeconds, int seconds) {
  SMeasure m;
  m.fWindows = windows;
  e2e::CScenario scenario("at-rest");
  m.fWhy = scenario.StartDisplay(kScreen);
  if (!m.fWhy.empty()) return m;
  std::vector<std::string> files;
  for (int i = 1; i <= windows; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.pch", kFilePrefix, i);
    const fs::path file = scenario.Home() / name;
    fs::copy_file(patch, file, fs::copy_options::overwrite_existing);
    files.push_back(file.string());
  }
  m.fWhy = scenario.StartEditor(files);
  if (!m.fWhy.empty()) return m;
  const bool open = e2e::WaitUntil([&] { return PatchWindowCount(scenario, &m.fFrameMB) >= windows; },
                                   std::chrono::seconds(30 + windows));
  if (!open) {
    scenario.Snapshot("at-rest-missing-windows");
    m.fWhy = "only " + std::to_string(PatchWindowCount(scenario, &m.fFrameMB)) + " of " +
             std::to_string(windows) + " patch windows opened";
    return m;
  }
  std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
  scenario.Snapshot("at-rest-" + std::to_string(windows));
  const pid_t editor = scenario.EditorPid();
  const pid_t server = scenario.DisplayPid();
  const long long before = CpuTicks(editor), serverBefore = CpuTicks(server);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const long long after = CpuTicks(editor), serverAfter = CpuTicks(server);
  const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double hz = static_cast<double>(::sysconf(_SC_CLK_TCK));
  m.fCpu = 100.0 * static_cast<double>(after - before) / hz / span;
  m.fServerCpu = 100.0 * static_cast<double>(serverAfter - serverBefore) / hz / span;
  m.fRss = StatusMB(editor, "VmRSS");
  m.fAnon = StatusMB(editor, "RssAnon");
  m.fShmem = StatusMB(editor, "RssShmem");
  if (!scenario.EditorRunning()) m.fWhy = "the editor ended while at rest";
  ::kill(editor, SIGTERM);
  scenario.WaitEditorEnd(std::chrono::seconds(20));
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QUORVEX_RESOURCE_DIR") == nullptr) {
    const fs::path next =
        fs::canonical(fs::path(argc > 0 ? argv[0] : ".")).parent_path() / ".." / "resources";
    ::setenv("QUORVEX_RESOURCE_DIR", next.c_str(), 1);
  }
  const int seconds = EnvInt("QUORVEX_AT_REST_SECONDS", 20, 1, 600);
  const int settle = EnvInt("QUORVEX_AT_REST_SETTLE", 20, 0, 120);
  const std::vector<int> counts = WindowCounts();
  if (counts.empty()) {
    std::fprintf(stderr, "bench_at_rest: QUORVEX_AT_REST_WINDOWS names no window count\n");
    return 1;
  }
  testsupport::TempDir folder;
  const fs::path patch = folder / "rest.pch";
  if (WriteBenchPatch(patch, 2, 1).fFirst.fType == 0) {
    std::fprintf(stderr, "bench_at_rest: no module type fits the patch\n");
    return 1;
  }

  std::vector<SMeasure> rows;
  for (int windows : counts) {
    rows.push_back(MeasureAtRest(windows, patch, settle, seconds));
    if (!rows.back().fWhy.empty()) {
      std::fprintf(stderr, "bench_at_rest: %d windows: %s\n", windows, rows.back().fWhy.c_str());
      return 1;
    }
  }

  std::printf("\nThe editor at rest under Xvfb %s (xcb, MIT-SHM), %d s measured after %d s\n", kScreen, seconds,
              settle);
  std::printf("%8s %10s %10s %9s %9s %10s %10s\n", "windows", "CPU %", "X CPU %", "RSS MB", "anon MB",
              "shmem MB", "frame MB");
  for (const SMeasure& m : rows)
    std::printf("%8d %10.2f %10.2f %9.1f %9.1f %10.1f %10.2f\n", m.fWindows, m.fCpu, m.fServerCpu, m.fRss,
                m.fAnon, m.fShmem, m.fFrameMB);

  bool pass = true;
  auto goal = [&](const char* what, double measured, double limit, const char* unit) {
    const bool ok = measured < limit;
    pass = pass && ok;
    std::printf("%-58s %9.2f %-14s limit %8.2f  %s\n", what, measured, unit, limit, ok ? "pass" : "FAIL");
  };
  std::printf("\n");
  const SMeasure& base = rows.front();
  if (base.fWindows == 4) {
    goal("four windows: resident memory", base.fRss, kFourWindowsMB, "MB");
    goal("four windows: CPU at rest", base.fCpu, kFourWindowsCPU, "% of a core");
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    const SMeasure& m = rows[i];
    const int more = m.fWindows - base.fWindows;
    if (more <= 0) continue;
    char what[96];
    std::snprintf(what, sizeof what, "%d windows: CPU beyond %d windows'", m.fWindows, base.fWindows);
    goal(what, m.fCpu - base.fCpu, kMoreWindowsCPU, "% of a core");
    std::snprintf(what, sizeof what, "%d windows: resident memory of each window beyond %d", m.fWindows,
                  base.fWindows);
    // At or below one frame passes: the limit is widened by a rounding step.
    goal(what, (m.fRss - base.fRss) / more, m.fFrameMB + 0.005, "MB");
  }
  return pass ? 0 : 1;
}
