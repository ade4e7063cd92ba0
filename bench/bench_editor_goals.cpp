// The editor's own goals, measured in one run on the real application in
// this process (offscreen Qt, no MIDI device, a fresh home folder):
//
//   start-up      the process's start to the first patch window (File New)
//                 drawn, the splash screen's minimum showing time included
//   idle CPU      processor time of the process over 10 s of the real main
//                 loop, two 100-module windows and both floaters open
//   memory        resident size with four 100-module patches open
//   redraw        a whole 1600 x 1000 window of 60 modules (all in sight)
//                 and 90 cables invalidated and painted, against the same
//                 scene drawn with QPainter (each panel an image copy,
//                 each cable an antialiased curve between the same
//                 connectors)
//   bank          framing and unframing a 99-patch bank against its time on
//                 a 31,250-baud cable (BankFraming.h)
//   set-up pass   one ForceSetup with every window and floater open
//
// Timed cases are repeated five times and the best run is the figure. The
// table of goals is printed last. Needs QUORVEX_RESOURCE_DIR (taken
// next to the program, ../resources, when unset). QUORVEX_BENCH_NO_IDLE
// skips the 11 s of the idle goal (its row is then not measured), for
// profiling the others, e.g. with --benchmark_filter=ForceSetup.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BankFraming.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Platform/QtApplication.h"
#include "portable/Application/EditorApp.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchView.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeTable.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "support/TempHome.h"

using namespace NSRavlin;

const char gRavlinCompanyName[] = "Brelin";

namespace {

constexpr int kModules = 100;
// The redrawn window: as many modules as a 1600 x 1000 window shows whole.
constexpr int kShownModules = 60;
constexpr double kIdleSeconds = 10.0;
constexpr int16_t kRedrawWidth = 1600;
constexpr int16_t kRedrawHeight = 1000;
constexpr int kRepetitions = 5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Seconds since the kernel started this process: the program's start, its
// libraries' loading included (good to one clock tick of the kernel). The
// kernel counts from the fork, so a shell that execs the program in its own
// process (its last command) gives the shell's age: a start-up longer than
// a minute is taken as that, and not measured.
double SecondsSinceProcessStart() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  if (stat == nullptr) return -1;
  char text[1024] = {};
  const size_t length = std::fread(text, 1, sizeof text - 1, stat);
  std::fclose(stat);
  text[length] = '\0';
  // Field 22, counted after the program name's closing parenthesis (field 2).
  const char* at = std::strrchr(text, ')');
  unsigned long long startTicks = 0;
  for (int field = 2; at != nullptr && field < 22; ++field) at = std::strchr(at + 1, ' ');
  if (at == nullptr || std::sscanf(at + 1, "%llu", &startTicks) != 1) return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                         static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return seconds < 60 ? seconds : -1;
}

double ProcessCPUSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The editor with its run state and commands reachable from here.
class CBenchApp : public CEditorApp {
 public:
  using CEditorApp::CEditorApp;
  using CApplication::SetRunState;
  void Command(uint32_t id) {
    HandleMenuSelection(GetMenuBar(), id);
    CABCWindow::CloseAllMarkedForClosing();
    CApplication::ForceSetup();
  }
  // File New; the new patch's window.
  CPatchView* NewPatchWindow() {
    Command(kCmdNew);
    const auto& patches = CPatchManager::gManager->GetPatchList();
    return patches.empty() ? nullptr : dynamic_cast<CPatchView*>(patches.back()->GetPatchView());
  }
};

// Module types with an output and two inputs, small enough to stack.
struct SType {
  unsigned char fType;
  unsigned char fRows;
};
std::vector<SType> CableableTypes() {
  std::vector<SType> types;
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr || table->fPanelHight == 0 || table->fPanelHight > 6) continue;
    std::unique_ptr<CModule> module(CModuleFactory::gFactory->CreateModuleFromType(table->fType));
    if (module != nullptr && module->GetOutputCount() >= 1 && module->GetInputCount() >= 2)
      types.push_back({table->fType, table->fPanelHight});
  }
  return types;
}

