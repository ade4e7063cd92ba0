#pragma once
// Every user-visible text is addressed by one decimal string id:
//   kind * 100000000 + resource id * 1000 + index (index 0 to 999)
// kind 4: 'RSTR' plain texts, 5: 'RALR' alert scripts, 6: 'RMNU' menu scripts.
// -1 means "no string" everywhere and is never split.
//
// A text resource holds numbered entries: "12 {Open patch}". The index is the
// last run of digits before the brace; "{{" opens a comment up to the next
// '}'; in a text, "\r" stands for a carriage return, CR, LF and tab are
// dropped, and the first character after the brace is always taken literally.
// Malformed text is reported by assertion and skipped; the first definition
// of an index wins. (The resource compiler refuses malformed texts, so this
// happens only with resources made otherwise.)
//
// Main thread only.

#include <cstdint>

#include "Core/Foundation/LinkedListTemplate.h"

namespace NSRavlin {

constexpr int kStringResourceEntryCount = 1000;
constexpr int32_t kMaxResourceStringLength = 3000;

void SplitID(int32_t id, uint8_t* kind, uint16_t* resourceID, uint16_t* index);
void GetMaxedResourceString(int32_t id, char* text, int32_t maxLength);  // kind 4
void GetAlertString(int32_t id, char* text, int32_t maxLength);          // kind 5
void GetMenuScriptString(int32_t id, char* text, int32_t maxLength);     // kind 6

class CStringResource {
 public:
  enum EParseState { kUnknown = 0, kIndex = 1, kComment = 2, kString = 3, kFoundBrace = 4 };

  // Loads and parses the resource from the application's resource file;
  // XNotFound when it has no such resource.
  CStringResource(const char* type, int16_t id);
  ~CStringResource();
  CStringResource(const CStringResource&) = delete;
  CStringResource& operator=(const CStringResource&) = delete;

  bool Identify(const char* type, int16_t id) const;  // type ignoring case
  bool DebugDoesExist(uint16_t index) const;
  // Copies the entry cut to min(maxLength, 3000) characters; a missing
  // entry is reported and gives an empty text.
  void GetString(uint16_t index, char* text, int32_t maxLength) const;
  void Dispose();

 private:
  void Parse(const unsigned char* bytes, int32_t size);
  // `duplicateLine` is the diagnostic line that reports an index given twice.
  void StoreEntry(const char* indexText, const char* text, int32_t length, unsigned int duplicateLine);

  char* fLoadedStrings[kStringResourceEntryCount];
  char fName[5];
  int16_t fResourceID;
};

class CStringManager {
 public:
  CStringManager() = default;
  ~CStringManager();
  CStringManager(const CStringManager&) = delete;
  CStringManager& operator=(const CStringManager&) = delete;

  void GetString(const char* type, int16_t id, uint16_t index, char* text, int32_t maxLength);
  CStringResource* FindStringResource(const char* type, int16_t id) const;
  CStringResource* LoadResource(const char* type, int16_t id);
  void Flush();

  static bool DoesExist(const char* type, int16_t id);
  static void DebugScanResourceType(const char* type);
  static CStringResource* DebugLoadStringResource(const char* type, int16_t id);

  // The one manager; the application creates it while it initialises.
  static CStringManager* gStringMgr;

 private:
  CLinkedListTemplate<CStringResource*> fResourceList;
};

}  // namespace NSRavlin
