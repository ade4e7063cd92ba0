#pragma once
// Patch files for the benchmarks that run the real editor program: modules
// of table-built types with a knob, an output and two inputs, in six
// columns of the voice area, and cables between them.

#include <filesystem>
#include <vector>

// A module type drawn from its table, with what the patch needs of it.
struct SType {
  unsigned char fType = 0;
  unsigned char fRows = 0;
  std::vector<unsigned char> fDefaults;  // one value per parameter
  int fKnobX = -1, fKnobY = -1;          // the first knob, on the panel
};

struct SPatchLayout {
  SType fFirst;  // the module at column 0, row 0; fType 0 when no type fits
};

// `moduleCount` modules (at most 127) and `cableCount` cables: a ring from
// each module's first output to the next one's first input, then longer
// ones to second inputs.
SPatchLayout WriteBenchPatch(const std::filesystem::path& path, int moduleCount, int cableCount);
