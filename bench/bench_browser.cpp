// The browser's disk list on a folder of 10,000 patch files: listing the
// folder through the workspace navigator, keeping the patch files, making
// the rows, sorting them and laying them out. Also erasing the rows again,
// which every rescan does first.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "portable/Browser/ListView.h"
#include "portable/Browser/WorkspaceNavigator.h"
#include "support/TempHome.h"
#include "support/TestResources.h"

namespace {

constexpr int kFileCount = 10000;

void EnsureGui() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench-browser";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  testsupport::UseApplicationResourceFile();
}

class CBigFolder {
 public:
  CBigFolder() {
    // Names out of order, so the sort has work to do.
    for (int i = 0; i < kFileCount; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "Patch %05d.pch", (i * 7919) % kFileCount);
      std::ofstream(fDir / name) << "Version=Zelk Quorvex patch 3.0\n";
    }
  }
  std::string Path() const { return fDir.Path().string(); }

 private:
  testsupport::TempDir fDir;
};

struct SRow : CABCLVItem {
  explicit SRow(std::string text) : CABCLVItem(std::move(text)) {}
  bool fIsFolder = false;
};

// What the disk page does on entering a folder.
void ListFolder(CWorkspaceNavigator& navigator, const CRegisteredFileTypes& types, CListView& list) {
  while (navigator.GetNextSpec()) {
    if (navigator.IsHidden()) continue;
    std::string name;
    navigator.GetDisplayName(name);
    if (!navigator.IsFolder() && !types.IsRegistered(navigator.GetFileType(), name)) continue;
    auto* row = new SRow(name);
    row->fIsFolder = navigator.IsFolder();
    list.Insert(row, navigator.GetIcon());
  }
  list.SortLess();
  list.PositionItems();
}

void BM_ListSortAndLayOutFolder(benchmark::State& state) {
  EnsureGui();
  CBigFolder folder;
  CRegisteredFileTypes types;
  types.RegisterType("PCH ", ".pch");
  CWorkspaceNavigator navigator;
  for (auto _ : state) {
    navigator.StepDown(CWorkspaceNavigator::CWNSpec{folder.Path()});
    auto list = std::make_unique<CListView>(nullptr);
    ListFolder(navigator, types, *list);
    benchmark::DoNotOptimize(list->GetListHeight());
    state.PauseTiming();
    list.reset();
    navigator.StepParent();
    state.ResumeTiming();
  }
  state.counters["rows"] = kFileCount;
}
BENCHMARK(BM_ListSortAndLayOutFolder)->Unit(benchmark::kMillisecond);

void BM_EraseRows(benchmark::State& state) {
  EnsureGui();
  CBigFolder folder;
  CRegisteredFileTypes types;
  types.RegisterType("PCH ", ".pch");
  CWorkspaceNavigator navigator;
  navigator.StepDown(CWorkspaceNavigator::CWNSpec{folder.Path()});
  CListView list(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    navigator.ResetFolder();
    ListFolder(navigator, types, list);
    state.ResumeTiming();
    list.Erase();
  }
}
BENCHMARK(BM_EraseRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
