#pragma once
// Shared by the fuzz targets. Each target feeds one reader of outside input
// and lets through only what that reader documents (success, or its own
// exception); anything else escapes and libFuzzer reports it as a crash,
// as it does every sanitizer finding. Framework assertions are expected on
// damaged input and only print (run with -close_fd_mask=3 to keep them
// quiet).
//
// libFuzzer hands each input over in a heap block of exactly its size, so
// a read one byte past the input is caught by the address sanitizer.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzztarget {

using Bytes = std::vector<unsigned char>;


// A private folder for readers that take files. In memory where the
// system offers it: a disk folder flushes each file rewritten, which would
// slow a target down a hundredfold. libFuzzer ends without running exit
// handlers, so each run removes the folders of runs that have ended.
inline const std::filesystem::path& TempDir() {
  static const std::filesystem::path dir = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    const std::string prefix = "quorvex-fuzz-" + std::to_string(getuid()) + "-";
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    const fs::path made = base / (prefix + std::to_string(getpid()));
    fs::create_directories(made, ec);
    if (ec) std::abort();
    return made;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// Takes values off the front of the input, for targets that need a choice
// besides the bytes to read (a depth, a fragment size); zero once used up.
class CTaker {
 public:
  CTaker(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
  uint8_t Byte() {
    if (fSize == 0) return 0;
    --fSize;
    return *fData++;
  }
  uint16_t Short() { return uint16_t(Byte() << 8 | Byte()); }
  const uint8_t* Data() const { return fData; }
  size_t Size() const { return fSize; }

 private:
  const uint8_t* fData;
  size_t fSize;
};

}  // namespace fuzztarget
