// Reads every #include of src/ and fails, naming file and line, on one the
// layer table (cmake/layers.txt) does not allow: a folder including a folder
// not listed on its line, or a file outside the platform files including a
// Qt or RtMidi header. The table itself must list each folder after those it
// stands on.
//
// Usage: check_includes <layer table> <src folder>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SLayers {
  std::map<std::string, std::set<std::string>> allowed;  // folder -> folders it may include
  std::vector<std::string> platformFiles;                 // patterns, relative to src/
};

bool ReadTable(const fs::path& path, SLayers& layers) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path.string() << ": cannot be read\n";
    return false;
  }
  bool ok = true;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      if (line.find_first_not_of(" \t\r") != std::string::npos) {
        std::cerr << path.string() << ":" << number << ": expected \"Folder: folders\"\n";
        ok = false;
      }
      continue;
    }
    const std::string key = line.substr(0, colon);
    std::istringstream words(line.substr(colon + 1));
    std::vector<std::string> names;
    for (std::string word; words >> word;) names.push_back(word);
    if (key == "platform") {
      layers.platformFiles.insert(layers.platformFiles.end(), names.begin(), names.end());
      continue;
    }
    if (layers.allowed.count(key) != 0) {
      std::cerr << path.string() << ":" << number << ": " << key << " is listed twice\n";
      ok = false;
    }
    std::set<std::string>& below = layers.allowed[key];
    for (const std::string& name : names) {
      // Only folders of earlier lines: the layers never form a loop.
      if (name == key || layers.allowed.count(name) == 0) {
        std::cerr << path.string() << ":" << number << ": " << key << " stands on " << name
                  << ", which is not listed above it\n";
        ok = false;
      }
      below.insert(name);
    }
  }
  return ok;
}

// "portable/Patch/Patch.h" -> "Patch", "Core/View.h" -> "Core",
// "portable/main.cpp" -> "portable".
std::string FolderOf(const std::string& relative) {
  const auto slash = relative.rfind('/');
  if (slash == std::string::npos) return "";
  const std::string dir = relative.substr(0, slash);
  const auto last = dir.rfind('/');
  return last == std::string::npos ? dir : dir.substr(last + 1);
}

// The header of an #include line and whether it is in <>; false for any
// other line.
bool ParseInclude(const std::string& line, std::string& header, bool& angled) {
  std::string::size_type at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return false;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return false;
  angled = line[at] == '<';
  const auto end = line.find(angled ? '>' : '"', at + 1);
  if (end == std::string::npos) return false;
  header = line.substr(at + 1, end - at - 1);
  return true;
}

// Qt's headers (QWidget, QtCore, QtGui/...) and RtMidi's.
bool IsPlatformHeader(const std::string& header) {
  if (header == "RtMidi.h" || header.rfind("rtmidi/", 0) == 0) return true;
  return header.size() > 1 && header[0] == 'Q' && std::isupper(static_cast<unsigned char>(header[1])) != 0;
}

bool Matches(const std::string& pattern, const std::string& file) {
  if (!pattern.empty() && pattern.back() == '*')
    return file.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: check_includes <layer table> <src folder>\n";
    return 2;
  }
  SLayers layers;
  if (!ReadTable(argv[1], layers)) return 1;
  const fs::path src = argv[2];

  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c" || ext == ".hpp"))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  int faults = 0;
  for (const fs::path& file : files) {
    const std::string relative = fs::relative(file, src).generic_string();
    const std::string folder = FolderOf(relative);
    const auto allowed = layers.allowed.find(folder);
    if (allowed == layers.allowed.end()) {
      std::cerr << "src/" << relative << ": folder " << folder << " is not in the layer table\n";
      ++faults;
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::string header;
      bool angled = false;
      if (!ParseInclude(line, header, angled)) continue;
      if (angled) {
        if (!IsPlatformHeader(header)) continue;
        const bool isPlatformFile =
            std::any_of(layers.platformFiles.begin(), layers.platformFiles.end(),
                        [&](const std::string& pattern) { return Matches(pattern, relative); });
        if (!isPlatformFile) {
          std::cerr << "src/" << relative << ":" << number << ": includes <" << header
                    << ">, but only the platform files may include Qt or RtMidi\n";
          ++faults;
        }
        continue;
      }
      // Project headers are named from src/; a bare name is the file's own folder.
      if (header.find('/') == std::string::npos || !fs::exists(src / header)) continue;
      const std::string target = FolderOf(header);
      if (target == folder || allowed->second.count(target) != 0) continue;
      std::cerr << "src/" << relative << ":" << number << ": " << folder << " includes "
                << target << " (\"" << header << "\"), which the layer table does not allow\n";
      ++faults;
    }
  }
  if (faults != 0) {
    std::cerr << faults << " include(s) outside the layers of cmake/layers.txt\n";
    return 1;
  }
  std::cout << files.size() << " files of src/ keep to the layers\n";
  return 0;
}
