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
// Rows: four windows and 60 windows, each in an editor started anew; then
// four windows with a simulated synthesizer over a JACK server of the
// benchmark's own (dummy driver, 1024 frames at 48 kHz: 47 periods a
// second) and the link up, without and with the knob, keyboard and notes
// floaters open. The goals: four windows under 150 MB and under 1 % of a
// core, also with the link up and the floaters open; 60 windows within
// 0.1 % of a core of four windows, each window beyond four adding at most
// one frame of its own pixels (its client width x height x 4 bytes). The
// editor's time is split into its main thread and the others (the JACK
// client threads that run RtMidi's process callbacks every period); the
// JACK server's and the synthesizer's time stand beside it.
//
// QUORVEX_AT_REST_SECONDS (20) sets the measured span, after a settling
// time of QUORVEX_AT_REST_SETTLE (20) seconds once every window is open
// (on a busy machine 60 windows take that long to be drawn and settle).
// QUORVEX_AT_REST_WINDOWS (4,60) lists the window counts to measure (the
// first is the base of the 60-window goals). QUORVEX_AT_REST_LINK=0 leaves
// the rows with the synthesizer out. Needs Xvfb, jackd for the linked rows and
// QUORVEX_RESOURCE_DIR (taken next to the program, ../resources, when
// unset). Exits 1 when a goal fails or the editor cannot be measured.

#include "BenchPatchFile.h"
#include "ScenarioHarness.h"

#include <stdlib.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreenPlaces.h"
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

// User + system processor ticks in a /proc stat line (0 when it is gone);
// its parent process in `parent`.
long long StatTicks(const std::string& path, pid_t* parent = nullptr) {
  const std::string stat = e2e::ReadWholeFile(path);
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name: state is field 3, the parent field 4; utime and stime
  // are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 4 && parent != nullptr) *parent = static_cast<pid_t>(std::atol(field.c_str()));
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

long long CpuTicks(pid_t pid) { return StatTicks("/proc/" + std::to_string(pid) + "/stat"); }

// The ticks of a process's threads other than its main thread.
long long OtherThreadTicks(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  long long ticks = 0;
  if (DIR* dir = ::opendir(tasks.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const pid_t tid = static_cast<pid_t>(std::atol(entry->d_name));
      if (tid > 0 && tid != pid) ticks += StatTicks(tasks + "/" + entry->d_name + "/stat");
    }
    ::closedir(dir);
  }
  return ticks;
}

// A child of this process running `program` (the first found; -1 when none).
pid_t ChildRunning(const std::string& program) {
  pid_t found = -1;
  if (DIR* dir = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(dir)) {
      const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
      if (pid <= 0) continue;
      pid_t parent = 0;
      StatTicks("/proc/" + std::to_string(pid) + "/stat", &parent);
      if (parent != ::getpid()) continue;
      const std::string exe = e2e::ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
      if (fs::path(exe.c_str()).filename() == program) {
        found = pid;
        break;
      }
    }
    ::closedir(dir);
  }
  return found;
}

// A "Name:  1234 kB" line of /proc/PID/status, in MB (decimal: 1,000,000).
double StatusMB(pid_t pid, const std::string& name) {
  const std::string status = e2e::ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find(name + ":");
  if (at == std::string::npos) return -1;
  return std::atof(status.c_str() + at + name.size() + 1) * 1024.0 / 1e6;
}

// What runs beside the patch windows.
struct SSetting {
  int fWindows = 0;
  bool fLinked = false;    // a synthesizer over JACK, port 1 on it
  bool fFloaters = false;  // knob, keyboard and notes floaters open
};

struct SMeasure {
  SSetting fSetting;
  double fCpu = -1;          // percent of one core, the editor
  double fOtherThreads = -1;  // of that, its threads but the main one
  double fServerCpu = -1;    // the X server
  double fJackCpu = -1, fSynthCpu = -1;  // with the link up
  double fRss = -1, fAnon = -1, fShmem = -1;  // MB
  double fFrameMB = 0;  // one frame of the largest patch window's pixels
  std::string fWhy;     // empty when measured
};

std::string Label(const SSetting& setting) {
  std::string label = std::to_string(setting.fWindows) + " windows";
  if (setting.fLinked) label += ", link up";
  if (setting.fFloaters) label += ", 3 floaters";
  return label;
}

// The Tools menu's floater items, by their place in it, and their windows.
struct SFloater {
  int fToolsDowns;
  const char* fTitle;
};
constexpr SFloater kFloaters[] = {{1, "Knob Floater"}, {2, "Keyboard Floater"}, {3, "Notes Floater"}};

// The synthesizer started and port 1 set on it; the floaters opened.
std::string SetUpLinkAndFloaters(e2e::CScenario& scenario, const SSetting& setting) {
  if (setting.fLinked) {
    if (!scenario.OpenPortOne(0, "at-rest-port")) return "port 1 did not reach the synthesizer";
  }
  if (setting.fFloaters) {
    for (const SFloater& floater : kFloaters) {
      scenario.MenuItem(e2e::places::kToolsMenu, floater.fToolsDowns);
      e2e::SWindow window;
      if (!scenario.FindWindow(floater.fTitle, &window)) return std::string(floater.fTitle) + " did not open";
    }
  }
  return {};
}

int PatchWindowCount(e2e::CScenario& scenario, double* frameMB) {
  int count = 0;
  for (const e2e::SWindow& w : scenario.Windows()) {
    if (w.fName.find(kFilePrefix) == std::string::npos) continue;
    ++count;
    *frameMB = std::max(*frameMB, w.fWidth * static_cast<double>(w.fHeight) * 4 / 1e6);
  }
  return count;
}

