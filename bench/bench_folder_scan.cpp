// A folder scan (`CDirScanner`), as the start-up's look for the preferences
// file and a folder sent as a bank make it: every item of a folder of 1,000
// and of 10,000 empty files. The counter "per_file" is the time of one item;
// it must stay the same from the small folder to the large one (the scan
// is linear in the folder's size).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Foundation/PortFile.h"
#include "support/TempHome.h"

using namespace NSRavlin;
namespace fs = std::filesystem;

namespace {

// A temporary folder of `count` empty files, removed at the end.
class CFolderOfFiles {
 public:
  explicit CFolderOfFiles(int count) {
    fPath = testsupport::MakeTempFolder("bench_folder_scan");
    for (int i = 0; i < count; ++i) {
      const int fd = ::open((fPath / ("Patch " + std::to_string(i) + ".pch")).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd < 0) std::abort();
      ::close(fd);
    }
  }
  ~CFolderOfFiles() {
    std::error_code error;
    fs::remove_all(fPath, error);
  }
  const fs::path& Path() const { return fPath; }

 private:
  fs::path fPath;
};

void BM_ScanFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const CFolderOfFiles folder(count);
  CDirSpec spec = CDirSpec::MacFromPath(folder.Path().string());
  for (auto _ : state) {
    CDirScanner scanner(&spec);
    int seen = 0;
    while (CFileInfo* info = scanner.CreateFileInfoAndStepToNext()) {
      delete info;
      ++seen;
    }
    if (seen != count) state.SkipWithError("the scan missed items");
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_file"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ScanFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
