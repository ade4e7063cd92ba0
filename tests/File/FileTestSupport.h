#pragma once
// Helpers of the text file tests: fixture files, and saves that fail the
// way a full disk or a folder the user cannot write makes them fail. Each
// failing save runs in a child process, so the limits it sets never reach
// the test program.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "portable/File/XFileBase.h"

namespace filetest {

inline std::string Content(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFixture(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline size_t CountItems(const std::filesystem::path& dir) {
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir); it != std::filesystem::directory_iterator(); ++it) ++n;
  return n;
}

// Exit codes of the child: what the save did.
enum ESaveOutcome { kRaisedExpected = 0, kSucceeded = 1, kRaisedOther = 2, kRaisedUnknown = 3, kNoChild = 4 };

inline int RunInChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return kNoChild;
  if (child == 0) _exit(body());
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kNoChild;
  return WEXITSTATUS(status);
}

inline int SaveOutcome(const std::function<void()>& save, const std::string& message) {
  try {
    save();
  } catch (const XFileBase& error) {
    return error.fResult == XFileBase::kMajorAbort && error.fMessage == message ? kRaisedExpected : kRaisedOther;
  } catch (...) {
    return kRaisedUnknown;
  }
  return kSucceeded;
}

// The save runs where files may grow to `limit` bytes only: a longer
// write fails part way, as on a full disk.
inline int SaveWithFileSizeLimit(rlim_t limit, const std::function<void()>& save, const std::string& message) {
  return RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit size;
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &size);
    return SaveOutcome(save, message);
  });
}

// The save runs with `folder` read-only. The superuser writes anywhere,
// so there the child becomes an ordinary user first (the folders above
// are opened to it for the walk down).
inline int SaveInReadOnlyFolder(const std::filesystem::path& folder, const std::function<void()>& save,
                                const std::string& message) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  std::vector<std::pair<fs::path, fs::perms>> opened;
  if (root)
    for (fs::path up = folder.parent_path(); up != up.root_path(); up = up.parent_path()) {
      const fs::perms was = fs::status(up).permissions();
      opened.emplace_back(up, was);
      fs::permissions(up, was | fs::perms::others_exec);
    }
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  const int outcome = RunInChild([&] {
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) return int(kNoChild);
    return SaveOutcome(save, message);
  });
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  for (const auto& [path, perms] : opened) fs::permissions(path, perms, fs::perm_options::replace);
  return outcome;
}

}  // namespace filetest
