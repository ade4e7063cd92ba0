// The text layer under patch files, patch lists and the preferences, on
// text of any content: parsing never raises, never yields more than the
// text holds, and every parsing loop ends (a step bound catches one that
// does not). Now and then the text goes through a file and is read whole.
//
// Input: a mode byte (the reading pattern; bit 7: through a file), eight
// bytes choosing the reads of the free pattern, then the text.

#include <string>

#include "Core/Foundation/PortFile.h"
#include "FuzzTarget.h"
#include "portable/File/FileManager2.h"
#include "portable/File/XFileBase.h"

namespace {

const char* const kSections[] = {"Header",    "ModuleDump", "CurrentNoteDump", "CableDump", "ParameterDump",
                                 "MorphMapDump", "CustomDump", "NameDump",      "Notes",     "Options",
                                 "Browser",    "MIDI",       "Window Positions"};
constexpr size_t kSectionCount = sizeof kSections / sizeof kSections[0];

// More steps than the text could feed is a loop without end.
struct SStepGuard {
  explicit SStepGuard(size_t textSize) : fLimit(4 * textSize + 100) {}
  bool Step() {
    if (++fSteps > fLimit) std::abort();
    return true;
  }
  size_t fLimit, fSteps = 0;
};

void CheckSize(const std::string& s, size_t size) {
  if (s.size() > size) std::abort();
}

// The section readers' pattern: a marker, an area flag, then counted items
// up to the end marker or the end of the text.
void ReadSections(CFileManager2& text, size_t size) {
  SStepGuard guard(size);
  for (const char* name : kSections) {
    if (!text.FindMarker(name)) continue;
    text.GetBool();
    while (!text.IsEndMarker(name) && !text.IsEOF() && guard.Step()) {
      const int32_t count = text.GetLong();
      for (int32_t i = 0; i < count && !text.IsEOF() && guard.Step(); ++i) text.GetNumAsUByte();
    }
  }
}

// The older patch file's walk: markers in turn, key=value lines inside.
void ReadKeyValues(CFileManager2& text, size_t size) {
  SStepGuard guard(size);
  std::string marker, key, value;
  while (text.GetNextMarker(marker) && guard.Step()) {
    CheckSize(marker, size);
    while (!text.IsAnyMarker() && !text.IsEOF() && guard.Step()) {
      text.GetKey(key);
      CheckSize(key, size);
      text.GetValue(value);
      CheckSize(value, size);
      text.GetNumAsUByte();
    }
  }
}

// Reads in the order the input chose.
void ReadAnyhow(CFileManager2& text, size_t size, const uint8_t* choices) {
  std::string s;
  bool failed = false;
  for (int i = 0; i < 64; ++i) {
    const uint8_t c = choices[i % 8] >> (i / 8 % 2 * 4);
    const char* section = kSections[(choices[(i + 1) % 8] + i) % kSectionCount];
    switch (c % 16) {
      case 0: text.GetLine(s); break;
      case 1: text.GetLineAsIs(s); break;
      case 2: text.GetLong(); break;
      case 3: text.GetULong(); break;
      case 4: text.GetBool(); break;
      case 5: text.GetUByte(); break;
      case 6: text.GetStr(s); break;
      case 7: text.GetKey(s); break;
      case 8: text.GetValue(s); break;
      case 9: text.IsEndMarker(section); break;
      case 10: text.FindMarker(section); break;
      case 11: text.FindMarkerFromStart(section); break;
      case 12: text.GetNextMarker(s); break;
      case 13: text.GetNumAsUByte(); break;
      default: text.IsAnyMarker(); break;
    }
    CheckSize(s, size);
    if (failed && !text.IsFailed()) std::abort();  // the failed state sticks
    failed = text.IsFailed();
    if (failed && !text.IsEOF()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const uint8_t mode = data[0];
  const uint8_t* choices = data + 1;
  const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);

  CFileManager2 layer;
  if (mode & 0x80) {
    const std::filesystem::path path = fuzztarget::TempDir() / "text";
    fuzztarget::WriteFile(path, data + 9, size - 9);
    try {
      layer.Open(NSRavlin::CFileSpec::MacFromPath(path.string()));
      layer.Read();
    } catch (const XFileBase&) {
      layer.Close();
      if (!text.empty()) std::abort();  // only an empty file is refused at this size
      return 0;
    }
    layer.Close();
  } else {
    layer.Init();
    layer.Put(text);
  }
  switch (mode % 3) {
    case 0: ReadSections(layer, text.size()); break;
    case 1: ReadKeyValues(layer, text.size()); break;
    default: ReadAnyhow(layer, text.size(), choices); break;
  }
  return 0;
}
