/*
 * Chooses which resource file serves as the application's and puts single resources into it.
 * Opened files are remembered by path, and a change of file flushes the string manager, so that
 * texts read earlier do not outlive the file they came from.
 */
#include "TestResources.h"

#include <cstdlib>
#include <map>

#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/ResourceFileFormat.h"
#include "Core/Foundation/StringResource.h"

namespace testsupport {

namespace {

// Files opened here stay open for the test process, one per path.
int16_t OpenOnce(const std::string& path) {
  static std::map<std::string, int16_t> opened;
  auto found = opened.find(path);
  // A remembered number counts while its file is still open; after a close elsewhere the path is
  // opened again and the entry replaced.
  if (found != opened.end() && NSRavlin::MacIsResFileOpen(found->second)) return found->second;
  const int16_t refNum = NSRavlin::MacOpenResFile(path);
  if (refNum >= 0) opened[path] = refNum;
  return refNum;
}

std::string ResourceFolder() {
  const char* folder = std::getenv(NSRavlin::ResourceFileFormat::kDirectoryVariable);
  return folder ? folder : "";
}

void FlushStrings() {
  if (!NSRavlin::CStringManager::gStringMgr) NSRavlin::CStringManager::gStringMgr = new NSRavlin::CStringManager;
  NSRavlin::CStringManager::gStringMgr->Flush();
}

bool UseFile(const std::string& path) {
  const int16_t refNum = OpenOnce(path);
  // Leaves before anything is switched, so a missing file keeps the current application file and
  // its strings.
  if (refNum < 0) return false;
  NSRavlin::MacSetApplicationResFile(refNum);
  NSRavlin::MacUseResFile(refNum);
  FlushStrings();
  return true;
}

}  // namespace

std::string TestResourceFilePath() { return ResourceFolder() + "/test/QuorvexTest.rsrc"; }

bool UseTestResourceFile() { return UseFile(TestResourceFilePath()); }

bool UseApplicationResourceFile() {
  return UseFile(ResourceFolder() + "/" + NSRavlin::ResourceFileFormat::kFileName);
}

void InstallResource(const char* type, int16_t id, const std::string& bytes) {
  // The second test opens the real file as a side effect. The empty file in memory is made when
  // that fails too, and later calls find it as the application file.
  if (NSRavlin::MacGetApplicationResFile() < 0 && !UseApplicationResourceFile()) {
    const int16_t memory = NSRavlin::MacNewMemoryResFile();
    NSRavlin::MacSetApplicationResFile(memory);
  }
  NSRavlin::MacSetResource(NSRavlin::MacGetApplicationResFile(), type, id, bytes.data(), bytes.size());
}

void InstallStringResource(const char* type, int16_t id, const std::string& text) {
  InstallResource(type, id, text);
  FlushStrings();
}

}  // namespace testsupport
