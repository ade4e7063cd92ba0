/*
 * Lets processes of one user find each other and exchange data through POSIX shared memory. A
 * process is identified by its pid together with its start time from /proc; this packed identity,
 * framed by magic numbers, tells a live owner's object from one left behind. SharedObjects builds
 * object names and wraps the system calls, and registered names, guarded blocks and the one-client
 * connection build on it. The existence checks also withdraw names whose owner has gone, so they
 * run before a create. Byte rings carry length-prefixed messages, either inside one object or
 * between a reader and a writer sharing an atomic byte count.
 */
#include "Core/Foundation/ProcessSync.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"

// A macro, not a function, so that __LINE__ is the line of the check that failed.
#define REPORT() _Assert("ProcessSync", __LINE__)

namespace NSRavlin {

namespace {

// High byte first whatever the machine's order: 0x01020304 is stored as 01 02 03 04. Get32 must
// stay its mirror, since records are read by other processes.
void Put32(unsigned char* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

uint32_t Get32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// True when the caller has just taken the lock, that is, when bit 0 was clear before. Acquire
// ordering pairs with the release store that frees the lock, so the new holder sees what the last
// one wrote.
bool TestAndSetBit0(unsigned char* lock) { return (__atomic_fetch_or(lock, 1, __ATOMIC_ACQUIRE) & 1) == 0; }

// Reads the state and start time of a process from /proc; false when it
// does not exist.
bool ReadProcessStat(uint32_t pid, char* state, uint64_t* startTime) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%u/stat", pid);
  FILE* file = std::fopen(path, "r");
  if (!file) return false;
  char text[1024];
  const size_t length = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[length] = 0;
  // The command name may hold spaces and parentheses: fields start after the last ')'.
  const char* p = std::strrchr(text, ')');
  if (!p) return false;
  // Steps over the parenthesis and the space behind it, onto the state letter.
  p += 2;
  *state = *p;
  // The start time is field 22; the state is field 3.
  for (int field = 3; field < 22 && *p; ++field) {
    // Each pass moves one field on, so 19 passes lead from field 3 to field 22.
    p = std::strchr(p, ' ');
    if (!p) return false;
    ++p;
  }
  *startTime = std::strtoull(p, nullptr, 10);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
int32_t AtomicGet(const int32_t* p) { return __atomic_load_n(p, __ATOMIC_ACQUIRE); }
void SetAtomic(int32_t* p, int32_t value) { __atomic_store_n(p, value, __ATOMIC_RELEASE); }
// Returns the value after the addition, not the one before it.
int32_t AddAtomic(int32_t* p, int32_t delta) { return __atomic_add_fetch(p, delta, __ATOMIC_ACQ_REL); }

// ---------------------------------------------------------------------------
SProcessSerialNumber SProcessSerialNumber::MacGetCurrent() {
  // Cached per pid: a forked child asks again.
  static thread_local SProcessSerialNumber cached;
  const uint32_t pid = uint32_t(getpid());
  if (cached.fPID != pid) {
    char state = 0;
    uint64_t startTime = 0;
    // On failure a start time of 0 is kept for this pid, and /proc is not asked again by this
    // thread.
    if (!ReadProcessStat(pid, &state, &startTime)) REPORT();
    cached.fPID = pid;
    // Only the low 32 bits are kept, because Pack has four bytes for them; IsRunning cuts the
    // fresh value the same way before comparing.
    cached.fStartTime = uint32_t(startTime);
  }
  return cached;
}

// A pid alone is not enough: the system reuses pids, and a later process with the same number
// shows another start time.
bool SProcessSerialNumber::IsRunning() const {
  if (IsNone()) return false;
  char state = 0;
  uint64_t startTime = 0;
  if (!ReadProcessStat(fPID, &state, &startTime)) return false;
  // A zombie has ended; only its parent has not collected it yet.
  return uint32_t(startTime) == fStartTime && state != 'Z' && state != 'X';
}

// Needs 8 bytes: the pid in bytes 0 to 3, the start time in 4 to 7. Unpack relies on the same
// layout.
void SProcessSerialNumber::Pack(unsigned char* bytes) const {
  Put32(bytes, fPID);
  Put32(bytes + 4, fStartTime);
}

SProcessSerialNumber SProcessSerialNumber::Unpack(const unsigned char* bytes) {
  SProcessSerialNumber psn;
  psn.fPID = Get32(bytes);
  psn.fStartTime = Get32(bytes + 4);
  return psn;
}

// ---------------------------------------------------------------------------
bool CUnnamedMutex::TryAllocate() { return TestAndSetBit0(&fLock); }

// Spins without sleeping, so the lock should be held only briefly. It is not recursive: a thread
// that already holds it would wait for itself forever.
void CUnnamedMutex::AllocateBlocking() {
  while (!TryAllocate()) {
  }
}

void CUnnamedMutex::Release() { __atomic_store_n(&fLock, 0, __ATOMIC_RELEASE); }

// ---------------------------------------------------------------------------
namespace SharedObjects {

// The scope variable separates groups of processes: only those with the same filtered value get
// the same names. With user id 501, kind "shm", name "Abcd" and scope "test-1" the result is
// "/quorvex-501-test1-shm-Abcd", since only letters and digits of the scope are kept, 32 at most.
std::string ObjectName(const char* kind, const char* name) {
  std::string scope;
  if (const char* value = std::getenv(kScopeVariable); value && *value) {
    for (const char* p = value; *p && scope.size() < 32; ++p) {
      if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) scope.push_back(*p);
    }
    scope += "-";
  }
  return "/quorvex-" + std::to_string(getuid()) + "-" + scope + kind + "-" + name;
}

unsigned char* Create(const std::string& name, size_t size) {
  // O_EXCL makes creation the deciding step: when two processes try the same name, one gets the
  // object and the other null.
  const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return nullptr;
  void* block = MAP_FAILED;
  if (ftruncate(fd, off_t(size)) == 0) {
    block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  // The mapping outlives the descriptor, so closing here is right for success and failure alike.
  close(fd);
  if (block == MAP_FAILED) {
    // The object was created by this call, so a half-made one is removed again to leave the name
    // free.
    shm_unlink(name.c_str());
    return nullptr;
  }
  return static_cast<unsigned char*>(block);
}

// An object of size 0, as it is between shm_open and ftruncate in Create, counts as not there. The
// caller must hand the returned size back to Unmap.
unsigned char* Open(const std::string& name, size_t* size) {
  *size = 0;
  const int fd = shm_open(name.c_str(), O_RDWR, 0600);
  if (fd < 0) return nullptr;
  struct stat info;
  void* block = MAP_FAILED;
  // Another user's object of this name is not ours to read.
  if (fstat(fd, &info) == 0 && info.st_uid == getuid() && info.st_size > 0) {
    block = mmap(nullptr, size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  close(fd);
  if (block == MAP_FAILED) return nullptr;
  *size = size_t(info.st_size);
  return static_cast<unsigned char*>(block);
}

void Unmap(unsigned char* block, size_t size) {
  if (block) munmap(block, size);
}

// Removes the name only; processes that have the object mapped keep their memory until they unmap
// it.
void Withdraw(const std::string& name) { shm_unlink(name.c_str()); }

// Seconds since the object was last modified, by the wall clock; -1 when it cannot be opened or
// examined.
double Age(const std::string& name) {
  const int fd = shm_open(name.c_str(), O_RDONLY, 0600);
  if (fd < 0) return -1;
  struct stat info;
  const bool ok = fstat(fd, &info) == 0;
  close(fd);
  if (!ok) return -1;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec - info.st_mtim.tv_sec) + double(now.tv_nsec - info.st_mtim.tv_nsec) * 1e-9;
}

}  // namespace SharedObjects

namespace {

// A freshly sized object reads as zeros, so an all-zero header means that its creator has not
// filled it in yet.
bool AllZero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i]) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// A registered name is an object holding the packed record: magic, owner, magic.
namespace {
constexpr size_t kNameRecordSize = 16;
}

// Both magics and a running owner are needed; the magics alone survive the owner's end.
bool CSystemGlobalName::CGestaltData::IsValid() const {
  return fGestaltDataMagic1 == kGestaltDataMagic && fGestaltDataMagic2 == kGestaltDataMagic &&
         fProcessSerialNumber.IsRunning();
}

// Exactly four printable ASCII characters, without spaces. The slash is refused because the name
// becomes part of a shared memory object's name.
bool CSystemGlobalName::IsValidName(const char* name) {
  if (!name || std::strlen(name) != 4) return false;
  for (int i = 0; i < 4; ++i) {
    const char c = name[i];
    if (c == '/' || c <= ' ' || c > '~') return false;
  }
  // At least one character must be something other than a lower-case letter: "abcd" is refused,
  // "abcD" and "abc1" pass.
  for (int i = 0; i < 4; ++i) {
    if (name[i] < 'a' || name[i] > 'z') return true;
  }
  return false;
}

// Reports a bad name but answers true in either case; IsValidName is the function that decides.
bool CSystemGlobalName::DebugValidateName(const char* name) {
  if (!IsValidName(name)) REPORT();
  return true;
}

CSystemGlobalName::CSystemGlobalName(const char* name) {
  if (!IsValidName(name)) {
    REPORT();
    throw XBase();
  }
  fGestaltData.fGestaltDataMagic1 = kGestaltDataMagic;
  fGestaltData.fProcessSerialNumber = SProcessSerialNumber::MacGetCurrent();
  fGestaltData.fGestaltDataMagic2 = kGestaltDataMagic;
  // Copies no terminator: the fifth byte of fName must already be zero, as fName is used as a C
  // string from here on.
  std::memcpy(fName, name, 4);
  const std::string objectName = SharedObjects::ObjectName("name", fName);
  IsRegistered(fName);  // withdraws a registration whose owner has gone
  // Fails when a live owner holds the name. The record is unmapped after filling, but the object
  // stays until the destructor unlinks it.
  unsigned char* record = SharedObjects::Create(objectName, kNameRecordSize);
  if (!record) {
    REPORT();
    fName[0] = 0;
    throw XBase();
  }
  Put32(record, fGestaltData.fGestaltDataMagic1);
  fGestaltData.fProcessSerialNumber.Pack(record + 4);
  Put32(record + 12, fGestaltData.fGestaltDataMagic2);
  SharedObjects::Unmap(record, kNameRecordSize);
}

CSystemGlobalName::~CSystemGlobalName() {
  if (!IsValidName(fName)) {
    REPORT();
    return;
  }
  if (!IsRegistered(fName)) REPORT();
  if (shm_unlink(SharedObjects::ObjectName("name", fName).c_str()) != 0) REPORT();
  fName[0] = 0;
  fGestaltData = CGestaltData();
}

// Not a pure query: a record whose owner no longer runs is withdrawn on the way, which lets the
// constructor take over the name.
bool CSystemGlobalName::IsRegistered(const char* name) {
  if (!name || !IsValidName(name)) {
    REPORT();
    return false;
  }
  const std::string objectName = SharedObjects::ObjectName("name", name);
  size_t size = 0;
  unsigned char* record = SharedObjects::Open(objectName, &size);
  if (!record) return false;
  CGestaltData data;
  bool settingUp = false;
  if (size >= kNameRecordSize) {
    data.fGestaltDataMagic1 = Get32(record);
    data.fProcessSerialNumber = SProcessSerialNumber::Unpack(record + 4);
    data.fGestaltDataMagic2 = Get32(record + 12);
    settingUp = AllZero(record, kNameRecordSize);
  }
  SharedObjects::Unmap(record, size);
  if (data.IsValid()) return true;
  // A record still all zero belongs to a creator between Create and its first write, so it counts
  // as registered for the setup time.
  if (settingUp && SharedObjects::Age(objectName) < SharedObjects::kSetupSeconds) return true;
  // The owner has gone: the name is free again.
  SharedObjects::Withdraw(objectName);
  return false;
}

// ---------------------------------------------------------------------------
CMessageFIFO::CMessageFIFO(int32_t size) : fSize(size > 0 ? size : 1), fBuffer(new unsigned char[size_t(fSize)]) {
  if (size < 1) REPORT();
}

CMessageFIFO::~CMessageFIFO() {
  if (fBytesInBuffer != 0) REPORT();
  delete[] fBuffer;
}

// Does not check for room; Write asks DoesMessageFit first. The write index wraps at fSize, so a
// message may lie in two pieces.
void CMessageFIFO::CopyIn(const unsigned char* src, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    fBuffer[fWriteIndex] = src[i];
    fWriteIndex = (fWriteIndex + 1) % fSize;
  }
  fBytesInBuffer += n;
}

void CMessageFIFO::CopyOut(int32_t from, unsigned char* dst, int32_t n) const {
  for (int32_t i = 0; i < n; ++i) dst[i] = fBuffer[(from + i) % fSize];
}

// Each message costs two extra bytes for its length: with fSize 10 and 5 bytes used, a message of
// 3 fits and one of 4 does not.
bool CMessageFIFO::DoesMessageFit(int32_t n) const { return n >= 0 && fSize - fBytesInBuffer >= n + 2; }

// All or nothing: nothing is stored unless length and data both fit. The 0xFFFF limit comes from
// the two length bytes, and refused arguments also give kFull.
CMessageFIFO::EStatus CMessageFIFO::Write(const unsigned char* data, int32_t n) {
  if (n < 0 || n > 0xFFFF || (n > 0 && !data)) {
    REPORT();
    return kFull;
  }
  if (!DoesMessageFit(n)) return kFull;
  const unsigned char length[2] = {uint8_t(n >> 8), uint8_t(n)};
  CopyIn(length, 2);
  CopyIn(data, n);
  return kOK;
}

// Looks at the length without consuming it: the bytes 1 and 2 give 258.
CMessageFIFO::EStatus CMessageFIFO::GetNextSize(int32_t* n) const {
  if (!n) {
    REPORT();
    return kEmpty;
  }
  if (fBytesInBuffer < 2) return kEmpty;
  unsigned char length[2];
  CopyOut(fReadIndex, length, 2);
  *n = (length[0] << 8) | length[1];
  return kOK;
}

CMessageFIFO::EStatus CMessageFIFO::Read(unsigned char* data, int32_t max, int32_t* n) {
  *n = 0;
  int32_t length = 0;
  if (GetNextSize(&length) == kEmpty) return kEmpty;
  // Throws before any index moves, so a message too long for the caller's buffer stays in the
  // queue.
  if (length > max || length + 2 > fBytesInBuffer) {
    REPORT();
    throw XBase();
  }
  CopyOut(fReadIndex + 2, data, length);
  // With fSize 10, a read index of 8 and a message of 3, the next one starts at (8 + 3 + 2) % 10 =
  // 3.
  fReadIndex = (fReadIndex + length + 2) % fSize;
  fBytesInBuffer -= length + 2;
  *n = length;
  return kOK;
}

// Hands over the raw contents, length bytes included, in reading order, then empties the queue.
// SetBuffer takes such bytes back; `dst` needs room for all bytes queued.
void CMessageFIFO::ReadBuffer(unsigned char* dst) {
  CopyOut(fReadIndex, dst, fBytesInBuffer);
  Purge();
}

void CMessageFIFO::Purge() {
  fReadIndex = 0;
  fWriteIndex = 0;
  fBytesInBuffer = 0;
}

void CMessageFIFO::SetBuffer(const unsigned char* src, int32_t n) {
  if (n < 0 || n > fSize) {
    REPORT();
    return;
  }
  if (n > 0) std::memcpy(fBuffer, src, size_t(n));
  fReadIndex = 0;
  // A completely full buffer wraps to 0, because an index equal to fSize would lie outside the
  // buffer.
  fWriteIndex = n == fSize ? 0 : n;
  fBytesInBuffer = n;
}

// ---------------------------------------------------------------------------
CABCSyncedFIFO::CABCSyncedFIFO(TSyncedFIFOData* data) : fSyncedFIFOData(data) {
  if (!data || data->fSize < 1 || data->fBufferOffset == 0) REPORT();
}

int32_t CABCSyncedFIFO::GetBytesInBufferCount() const { return AtomicGet(&fSyncedFIFOData->fAtomicCount); }

int32_t CABCSyncedFIFO::GetMaximumMessageSize() const { return fSyncedFIFOData->fSize - 2; }

// Copies out the next message and returns its length; 0 also stands for an empty or refused ring.
// `dst` needs GetMaximumMessageSize() bytes, as the length is not known beforehand.
int32_t CSyncedFIFOReader::ReadMessage(unsigned char* dst) {
  TSyncedFIFOData* d = fSyncedFIFOData;
  const int32_t count = AtomicGet(&d->fAtomicCount);
  if (count == 0) return 0;
  const int32_t size = d->fSize;
  unsigned char* ring = d->Ring();
  // The record is shared, so count and index are checked before they are used to address the ring.
  if (count < 3 || count > size || d->fReadIndex < 0 || d->fReadIndex >= size) {
    REPORT();
    return 0;
  }
  const int32_t length = (ring[d->fReadIndex] << 8) | ring[(d->fReadIndex + 1) % size];
  if (length + 2 > count || length > GetMaximumMessageSize()) {
    REPORT();
    return 0;
  }
  for (int32_t i = 0; i < length; ++i) dst[i] = ring[(d->fReadIndex + 2 + i) % size];
  d->fReadIndex = (d->fReadIndex + length + 2) % size;
  // Comes last: lowering the count gives the bytes back to the writer, which could overwrite them
  // if they were not copied yet.
  AddAtomic(&d->fAtomicCount, -(length + 2));
  return length;
}

// With one writer a yes stays true, since the reader can only lower the count meanwhile.
bool CSyncedFIFOWriter::DoesMessageFit(int32_t n) const {
  return n >= 0 && fSyncedFIFOData->fSize - AtomicGet(&fSyncedFIFOData->fAtomicCount) >= n + 2;
}

// Only the writer moves fWriteIndex and only the reader moves fReadIndex; the atomic count is all
// they both change. A message that does not fit is reported and dropped, so callers ask
// DoesMessageFit first.
void CSyncedFIFOWriter::WriteMessage(int32_t n, const unsigned char* src) {
  TSyncedFIFOData* d = fSyncedFIFOData;
  const int32_t size = d->fSize;
  // The record lies in memory another process writes too: an index outside
  // the ring is refused, never written through.
  if (!DoesMessageFit(n) || n > 0xFFFF || (n > 0 && !src) || size < 3 || d->fWriteIndex < 0 ||
      d->fWriteIndex >= size) {
    REPORT();
    return;
  }
  unsigned char* ring = d->Ring();
  int32_t at = d->fWriteIndex;
  ring[at] = uint8_t(n >> 8);
  at = (at + 1) % size;
  ring[at] = uint8_t(n);
  at = (at + 1) % size;
  for (int32_t i = 0; i < n; ++i) {
    ring[at] = src[i];
    at = (at + 1) % size;
  }
  d->fWriteIndex = at;
  AddAtomic(&d->fAtomicCount, n + 2);  // only now may the reader see the bytes
}

// ---------------------------------------------------------------------------
namespace {

// A block is laid out as header (16 bytes), guard (8), the user's bytes, guard (8); kOverhead must
// cover these 32 bytes.
constexpr size_t kSharedHeaderSize = 16;
constexpr size_t kGuardSize = 8;
constexpr unsigned char kGuardByte = 'w';

}  // namespace

void CSharedMemory::CMacSharedMemoryHeader::Initialize(unsigned char* header) {
  Put32(header, kMagic);
  SProcessSerialNumber::MacGetCurrent().Pack(header + 4);
  Put32(header + 12, kMagic);
}

bool CSharedMemory::CMacSharedMemoryHeader::IsValid(const unsigned char* header) {
  return Get32(header) == kMagic && Get32(header + 12) == kMagic &&
         SProcessSerialNumber::Unpack(header + 4).IsRunning();
}

// Letters, digits and underscore, with at least one upper-case letter: "abcd" is refused, "abCd"
// passes.
bool CSharedMemory::ValidateSignature(const char* signature) {
  if (!signature || std::strlen(signature) != 4) return false;
  bool upper = false;
  for (int i = 0; i < 4; ++i) {
    const char c = signature[i];
    const bool isUpper = c >= 'A' && c <= 'Z';
    if (!(isUpper || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    upper = upper || isUpper;
  }
  return upper;
}

// Creates the block and becomes its owner. The size limit keeps the sum with the overhead within
// 32 bits.
CSharedMemory::CSharedMemory(const char* signature, uint32_t size) {
  if (!ValidateSignature(signature) || size == 0 || size > 0x7FFFFFF0u) {
    REPORT();
    throw XBase();
  }
  if (DoesExist(signature)) REPORT();
  std::memcpy(fSignature, signature, 4);
  const size_t total = size_t(size) + kOverhead;
  unsigned char* block = SharedObjects::Create(SharedObjects::ObjectName("shm", fSignature), total);
  if (!block) throw XBase();
  CMacSharedMemoryHeader::Initialize(block);
  std::memset(block + kSharedHeaderSize, kGuardByte, kGuardSize);
  std::memset(block + kSharedHeaderSize + kGuardSize + size, kGuardByte, kGuardSize);
  fMacBufferPtr = block;
  fMappedSize = total;
  // A nonzero fSize marks the creator; the opening constructor leaves it 0, and Dispose and
  // GetMemSize tell the two apart by it.
  fSize = size;
  fSharedMemoryPtr = block + kSharedHeaderSize;
}

// Opens a block that a running process has created; throws when there is none, when it cannot hold
// one user byte, or when its owner has ended.
CSharedMemory::CSharedMemory(const char* signature) {
  if (!ValidateSignature(signature)) {
    REPORT();
    throw XBase();
  }
  std::memcpy(fSignature, signature, 4);
  size_t size = 0;
  unsigned char* block = SharedObjects::Open(SharedObjects::ObjectName("shm", fSignature), &size);
  if (!block) throw XBase();
  if (size < kOverhead + 1 || !CMacSharedMemoryHeader::IsValid(block)) {
    SharedObjects::Unmap(block, size);
    throw XBase();
  }
  fMacBufferPtr = block;
  fMappedSize = size;
  fSize = 0;
  fSharedMemoryPtr = block + kSharedHeaderSize;
}

CSharedMemory::~CSharedMemory() { Dispose(); }

// fSharedMemoryPtr points at the front guard, so the user's bytes start 8 further on.
unsigned char* CSharedMemory::GetMemPtr() const {
  return fSharedMemoryPtr ? fSharedMemoryPtr + kGuardSize : nullptr;
}

// An opener has no requested size and derives it from the mapping.
uint32_t CSharedMemory::GetMemSize() const {
  if (!fMacBufferPtr) return 0;
  return fSize != 0 ? fSize : uint32_t(fMappedSize - kOverhead);
}

// Safe to repeat, since the cleared pointer ends a second call at once. An opener only unmaps; the
// creator also checks the guards and removes the name.
void CSharedMemory::Dispose() {
  if (!fMacBufferPtr) return;
  if (fSize != 0) {
    const unsigned char* user = fMacBufferPtr + kSharedHeaderSize + kGuardSize;
    for (size_t i = 0; i < kGuardSize; ++i) {
      // A changed guard byte shows that someone wrote before or behind the user's bytes; one
      // report is enough.
      if (fMacBufferPtr[kSharedHeaderSize + i] != kGuardByte || user[fSize + i] != kGuardByte) {
        REPORT();
        break;
      }
    }
    if (shm_unlink(SharedObjects::ObjectName("shm", fSignature).c_str()) != 0) REPORT();
    if (!CMacSharedMemoryHeader::IsValid(fMacBufferPtr)) REPORT();
  }
  SharedObjects::Unmap(fMacBufferPtr, fMappedSize);
  fMacBufferPtr = nullptr;
  fSharedMemoryPtr = nullptr;
  fMappedSize = 0;
  fSize = 0;
}

// Like IsRegistered, it withdraws a block whose owner has gone, and counts a block with an
// all-zero header as existing during the setup time.
bool CSharedMemory::DoesExist(const char* signature) {
  if (!ValidateSignature(signature)) {
    REPORT();
    return false;
  }
  const std::string name = SharedObjects::ObjectName("shm", signature);
  size_t size = 0;
  unsigned char* block = SharedObjects::Open(name, &size);
  if (!block) return false;
  const bool valid = size >= kOverhead && CMacSharedMemoryHeader::IsValid(block);
  const bool settingUp = size >= kSharedHeaderSize && AllZero(block, kSharedHeaderSize);
  SharedObjects::Unmap(block, size);
  if (valid) return true;
  if (settingUp && SharedObjects::Age(name) < SharedObjects::kSetupSeconds) return true;
  SharedObjects::Withdraw(name);  // the owner has gone
  return false;
}

// ---------------------------------------------------------------------------
uint32_t CConnectableSharedMemory::CHeader::Magic1() const { return Get32(&fBytes[0]); }
uint32_t CConnectableSharedMemory::CHeader::Magic2() const { return Get32(&fBytes[24]); }

CConnectableSharedMemory::CConnectableSharedMemory(const char* signature) {
  if (!CSharedMemory::ValidateSignature(signature)) REPORT();
  if (signature) std::strncpy(fSignature, signature, 4);
}

// Destroy or Disconnect should have run before; otherwise the block is released here without
// clearing the connection header.
CConnectableSharedMemory::~CConnectableSharedMemory() {
  if (fSharedMemory) {
    REPORT();
    delete fSharedMemory;
  }
}

bool CConnectableSharedMemory::MacAttemptLock(unsigned char* lock) { return TestAndSetBit0(lock); }

// Releasing a lock that is not held is reported, then the byte is cleared anyway.
void CConnectableSharedMemory::MacReleaseLock(unsigned char* lock) {
  if (__atomic_load_n(lock, __ATOMIC_ACQUIRE) == 0) REPORT();
  __atomic_store_n(lock, 0, __ATOMIC_RELEASE);
}

CConnectableSharedMemory::CHeader* CConnectableSharedMemory::GetHeader() const {
  if (!fSharedMemory) {
    REPORT();
    return nullptr;
  }
  return reinterpret_cast<CHeader*>(fSharedMemory->GetMemPtr());
}

unsigned char* CConnectableSharedMemory::GetMemPtr() const {
  CHeader* header = GetHeader();
  return header ? header->fBytes + kHeaderSize : nullptr;
}

uint32_t CConnectableSharedMemory::GetMemSize() const {
  if (!fSharedMemory) return 0;
  const uint32_t size = fSharedMemory->GetMemSize();
  return size > kHeaderSize ? size - kHeaderSize : 0;
}

bool CConnectableSharedMemory::DoesExist(const char* signature) { return CSharedMemory::DoesExist(signature); }

// Makes this process the server. The lock is held while the identities are written, and the second
// magic goes in last, so a client cannot connect to a half-filled header.
void CConnectableSharedMemory::Create(uint32_t size) {
  if (fIsServer || fSharedMemory || DoesExist(fSignature)) {
    REPORT();
    throw XBase();
  }
  fSharedMemory = new CSharedMemory(fSignature, size + kHeaderSize);
  CHeader* header = GetHeader();
  Put32(&header->fBytes[0], kMagic1);
  *header->Lock() = 0;
  if (!MacAttemptLock(header->Lock())) {
    REPORT();
    delete fSharedMemory;
    fSharedMemory = nullptr;
    throw XBase();
  }
  // The 16 bytes cover both identities; the client's stays zero until Connect fills it.
  std::memset(&header->fBytes[6], 0, 16);
  SProcessSerialNumber::MacGetCurrent().Pack(&header->fBytes[6]);
  Put32(&header->fBytes[24], kMagic2);
  fIsServer = true;
  MacReleaseLock(header->Lock());
}

// Server side only. A live connection makes it throw and changes nothing; a client that has ended
// makes the connection unhealthy, so the block can still be destroyed.
void CConnectableSharedMemory::Destroy() {
  if (!fSharedMemory) {
    REPORT();
    return;
  }
  if (IsConnectionHealthy() && IsClientConnected()) {
    REPORT();
    throw XBase();
  }
  fIsServer = false;
  CHeader* header = GetHeader();
  if (!header->Server().IsEqual(SProcessSerialNumber::MacGetCurrent()) || !header->Client().IsNone()) REPORT();
  // A client that ended without disconnecting may still hold the lock.
  MacAttemptLock(header->Lock());
  // Unlinking leaves existing mappings alive, so the magics are wiped for any process that still
  // has the block mapped.
  std::memset(&header->fBytes[0], 0, 4);
  std::memset(&header->fBytes[24], 0, 4);
  std::memset(&header->fBytes[6], 0, 8);
  delete fSharedMemory;
  fSharedMemory = nullptr;
}

// The client takes the lock and keeps it until Disconnect. The held lock is itself the sign of a
// connection, which limits a block to one client at a time.
void CConnectableSharedMemory::Connect() {
  if (fSharedMemory || !DoesExist(fSignature)) {
    REPORT();
    throw XBase();
  }
  fSharedMemory = new CSharedMemory(fSignature);
  CHeader* header = GetHeader();
  // A block too small for the header is no connectable block.
  if (fSharedMemory->GetMemSize() < kHeaderSize || header->Magic1() != kMagic1 || header->Magic2() != kMagic2 ||
      !MacAttemptLock(header->Lock())) {
    delete fSharedMemory;
    fSharedMemory = nullptr;
    throw XBase();
  }
  SProcessSerialNumber::MacGetCurrent().Pack(&header->fBytes[14]);
}

void CConnectableSharedMemory::Disconnect() {
  if (!fSharedMemory) {
    REPORT();
    return;
  }
  CHeader* header = GetHeader();
  if (header->Magic1() != kMagic1 || header->Magic2() != kMagic2 ||
      !header->Client().IsEqual(SProcessSerialNumber::MacGetCurrent())) {
    REPORT();
  }
  // The identity is cleared before the lock is released; afterwards a new client could already
  // have written its own there.
  std::memset(&header->fBytes[14], 0, 8);
  MacReleaseLock(header->Lock());
  delete fSharedMemory;
  fSharedMemory = nullptr;
}

// Tests by trying the lock: failure means that a client holds it. On success it is given back at
// once.
bool CConnectableSharedMemory::IsClientConnected() const {
  if (!fIsServer || !fSharedMemory) {
    REPORT();
    return false;
  }
  CHeader* header = GetHeader();
  if (!MacAttemptLock(header->Lock())) return true;
  MacReleaseLock(header->Lock());
  return false;
}

// True only when a client could connect now: a server whose lock is taken answers false. The local
// block unmaps itself on every return.
bool CConnectableSharedMemory::IsServerAvailable(const char* signature) {
  if (!DoesExist(signature)) return false;
  try {
    CSharedMemory block(signature);
    CHeader* header = reinterpret_cast<CHeader*>(block.GetMemPtr());
    if (block.GetMemSize() < kHeaderSize || header->Magic1() != kMagic1 || header->Magic2() != kMagic2) return false;
    if (!MacAttemptLock(header->Lock())) return false;
    MacReleaseLock(header->Lock());
    return true;
  } catch (const XBase&) {
    return false;
  }
}

// Needs a held lock, both processes running and this process as the expected party, so a server
// without a client is not healthy.
bool CConnectableSharedMemory::IsConnectionHealthy() const {
  if (!fSharedMemory) return false;
  CHeader* header = GetHeader();
  if (__atomic_load_n(header->Lock(), __ATOMIC_ACQUIRE) == 0) return false;
  const SProcessSerialNumber current = SProcessSerialNumber::MacGetCurrent();
  if (!current.IsRunning()) {
    REPORT();
    return false;
  }
  if (!header->Server().IsRunning() || !header->Client().IsRunning()) return false;
  return fIsServer ? header->Server().IsEqual(current) : header->Client().IsEqual(current);
}

}  // namespace NSRavlin
