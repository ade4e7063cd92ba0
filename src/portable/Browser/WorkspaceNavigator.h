#pragma once
// Walks the file system one level at a time for the browser. The top
// level, the desktop level, delivers the volumes (the root folder and the
// mounts under /media, /run/media and /mnt), then everything in the user's
// desktop folder (the home folder when there is no desktop folder). Below
// it the navigator delivers the entries of one folder, steps into a folder,
// steps back up and, from the first folder entered, back to the desktop
// level.
//
// An entry is named by its path as it was reached: going up from a folder
// entered through a symbolic link leads back to where the link lies. Each
// level is a snapshot of the folder, read when the level is entered or
// listed again, so a folder read once delivers a stable list. Names are
// whole; they show in Mac Roman and the entries keep their real bytes.
//
// Files carry no type codes here: every plain file is a text file (type
// 'TEXT', which CRegisteredFileTypes then judges by its extension); folders,
// links that lead nowhere and special files have type 0.
//
// File-system failures are XFile exceptions (XFileNotFound for a folder
// that has gone, XOpenFailed for one that cannot be read); a failed step
// leaves the navigator where it was. Main thread only.

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "Core/Graphics/Icon.h"
#include "Core/Foundation/PortFile.h"
#include "portable/Browser/RegisteredFileTypes.h"
#include "portable/Utility/ABCIcon.h"

class CWorkspaceNavigator {
 public:
  // Icons of the entries, from the application's resource file.
  static constexpr int16_t kVolumeIconID = 1002;
  static constexpr int16_t kFolderIconID = 1003;
  static constexpr int16_t kPatchFileIconID = 1004;
  static constexpr int16_t kOtherFileIconID = 1005;

  // One entry: its path as reached (the root folder is "/").
  struct CWNSpec {
    std::string fFSSpec;
    bool operator==(const CWNSpec& other) const { return fFSSpec == other.fFSSpec; }
  };

  // A saved place: the folder listed (empty at the desktop level) and the
  // folder that was entered from the desktop level.
  struct CWNFolderPositionSpec {
    std::string fDirID;
    std::string fDesktopAboveDir;
  };

  // At the desktop level. XFile when neither the desktop folder nor the
  // home folder can be found.
  CWorkspaceNavigator();

  // Moves to the next entry of the current level; false at its end.
  bool GetNextSpec();

  CWNSpec GetWNSpec() const { return fWNSpec; }
  // The entry's name in Mac Roman; "/" for the root folder.
  void GetDisplayName(std::string& name) const;
  bool IsFolder() const { return fIsFolder; }
  bool IsHidden() const { return fIsHidden; }
  CPortFileType GetFileType() const { return CPortFileType(fFileType); }
  uint32_t GetCreator() const { return fCreator; }
  // A new share of the entry's icon; the row that shows it destroys it.
  CABCIcon GetIcon() const;
  bool IsAtDektopLevel() const { return fIsAtDesktopLevel; }

  // The file spec of an entry, by its real name.
  NSRavlin::CFileSpec GetFileSpec(const CWNSpec& spec) const;

  // Lists `folder` next; XFile (navigator unchanged) when it cannot be read.
  bool StepDown(const CWNSpec& folder);
  // Lists the enclosing level next: the parent of the folder listed, or the
  // desktop level from the folder entered from it. Asserts at the desktop
  // level.
  void StepParent();
  // Lists the current level again, read anew, from its first entry.
  bool ResetFolder();

  CWNFolderPositionSpec GetFolderPosition() const;
  // Returns to a saved place; false (and nothing changes) when its folder
  // is no longer there.
  bool SetupFolderPosition(const CWNFolderPositionSpec& position);

  // The desktop folder (else the home folder); the navigator lists it
  // when it lists its folder next.
  CWNSpec MacGetDesktopFolder();

  // The volumes named by a mount table in the form of /proc/self/mounts:
  // the root folder first, then the mount points under /media, /run/media
  // and /mnt in the table's order, each once.
  static std::vector<std::string> MacReadVolumes(std::istream& mounts);

 private:
  struct SEntry {
    std::string fPath;
    std::string fName;
    bool fIsFolder = false;
    uint32_t fFileType = 0;
  };
  using TLevel = std::vector<SEntry>;

  static TLevel ReadFolder(const std::string& path);
  static TLevel ReadVolumes();
  void Deliver(const SEntry& entry);
  void ListDesktopFolder();

  bool fIsAtDesktopLevel = true;
  bool fIsFolder = false;
  bool fIsHidden = false;
  CWNSpec fWNSpec;
  uint32_t fCreator = 0;
  uint32_t fFileType = 0;
  std::string fDirID;  // the folder listed
  size_t fFileIndex = 0;  // entries of the level delivered so far
  bool fVolumeScann = true;
  bool fHasCustomIcon = true;
  std::string fDesktopAboveDir;  // the folder entered from the desktop level

  TLevel fLevel;  // the snapshot being delivered
  bool fLevelRead = false;
  std::string fName;  // the current entry's name as on disk
  mutable std::map<int16_t, NSRavlin::CIcon> fIcons;
};
