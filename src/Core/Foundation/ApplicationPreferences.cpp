/*
 * Keeps a list of file references ordered from oldest to newest and moves it to and from a
 * versioned binary record. Adding a file drops its earlier entry, trims the oldest ones and
 * appends a copy at the tail. The preferences object carries the list between the record and the
 * application, and files that no longer exist are removed before it is handed out. The list holds
 * raw pointers, so each entry taken out is deleted by the code that removed it.
 */
#include "Core/Foundation/ApplicationPreferences.h"

#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"

namespace NSRavlin {

const CVersion kApplicationPreferencesVersion(1, 0, 0);

CRavlinApplicationPreferences::CRavlinApplicationPreferences(CMedia* media) {
  const CVersion version(media);  // XBadFormat for a wrong marker
  if (!version.IsCompatible(kApplicationPreferencesVersion)) throw XBadFormat();
  const unsigned char count = media->ReadByte();
  for (unsigned i = 0; i < count; ++i) {
    auto spec = std::make_unique<CFileSpec>(media);
    // The unique_ptr keeps ownership until the insertion has succeeded, so an exception from the
    // list does not leak the entry.
    fRecentlyUsedDocs.InsertAtTail(spec.get());
    spec.release();
  }
}

CRavlinApplicationPreferences::CRavlinApplicationPreferences(const CRavlinApplicationPreferences& other)
    : CABCFormat(other), fRecentlyUsedDocs(other.fRecentlyUsedDocs) {}

CRavlinApplicationPreferences& CRavlinApplicationPreferences::operator=(const CRavlinApplicationPreferences& other) {
  fRecentlyUsedDocs = other.fRecentlyUsedDocs;
  return *this;
}

void CRavlinApplicationPreferences::Pack(CMedia* media) const {
  const uint32_t count = fRecentlyUsedDocs.CountObjects();
  if (count > 255) _Assert("PortApplication", __LINE__);
  kApplicationPreferencesVersion.Write(media);
  // The count is one byte, so a longer list is cut to its first 255 entries, and the loop below
  // stops at the same number.
  media->WriteByte(static_cast<unsigned char>(count > 255 ? 255 : count));
  uint32_t written = 0;
  for (auto it = fRecentlyUsedDocs.GetStartIterator(); !it.IsAtEnd() && written < 255; it++, ++written) {
    if (!*it) {
      _Assert("PortApplication", __LINE__);
      continue;
    }
    (*it)->Write(media);
  }
}

// ---------------------------------------------------------------------------
CRavlinApplicationPreferences CRecentlyUsedDocuments::GetPreferences() {
  CheckRecentlyUsedDocs();
  CRavlinApplicationPreferences preferences;
  preferences.fRecentlyUsedDocs = fRecentlyUsedDocList;
  return preferences;
}

// The list is taken over untrimmed, so it can exceed kMaxCount until the next addition.
void CRecentlyUsedDocuments::SetPreferences(const CRavlinApplicationPreferences& preferences) {
  fRecentlyUsedDocList = preferences.fRecentlyUsedDocs;
}

void CRecentlyUsedDocuments::AddDocumentToRecentlyUsed(const CFileSpec* spec) {
  // Copied before anything is deleted, because spec may itself point at an entry of this list.
  auto copy = std::make_unique<CFileSpec>(*spec);
  for (auto it = fRecentlyUsedDocList.GetStartIterator(); !it.IsAtEnd(); it++) {
    if ((*it)->IsEqual(copy.get())) {
      CFileSpec* same = *it;
      fRecentlyUsedDocList.RemoveAt(it);
      delete same;
    }
  }
  while (fRecentlyUsedDocList.CountObjects() >= kMaxCount) delete fRecentlyUsedDocList.RemoveHead();
  // At most 7 entries are left here, so the insertion brings the list to 8 at most.
  fRecentlyUsedDocList.InsertAtTail(copy.get());
  copy.release();
}

uint16_t CRecentlyUsedDocuments::CountRecentlyUsedDocs() const {
  return static_cast<uint16_t>(fRecentlyUsedDocList.CountObjects());
}

CFileSpec* CRecentlyUsedDocuments::GetRecentlyUsedDoc(uint16_t index) const {
  if (index >= CountRecentlyUsedDocs()) {
    _Assert("PortApplication", __LINE__);
    return nullptr;
  }
  auto it = fRecentlyUsedDocList.GetStartIterator();
  for (uint16_t i = 0; i < index; ++i) it++;
  return *it;
}

// An index out of range asserts in GetRecentlyUsedDoc and gives false here.
bool CRecentlyUsedDocuments::ValidateRecentlyUsedDoc(uint16_t index) const {
  CFileSpec* spec = GetRecentlyUsedDoc(index);
  return spec && spec->DoesFileExist();
}

bool CRecentlyUsedDocuments::CheckRecentlyUsedDocs() {
  bool removed = false;
  for (auto it = fRecentlyUsedDocList.GetStartIterator(); !it.IsAtEnd(); it++) {
    if (!(*it)->DoesFileExist()) {
      // The pointer is fetched first, since the iterator gives access to the entry only until
      // RemoveAt.
      CFileSpec* gone = *it;
      fRecentlyUsedDocList.RemoveAt(it);
      delete gone;
      removed = true;
    }
  }
  return removed;
}

}  // namespace NSRavlin
