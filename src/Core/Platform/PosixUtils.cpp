/*
 * Gives resources and plain memory one owning form, the heap-allocated handle block, and turns
 * resource error codes into exceptions. Lookups go to the current resource file alone, which
 * CMacResSaver notes and puts back around code that switches it. Resource handles end in
 * MacReleaseResource, while MacDeletePossiblyLockedHandle takes either kind.
 */
#include "Core/Foundation/PosixUtils.h"

#include <cstring>
#include <new>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/PosixResourceFile.h"

namespace NSRavlin {

namespace {

int64_t gLargestFreeBlockForTesting = -1;
// 2^40 exceeds any int32_t request, so the preflight passes unless a test sets a limit.
constexpr int64_t kPlentyOfMemory = int64_t(1) << 40;

// Every path throws, so MacGet1Resource never goes on to use a null result.
void ThrowForResourceError(int16_t error) {
  switch (error) {
    case kMacNoErr:
    case kMacResNotFound:
      throw XNotFound();
    case kMacResFileNotFound:
      throw XFileNotFound();
    case kMacMemFull:
      throw std::bad_alloc();
    default:
      throw XBase();
  }
}

bool CheckType(const char* type) {
  if (!Validate4String(type)) {
    _Assert("MacUtils", __LINE__);
    return false;
  }
  return true;
}

}  // namespace

Handle MacGet1Resource(const char* type, int16_t id) {
  if (!CheckType(type)) throw XNotFound();
  const std::vector<unsigned char>* data = MacFindResource(MacCurResFile(), PackStringToLong(type), id);
  if (!data) ThrowForResourceError(MacResError());
  Handle h = new CMacHandleBlock;
  // The handle owns a copy, so it stays valid after the resource file closes.
  h->fBytes = *data;
  h->fIsResource = true;
  return h;
}

bool MacDoesResourceExist(const char* resourceType, int16_t id) {
  if (!CheckType(resourceType)) return false;
  const std::vector<unsigned char>* data = MacFindResource(MacCurResFile(), PackStringToLong(resourceType), id);
  if (data) return true;
  const int16_t error = MacResError();
  if (error != kMacNoErr && error != kMacResNotFound && error != kMacResFileNotFound && error != kMacMemFull) {
    _Assert("MacUtils", __LINE__);
  }
  return false;
}

void MacReleaseResource(Handle* h) {
  if (!h || !*h) return;
  if ((*h)->fLocked) (*h)->fLocked = false;
  if (!(*h)->fIsResource) {
    _Assert("MacUtils", __LINE__);
    throw XInternalError();
  }
  delete *h;
  *h = nullptr;
}

Handle MacNewHandle(int32_t size) {
  // Refused before the cast to size_t, which would turn -1 into a huge count.
  if (size < 0) throw std::bad_alloc();
  MacPreflightMemory(size);
  Handle h = new CMacHandleBlock;
  h->fBytes.assign(size_t(size), 0);
  return h;
}

Handle MacNewLockedHandle(int32_t size) {
  Handle h = MacNewHandle(size);
  MacLockHandle(h);
  return h;
}

// An empty block throws like a null handle, so MacNewHandle(0) yields a handle whose size cannot
// be asked.
int32_t MacGetHandleSize(Handle h) {
  if (!h || h->fBytes.empty()) throw XBase();
  return int32_t(h->fBytes.size());
}

bool MacIsHandleLocked(Handle h) { return h && h->fLocked; }

void MacLockHandle(Handle h) {
  // Locks do not nest: a second lock asserts, and one unlock clears the flag.
  if (!h || h->fLocked) _Assert("MacUtils", __LINE__);
  if (h) h->fLocked = true;
}

void MacUnlockHandle(Handle h) {
  if (!h || !h->fLocked) _Assert("MacUtils", __LINE__);
  if (h) h->fLocked = false;
}

void MacDeletePossiblyLockedHandle(Handle* h) {
  if (!h) {
    _Assert("MacUtils", __LINE__);
    return;
  }
  delete *h;
  *h = nullptr;
}

int64_t MacGetLargestFreeBlock() {
  return gLargestFreeBlockForTesting < 0 ? kPlentyOfMemory : gLargestFreeBlockForTesting;
}

void MacSetLargestFreeBlockForTesting(int64_t bytes) { gLargestFreeBlockForTesting = bytes; }

void MacPreflightMemory(int32_t memorySize) {
  if (MacGetLargestFreeBlock() < memorySize) throw std::bad_alloc();
}

CMacResSaver::CMacResSaver() : fPrefResRef(MacCurResFile()) {}

CMacResSaver::~CMacResSaver() {
  // A negative number means no file was current. MacUseResFile also overwrites the last error, so
  // read MacResError before this runs.
  if (fPrefResRef >= 0) MacUseResFile(fPrefResRef);
}

}  // namespace NSRavlin
