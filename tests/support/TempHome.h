#pragma once
// Points HOME and the XDG folders into a fresh temporary folder, so tests
// never read or write the user's own settings.

#include <filesystem>
#include <string>

namespace testsupport {

// Creates the folder once per process and sets the environment.
const std::filesystem::path& TestHome();

// A fresh folder <prefix>-XXXXXX of its own in the system's temporary
// folder (TMPDIR when set), mode 0700; throws when it cannot be made. For
// what must not lie in the test home: the home itself, or a tree another
// user must reach.
std::filesystem::path MakeTempFolder(const std::string& prefix);

// Makes `folder` (and its parents) and closes it to everyone but the user
// (mode 0700), as a runtime folder must be; returns it. An editor started
// by a test gets one of its own as XDG_RUNTIME_DIR: its instance link lives
// there, so it never hands over to an editor the user runs beside.
std::filesystem::path MakePrivateFolder(const std::filesystem::path& folder);

// A fresh empty folder under the test home, removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return fPath; }
  std::filesystem::path operator/(const std::string& name) const { return fPath / name; }

 private:
  std::filesystem::path fPath;
};

}  // namespace testsupport
