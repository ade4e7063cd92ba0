#pragma once
// The lowest layer of the framework's platform half for resources, memory
// blocks ("handles") and small scoped state, with the framework's error rules.
// Drawing ports, colours and rectangles live with the raster (Core/Qt*).
//
// Main thread only.

#include <cstdint>
#include <vector>

namespace NSRavlin {

// A relocatable block: its bytes and its lock bit. A resource's block holds
// a copy of the resource and is given back with MacReleaseResource.
struct CMacHandleBlock {
  std::vector<unsigned char> fBytes;
  bool fLocked = false;
  bool fIsResource = false;
};
using Handle = CMacHandleBlock*;

// Resources of the current resource file; the type is four characters.
// Missing: XNotFound (XFileNotFound when no file is open); never null.
Handle MacGet1Resource(const char* type, int16_t id);
bool MacDoesResourceExist(const char* resourceType, int16_t id);
void MacReleaseResource(Handle* h);  // unlocks, frees, nulls; null does nothing

Handle MacNewHandle(int32_t size);  // zero-filled; std::bad_alloc when it cannot be had
Handle MacNewLockedHandle(int32_t size);
int32_t MacGetHandleSize(Handle h);  // XBase for a size of 0
bool MacIsHandleLocked(Handle h);
void MacLockHandle(Handle h);
void MacUnlockHandle(Handle h);
void MacDeletePossiblyLockedHandle(Handle* h);

// std::bad_alloc when no free block of `memorySize` bytes can be had. Memory
// here is plenty; tests set what the largest free block is.
void MacPreflightMemory(int32_t memorySize);
int64_t MacGetLargestFreeBlock();
void MacSetLargestFreeBlockForTesting(int64_t bytes);  // negative: plenty again

// Keeps the current resource file for its lifetime and makes it current again.
class CMacResSaver {
 public:
  CMacResSaver();
  ~CMacResSaver();
  CMacResSaver(const CMacResSaver&) = delete;
  CMacResSaver& operator=(const CMacResSaver&) = delete;

 private:
  int16_t fPrefResRef;
};

// A disk-inserted event's details, filled by the application.
class CMacDiskMountInfo {
 public:
  CMacDiskMountInfo() { fVolumeName[0] = 0; }
  uint32_t fMessage = 0;
  int16_t fErr = 0;
  uint16_t fDriveNumber = 0;
  char fVolumeName[28];
  int16_t fVolumeRefNum = 0;
};

}  // namespace NSRavlin
