#pragma once
// Shared by the patch file targets: the input, written as a file, is
// loaded as the editor opens a patch. Loading ends with the fifteen dumps
// or with one of the reader's own file errors; the file is closed either
// way and a failed load leaves the container as it was. A patch that was
// read is saved and read again: what the editor writes it can open, into
// the same patch (the same dumps), and a second save writes the same file
// as the first. (The notes are compared by the files, not as read first:
// reading ends every notes line with a CR.)

#include <string>

#include "File/PatchFileDescribe.h"
#include "FuzzTarget.h"
#include "portable/File/Convert21To30.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"
#include "Robustness/PatchFileErrors.h"

namespace fuzztarget {

using patchfileerrors::IsDocumented;

inline NSRavlin::CFileSpec PatchSpec(const char* name) {
  return NSRavlin::CFileSpec::MacFromPath((TempDir() / name).string());
}

// False when the file was refused (as documented); aborts on anything else,
// and on a refusal when the file must load.
inline bool LoadChecked(const NSRavlin::CFileSpec& spec, CPatchFilePort::SPatchFileContainer& container,
                        bool mustLoad = false) {
  const std::string notesBefore = container.fNotes;
  CPatchFilePort port;
  bool loaded = false;
  try {
    port.Load(spec, container);
    loaded = true;
  } catch (const XFileBase& error) {
    if (!IsDocumented(error) || mustLoad) {
      std::fprintf(stderr, "load error %d: %s\n", int(error.fResult), error.fMessage.c_str());
      std::abort();
    }
  }
  if (port.IsFileOpen()) std::abort();
  if (loaded && container.fBubble.size() != 15) std::abort();  // also a failure swallowed by the reader
  if (!loaded && (!container.fBubble.empty() || container.fNotes != notesBefore)) std::abort();
  return loaded;
}

inline std::string SaveChecked(const NSRavlin::CFileSpec& spec, const char* name,
                               CPatchFilePort::SPatchFileContainer& container) {
  CPatchFilePort port;
  port.Save(spec, container);  // an error here escapes: a patch read must be savable
  std::FILE* file = std::fopen((TempDir() / name).c_str(), "rb");
  if (!file) std::abort();
  std::string bytes;
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

inline void LoadPatchFile(const uint8_t* data, size_t size) {
  WriteFile(TempDir() / "in.pch", data, size);
  CPatchFilePort::SPatchFileContainer container;
  container.fNotes = "kept";
  if (!LoadChecked(PatchSpec("in.pch"), container)) return;

  const NSRavlin::CFileSpec out = PatchSpec("out.pch");
  const std::string saved = SaveChecked(out, "out.pch", container);
  CPatchFilePort::SPatchFileContainer again;
  LoadChecked(out, again, true);
  if (patchfiletest::Describe(again.fBubble) != patchfiletest::Describe(container.fBubble)) {
    std::fprintf(stderr, "read back differs:\n%s---\n%s", patchfiletest::Describe(container.fBubble).c_str(),
                 patchfiletest::Describe(again.fBubble).c_str());
    std::abort();
  }
  if (SaveChecked(PatchSpec("again.pch"), "again.pch", again) != saved) std::abort();
}

}  // namespace fuzztarget
