/*
 * Turns a decimal string id into text: the id is split, the getter for its kind picks the resource
 * type, and the string manager finds or loads that resource and copies one entry out. A resource
 * is read and parsed in its constructor into a table of separately allocated texts, then stays in
 * the manager's list until Flush. The getters need gStringMgr to be set; until then they report
 * and give an empty text. A resource that cannot be loaded is signalled by an exception, a bad
 * kind or index only by an assertion.
 */
#include "Core/Foundation/StringResource.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/PosixResourceFile.h"

namespace NSRavlin {

namespace {

constexpr int32_t kKindFactor = 100000000;
constexpr int kMaxIndexDigits = 10;
constexpr uint8_t kPlainKind = 4, kAlertKind = 5, kMenuKind = 6;

// Shared body of the three getters. The three line numbers are the diagnostics each getter reports
// for the id -1, a wrong kind and a missing manager. A wrong kind is reported but not refused: the
// lookup goes on with the caller's type, not the one the id names.
void GetKindString(int32_t id, uint8_t kind, const char* type, char* text, int32_t maxLength, unsigned int lineID,
                   unsigned int lineKind, unsigned int lineManager) {
  // Cleared before the first check, so each early return leaves an empty text.
  if (text) text[0] = 0;
  if (id == -1) {
    _Assert("StringResource", lineID);
    return;
  }
  uint8_t foundKind = 0;
  uint16_t resourceID = 0, index = 0;
  SplitID(id, &foundKind, &resourceID, &index);
  if (foundKind != kind) _Assert("StringResource", lineKind);
  if (!CStringManager::gStringMgr) {
    _Assert("StringResource", lineManager);
    return;
  }
  CStringManager::gStringMgr->GetString(type, int16_t(resourceID), index, text, maxLength);
}

}  // namespace

CStringManager* CStringManager::gStringMgr = nullptr;

// Example: 400128012 gives kind 4 and rest 128012, hence resource 128 and index 12. If one of the
// output pointers is null, none of them is written.
void SplitID(int32_t id, uint8_t* kind, uint16_t* resourceID, uint16_t* index) {
  if (id == -1) _Assert("StringResource", 29);
  if (!kind) _Assert("StringResource", 30);
  if (!resourceID) _Assert("StringResource", 31);
  if (!index) _Assert("StringResource", 32);
  if (!kind || !resourceID || !index) return;
  *kind = uint8_t(id / kKindFactor);
  const int32_t rest = id - int32_t(*kind) * kKindFactor;
  *resourceID = uint16_t(rest / 1000);
  *index = uint16_t(rest % 1000);
}

void GetMaxedResourceString(int32_t id, char* text, int32_t maxLength) {
  GetKindString(id, kPlainKind, "RSTR", text, maxLength, 64, 71, 72);
}

void GetAlertString(int32_t id, char* text, int32_t maxLength) {
  GetKindString(id, kAlertKind, "RALR", text, maxLength, 77, 84, 85);
}

void GetMenuScriptString(int32_t id, char* text, int32_t maxLength) {
  GetKindString(id, kMenuKind, "RMNU", text, maxLength, 91, 98, 99);
}

// ---------------------------------------------------------------------------
CStringResource::CStringResource(const char* type, int16_t id) : fResourceID(id) {
  std::fill(std::begin(fLoadedStrings), std::end(fLoadedStrings), nullptr);
  fName[0] = 0;
  // fName has five bytes, so four characters and the zero are the most that strcpy below may copy.
  if (!type || std::strlen(type) > 4) {
    _Assert("StringResource", 111);
    throw XNotFound();
  }
  std::strcpy(fName, type);
  std::unique_ptr<CMedia> media;
  try {
    // The resource file object lives only for this block, while the media outlives it and is read
    // below.
    COpenResourceFile resources(MacGetApplicationResFile());
    media.reset(resources.Read(fName, fResourceID));
  } catch (const XFileNotFound&) {
    throw XNotFound();  // no resource file: the resource is missing all the same
  }
  const int32_t size = media->GetSize();
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(size)]);
  media->SetPos(0);
  media->Read(size, bytes.get());
  Parse(bytes.get(), size);
}

CStringResource::~CStringResource() { Dispose(); }

