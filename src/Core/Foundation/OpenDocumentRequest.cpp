/*
 * Holds private copies of a file or folder spec and derives the request's type from which one is
 * set, so no separate type field can disagree with them. The getters check that type first and
 * hand out fresh copies.
 */
#include "Core/Foundation/OpenDocumentRequest.h"

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortFile.h"

namespace NSRavlin {

COpenDocumentRequest::COpenDocumentRequest() = default;

COpenDocumentRequest::COpenDocumentRequest(const CFileSpec* file) {
  if (file == nullptr) {
    _Assert(__FILE__, __LINE__);
    // Leaves both pointers empty, so GetType reports a new default document.
    return;
  }
  fFileSpec = std::make_unique<CFileSpec>(*file);
}

COpenDocumentRequest::COpenDocumentRequest(const CDirSpec* folder) {
  if (folder == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fDirSpec = std::make_unique<CDirSpec>(*folder);
}

// Defined here because unique_ptr needs the complete spec types to delete them, and the header
// only declares them.
COpenDocumentRequest::~COpenDocumentRequest() = default;

COpenDocumentRequest::ERequestType COpenDocumentRequest::GetType() const {
  if (fFileSpec) {
    if (fDirSpec) _Assert(__FILE__, __LINE__);
    return kOpenFile;
  }
  if (fDirSpec) return kOpenFolder;
  return kOpenDefaultNewDocument;
}

CFileSpec* COpenDocumentRequest::GetFile() const {
  if (GetType() != kOpenFile) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return new CFileSpec(*fFileSpec);
}

CDirSpec* COpenDocumentRequest::GetDirectory() const {
  if (GetType() != kOpenFolder) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return new CDirSpec(*fDirSpec);
}

}  // namespace NSRavlin
