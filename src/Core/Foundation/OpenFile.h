#pragma once
// A byte stream over a file: opened for reading, or created fresh for
// writing.
//
// A file created for writing is first written to a temporary file in the
// same folder and renamed over the old one only when the stream is closed
// after a complete write, so a failed save (disk full, a write error, an
// exception while writing) never loses the old file: it stays whole and the
// temporary file is removed.

#include <cstdint>
#include <string>

#include "Core/Foundation/Media.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"

namespace NSRavlin {

class COpenFile : public CMedia {
 public:
  explicit COpenFile(const CFileSpec* spec);  // opens for reading
  COpenFile(const CFileSpec* spec, const CFileCreator* creator, const CFileType* type);  // creates
  ~COpenFile() override;  // Close, or discards an unfinished write when an exception passes

  void Create(const CFileSpec* spec, const CFileCreator* creator, const CFileType* type);
  void Open(const CFileSpec* spec);
  // Ends the stream; a file being written replaces the old one now. A
  // failure to put it in place raises XWrite (the old file stays).
  void Close();
  void CloseAndDelete(const CFileSpec* spec);
  bool IsOpen() const { return fMacFileRefNum >= 0; }

  bool DebugValidate() const override;
  void Read(int32_t count, void* buffer) override;
  void Write(int32_t count, const void* buffer) override;
  int32_t GetPos() const override;
  void SetPos(int32_t position) override;
  int32_t GetSize() const override;

  static int32_t GetFileSize(const CFileSpec* spec);
  static void SaveFile(const CFileSpec* spec, const CFileCreator* creator, const CFileType* type,
                       const unsigned char* data, int32_t size);
  static void LoadFile(const CFileSpec* spec, unsigned char* buffer, int32_t size);
  static CMemoryMedia* LoadFile(const CFileSpec* spec);  // XRead for an empty file

 private:
  void Discard();  // drops an unfinished write; the old file stays

  int fMacFileRefNum = -1;      // the descriptor; -1 when closed
  std::string fTemporaryPath;   // while writing: the file being written
  std::string fTargetPath;      // while writing: the file it will replace
  bool fWriteFailed = false;    // a write failed: never put this file in place
  int fUncaughtAtOpen = 0;      // exceptions in flight when the stream was made
};

}  // namespace NSRavlin
