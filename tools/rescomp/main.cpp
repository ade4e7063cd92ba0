// The resource compiler: builds the application's resource file from the
// readable definitions in resources/ (see Definitions.h for their form).
//
//   quorvex-rescomp --output FILE [--depfile FILE] [--version MAJOR.MINOR.REVISION
//                   --build N --name TEXT] [--creator CODE] DEFINITION...
//
// With --version the file also gets 'vers' 1 and 'BNDL' 128 (the creator code).
// Any error leaves no output file behind and ends with status 1.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Core/Foundation/ResourceFileFormat.h"
#include "Definitions.h"
#include "MacRoman.h"

namespace format = NSRavlin::ResourceFileFormat;
using rescomp::SResource;

namespace {

// An empty text or a build of -1 means that the option was not given; the creator code has a
// default instead.
struct SOptions {
  std::string fOutput;
  std::string fDepFile;
  std::string fVersion;
  long fBuild = -1;
  std::string fName;
  std::string fCreator = format::kCreatorCode;
  std::vector<std::string> fDefinitions;
};

// Returns 2, so that a wrong command line can be told from a failed build, which ends with 1.
int Usage(const char* message) {
  std::fprintf(stderr, "quorvex-rescomp: %s\n", message);
  std::fprintf(stderr,
               "usage: quorvex-rescomp --output FILE [--depfile FILE] [--version M.m.r --build N --name TEXT] "
               "[--creator CODE] DEFINITION...\n");
  return 2;
}

// 'vers' 1: BCD major, minor and revision nibbles, stage "release", no
// internal revision, region 0, then the short and the long version texts.
bool MakeVersionResource(const SOptions& options, rescomp::CDiagnostics* diagnostics, std::string* data) {
  int major = 0, minor = 0, revision = 0;
  char rest = 0;
  // `rest` catches anything after the revision: "1.2.3b" yields four matches and "1.2" only two,
  // and both are refused. The limits follow from the packing below, which has two decimal digits
  // for the major number and one nibble each for minor and revision.
  if (std::sscanf(options.fVersion.c_str(), "%d.%d.%d%c", &major, &minor, &revision, &rest) != 3 || major < 0 ||
      major > 99 || minor < 0 || minor > 15 || revision < 0 || revision > 15 || options.fBuild < 0 ||
      options.fBuild > 65535) {
    diagnostics->Error("--version", 0, "version must be M.m.r with M up to 99, m and r up to 15, and a build 0 to 65535");
    return false;
  }
  // A revision of 0 is left out: 2.1.0 with build 57 becomes "2.1 build 57".
  std::string shortText = std::to_string(major) + "." + std::to_string(minor);
  if (revision) shortText += "." + std::to_string(revision);
  shortText += " build " + std::to_string(options.fBuild);
  std::string longText;
  rescomp::SConversionError error;
  // The length is stored in a single byte, hence the limit of 255. It is checked after the
  // conversion, when each character takes one byte.
  if (!rescomp::Utf8ToMacRoman(shortText + ", " + options.fName, &longText, &error) || longText.size() > 255) {
    diagnostics->Error("--name", 0, "the name must be Mac Roman text of at most 200 characters");
    return false;
  }
  data->clear();
  // Version 12.3.4 becomes the bytes 0x12 and 0x34.
  data->push_back(char(((major / 10) << 4) | (major % 10)));
  data->push_back(char((minor << 4) | revision));
  data->push_back(char(0x80));
  data->push_back(0);
  data->push_back(0);
  data->push_back(0);
  // Each text follows its length byte. The short one needs no check: its longest form, "99.15.15
  // build 65535", has 20 characters.
  data->push_back(char(shortText.size()));
  *data += shortText;
  data->push_back(char(longText.size()));
  *data += longText;
  return true;
}

std::string EscapeForDepFile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out.push_back('\\');
    if (c == '$') out.push_back('$');
    out.push_back(c);
  }
  return out;
}