// A patch of n modules has n * 1.5 cables. The two ends of cable i: a ring
// from each module's first output to the next one's first input, then
// n / 2 longer cables to second inputs.
int CableCount(int n) { return n * 3 / 2; }
int CableFrom(int i, int n) { return i % n; }
int CableTo(int i, int n) { return i < n ? (CableFrom(i, n) + 1) % n : (CableFrom(i, n) + 38) % n; }
unsigned char CableInput(int i, int n) { return i < n ? 0 : 1; }

struct SFilled {
  std::vector<CModule*> fModules;  // module i + 1 at i
  size_t fCables = 0;              // as the area holds them
};

// n modules in six columns and their cables in the poly area.
SFilled FillPatch(CPatchView& window, int n = kModules) {
  static const std::vector<SType> types = CableableTypes();
  SFilled filled;
  if (types.empty()) return filled;
  auto& canvas = static_cast<CPatchCanvas&>(*window.GetPatch()->GetBkg(kPoly));
  unsigned char rows[6] = {};
  for (int i = 0; i < n; ++i) {
    const SType& type = types[static_cast<size_t>(i * 7) % types.size()];
    const int column = i % 6;
    filled.fModules.push_back(dynamic_cast<CModule*>(
        canvas.PrfNewModule(type.fType, static_cast<unsigned char>(i + 1), static_cast<unsigned char>(column),
                            rows[column], static_cast<EModuleColor>(i % 5), kABCodeNormal)));
    rows[column] = static_cast<unsigned char>(rows[column] + type.fRows);
  }
  for (int i = 0; i < CableCount(n); ++i)
    canvas.PrfCableConnect(CCableSegmentSpec(
        CConnector(static_cast<unsigned char>(CableFrom(i, n) + 1), 0, true),
        CConnector(static_cast<unsigned char>(CableTo(i, n) + 1), CableInput(i, n), false),
        static_cast<ECableColor>(i % 6)));
  window.PositionSubViews();
  CApplication::ForceSetup();
  filled.fCables = canvas.GetCableRenderer().GetCables().size();
  return filled;
}

// How many modules lie wholly inside the visible part of the poly area,
// scrolled to its top left as a new window is.
int ModulesShown(CPatchView& window, const SFilled& filled) {
  const CScrollViewEx* scroll = window.GetPolyContainer().GetScrollView();
  if (scroll == nullptr) return 0;
  const CLocalRect visible = scroll->GetRect();
  return static_cast<int>(
      std::count_if(filled.fModules.begin(), filled.fModules.end(), [&](const CModule* m) {
        return m != nullptr && m->GetRect().fRight <= visible.GetWidth() &&
               m->GetRect().fBottom <= visible.GetHeight();
      }));
}

// The same window's scene for QPainter: each panel an image of its size,
// each cable a curve sagging between the centres of the same connectors.
struct SQtScene {
  QImage fTarget;
  std::vector<std::pair<QPoint, QImage>> fPanels;
  std::vector<QPainterPath> fCables;
};

QPoint Centre(const CView& view) {
  const CLocalRect r = view.GetRect();
  return {(r.fLeft + r.fRight) / 2, (r.fTop + r.fBottom) / 2};
}

