#pragma once
// An open resource file (the application's own, wrapped and never closed, or
// another file, opened and closed by this object) and one resource seen as a
// file spec and a stream.
//
// The version resource 'vers' 1: BCD major; minor and revision nibbles;
// stage (0x20 development, 0x40 alpha, 0x60 beta, 0x80 release); internal
// revision; region (2 bytes); short version text and long version text,
// each a length byte and its characters.

#include <cstdint>

#include "Core/Foundation/Media.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/Version.h"

namespace NSRavlin {

class COpenResourceFile {
 public:
  explicit COpenResourceFile(int16_t refNum);  // wraps an open file; never closes it
  explicit COpenResourceFile(const CFileSpec* spec);
  ~COpenResourceFile();
  COpenResourceFile(const COpenResourceFile&) = delete;
  COpenResourceFile& operator=(const COpenResourceFile&) = delete;

  int16_t MacGetRefNum() const { return fRefNum; }
  bool DoesExist(const char* type, int16_t id) const;
  int32_t GetSize(const char* type, int16_t id) const;
  CMedia* Read(const char* type, int16_t id);  // a new memory stream; the caller owns it
  void Read(const char* type, int16_t id, unsigned char* buffer, int32_t* size, int32_t maxSize);
  void ReadString(int16_t id, char* text, int32_t maxLength);

  CFileVersion GetFileVersion();
  CRavlinFileVersion GetRavlinFileVersion();
  // A new[] text (the caller releases it) with the short version text, or
  // null when the file has no 'vers' 1; the numbers are left alone then.
  char* MacGetFileVersion(uint16_t* major, uint16_t* minor, uint16_t* revision, uint16_t* internal,
                          CFileVersion::EStage* stage);

 private:
  bool fCloseOnDeleteFlag = false;
  int16_t fRefNum = -1;
};

class CResourceItemSpec : public CFileSpec {
 public:
  CResourceItemSpec(const CFileSpec* file, const char* type, int16_t id);
  ~CResourceItemSpec() override;
  CMedia* CreateMedia() const override;
  CResourceItemSpec* Clone() const override;

  const char* GetResourceType() const { return fResourceType; }
  int16_t GetResourceID() const { return fResourceID; }

 private:
  char fResourceType[5];
  int16_t fResourceID;
};

// One resource as a stream: reading always starts at the resource's start.
class COpenResourceItem : public CMedia {
 public:
  explicit COpenResourceItem(const CResourceItemSpec* spec);
  ~COpenResourceItem() override;

  void Read(int32_t count, void* buffer) override;
  void Write(int32_t count, const void* buffer) override;  // does nothing
  int32_t GetPos() const override { return 0; }
  void SetPos(int32_t) override {}
  int32_t GetSize() const override;

 private:
  char fResourceType[5];
  int16_t fResourceID;
  COpenResourceFile* fOpenResourceFile;
};

}  // namespace NSRavlin
