#pragma once
// File and folder specifications: a file or folder named by the folder that
// holds it and its name, whether or not it exists yet.
//
// Names inside the program are Mac Roman text; on disk they are UTF-8, and
// the conversion happens here. The folder is kept as an absolute path with
// symbolic links resolved, so two specs of one item compare equal.
//
// A packed file reference (the one persistent form of a spec) is: magic
// 0xF11E54EC, the record's length n, then the record, all big-endian. Here
// the record holds a version (1), the file's device and inode when it was
// packed (0 when it did not exist) and its absolute path:
//   u16 version, u64 device, u64 inode, u16 path length, path bytes (UTF-8).
// Reading it back names the same path again; a file that has gone while its
// folder stays is accepted by the stream reader, as a spec of a missing file.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Foundation/LinkedList.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/PortFileType.h"

namespace NSRavlin {

class CDirSpec;

// The platform's file spec: the folder holding the item and its
// name, both as the file system spells them.
struct SPosixFileSpec {
  std::string fFolder;  // absolute, links resolved; "/" for the root
  std::string fName;    // empty only for the root folder
  std::string Path() const;
};

// The longest name, in bytes, that the folder at `folder` (absolute) can
// hold; the usual limit when the folder cannot tell (it does not exist).
size_t MacMaxNameLengthIn(const std::string& folder);

constexpr uint32_t kPackedFileReferenceMagic = 0xF11E54EC;
constexpr int kMaxFileNameLength = 128;      // ValidateFileName
constexpr int kMaxSpecNameLength = 63;       // GetFileNameWithExtension
constexpr int kMaxExtensionWithDotLength = 8;

class CFileSpec : public CABCMediaSpec {
 public:
  CFileSpec();  // no file: empty folder and name
  explicit CFileSpec(const SPosixFileSpec& spec);
  CFileSpec(const CFileSpec& other);
  CFileSpec& operator=(const CFileSpec& other);
  explicit CFileSpec(CMedia* media);               // reads a packed reference
  explicit CFileSpec(const unsigned char* packed);  // unpacks one
  ~CFileSpec() override;

  // A spec of a file given by its path on disk (UTF-8): the platform's entry
  // for names from outside (command line, dropped files, dialogs).
  static CFileSpec MacFromPath(const std::string& path);

  void Write(CMedia* media) const;
  int32_t Pack(unsigned char** buffer) const;  // new[] buffer, n + 8 bytes
  void Unpack(const unsigned char* packed);

  static bool ValidateFileName(const char* name);
  void SetFileNameWithExtension(const char* name);
  void GetFileNameWithExtension(char* name) const;  // at most 63 characters
  void GetFileNameOnly(char* name) const;           // the same text
  void GetUserFriendlyFileName(char* name) const;   // the same text

  static void ExtractExtension(const char* fileNameWithExtension, char* extension);
  static void FilenameWithExtensionToParts(const char* fileNameWithExtension, char* nameOnly, char* extension);

  bool IsEqual(const CFileSpec* other) const;
  static bool MacAreFSSpecsEqual(const SPosixFileSpec* a, const SPosixFileSpec* b);
  void MacGetFSSpec(SPosixFileSpec* spec) const { *spec = fMacFSSpec; }
  int16_t MacGetVolumeID() const;  // the folder's device, folded to 16 bits
  int32_t MacGetDirID() const;     // the folder's inode, low 32 bits
  std::string MacGetPath() const { return fMacFSSpec.Path(); }

  bool DoesFileExist() const;
  void DeletePhysicalFile() const;  // a missing file is fine; XFileLocked when read-only
  void Resolve();                   // follows symbolic links to the final target
  CUnknownFileType GetFileType() const;  // empty: files carry no type codes here
  CFileCreator MacGetCreator() const;    // empty as well
  void MacGetVolumeName(char* name) const;
  class CFileInfo* GetFileInfo() const;
  void SetFileInfo(const class CFileInfo* info);

  CMedia* CreateMedia() const override;
  CFileSpec* Clone() const override;
  bool DebugValidate() const { return true; }

 private:
  friend class CDirSpec;
  SPosixFileSpec fMacFSSpec;
};

class CFileInfo {
 public:
  CFileInfo();
  CFileSpec* CreateFileSpec(const CDirSpec* dir) const;
  CDirSpec* CreateDirSpec(const CDirSpec* dir) const;