SQtScene QtSceneOf(CPatchView& window, const SFilled& filled) {
  SQtScene scene;
  const CLocalRect inner = window.GetInnerRect();
  scene.fTarget = QImage(inner.GetWidth(), inner.GetHeight(), QImage::Format_RGB32);
  int shade = 0;
  for (const CModule* module : filled.fModules) {
    if (module == nullptr) continue;
    const CLocalRect r = module->GetRect();
    QImage panel(r.GetWidth(), r.GetHeight(), QImage::Format_RGB32);
    panel.fill(QColor(150 + shade++ % 60, 160, 170));
    scene.fPanels.emplace_back(QPoint(r.fLeft, r.fTop), std::move(panel));
  }
  const int n = static_cast<int>(filled.fModules.size());
  for (int i = 0; i < CableCount(n); ++i) {
    const CModule* a = filled.fModules[static_cast<size_t>(CableFrom(i, n))];
    const CModule* b = filled.fModules[static_cast<size_t>(CableTo(i, n))];
    if (a == nullptr || b == nullptr || a->fOutHoleList.empty() ||
        b->fInHoleList.size() <= CableInput(i, n))
      continue;
    const QPointF p = Centre(*a->fOutHoleList.front()), q = Centre(*b->fInHoleList[CableInput(i, n)]);
    const double sag = 20 + QLineF(p, q).length() / 4;
    QPainterPath path(p);
    path.cubicTo(p + QPointF(0, sag), q + QPointF(0, sag), q);
    scene.fCables.push_back(path);
  }
  return scene;
}

void DrawQtScene(SQtScene& scene) {
  QPainter painter(&scene.fTarget);
  painter.fillRect(scene.fTarget.rect(), QColor(191, 191, 191));
  for (const auto& [at, panel] : scene.fPanels) painter.drawImage(at, panel);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  int colour = 0;
  for (const QPainterPath& cable : scene.fCables) {
    painter.setPen(QPen(QColor::fromHsv((colour++ * 47) % 360, 200, 200), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(cable);
  }
}

// Remembers each benchmark's processor time per iteration, in seconds, of
// its best repetition: the one least disturbed by other work.
class CTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        const double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        const auto [it, added] = fSeconds.try_emplace(r.run_name.function_name, seconds);
        if (!added) it->second = std::min(it->second, seconds);
      }
  }
  double Seconds(const std::string& name) const {
    const auto it = fSeconds.find(name);
    return it == fSeconds.end() ? -1 : it->second;
  }

 private:
  std::map<std::string, double> fSeconds;
};

struct SRow {
  std::string fGoal;
  std::string fMeasuredAs;
  double fLimit;
  double fMeasured;  // negative: not measured
  const char* fUnit;
  bool fAtOrBelow = false;  // the limit itself passes
};

void PrintTable(const std::vector<SRow>& rows) {
  std::printf("\n%-58s %-52s %12s %12s %8s %s\n", "goal", "measured as", "limit", "measured", "ratio", "result");
  for (const SRow& row : rows) {
    char limit[32], measured[32], ratio[16];
    std::snprintf(limit, sizeof limit, "%.3g %s", row.fLimit, row.fUnit);
    if (row.fMeasured < 0) {
      std::snprintf(measured, sizeof measured, "-");
      std::snprintf(ratio, sizeof ratio, "-");
    } else {
      std::snprintf(measured, sizeof measured, "%.3g %s", row.fMeasured, row.fUnit);
      std::snprintf(ratio, sizeof ratio, "%.3f", row.fMeasured / row.fLimit);
    }
    const char* result = row.fMeasured < 0 ? "NOT MEASURED" : row.fMeasured < row.fLimit || (row.fAtOrBelow && row.fMeasured == row.fLimit) ? "pass" : "FAIL";
    std::printf("%-58s %-52s %12s %12s %8s %s\n", row.fGoal.c_str(), row.fMeasuredAs.c_str(), limit, measured,
                ratio, result);
  }
  std::fflush(stdout);
}

// A fresh home with a runtime folder of its own, as the tests give the
// editor: no preferences of the user's are read or written, and no editor
// the user runs is handed the start. Removed at the end (before a quick
// exit, by Remove).
class CFreshHome {
 public:
  CFreshHome() { testsupport::TestHome(); }
  ~CFreshHome() { Remove(); }
  static void Remove() {
    std::error_code ignored;
    std::filesystem::remove_all(testsupport::TestHome(), ignored);
  }
  CFreshHome(const CFreshHome&) = delete;
  CFreshHome& operator=(const CFreshHome&) = delete;
};

