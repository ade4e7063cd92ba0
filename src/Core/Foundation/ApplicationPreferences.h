#pragma once
// The application's recently used documents and the small binary record
// that carries them: a 5-byte version record (0xBC, 1, 0, 0, 0), a count
// byte, then that many packed file references, oldest first.

#include <cstdint>

#include "Core/Foundation/Format.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/Version.h"

namespace NSRavlin {

extern const CVersion kApplicationPreferencesVersion;  // 1.0.0

class CRavlinApplicationPreferences : public CABCFormat {
 public:
  CRavlinApplicationPreferences() = default;
  // Reads a record; XBadFormat for a wrong marker or another major version.
  explicit CRavlinApplicationPreferences(CMedia* media);
  CRavlinApplicationPreferences(const CRavlinApplicationPreferences& other);
  CRavlinApplicationPreferences& operator=(const CRavlinApplicationPreferences& other);
  void Pack(CMedia* media) const override;
  ~CRavlinApplicationPreferences() override = default;

  CFileSpecList fRecentlyUsedDocs;
};

// The list the application keeps: at most 8 entries after any addition, the
// head the oldest, the tail the most recent, each file once. CApplication
// holds one and hands its operations on.
class CRecentlyUsedDocuments {
 public:
  static constexpr uint32_t kMaxCount = 8;

  CRavlinApplicationPreferences GetPreferences();  // drops missing files first
  void SetPreferences(const CRavlinApplicationPreferences& preferences);
  void AddDocumentToRecentlyUsed(const CFileSpec* spec);
  void DeleteAllRecentlyUsedDocuments() { fRecentlyUsedDocList.DeleteAll(); }
  uint16_t CountRecentlyUsedDocs() const;
  CFileSpec* GetRecentlyUsedDoc(uint16_t index) const;  // 0 = oldest; the list keeps it
  bool ValidateRecentlyUsedDoc(uint16_t index) const;   // the file still exists
  bool CheckRecentlyUsedDocs();  // removes entries whose files are gone

 private:
  CFileSpecList fRecentlyUsedDocList;
};

}  // namespace NSRavlin