// Nulling each slot makes a second call harmless: the destructor may follow an explicit Dispose,
// and lookups then find no entry.
void CStringResource::Dispose() {
  for (char*& entry : fLoadedStrings) {
    delete[] entry;
    entry = nullptr;
  }
}

// Converts the index and stores a zero-terminated copy of the text, which Dispose later deletes.
// The caller's buffer is not kept, so Parse can reuse it for the next entry.
void CStringResource::StoreEntry(const char* indexText, const char* text, int32_t length,
                                 unsigned int duplicateLine) {
  if (!indexText[0]) {
    _Assert("StringResource", 250);
    return;
  }
  // An index has at most 10 digits, so it fits in 64 bits.
  unsigned long long index = 0;
  // "0012" ends as 12, so it competes with "12" for the same slot.
  for (const char* p = indexText; *p; ++p) index = index * 10 + unsigned(*p - '0');
  if (index >= unsigned(kStringResourceEntryCount)) {
    // No slot for it, and no id can ask for it.
    _Assert("StringResource", 251);
    return;
  }
  if (fLoadedStrings[index]) {
    _Assert("StringResource", duplicateLine);  // the first definition wins
    return;
  }
  char* copy = new char[size_t(length) + 1];
  std::memcpy(copy, text, size_t(length));
  copy[length] = 0;
  fLoadedStrings[index] = copy;
}

// A state machine over the raw bytes. For "12 {A}" the digits fill indexText, the blank returns to
// kUnknown with the index kept, the brace leads to kFoundBrace, 'A' starts the text, and the
// closing brace stores it in slot 12.
void CStringResource::Parse(const unsigned char* bytes, int32_t size) {
  EParseState state = kUnknown;
  char indexText[kMaxIndexDigits + 1] = {0};
  int indexLength = 0;
  // Room for the longest text; StoreEntry gets the length separately and adds the zero to its own
  // copy.
  std::unique_ptr<char[]> text(new char[kMaxResourceStringLength + 1]);
  int32_t textLength = 0;

  // Appends to the text; a text that is full is stored as it is and the rest
  // of it is read as if between entries.
  auto append = [&](char c) {
    if (textLength >= kMaxResourceStringLength) {
      _Assert("StringResource", 259);
      StoreEntry(indexText, text.get(), textLength, 263);
      state = kUnknown;
      return;
    }
    text[textLength++] = c;
  };

  for (int32_t i = 0; i < size; ++i) {
    const char c = char(bytes[i]);
    const bool isDigit = c >= '0' && c <= '9';
    switch (state) {
      case kUnknown:
        if (c == '{') {
          state = kFoundBrace;
        } else if (isDigit) {
          // Only a new run of digits replaces the index; storing an entry does not clear it. In
          // "12 {A} {B}" the second text is therefore offered to index 12 again and reported as a
          // duplicate.
          indexText[0] = c;
          indexText[1] = 0;
          indexLength = 1;
          state = kIndex;
        }
        break;
      case kIndex:
        if (isDigit) {
          if (indexLength >= kMaxIndexDigits) {
            _Assert("StringResource", 209);
            state = kUnknown;
          } else {
            indexText[indexLength++] = c;
            indexText[indexLength] = 0;
          }
        } else {
          state = c == '{' ? kFoundBrace : kUnknown;
        }
        break;
      case kFoundBrace:
        if (c == '{') {
          state = kComment;
        } else if (indexLength == 0) {
          _Assert("StringResource", 229);
          state = kComment;
        } else {
          // This is how a text can begin with a closing brace: "5 {}}" stores "}" in slot 5.
          text[0] = c;  // always taken literally
          textLength = 1;
          state = kString;
        }
        break;
      case kComment:
        if (c == '}') state = kUnknown;
        break;
      case kString:
        if (c == '}') {
          StoreEntry(indexText, text.get(), textLength, 252);
          state = kUnknown;
        } else if (c == '\r' || c == '\n' || c == '\t') {
          // dropped: a text may be laid out over several lines
        } else if (c == '\\') {
          if (i + 1 < size) {
            // Advancing i consumes the escaped character too, so a brace after a backslash does
            // not end the text. An escape other than "\r" is reported and both characters are
            // dropped.
            const char next = char(bytes[++i]);
            if (next == 'r') {
              append('\r');
            } else {
              _Assert("StringResource", 279);
            }
          }
        } else {
          append(c);
        }
        break;
    }
  }
  // Digits at the very end of the data also count as unfinished, because only a following
  // character leaves kIndex.
  if (state != kUnknown) _Assert("StringResource", 304);  // an unfinished entry is dropped
}

