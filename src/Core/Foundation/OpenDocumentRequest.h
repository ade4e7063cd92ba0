#pragma once
// One queued request to open a document: a file, a folder, or a new
// default document (neither). The application carries requests out from
// its idle pass, one after the other, in the order they came.

#include <cstdint>
#include <memory>

namespace NSRavlin {

class CFileSpec;
class CDirSpec;

class COpenDocumentRequest {
 public:
  enum ERequestType : uint8_t { kOpenDefaultNewDocument = 23, kOpenFile = 24, kOpenFolder = 25 };

  COpenDocumentRequest();
  // Keep copies; assert that the argument is given.
  explicit COpenDocumentRequest(const CFileSpec* file);
  explicit COpenDocumentRequest(const CDirSpec* folder);
  ~COpenDocumentRequest();
  COpenDocumentRequest(const COpenDocumentRequest&) = delete;
  COpenDocumentRequest& operator=(const COpenDocumentRequest&) = delete;

  ERequestType GetType() const;
  // New copies that the caller deletes; assert the matching type.
  CFileSpec* GetFile() const;
  CDirSpec* GetDirectory() const;

 private:
  std::unique_ptr<CFileSpec> fFileSpec;
  std::unique_ptr<CDirSpec> fDirSpec;
};

}  // namespace NSRavlin
