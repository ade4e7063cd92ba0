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

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzztarget {

using Bytes = std::vector<unsigned char>;


// A private folder for readers that take files, removed at exit.
inline const std::filesystem::path& TempDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(TempDir(), ec);
    });
    return std::filesystem::path(pattern);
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
