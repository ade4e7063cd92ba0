/*
 * Joins two processes, a device and a panel, through a named shared memory block with one ring of
 * length-prefixed records for each direction. A send puts a record into a private staging ring;
 * driving the buffer moves it into the shared ring once that ring's lock is free, and the other
 * end reads it there. The device creates the block, a panel connects by holding its mutex, and
 * buffers are made from an open port and destroyed before it. The classes at the end lay numbered
 * reader and writer pairs over their own shared memory, with the roles swapped between the two
 * ends.
 */
#include "Core/Foundation/ComPort.h"

#include <time.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/PortString.h"

namespace NSRavlin {

namespace {

// Each kind of block, port and buffer has its own pair of markers and is accepted only while both
// match. Destroying one zeroes it, so the markers go as well.
constexpr uint32_t kBlockMagic1 = 0x10F2960C;
constexpr uint32_t kBlockMagic2 = 0x8390128A;
constexpr uint32_t kSafetyPad = 0x2103A71E;
constexpr uint32_t kServerPortMagic3 = 0x1FB092AC, kServerPortMagic4 = 0x60004A24;
constexpr uint32_t kClientPortMagic7 = 0x020FE951, kClientPortMagic8 = 0x901CB436;
constexpr uint32_t kServerBufferMagic5 = 0xFF41E309, kServerBufferMagic6 = 0xABAB3402;
constexpr uint32_t kClientBufferMagic9 = 0x6F30A81D, kClientBufferMagic10 = 0x9078CA57;

// The other process writes the block too: a broken invariant is reported
// and the operation refused, never trusted and never fatal.
void ReportInvariant(unsigned int line) {
  std::printf("%s:%u: failed assertion\n", "ComPort", line);
  // Flushed at once, so that the report is not lost in a buffer if the process ends abruptly.
  std::fflush(stdout);
}
// A macro, so that __LINE__ names the failed check and not a line inside ReportInvariant.
#define INVARIANT_FAILED() ReportInvariant(__LINE__)

// Numbers in the block are big-endian and handled byte by byte, which needs no alignment and gives
// the same layout on every machine.
uint32_t Get32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Put32(unsigned char* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// Accepts exactly four ASCII letters: "Abcd" passes, "Ab1d" and "Abc" do not.
bool IsValidSignature(const char* signature) {
  if (!signature || std::strlen(signature) != 4) return false;
  for (int i = 0; i < 4; ++i) {
    const char c = signature[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

std::string BlockName(const char* signature) { return SharedObjects::ObjectName("com", signature); }

// Sets bit 0 and looks at its former value: 0 means this caller took the lock. It never waits, so
// callers must deal with a refusal. The acquire here pairs with the release in Unlock, so the new
// holder sees all that the last one wrote.
bool TryLock(unsigned char* lock) { return (__atomic_fetch_or(lock, 1, __ATOMIC_ACQUIRE) & 1) == 0; }
void Unlock(unsigned char* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }
bool IsLocked(unsigned char* lock) { return __atomic_load_n(lock, __ATOMIC_ACQUIRE) != 0; }

bool HasValidMagics(const struct_RWCSharedMemory* block) {
  return Get32(block->fRWCMagic1) == kBlockMagic1 && Get32(block->fRWCMagic2) == kBlockMagic2;
}

SProcessSerialNumber Device(const struct_RWCSharedMemory* block) {
  return SProcessSerialNumber::Unpack(block->fDevicePSN);
}
SProcessSerialNumber Panel(const struct_RWCSharedMemory* block) {
  return SProcessSerialNumber::Unpack(block->fPanelPSN);
}

// --- rings -------------------------------------------------------------------

void InitRing(struct_RWCFIFO* ring) {
  Put32(ring->fReadPos, 0);
  Put32(ring->fWritePos, 0);
  Put32(ring->fSafetyPad, kSafetyPad);
}

// Positions are used as indexes into fBuffer, so they must be checked before a ring written by the
// other process is touched.
bool IsRingSound(const struct_RWCFIFO* ring) {
  return Get32(ring->fReadPos) < uint32_t(kComPortRingSize) && Get32(ring->fWritePos) < uint32_t(kComPortRingSize) &&
         Get32(ring->fSafetyPad) == kSafetyPad;
}

// The mask handles a write position that has wrapped round, and needs a ring size that is a power
// of two. In a ring of 16 bytes, read 14 and write 3 give (3 - 14) & 15 = 5.
int32_t BytesInRing(const struct_RWCFIFO* ring) {
  return int32_t((Get32(ring->fWritePos) - Get32(ring->fReadPos)) & uint32_t(kComPortRingSize - 1));
}

// The 2 is for the length bytes. The comparison is strict because a completely full ring would
// have equal positions and look empty; an empty ring of 16 bytes takes at most 13 data bytes.
bool RecordFits(const struct_RWCFIFO* ring, int32_t length) {
  return BytesInRing(ring) + length + 2 < kComPortRingSize;
}

// Writes one record; the caller has checked that it fits.
void WriteRecord(struct_RWCFIFO* ring, int32_t length, const unsigned char* data) {
  uint32_t at = Get32(ring->fWritePos);
  // The length goes first, high byte before low: 300 is stored as 1 and 44. Each step wraps, so
  // even the length may be split across the end of the ring.
  ring->fBuffer[at] = uint8_t(length >> 8);
  at = (at + 1) % kComPortRingSize;
  ring->fBuffer[at] = uint8_t(length);
  at = (at + 1) % kComPortRingSize;
  for (int32_t i = 0; i < length; ++i) {
    ring->fBuffer[at] = data[i];
    at = (at + 1) % kComPortRingSize;
  }
  // The write position moves last, so the record does not count as present until it is complete.
  Put32(ring->fWritePos, at);
}

// The length of the next record, 0 when the ring is empty; -1 when the ring
// holds no sound record (reported; the ring is then emptied, since nothing
// after a broken length can be found again).
int32_t PeekRecordLength(struct_RWCFIFO* ring) {
  if (!IsRingSound(ring)) {
    INVARIANT_FAILED();
    return -1;
  }
  const int32_t used = BytesInRing(ring);
  if (used == 0) return 0;
  const uint32_t at = Get32(ring->fReadPos);
  const int32_t length = (ring->fBuffer[at] << 8) | ring->fBuffer[(at + 1) % kComPortRingSize];
  // The smallest record is 3 bytes, as Send refuses empty ones. A length reaching past the used
  // bytes would read data that was never written.
  if (used < 3 || length == 0 || length + 2 > used) {
    INVARIANT_FAILED();
    Put32(ring->fReadPos, Get32(ring->fWritePos));
    return -1;
  }
  return length;
}

// The length must come from PeekRecordLength on the same ring with no change in between, and data
// must have room for it. Moving the read position at the end frees the space.
void ReadRecord(struct_RWCFIFO* ring, int32_t length, unsigned char* data) {
  uint32_t at = (Get32(ring->fReadPos) + 2) % kComPortRingSize;
  for (int32_t i = 0; i < length; ++i) {
    data[i] = ring->fBuffer[at];
    at = (at + 1) % kComPortRingSize;
  }
  Put32(ring->fReadPos, at);
}

// Puts the record into the staging ring only; nothing reaches the other process until Drive runs.
// On kComPortResult_BufferFull nothing was stored, and the same record can be sent again after
// driving.
EComPortResult Send(struct_RWCDoubleBufferedFIFO* fifo, unsigned short length, const unsigned char* data) {
  if (!data || length == 0) return kComPortResult_InvalidParameter;
  if (!IsRingSound(&fifo->fFIFO)) {
    INVARIANT_FAILED();
    return kComPortResult_BufferFull;
  }
  if (!RecordFits(&fifo->fFIFO, length)) return kComPortResult_BufferFull;
  WriteRecord(&fifo->fFIFO, length, data);
  return kComPortResult_Success;
}

// Moves whole records, in order, from staging to the shared ring until staging is empty or the
// next one does not fit. kComPortResult_MoreData means records are left and the call should be
// repeated later.
EComPortResult Drive(struct_RWCDoubleBufferedFIFO* fifo) {
  struct_RWCFIFO* staging = &fifo->fFIFO;
  // Nothing to move, so the shared lock is left to the other end.
  if (BytesInRing(staging) == 0) return kComPortResult_Success;
  struct_RWCLockedFIFO* shared = fifo->fLockedFIFO;
  if (!TryLock(&shared->fMutexLock)) return kComPortResult_MoreData;
  if (!IsRingSound(&shared->fFIFO)) {
    INVARIANT_FAILED();
  } else {
    // Large enough for any record, since PeekRecordLength accepts no length beyond the bytes in
    // the ring.
    unsigned char record[kComPortRingSize];
    for (;;) {
      const int32_t length = PeekRecordLength(staging);
      // A record that does not fit stays in staging and holds back those behind it, which keeps
      // the order of sending.
      if (length <= 0 || !RecordFits(&shared->fFIFO, length)) break;
      ReadRecord(staging, length, record);
      WriteRecord(&shared->fFIFO, length, record);
    }
  }
  Unlock(&shared->fMutexLock);
  return BytesInRing(staging) == 0 ? kComPortResult_Success : kComPortResult_MoreData;
}

// Takes at most one record per call. Success with a length of 0 means there is nothing to read
// now, whether the ring is empty, locked by the other end or broken, so callers poll. data must
// have room for the longest record a ring can hold.
EComPortResult Read(struct_RWCLockedFIFO* shared, unsigned short* length, unsigned char* data) {
  if (!length || !data) return kComPortResult_InvalidParameter;
  *length = 0;
  if (!TryLock(&shared->fMutexLock)) return kComPortResult_Success;
  const int32_t n = PeekRecordLength(&shared->fFIFO);
  if (n > 0) {
    ReadRecord(&shared->fFIFO, n, data);
    *length = static_cast<unsigned short>(n);
  }
  Unlock(&shared->fMutexLock);
  return kComPortResult_Success;
}

// --- the published block -------------------------------------------------------

// Maps the block of `signature` when it is a live port; a stale one (wrong
// magics, wrong size, or its device has ended) is withdrawn.
struct_RWCSharedMemory* OpenLiveBlock(const char* signature) {
  const std::string name = BlockName(signature);
  size_t size = 0;
  unsigned char* bytes = SharedObjects::Open(name, &size);
  if (!bytes) return nullptr;
  auto* block = reinterpret_cast<struct_RWCSharedMemory*>(bytes);
  // The size is tested first, because the fields may be read only in a block that is large enough
  // to hold them.
  if (size == size_t(kComPortBlockSize) && HasValidMagics(block) && Device(block).IsRunning()) return block;
  // No first marker and no device yet: the creator may still be at work. Such a block is left
  // alone until it is kSetupSeconds old, then withdrawn like any other stale one.
  bool settingUp = size == size_t(kComPortBlockSize) && Get32(block->fRWCMagic1) == 0 && Device(block).IsNone();
  SharedObjects::Unmap(bytes, size);
  if (!(settingUp && SharedObjects::Age(name) < SharedObjects::kSetupSeconds)) SharedObjects::Withdraw(name);
  return nullptr;
}

// The fixed size is right for every block passed in, as ComPortCreate makes blocks of this size
// and OpenLiveBlock returns no others.
void CloseBlock(struct_RWCSharedMemory* block) {
  SharedObjects::Unmap(reinterpret_cast<unsigned char*>(block), size_t(kComPortBlockSize));
}

bool IsValid(const struct_ComServerPort* port) {
  return port && port->fRWCMagic3 == kServerPortMagic3 && port->fRWCMagic4 == kServerPortMagic4;
}
bool IsValid(const struct_ComClientPort* port) {
  return port && port->fRWCMagic7 == kClientPortMagic7 && port->fRWCMagic8 == kClientPortMagic8;
}
// Follows the pointer to the port as well, so a buffer must be destroyed while its port still
// exists.
bool IsValid(const struct_ComServerIOBuffer* buffer) {
  return buffer && buffer->fRWCMagic5 == kServerBufferMagic5 && buffer->fRWCMagic6 == kServerBufferMagic6 &&
         IsValid(buffer->fDevicePort);
}
bool IsValid(const struct_ComClientIOBuffer* buffer) {
  return buffer && buffer->fRWCMagic9 == kClientBufferMagic9 && buffer->fRWCMagic10 == kClientBufferMagic10 &&
         IsValid(buffer->fPanelPort);
}

// Frees a valid buffer handle of either end and counts it off its port.
template <class TIOBuffer>
EComPortResult DestroyBuffer(TIOBuffer* buffer, uint32_t* openBufferCount) {
  // Reported instead of decremented, as 0 would wrap round to 4294967295. The counter belongs to
  // the port and outlives the buffer deleted below.
  if (*openBufferCount == 0) {
    INVARIANT_FAILED();
  } else {
    --*openBufferCount;
  }
  std::memset(buffer, 0, sizeof *buffer);
  delete buffer;
  return kComPortResult_Success;
}

// The monotonic clock does not jump when the system time is set. Its start is arbitrary, so only
// differences between two calls mean anything.
int32_t NowMS() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int32_t(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

// ---------------------------------------------------------------------------
EComPortResult ComPortDoesExist(const char* signature) {
  if (!IsValidSignature(signature)) return kComPortResult_InvalidSignature;
  struct_RWCSharedMemory* block = OpenLiveBlock(signature);
  if (!block) return kComPortResult_PortNotFound;
  CloseBlock(block);
  return kComPortResult_Success;
}

EComPortResult ComPortCreate(const char* signature, struct_ComServerPort** port) {
  if (!IsValidSignature(signature)) return kComPortResult_InvalidSignature;
  if (!port) return kComPortResult_InvalidParameter;
  *port = nullptr;
  // Besides refusing a second live port, this clears away the block of a device that ended without
  // destroying its port.
  if (ComPortDoesExist(signature) == kComPortResult_Success) return kComPortResult_PortAlreadyExists;

  // The handle is allocated before the block is published, so running out of memory here leaves
  // nothing behind for others to find.
  auto* handle = new (std::nothrow) struct_ComServerPort();
  if (!handle) return kComPortResult_OutOfMemory;
  // The object appears zero-filled; until its magics are written an opener
  // takes it for a port being set up, not for a stale one.
  auto* block = reinterpret_cast<struct_RWCSharedMemory*>(SharedObjects::Create(BlockName(signature),
                                                                                 size_t(kComPortBlockSize)));
  if (!block) {
    delete handle;
    return kComPortResult_OutOfMemory;
  }
  block->fMacSharedMemoryMutex = 1;  // held while the block is set up
  InitRing(&block->fPanelToDeviceFIFO.fFIFO);
  InitRing(&block->fDeviceToPanelFIFO.fFIFO);
  // Openers judge by this process number whether the port is alive, so it must be stored before
  // the markers declare the block ready.
  SProcessSerialNumber::MacGetCurrent().Pack(block->fDevicePSN);
  Put32(block->fRWCMagic2, kBlockMagic2);
  __atomic_thread_fence(__ATOMIC_RELEASE);
  // Written last, behind the fence, so that whoever sees both markers also sees the rings and the
  // device number. The unlock that follows is what lets a panel connect.
  Put32(block->fRWCMagic1, kBlockMagic1);
  Unlock(&block->fMacSharedMemoryMutex);

  handle->fRWCMagic3 = kServerPortMagic3;
  // The signature is kept as an integer; ComPortDestroy turns it back into text to find the
  // block's name.
  handle->fMacGestaltName = PackStringToLong(signature);
  handle->fSharedMemory = block;
  handle->fRWCMagic4 = kServerPortMagic4;
  *port = handle;
  return kComPortResult_Success;
}

EComPortResult ComPortDestroy(struct_ComServerPort* port) {
  if (!IsValid(port)) return kComPortResult_InvalidHandle;
  struct_RWCSharedMemory* block = port->fSharedMemory;
  // Getting the mutex means that no panel is connected, and it is not given back, so none can
  // connect any more. If it is held, only a panel that is still running prevents the destruction;
  // one that has ended does not.
  if (!TryLock(&block->fMacSharedMemoryMutex)) {
    const SProcessSerialNumber panel = Panel(block);
    if (!panel.IsNone() && panel.IsRunning()) return kComPortResult_PortBusy;
  }
  char signature[5];
  ExpandLongToString(port->fMacGestaltName, signature);
  SharedObjects::Withdraw(BlockName(signature));
  // Clearing the block removes its markers, so a process that still has it mapped sees a stale
  // port. The name is withdrawn first, so that new openers do not find the emptied block.
  std::memset(block, 0, size_t(kComPortBlockSize));
  CloseBlock(block);
  std::memset(port, 0, sizeof *port);
  delete port;
  return kComPortResult_Success;
}

// The mutex stands for the connection: free means no panel, held by a running process means
// connected, and held by one that has ended means stale.
EComPortResult ComPortServerCheckConnection(struct_ComServerPort* port) {
  if (!IsValid(port)) return kComPortResult_InvalidHandle;
  struct_RWCSharedMemory* block = port->fSharedMemory;
  if (!IsLocked(&block->fMacSharedMemoryMutex)) return kComPortResult_PortNotConnected;
  const SProcessSerialNumber panel = Panel(block);
  if (panel.IsNone() || !panel.IsRunning()) return kComPortResult_PortStale;
  return kComPortResult_PortConnected;
}

EComPortResult ComPortConnect(const char* signature, struct_ComClientPort** port) {
  if (!IsValidSignature(signature)) return kComPortResult_InvalidSignature;
  if (!port) return kComPortResult_InvalidParameter;
  *port = nullptr;
  // Made before the mutex is taken, so a failed allocation needs no unlocking.
  auto* handle = new (std::nothrow) struct_ComClientPort();
  if (!handle) return kComPortResult_OutOfMemory;
  handle->fRWCMagic7 = kClientPortMagic7;
  handle->fMacGestaltName = PackStringToLong(signature);
  handle->fRWCMagic8 = kClientPortMagic8;
  struct_RWCSharedMemory* block = OpenLiveBlock(signature);
  if (!block) {
    delete handle;
    return kComPortResult_PortNotFound;
  }
  // The mutex is kept until ComPortDisconnect, which limits a port to one panel at a time.
  if (!TryLock(&block->fMacSharedMemoryMutex)) {
    // Held by a panel; one that ended without disconnecting leaves it held,
    // and its port stays busy until the device is restarted.
    CloseBlock(block);
    delete handle;
    return kComPortResult_PortBusy;
  }
  // Lets the device tell a running panel from one that ended with the mutex held.
  SProcessSerialNumber::MacGetCurrent().Pack(block->fPanelPSN);
  handle->fSharedMemory = block;
  *port = handle;
  return kComPortResult_Success;
}

EComPortResult ComPortDisconnect(struct_ComClientPort* port) {
  if (!IsValid(port)) return kComPortResult_InvalidHandle;
  struct_RWCSharedMemory* block = port->fSharedMemory;
  // Must come before the unlock: once the mutex is free another panel may connect and store its
  // number, which a later clear would wipe out.
  std::memset(block->fPanelPSN, 0, sizeof block->fPanelPSN);
  Unlock(&block->fMacSharedMemoryMutex);
  CloseBlock(block);
  std::memset(port, 0, sizeof *port);
  delete port;
  return kComPortResult_Success;
}

EComPortResult ComPortClientCheckConnection(struct_ComClientPort* port) {
  if (!IsValid(port)) return kComPortResult_InvalidHandle;
  struct_RWCSharedMemory* block = port->fSharedMemory;
  // The markers vanish when the device destroys its port; the process check below covers a device
  // that ended without doing so.
  if (!HasValidMagics(block)) return kComPortResult_PortStale;
  const SProcessSerialNumber device = Device(block);
  if (device.IsNone() || !device.IsRunning()) return kComPortResult_PortStale;
  return kComPortResult_PortConnected;
}

EComPortResult ComPortServerIOBufferCreate(struct_ComServerPort* port, struct_ComServerIOBuffer** buffer) {
  if (!IsValid(port)) return kComPortResult_InvalidHandle;
  if (!buffer) return kComPortResult_InvalidParameter;
  auto* b = new (std::nothrow) struct_ComServerIOBuffer();
  if (!b) return kComPortResult_OutOfMemory;
  b->fRWCMagic5 = kServerBufferMagic5;
  b->fDevicePort = port;
  InitRing(&b->fFIFO.fFIFO);
  // The device's staging ring empties into the device-to-panel ring, while ComPortServerRead takes
  // from the opposite one.
  b->fFIFO.fLockedFIFO = &port->fSharedMemory->fDeviceToPanelFIFO;
  b->fRWCMagic6 = kServerBufferMagic6;
  ++port->fOpenBufferCount;
  *buffer = b;
  return kComPortResult_Success;
}

EComPortResult ComPortClientIOBufferCreate(struct_ComClientPort* port, struct_ComClientIOBuffer** buffer) {
  if (!IsValid(port)) return kComPortResult_InvalidHandle;
  if (!buffer) return kComPortResult_InvalidParameter;
  auto* b = new (std::nothrow) struct_ComClientIOBuffer();
  if (!b) return kComPortResult_OutOfMemory;
  b->fRWCMagic9 = kClientBufferMagic9;
  b->fPanelPort = port;
  InitRing(&b->fFIFO.fFIFO);
  // The panel sends in the other direction, so its staging ring is tied to the ring the device
  // reads.
  b->fFIFO.fLockedFIFO = &port->fSharedMemory->fPanelToDeviceFIFO;
  b->fRWCMagic10 = kClientBufferMagic10;
  ++port->fOpenBufferCount;
  *buffer = b;
  return kComPortResult_Success;
}

EComPortResult ComPortServerIOBufferDestroy(struct_ComServerIOBuffer* buffer) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return DestroyBuffer(buffer, &buffer->fDevicePort->fOpenBufferCount);
}

EComPortResult ComPortClientIOBufferDestroy(struct_ComClientIOBuffer* buffer) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return DestroyBuffer(buffer, &buffer->fPanelPort->fOpenBufferCount);
}

EComPortResult ComPortServerSend(struct_ComServerIOBuffer* buffer, unsigned short length, const unsigned char* data) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return Send(&buffer->fFIFO, length, data);
}

EComPortResult ComPortClientSend(struct_ComClientIOBuffer* buffer, unsigned short length, const unsigned char* data) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return Send(&buffer->fFIFO, length, data);
}

EComPortResult ComPortServerBufferDrive(struct_ComServerIOBuffer* buffer) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return Drive(&buffer->fFIFO);
}

EComPortResult ComPortClientBufferDrive(struct_ComClientIOBuffer* buffer) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return Drive(&buffer->fFIFO);
}

// Drives until staging is empty or about maxMS milliseconds have passed. At least one attempt is
// made, so a maxMS of 0 means a single try. kComPortResult_MoreData as the result means time ran
// out with records left; an invalid handle ends the loop at once.
EComPortResult ComPortClientBufferFlush(struct_ComClientIOBuffer* buffer, int32_t maxMS) {
  const int32_t start = NowMS();
  for (;;) {
    const EComPortResult result = ComPortClientBufferDrive(buffer);
    if (result != kComPortResult_MoreData || NowMS() - start >= maxMS) return result;
    // One millisecond of rest gives the other process time to read the shared ring or release its
    // lock.
    const struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

EComPortResult ComPortServerRead(struct_ComServerIOBuffer* buffer, unsigned short* length, unsigned char* data) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  // Reads straight from the shared ring; the staging ring inside the buffer serves sending only.
  return Read(&buffer->fDevicePort->fSharedMemory->fPanelToDeviceFIFO, length, data);
}

EComPortResult ComPortClientRead(struct_ComClientIOBuffer* buffer, unsigned short* length, unsigned char* data) {
  if (!IsValid(buffer)) return kComPortResult_InvalidHandle;
  return Read(&buffer->fPanelPort->fSharedMemory->fDeviceToPanelFIFO, length, data);
}

// ---------------------------------------------------------------------------
namespace {

// Both ends apply this limit: the server makes no more pairs, and the client rejects a block that
// claims more.
constexpr uint32_t kMaxFIFOCount = 1024;
// What a shared block can hold besides its headers.
constexpr uint64_t kMaxBlockDataSize = 0x7FFFFFF0u - 64;
using TSyncedFIFOData = CABCSyncedFIFO::TSyncedFIFOData;

// The first 4 bytes of the data hold the number of pairs; the records follow directly.
TSyncedFIFOData* Records(unsigned char* data) { return reinterpret_cast<TSyncedFIFOData*>(data + 4); }

}  // namespace

// The arrays start as null pointers and the count is set once both exist,
// so that DeletePairs is safe however far making them got.
void CComPortFIFOPairs::MakePairs(TSyncedFIFOData* records, uint32_t count, uint32_t readRecord) {
  fReader = new CSyncedFIFOReader*[count]();
  fWriter = new CSyncedFIFOWriter*[count]();
  fFIFOCount = count;
  // Pair i owns records 2i and 2i + 1, and readRecord picks the one this end reads. For pair 3 the
  // server, with 0, reads record 6 and writes 7; the client, with 1, reads 7 and writes 6. Each
  // writer thus meets the other end's reader.
  for (uint32_t i = 0; i < count; ++i) {
    fReader[i] = new CSyncedFIFOReader(&records[2 * i + readRecord]);
    fWriter[i] = new CSyncedFIFOWriter(&records[2 * i + (readRecord ^ 1u)]);
  }
}

// Resetting the pointers and the count makes a second call do nothing, as happens when Dispose is
// called before the destructor.
void CComPortFIFOPairs::DeletePairs() {
  for (uint32_t i = 0; i < fFIFOCount; ++i) {
    delete fReader[i];
    delete fWriter[i];
  }
  delete[] fReader;
  delete[] fWriter;
  fReader = nullptr;
  fWriter = nullptr;
  fFIFOCount = 0;
}

CSyncedFIFOReader* CComPortFIFOPairs::GetReader(uint32_t i) const {
  if (i >= fFIFOCount) {
    _Assert("ComPort", __LINE__);
    return nullptr;
  }
  return fReader[i];
}

CSyncedFIFOWriter* CComPortFIFOPairs::GetWriter(uint32_t i) const {
  if (i >= fFIFOCount) {
    _Assert("ComPort", __LINE__);
    return nullptr;
  }
  return fWriter[i];
}

// Pair 0 answers for all pairs, since the server gives every ring the same size. Without pairs the
// result is 0.
int32_t CComPortFIFOPairs::GetMaximumMessageSize() const {
  if (fFIFOCount == 0) return 0;
  if (fReader[0]->GetMaximumMessageSize() != fWriter[0]->GetMaximumMessageSize()) _Assert("ComPort", __LINE__);
  return fReader[0]->GetMaximumMessageSize();
}

CComPortServer::CComPortServer(const char* signature, int32_t fifoSize, uint32_t fifoCount)
    : fSharedMemory(signature) {
  // The data holds the 4-byte count, then two records for each pair, then one ring for each
  // record. With 2 pairs and a fifoSize of 100 there are 4 rings, starting 0, 100, 200 and 300
  // bytes after ringStart.
  const uint32_t records = 2 * fifoCount;
  const uint32_t ringStart = 4 + records * uint32_t(sizeof(TSyncedFIFOData));
  // The block's size must not wrap round to a small number in 32 bits.
  const uint64_t dataSize = uint64_t(ringStart) + uint64_t(records) * uint64_t(fifoSize > 0 ? fifoSize : 0);
  if (fifoCount < 1 || fifoCount > kMaxFIFOCount || fifoSize < 3 || dataSize > kMaxBlockDataSize) {
    _Assert("ComPort", __LINE__);
    throw XBase();
  }
  fSharedMemory.Create(ringStart + records * uint32_t(fifoSize));
  unsigned char* data = fSharedMemory.GetMemPtr();
  std::memcpy(data, &fifoCount, 4);
  for (uint32_t r = 0; r < records; ++r) {
    TSyncedFIFOData* record = &Records(data)[r];
    // The record stores the distance from itself to its ring, not an address, because each process
    // may map the block at a different place.
    unsigned char* ring = data + ringStart + r * uint32_t(fifoSize);
    *record = TSyncedFIFOData{0, 0, 0, int32_t(ring - reinterpret_cast<unsigned char*>(record)), fifoSize};
  }
  MakePairs(Records(data), fifoCount, 0);
}

CComPortServer::~CComPortServer() { Dispose(); }

void CComPortServer::Dispose() {
  // The count tells whether the constructor got as far as making pairs, and must be read before
  // DeletePairs sets it to 0. The pairs refer to records in the block, so they go first.
  const bool created = GetFIFOCount() != 0;
  DeletePairs();
  if (created) fSharedMemory.Destroy();
}

CComPortClient::CComPortClient(const char* signature) : fSharedMemory(signature) {
  fSharedMemory.Connect();
  unsigned char* data = fSharedMemory.GetMemPtr();
  const uint64_t dataSize = fSharedMemory.GetMemSize();
  // Stays 0 when the block is too small to hold a count, which then fails the check below.
  uint32_t count = 0;
  if (dataSize >= 4) std::memcpy(&count, data, 4);
  // The layout comes from the other process: the records and every ring must
  // lie inside the block, or the readers and writers would reach beyond it.
  const uint64_t ringStart = 4 + uint64_t(2) * count * sizeof(TSyncedFIFOData);
  // The loop reads the records, so it may run only once they are known to end inside the block.
  // The first failure stops it.
  bool sound = count >= 1 && count <= kMaxFIFOCount && ringStart <= dataSize;
  for (uint32_t r = 0; sound && r < 2 * count; ++r) {
    const TSyncedFIFOData& record = Records(data)[r];
    // The offset counts from the record, so the record's own position is added to get the ring's
    // position in the data.
    const int64_t ring = int64_t(4 + uint64_t(r) * sizeof(TSyncedFIFOData)) + record.fBufferOffset;
    // r ^ 1 is the other record of the pair: 0 and 1, 2 and 3. Their equal sizes are what
    // GetMaximumMessageSize relies on.
    sound = record.fSize >= 3 && record.fBufferOffset > 0 && record.fSize == Records(data)[r ^ 1u].fSize &&
            ring >= int64_t(ringStart) && uint64_t(ring) + uint64_t(record.fSize) <= dataSize;
  }
  if (!sound) {
    _Assert("ComPort", __LINE__);
    // A constructor that throws gets no destructor call, so the connection is ended here.
    fSharedMemory.Disconnect();
    throw XBase();
  }
  // The 1 makes this end read the records that the server writes.
  MakePairs(Records(data), count, 1);
}

CComPortClient::~CComPortClient() { Dispose(); }

bool CComPortClient::IsClientConnected(const char* signature) {
  if (!CConnectableSharedMemory::DoesExist(signature)) _Assert("ComPort", __LINE__);
  return !CConnectableSharedMemory::IsServerAvailable(signature);
}

// As in the server, the count is read before the pairs are deleted, and the block is let go after
// them.
void CComPortClient::Dispose() {
  const bool connected = GetFIFOCount() != 0;
  DeletePairs();
  if (connected) fSharedMemory.Disconnect();
}

}  // namespace NSRavlin