// Builds the whole file in memory as header, index and data, in that order, and writes it out in
// one go. The index and the data follow the order of `resources`, so the caller sorts them first.
bool WriteOutput(const std::string& path, const std::vector<SResource>& resources) {
  const size_t indexSize = resources.size() * format::kIndexEntrySize;
  std::vector<uint8_t> file(format::kHeaderSize + indexSize);
  // Offsets count from the start of the file, and the first data block follows the index without a
  // gap. If it is 10 bytes long, the second block starts 10 bytes further on.
  uint32_t offset = uint32_t(file.size());
  uint8_t* entry = file.data() + format::kHeaderSize;
  for (const SResource& r : resources) {
    // Copies exactly four bytes, so fType must hold at least four characters.
    std::memcpy(entry, r.fType.data(), 4);
    format::Write16(entry + 4, uint16_t(r.fID));
    format::Write16(entry + 6, 0);
    format::Write32(entry + 8, offset);
    format::Write32(entry + 12, uint32_t(r.fData.size()));
    offset += uint32_t(r.fData.size());
    entry += format::kIndexEntrySize;
  }
  // Appending may move the vector's storage and leave `entry` dangling, so the index has to be
  // complete by now.
  for (const SResource& r : resources) file.insert(file.end(), r.fData.begin(), r.fData.end());
  format::Write32(file.data(), format::kMagic);
  format::Write16(file.data() + 4, format::kFormatVersion);
  format::Write16(file.data() + 6, 0);
  format::Write32(file.data() + 8, uint32_t(resources.size()));
  // The checksum covers index and data but not the header that holds it, so it is taken only when
  // both are in place.
  format::Write32(file.data() + 12, format::Crc32(file.data() + format::kHeaderSize, file.size() - format::kHeaderSize));

  // Written beside the target and renamed over it, so an interrupted build
  // never leaves half a file that looks finished.
  const std::string temporary = path + ".tmp";
  {
    // The stream lives in a block of its own so that the file is closed before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out.good()) {
      std::fprintf(stderr, "quorvex-rescomp: cannot write %s\n", temporary.c_str());
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "quorvex-rescomp: cannot rename %s to %s\n", temporary.c_str(), path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument as the option's value and moves `i` past it, so the loop does
    // not see it again; false when none is left. A value may start with '-'.
    auto value = [&](std::string* target) {
      if (i + 1 >= argc) return false;
      *target = argv[++i];
      return true;
    };
    std::string number;
    if (arg == "--output") {
      if (!value(&options.fOutput)) return Usage("--output needs a file");
    } else if (arg == "--depfile") {
      if (!value(&options.fDepFile)) return Usage("--depfile needs a file");
    } else if (arg == "--version") {
      if (!value(&options.fVersion)) return Usage("--version needs M.m.r");
    } else if (arg == "--name") {
      if (!value(&options.fName)) return Usage("--name needs a text");
    } else if (arg == "--creator") {
      if (!value(&options.fCreator) || options.fCreator.size() != 4) return Usage("--creator needs four characters");
    } else if (arg == "--build") {
      if (!value(&number)) return Usage("--build needs a number");
      options.fBuild = std::strtol(number.c_str(), nullptr, 10);
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else {
      options.fDefinitions.push_back(arg);
    }
  }
  if (options.fOutput.empty()) return Usage("--output is required");
  if (!options.fVersion.empty() && options.fBuild < 0) return Usage("--version needs --build");

  rescomp::CDiagnostics diagnostics;
  rescomp::CDefinitionReader reader(&diagnostics);
  // Errors gather in `diagnostics` and do not end the loop, so one run can report the faults of
  // several definitions.
  for (const std::string& definition : options.fDefinitions) reader.ReadFile(definition);
  std::vector<SResource>& resources = reader.Resources();

  if (!options.fVersion.empty()) {
    std::string vers;
    // A refused version has already raised the error count, so going on without the resource
    // cannot lead to an output file.
    if (MakeVersionResource(options, &diagnostics, &vers)) resources.push_back({"vers", 1, vers, "--version", 0});
    std::string bundle = options.fCreator;
    // The length must be given: taken as a plain C string, the literal would end at its first zero
    // byte.
    bundle += std::string("\0\0\xFF\xFF", 4);  // version 0, no type entries
    resources.push_back({"BNDL", 128, bundle, "--creator", 0});
  }

  // Orders the index by type and then by ID, which also puts duplicates next to each other. The
  // sort is stable, so equal entries keep the order in which they were added and the later one
  // gets the error below.
  std::stable_sort(resources.begin(), resources.end(), [](const SResource& a, const SResource& b) {
    return a.fType != b.fType ? a.fType < b.fType : a.fID < b.fID;
  });
  // Comparing neighbours is enough after the sort. Three definitions of one resource give two
  // errors, each pointing to the definition before it. Starting at 1 also covers an empty list.
  for (size_t i = 1; i < resources.size(); ++i) {
    if (resources[i].fType == resources[i - 1].fType && resources[i].fID == resources[i - 1].fID) {
      diagnostics.Error(resources[i].fFile, resources[i].fLine,
                        "resource '" + resources[i].fType + "' " + std::to_string(resources[i].fID) +
                            " is already defined at " + resources[i - 1].fFile + ":" +
                            std::to_string(resources[i - 1].fLine));
    }
  }
  if (resources.size() > format::kMaxEntryCount) diagnostics.Error(options.fOutput, 0, "too many resources");

  // Everything found so far is judged here, before anything is written. An output file from an
  // earlier run is removed too, so that it cannot pass for the result of this one.
  if (diagnostics.ErrorCount() > 0) {
    std::remove(options.fOutput.c_str());
    std::fprintf(stderr, "quorvex-rescomp: %d error(s); %s not written\n", diagnostics.ErrorCount(),
                 options.fOutput.c_str());
    return 1;
  }
  if (!WriteOutput(options.fOutput, resources)) return 1;

  // Written only once the output is in place. It is a make rule with the output as target and the
  // reader's input files as prerequisites, one per continued line, so a change to one of them
  // causes a rebuild.
  if (!options.fDepFile.empty()) {
    std::ofstream dep(options.fDepFile, std::ios::trunc);
    dep << EscapeForDepFile(options.fOutput) << ":";
    for (const std::string& input : reader.InputFiles()) dep << " \\\n  " << EscapeForDepFile(input);
    dep << "\n";
  }
  return 0;
}