  char fFileNameWithExtension[kMaxFileNameLength + 1];
  CUnknownFileType fFileType;
  uint32_t fCreationDate;      // seconds since 1 January 1904, local time
  uint32_t fModificationDate;  // the same
  bool fInvisibleFlag;
  bool fIsDirectoryFlag;
  int32_t fFileSize;
  int32_t fResourceForkSize;
  CFileCreator fCreator;
};

class CDirSpec {
 public:
  explicit CDirSpec(const SPosixFileSpec& spec);
  CDirSpec(const CDirSpec& other) = default;
  CDirSpec& operator=(const CDirSpec& other) = default;
  explicit CDirSpec(CMedia* media);
  virtual ~CDirSpec();

  static CDirSpec MacFromPath(const std::string& path);

  void Write(CMedia* media) const;
  bool IsEqual(const CDirSpec* other) const;
  int32_t MacGetDirID() const;
  int32_t MacGetParentDirID();
  int16_t MacGetVolumeID() const;
  void MacGetFSSpec(SPosixFileSpec* spec) const { *spec = fMacFSSpec; }
  std::string MacGetPath() const { return fMacFSSpec.Path(); }
  void GetDirectoryName(char* name) const;

  void GoDownTree(const char* name);
  void GoUpTree();
  CFileSpec* BuildFileSpecForFileInDir(const char* name) const;
  CDirSpec* CreatePhysicalDirectory(const char* name) const;
  bool DoesDirItemExist(const char* name) const;
  // Renames the item `from` of this folder to `to`; an item of that name
  // already there, or any other failure, raises XFile (nothing is replaced).
  void MacRenameItem(const char* from, const char* to) const;
  bool MacGetFileInfoByIndex(uint32_t index, CFileInfo** info);
  // The names of the folder's items, in the order of MacGetFileInfoByIndex:
  // one listing serves a whole scan.
  std::vector<std::string> MacListItemNames() const;
  // A new info of the item `name` of such a listing; false when the item
  // has gone since. Any other failure raises XFile.
  bool MacGetFileInfoOfItem(const std::string& name, CFileInfo** info) const;

  static CDirSpec* NewParentDirForFile(const CFileSpec* file);
  static CDirSpec* NewFromCurrentDirectory();
  static CDirSpec* NewFromDesktopFolder();     // $XDG_DESKTOP_DIR, else ~/Desktop; not created
  static CDirSpec* NewFromPreferenceFolder();  // $XDG_CONFIG_HOME, else ~/.config; created
  static CFileSpec* NewFromPreferenceFolder(const char* fileName);
  static CDirSpec* NewFromTemporaryFolder();
  static CDirSpec* MacNewFromExtensionFolder();
  // 'pref', 'temp', 'desk', 'extn' and 'macs' (the system's root folder).
  static CDirSpec* MacNewFromSpecialFolder(uint32_t type);
  static CDirSpec* NewFromVolumeIndex(uint16_t index);  // 0: the root; others XFile

 private:
  SPosixFileSpec fMacFSSpec;
};

// The folder is listed once, at the first step: each step then costs one
// item, and items added or removed during the scan do not move the others.
// An item gone since the listing is passed over.
class CDirScanner {
 public:
  explicit CDirScanner(CDirSpec* dir) : fDirSpec(dir) {}
  CFileInfo* CreateFileInfoAndStepToNext();

 private:
  uint32_t fIndex = 0;  // wide enough for any folder
  CDirSpec* fDirSpec;
  std::vector<std::string> fNames;
  bool fListed = false;
};

class CVolumeInfo {
 public:
  enum EVolumeType { kFloppy = 10, kFixedHD = 11, kRemovableHD = 12, kCDROM = 13, kNetwork = 14, kUnknown = 15 };
  CVolumeInfo();
  static CVolumeInfo* CreateBootVolumeInfo();
  static bool CreateEnumVolumeInfo(uint16_t index, CVolumeInfo** info);
  static bool GetVolumeType(uint16_t index, EVolumeType* type);

  bool fMediaInsertedFlag;
  bool fLockedByHWFlag;
  char fVolumeName[129];
  char fFileSystemName[11];
  uint32_t fTotalBlockCount;
  uint32_t fFreeBlockCount;
  uint32_t fCreationDate;
  uint32_t fModificationDate;
  uint32_t fTotalFileCount;
  uint32_t fTotalFolderCount;
};

// An ordered list of file specs that it owns.
class CFileSpecList : public CLinkedList<CFileSpec*> {
 public:
  CFileSpecList();
  CFileSpecList(const CFileSpecList& other);
  CFileSpecList& operator=(const CFileSpecList& other);
  ~CFileSpecList() override;
  void DeleteAll();
};

// Dates in seconds since 1 January 1904, local time.
uint32_t GetNowDate();
void PackDate(uint32_t date, unsigned char* out);  // 8 bytes
uint32_t UnpackDate(const unsigned char* in);

}  // namespace NSRavlin