bool CStringResource::Identify(const char* type, int16_t id) const {
  return type && id == fResourceID && AreLowerCaseStringsEqual(type, fName);
}

bool CStringResource::DebugDoesExist(uint16_t index) const {
  return index < kStringResourceEntryCount && fLoadedStrings[index] != nullptr;
}

// Size the buffer for maxLength characters plus the terminating zero, as DebugScanResourceType
// does. A maxLength above 3000 is reported and then reduced, not refused.
void CStringResource::GetString(uint16_t index, char* text, int32_t maxLength) const {
  if (!text) return;
  text[0] = 0;
  if (index >= kStringResourceEntryCount) {
    _Assert("StringResource", 161);
    return;
  }
  if (!fLoadedStrings[index]) {
    _Assert("StringResource", 162);
    return;
  }
  if (maxLength > kMaxResourceStringLength) _Assert("StringResource", 163);
  CopyChars(text, fLoadedStrings[index], std::min(maxLength, kMaxResourceStringLength));
}

// ---------------------------------------------------------------------------
CStringManager::~CStringManager() { Flush(); }

// Loads on the first request and answers later ones from the list. A failed load adds nothing to
// the list, so the next request tries again. The caller gets an empty text and the original
// exception.
void CStringManager::GetString(const char* type, int16_t id, uint16_t index, char* text, int32_t maxLength) {
  CStringResource* resource = FindStringResource(type, id);
  if (!resource) {
    try {
      resource = LoadResource(type, id);
    } catch (...) {
      _Assert("StringResource", 376);
      if (text) text[0] = 0;
      throw;
    }
  }
  resource->GetString(index, text, maxLength);
}

// A linear search. The list keeps ownership of the result, which stays valid only until Flush.
CStringResource* CStringManager::FindStringResource(const char* type, int16_t id) const {
  if (!type) {
    _Assert("StringResource", 341);
    return nullptr;
  }
  for (CLinkedListTemplate<CStringResource*>::Iterator it(&fResourceList); !it.IsAtEnd(); it++) {
    CStringResource* resource = fResourceList.GetAt(it);
    if (resource->Identify(type, id)) return resource;
  }
  return nullptr;
}

// Does not look for a resource already in the list, so call FindStringResource first. The
// unique_ptr keeps ownership until the insertion has succeeded; the list owns the object from then
// on.
CStringResource* CStringManager::LoadResource(const char* type, int16_t id) {
  std::unique_ptr<CStringResource> resource(new CStringResource(type, id));
  fResourceList.TailInsert(resource.get());
  return resource.release();
}

void CStringManager::Flush() {
  while (!fResourceList.IsEmpty()) {
    delete fResourceList.GetHead();
    fResourceList.HeadRemove();
  }
}

// Asks the resource file on each call and ignores the list of loaded resources.
bool CStringManager::DoesExist(const char* type, int16_t id) {
  COpenResourceFile resources(MacGetApplicationResFile());
  return resources.DoesExist(type, id);
}

// Loads each resource with an id from 0 to 15999 and copies out its entries, so that parsing
// reports malformed ones. The resources are local objects and never enter the manager's list.
void CStringManager::DebugScanResourceType(const char* type) {
  char text[kMaxResourceStringLength + 1];
  for (int16_t id = 0; id < 16000; ++id) {
    if (!DoesExist(type, id)) continue;
    CStringResource resource(type, id);
    for (uint16_t index = 0; index < kStringResourceEntryCount; ++index) {
      if (resource.DebugDoesExist(index)) resource.GetString(index, text, kMaxResourceStringLength);
    }
  }
}

// The caller owns the result and must delete it. A missing resource is reported first, then the
// constructor is still run.
CStringResource* CStringManager::DebugLoadStringResource(const char* type, int16_t id) {
  if (!DoesExist(type, id)) _Assert("StringResource", 447);
  return new CStringResource(type, id);
}

}  // namespace NSRavlin