void UseBuiltResources(const char* program) {
  if (std::getenv("QUORVEX_RESOURCE_DIR") != nullptr) return;
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = (error ? std::filesystem::path(program) : exe).parent_path() / ".." / "resources";
  setenv("QUORVEX_RESOURCE_DIR", folder.lexically_normal().c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const CFreshHome home;
  UseBuiltResources(argv[0]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  // ---- start-up: as the program's main, then File New and its first draw.
  QApplication qtApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (!MacOpenApplicationResourceFile()) {
    std::fprintf(stderr, "bench_editor_goals: no resources (QUORVEX_RESOURCE_DIR)\n");
    return 1;
  }
  MacInstallQtPlatform();
  const CApplicationStartupInfo info(CEditorApp::kApplicationName, CApplication::GetFileSpecForCurrentApplication());
  auto app = std::make_unique<CBenchApp>(&info);
  app->Initialize();
  CPatchView* first = app->NewPatchWindow();
  if (first == nullptr) {
    std::fprintf(stderr, "bench_editor_goals: File New opened no patch window\n");
    return 1;
  }
  first->ForcePaint();
  const double startup = SecondsSinceProcessStart();
  const double startupCPU = ProcessCPUSeconds();

  // ---- idle: two full windows and both floaters, the real main loop.
  const SFilled firstFilled = FillPatch(*first);
  CPatchView* second = app->NewPatchWindow();
  if (second != nullptr) FillPatch(*second);
  app->Command(CEditorApp::kCmdKnobFloater);
  app->Command(CEditorApp::kCmdKeyboardFloater);
  app->SetRunState(CApplication::kRunningEventLoop);
  auto runLoop = [&](double seconds) {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    while (Clock::now() < end && app->GetRunState() == CApplication::kRunningEventLoop) app->DriveCompleteEventLoop();
  };
  double idleShare = -1;
  if (std::getenv("QUORVEX_BENCH_NO_IDLE") == nullptr) {
    runLoop(1.0);  // first draws and the first idle passes settle
    const double idleCPU0 = ProcessCPUSeconds();
    const Clock::time_point idleStart = Clock::now();
    runLoop(kIdleSeconds);
    idleShare = (ProcessCPUSeconds() - idleCPU0) / Seconds(idleStart, Clock::now());
  }

  // ---- memory: four full patches open.
  for (int i = 0; i < 2; ++i)
    if (CPatchView* more = app->NewPatchWindow()) FillPatch(*more);
  CApplication::ForceSetup();
  const double resident = static_cast<double>(benchalloc::ResidentBytes());
  const size_t patchesOpen = CPatchManager::gManager->GetPatchList().size();

  // ---- redraw, set-up pass and bank: Google Benchmark, processor time.
  // A fifth window at 1600 x 1000, every module in sight.
  CPatchView* redrawn = app->NewPatchWindow();
  if (redrawn == nullptr) {
    std::fprintf(stderr, "bench_editor_goals: File New opened no patch window\n");
    return 1;
  }
  CGlobalRect client;
  redrawn->GetClientRect(&client);
  client.SetSize(kRedrawWidth, kRedrawHeight);
  CGlobalRect frame;
  redrawn->ClientToFrame(&client, &frame);
  redrawn->Position(&frame);
  const SFilled redrawnFilled = FillPatch(*redrawn, kShownModules);
  redrawn->Activate();
  CApplication::ForceSetup();
  SQtScene qtScene = QtSceneOf(*redrawn, redrawnFilled);
  app->Command(CEditorApp::kCmdNotes);
  app->Command(CEditorApp::kCmdBrowser);
  benchmark::RegisterBenchmark("editor/full window redraw",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   redrawn->Invalidate();
                                   redrawn->ForcePaint();
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->Repetitions(kRepetitions);
  benchmark::RegisterBenchmark("QPainter/same scene",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) DrawQtScene(qtScene);
                               })
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->Repetitions(kRepetitions);
  benchmark::RegisterBenchmark("editor/ForceSetup",
                               [](benchmark::State& state) {
                                 for (auto _ : state) CApplication::ForceSetup();
                               })
      ->Unit(benchmark::kMicrosecond)
      ->MeasureProcessCPUTime()
      ->Repetitions(kRepetitions);
  int64_t bankWireBytes = 0;
  benchmark::RegisterBenchmark("bank/frame and unframe",
                               [&](benchmark::State& state) {
                                 CSysexMIDIInput input;
                                 for (auto _ : state)
                                   if (!bankframing::FrameAndUnframeBank(input, bankWireBytes))
                                     state.SkipWithError("payload lost");
                               })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions);
  CTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double redraw = reporter.Seconds("editor/full window redraw");
  const double qtRedraw = reporter.Seconds("QPainter/same scene");
  const double setup = reporter.Seconds("editor/ForceSetup");
  const double bank = reporter.Seconds("bank/frame and unframe");
  const double bankShare =
      bank < 0 || bankWireBytes == 0 ? -1 : bank / (static_cast<double>(bankWireBytes) / bankframing::kCableBytesPerSecond);
  const CLocalRect inner = redrawn->GetInnerRect();
  const std::string windowSize = std::to_string(inner.GetWidth()) + "x" + std::to_string(inner.GetHeight());

  // The splash screen stays up at least its minimum showing time and the
  // first window waits for it: the limit is that minimum and 300 ms of
  // start-up beyond it, what a user waits in all.
  const double splashMinimum = CEditorApp::kSplashTicks / 60.0;
  const double startupLimit = splashMinimum + 0.3;
  std::printf(
      "\nstart-up: the process's start to the first File New window drawn: %.0f ms wall time, %.0f ms "
      "processor time; the splash screen stays at least %.0f ms (%d ticks)\n",
      startup * 1e3, startupCPU * 1e3, splashMinimum * 1e3, static_cast<int>(CEditorApp::kSplashTicks));
  std::printf(
      "windows: %d modules and %zu cables per patch, %zu patches open for memory; the redrawn window %s "
      "has %d modules and %zu cables and shows %d of its modules whole\n",
      kModules, firstFilled.fCables, patchesOpen, windowSize.c_str(), kShownModules,
      redrawnFilled.fCables, ModulesShown(*redrawn, redrawnFilled));
  if (idleShare >= 0)
    std::printf("idle: %.1f s of the main loop after 1 s to settle, process CPU time / wall time\n", kIdleSeconds);
  PrintTable({
      {"start-up to the first patch window, splash included",
       "process start to File New drawn, wall time", startupLimit * 1e3,
       startup < 0 ? -1 : startup * 1e3, "ms"},
      {"idle CPU, two 100-module windows + both floaters", "process CPU / 10 s of the main loop", 1,
       idleShare < 0 ? -1 : idleShare * 100, "%"},
      {"resident memory, four 100-module patches open", "resident set size of the process", 150,
       resident / 1048576, "MB"},
      {"full redraw, 60 modules + 90 cables, all in sight", "CPU per invalidate + paint, " + windowSize,
       8, redraw * 1e3, "ms"},
      {"full redraw at or below half QPainter's same scene", "ours / QPainter CPU time", 0.5,
       redraw < 0 || qtRedraw <= 0 ? -1 : redraw / qtRedraw, "x", true},
      {"framing + coding a 99-patch bank", "CPU / time on a 31,250-baud cable", 0.1, bankShare * 100,
       "%"},
      {"one ForceSetup with everything open", "CPU per pass, 5 patches + 4 floaters", 1, setup * 1e3,
       "ms"},
  });
  // The patches are unsaved: a regular quit would ask about each one.
  CFreshHome::Remove();
  std::_Exit(0);
}