SMeasure MeasureAtRest(const SSetting& setting, const fs::path& patch, int settleSeconds, int seconds) {
  SMeasure m;
  m.fSetting = setting;
  const int windows = setting.fWindows;
  e2e::CScenario scenario("at-rest");
  m.fWhy = scenario.StartDisplay(kScreen);
  if (!m.fWhy.empty()) return m;
  if (setting.fLinked) {
    m.fWhy = scenario.StartJack();
    if (m.fWhy.empty()) m.fWhy = scenario.StartSynth({"--model", "rack"});
    if (!m.fWhy.empty()) return m;
  }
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
  m.fWhy = SetUpLinkAndFloaters(scenario, setting);
  if (!m.fWhy.empty()) return m;
  std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
  std::string step = Label(setting);
  std::replace_if(step.begin(), step.end(), [](char c) { return c == ' ' || c == ','; }, '-');
  scenario.Snapshot("at-rest-" + step);
  const pid_t editor = scenario.EditorPid();
  const pid_t server = scenario.DisplayPid();
  const pid_t jack = setting.fLinked ? ChildRunning("jackd") : -1;
  const pid_t synth = setting.fLinked ? ChildRunning("quorvex-simsynth") : -1;
  const long long before = CpuTicks(editor), serverBefore = CpuTicks(server);
  const long long threadsBefore = OtherThreadTicks(editor), jackBefore = CpuTicks(jack), synthBefore = CpuTicks(synth);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const long long after = CpuTicks(editor), serverAfter = CpuTicks(server);
  const long long threadsAfter = OtherThreadTicks(editor), jackAfter = CpuTicks(jack), synthAfter = CpuTicks(synth);
  const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double hz = static_cast<double>(::sysconf(_SC_CLK_TCK));
  auto percent = [&](long long ticks) { return 100.0 * static_cast<double>(ticks) / hz / span; };
  m.fCpu = percent(after - before);
  m.fOtherThreads = percent(threadsAfter - threadsBefore);
  m.fServerCpu = percent(serverAfter - serverBefore);
  if (setting.fLinked) {
    m.fJackCpu = percent(jackAfter - jackBefore);
    m.fSynthCpu = percent(synthAfter - synthBefore);
  }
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

  std::vector<SSetting> settings;
  for (int windows : counts) settings.push_back({windows, false, false});
  const char* link = std::getenv("QUORVEX_AT_REST_LINK");
  const bool linked = link == nullptr || std::string(link) != "0";
  if (linked) {
    settings.push_back({counts.front(), true, false});
    settings.push_back({counts.front(), true, true});
  }
  std::vector<SMeasure> rows;
  for (const SSetting& setting : settings) {
    rows.push_back(MeasureAtRest(setting, patch, settle, seconds));
    if (!rows.back().fWhy.empty()) {
      std::fprintf(stderr, "bench_at_rest: %s: %s\n", Label(setting).c_str(), rows.back().fWhy.c_str());
      return 1;
    }
  }

  std::printf("\nThe editor at rest under Xvfb %s (xcb, MIT-SHM), %d s measured after %d s\n", kScreen, seconds,
              settle);
  std::printf("%-30s %7s %8s %8s %8s %8s %7s %8s %8s %8s\n", "", "CPU %", "main %", "others %", "X CPU %",
              "JACK %", "synth %", "RSS MB", "anon MB", "frame MB");
  for (const SMeasure& m : rows) {
    std::printf("%-30s %7.2f %8.2f %8.2f %8.2f ", Label(m.fSetting).c_str(), m.fCpu, m.fCpu - m.fOtherThreads,
                m.fOtherThreads, m.fServerCpu);
    if (m.fSetting.fLinked)
      std::printf("%8.2f %7.2f ", m.fJackCpu, m.fSynthCpu);
    else
      std::printf("%8s %7s ", "-", "-");
    std::printf("%8.1f %8.1f %8.2f\n", m.fRss, m.fAnon, m.fFrameMB);
  }

  bool pass = true;
  auto goal = [&](const std::string& what, double measured, double limit, const char* unit) {
    const bool ok = measured < limit;
    pass = pass && ok;
    std::printf("%-58s %9.2f %-14s limit %8.2f  %s\n", what.c_str(), measured, unit, limit, ok ? "pass" : "FAIL");
  };
  std::printf("\n");
  const SMeasure& base = rows.front();
  const int baseWindows = base.fSetting.fWindows;
  if (baseWindows == 4) {
    goal("four windows: resident memory", base.fRss, kFourWindowsMB, "MB");
    goal("four windows: CPU at rest", base.fCpu, kFourWindowsCPU, "% of a core");
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    const SMeasure& m = rows[i];
    if (m.fSetting.fLinked) {
      if (baseWindows == 4) goal(Label(m.fSetting) + ": CPU at rest", m.fCpu, kFourWindowsCPU, "% of a core");
      continue;
    }
    const int more = m.fSetting.fWindows - baseWindows;
    if (more <= 0) continue;
    char what[96];
    std::snprintf(what, sizeof what, "%d windows: CPU beyond %d windows'", m.fSetting.fWindows, baseWindows);
    goal(what, m.fCpu - base.fCpu, kMoreWindowsCPU, "% of a core");
    std::snprintf(what, sizeof what, "%d windows: resident memory of each window beyond %d", m.fSetting.fWindows,
                  baseWindows);
    // At or below one frame passes: the limit is widened by a rounding step.
    goal(what, (m.fRss - base.fRss) / more, m.fFrameMB + 0.005, "MB");
  }
  return pass ? 0 : 1;
}
