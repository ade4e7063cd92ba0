// The platform half of the low-level application: version queries, the
// program's own file and the shared-library loader.

#include <dlfcn.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/OpenResourceFile.h"

namespace NSRavlin {

namespace {

// "6.1.0-13-amd64" gives 6.1.0; each part is cut to 255.
bool ParseVersion(const char* text, CVersion* version) {
  unsigned major = 0, minor = 0, revision = 0;
  // Two numbers are enough: "6.1" gives 6.1.0, while "6" fails and leaves *version untouched.
  const int parts = text ? std::sscanf(text, "%u.%u.%u", &major, &minor, &revision) : 0;
  if (parts < 2) return false;
  // A bare cast would wrap 300 to 44.
  auto cut = [](unsigned v) { return static_cast<unsigned char>(v > 255 ? 255 : v); };
  *version = CVersion(cut(major), cut(minor), cut(revision));
  return true;
}

}  // namespace

CVersion CLowLevelApplication::GetSystemVersion() {
  struct utsname name;
  CVersion version;
  // The version is that of the kernel release, not of the distribution.
  if (uname(&name) != 0 || !ParseVersion(name.release, &version)) throw XInternalError();
  return version;
}

bool CLowLevelApplication::MacGetAppearanceSDKVersion(CVersion* version) {
  if (!version) {
    _Assert("MacLowApplication", 259);
    return false;
  }
  CVersion toolkit;
  // qVersion names the Qt library loaded at run time, which may differ from the one built against.
  if (!ParseVersion(qVersion(), &toolkit)) {
    *version = CVersion(1, 0, 0);
    return true;
  }
  *version = toolkit;
  return true;
}

bool CLowLevelApplication::MacGetOpenTransportVersion(CVersion* version) {
  if (!version) _Assert("MacLowApplication", 297);
  // Reported as absent in every case; *version is not written.
  return false;
}

void CLowLevelApplication::ShowDebugMessage(char* s) { std::fprintf(stderr, "%s\n", s ? s : ""); }

CFileSpec CLowLevelApplication::MacGetProgramFileSpec() {
  std::error_code error;
  // The kernel keeps this link to the running executable; if it cannot be read, the result is an
  // empty spec.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? CFileSpec() : CFileSpec::MacFromPath(program.string());
}

// ---------------------------------------------------------------------------
CDLLClient::CDLLClient(const CFileSpec& library) {
  const std::string path = library.MacGetPath();
  // Tested first so that a missing file and a library that fails to load throw different
  // exceptions.
  if (access(path.c_str(), F_OK) != 0) throw XFileNotFound();
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the library's symbols out of later libraries' lookups.
  fHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!fHandle) throw XFailedLoadingDLL();
}

CDLLClient::~CDLLClient() {
  // Addresses obtained from FindFunction must not be used after this.
  if (fHandle) dlclose(fHandle);
  fHandle = nullptr;
}

void* CDLLClient::FindFunction(const char* symbol) {
  if (!fHandle || !symbol) {
    _Assert("MacLowApplication", 415);
    throw XBase();
  }
  void* address = dlsym(fHandle, symbol);
  // A symbol whose address is null counts as not found too.
  if (!address) throw XNotFound();
  return address;
}

bool CDLLClient::DoesFunctionExist(const char* symbol) const {
  if (!fHandle || !symbol) {
    _Assert("MacLowApplication", 444);
    throw XBase();
  }
  // Unlike FindFunction, a missing symbol is an answer here, not an exception.
  return dlsym(fHandle, symbol) != nullptr;
}

CFileVersion CDLLClient::GetDLLVersion(const CFileSpec& file) {
  // The version comes from the file's resources; the library is not loaded for it.
  COpenResourceFile resources(&file);
  return resources.GetFileVersion();
}

}  // namespace NSRavlin
