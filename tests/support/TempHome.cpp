/*
 * Gives the test process one temporary home, made at the first call of TestHome, and numbered
 * folders inside it. The environment points there from that call on, so it has to come before code
 * that reads these variables.
 */
#include "support/TempHome.h"

#include <stdlib.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace fs = std::filesystem;

const fs::path& TestHome() {
  static const fs::path home = [] {
    const fs::path dir = MakeTempFolder("quorvex-test");
    for (const char* sub : {".config", ".cache", ".local/share", "Desktop"})
      fs::create_directories(dir / sub);
    MakePrivateFolder(dir / "runtime");
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / ".cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / ".local/share").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (dir / "Desktop").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    return dir;
  }();
  return home;
}

fs::path MakeTempFolder(const std::string& prefix) {
  // temp_directory_path reads TMPDIR.
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the name it chose over the X's, so the pattern is the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder like " + pattern);
  return pattern;
}

fs::path MakePrivateFolder(const fs::path& folder) {
  fs::create_directories(folder);
  // Set explicitly, because create_directories leaves the mode of an existing folder alone and the
  // umask shapes a new one.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  return folder;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  fPath = TestHome() / ("tmp" + std::to_string(counter++));
  fs::remove_all(fPath);
  fs::create_directories(fPath);
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code a failed removal does not throw out of the destructor.
  fs::remove_all(fPath, ec);
}

}  // namespace testsupport
