#pragma once
// Atomic counters, a lock that never waits, message FIFOs, and memory blocks
// shared with other processes of the same user.
//
// A name or signature is published as a POSIX shared-memory object whose
// name holds the user id (so users never meet), created with mode 0600. A
// process is identified by its pid and its start time, so a pid that the
// system reuses is never taken for a process that has ended; a block whose
// owner has ended is treated as absent and withdrawn at the next lookup.

#include <cstddef>
#include <cstdint>
#include <string>

namespace NSRavlin {

// ---------------------------------------------------------------------------
// Atomic operations on 32-bit counters (also on shared memory).
int32_t AtomicGet(const int32_t* p);
void SetAtomic(int32_t* p, int32_t value);
int32_t AddAtomic(int32_t* p, int32_t delta);  // returns the new value

// ---------------------------------------------------------------------------
// An 8-byte process identity: pid and start time (clock ticks since boot).
// All zero means "no process".
struct SProcessSerialNumber {
  uint32_t fPID = 0;
  uint32_t fStartTime = 0;

  static constexpr size_t kPackedSize = 8;
  static SProcessSerialNumber MacGetCurrent();
  bool IsNone() const { return fPID == 0 && fStartTime == 0; }
  bool IsRunning() const;  // the very process still runs
  bool IsEqual(const SProcessSerialNumber& other) const {
    return fPID == other.fPID && fStartTime == other.fStartTime;
  }
  void Pack(unsigned char* bytes) const;  // big-endian, pid first
  static SProcessSerialNumber Unpack(const unsigned char* bytes);
};

// ---------------------------------------------------------------------------
// A one-byte lock taken by an atomic test-and-set; it never waits.
class CUnnamedMutex {
 public:
  CUnnamedMutex() = default;
  CUnnamedMutex(const CUnnamedMutex&) = delete;
  CUnnamedMutex& operator=(const CUnnamedMutex&) = delete;

  bool TryAllocate();  // true when the caller now holds the lock
  void AllocateBlocking();  // spins; not for the MIDI path
  void Release();

 private:
  unsigned char fLock = 0;
};

// ---------------------------------------------------------------------------
// A four-character name registered for this user while the object lives.
class CSystemGlobalName {
 public:
  static constexpr uint32_t kGestaltDataMagic = 0x77F0314B;

  // The record published under the name.
  struct CGestaltData {
    uint32_t fGestaltDataMagic1 = 0;
    SProcessSerialNumber fProcessSerialNumber;
    uint32_t fGestaltDataMagic2 = 0;
    bool IsValid() const;  // both magics and the owner still runs
  };

  // Publishes the name; an assertion and XBase when that fails (taken).
  explicit CSystemGlobalName(const char* name);
  ~CSystemGlobalName();
  CSystemGlobalName(const CSystemGlobalName&) = delete;
  CSystemGlobalName& operator=(const CSystemGlobalName&) = delete;

  static bool IsRegistered(const char* name);
  // Exactly 4 characters, not all of them lower-case letters.
  static bool DebugValidateName(const char* name);
  static bool IsValidName(const char* name);

 private:
  CGestaltData fGestaltData;
  char fName[5] = {0};
};

// ---------------------------------------------------------------------------
// A FIFO of length-prefixed messages (16-bit length, high byte first) in a
// ring of fixed size. Not safe for concurrent use.
class CMessageFIFO {
 public:
  enum EStatus { kEmpty = 10, kFull = 11, kOK = 12, kBusy = 13 };

  explicit CMessageFIFO(int32_t size);
  ~CMessageFIFO();  // asserts that the FIFO is empty
  CMessageFIFO(const CMessageFIFO&) = delete;
  CMessageFIFO& operator=(const CMessageFIFO&) = delete;

  EStatus Write(const unsigned char* data, int32_t n);
  bool DoesMessageFit(int32_t n) const;
  EStatus GetNextSize(int32_t* n) const;
  // A message longer than `max` is an assertion and XBase, nothing consumed.
  EStatus Read(unsigned char* data, int32_t max, int32_t* n);

  int32_t GetBytesInBufferCount() const { return fBytesInBuffer; }
  void ReadBuffer(unsigned char* dst);  // every byte in the ring; empties it
  void Purge();
  void SetBuffer(const unsigned char* src, int32_t n);

 private:
  void CopyIn(const unsigned char* src, int32_t n);
  void CopyOut(int32_t from, unsigned char* dst, int32_t n) const;

  int32_t fSize;
  int32_t fReadIndex = 0;
  int32_t fWriteIndex = 0;
  int32_t fBytesInBuffer = 0;
  unsigned char* fBuffer;
};

// ---------------------------------------------------------------------------
// A FIFO with one reader and one writer, which may be in different threads or
// processes; they share only the atomic byte count.
class CABCSyncedFIFO {
 public:
  // Lives in shared memory: the ring is found by its distance from this
  // record (not by an address, which differs from process to process).
  struct TSyncedFIFOData {
    int32_t fReadIndex;
    int32_t fAtomicCount;
    int32_t fWriteIndex;
    int32_t fBufferOffset;  // the ring's start, counted from this record
    int32_t fSize;          // the ring's length

    unsigned char* Ring() { return reinterpret_cast<unsigned char*>(this) + fBufferOffset; }
  };
  static_assert(sizeof(TSyncedFIFOData) == 20);

  explicit CABCSyncedFIFO(TSyncedFIFOData* data);
  virtual ~CABCSyncedFIFO() = default;
  CABCSyncedFIFO(const CABCSyncedFIFO&) = delete;
  CABCSyncedFIFO& operator=(const CABCSyncedFIFO&) = delete;

  int32_t GetBytesInBufferCount() const;
  int32_t GetMaximumMessageSize() const;
  TSyncedFIFOData* GetSyncedFIFODataPtr() const { return fSyncedFIFOData; }

 protected:
  TSyncedFIFOData* fSyncedFIFOData;
};

class CSyncedFIFOReader : public CABCSyncedFIFO {
 public:
  using CABCSyncedFIFO::CABCSyncedFIFO;
  // Copies the next message into `dst` (room for GetMaximumMessageSize()
  // bytes); its length, 0 when empty.
  int32_t ReadMessage(unsigned char* dst);
};

class CSyncedFIFOWriter : public CABCSyncedFIFO {
 public:
  using CABCSyncedFIFO::CABCSyncedFIFO;
  void WriteMessage(int32_t n, const unsigned char* src);
  bool DoesMessageFit(int32_t n) const;
};

// ---------------------------------------------------------------------------
// A memory block published under a four-character signature.
//
// Block layout (n user bytes): magic 0xFE01921B, the owner (8 bytes), magic
// again, 8 guard bytes "w", the n user bytes, 8 guard bytes "w".
class CSharedMemory {
 public:
  static constexpr uint32_t kMagic = 0xFE01921B;
  static constexpr uint32_t kOverhead = 32;

  struct CMacSharedMemoryHeader {
    static void Initialize(unsigned char* header);
    static bool IsValid(const unsigned char* header);  // magics and a running owner
  };

  CSharedMemory(const char* signature, uint32_t size);  // creates the block
  explicit CSharedMemory(const char* signature);       // opens an existing block
  virtual ~CSharedMemory();
  CSharedMemory(const CSharedMemory&) = delete;
  CSharedMemory& operator=(const CSharedMemory&) = delete;

  unsigned char* GetMemPtr() const;
  // The user area's length; for an opener, as large as the block it found.
  uint32_t GetMemSize() const;
  void Dispose();

  static bool DoesExist(const char* signature);
  // Exactly 4 letters, digits or '_', at least one an upper-case letter.
  static bool ValidateSignature(const char* signature);

 private:
  unsigned char* fSharedMemoryPtr = nullptr;  // 16 bytes into the block
  char fSignature[5] = {0};
  uint32_t fSize = 0;  // the user size for the creator, 0 for an opener
  unsigned char* fMacBufferPtr = nullptr;  // the mapped block
  size_t fMappedSize = 0;
};

// ---------------------------------------------------------------------------
// A shared block with one server and at most one connected client. The
// client holds the header's lock byte for the whole connection.
//
// Header (28 bytes): magic 0xFE01921B, lock, unused, server (8 bytes),
// client (8 bytes, 0 when none), 2 unused, magic 0xF4A281EB.
class CConnectableSharedMemory {
 public:
  static constexpr uint32_t kMagic1 = 0xFE01921B;
  static constexpr uint32_t kMagic2 = 0xF4A281EB;
  static constexpr uint32_t kHeaderSize = 28;

  struct CHeader {
    unsigned char fBytes[kHeaderSize];
    uint32_t Magic1() const;
    uint32_t Magic2() const;
    unsigned char* Lock() { return &fBytes[4]; }
    SProcessSerialNumber Server() const { return SProcessSerialNumber::Unpack(&fBytes[6]); }
    SProcessSerialNumber Client() const { return SProcessSerialNumber::Unpack(&fBytes[14]); }
  };

  explicit CConnectableSharedMemory(const char* signature);
  virtual ~CConnectableSharedMemory();
  CConnectableSharedMemory(const CConnectableSharedMemory&) = delete;
  CConnectableSharedMemory& operator=(const CConnectableSharedMemory&) = delete;

  void Create(uint32_t size);  // server
  void Destroy();              // server; XBase while a client is connected
  void Connect();              // client; XBase when another client holds it
  void Disconnect();           // client

  bool IsClientConnected() const;
  static bool IsServerAvailable(const char* signature);
  bool IsConnectionHealthy() const;

  unsigned char* GetMemPtr() const;  // the caller's data behind the header
  uint32_t GetMemSize() const;       // its length; 0 when no block is attached
  CHeader* GetHeader() const;
  static bool DoesExist(const char* signature);

  static bool MacAttemptLock(unsigned char* lock);
  static void MacReleaseLock(unsigned char* lock);

 private:
  char fSignature[5] = {0};
  CSharedMemory* fSharedMemory = nullptr;
  bool fIsServer = false;
};

// ---------------------------------------------------------------------------
// The platform under the classes above, shared with the com port: named
// shared-memory objects of this user. Names are "/quorvex-<uid>-<kind>-<name>";
// when QUORVEX_SHM_SCOPE is set (letters and digits), its value follows the
// uid, so that tests running side by side never meet each other's blocks.
namespace SharedObjects {

constexpr const char* kScopeVariable = "QUORVEX_SHM_SCOPE";

std::string ObjectName(const char* kind, const char* name);
// Creates a zero-filled object of `size` bytes and maps it; null when the name
// is taken or the system refuses.
unsigned char* Create(const std::string& name, size_t size);
// Maps an existing object; null when there is none. `size` receives its size.
unsigned char* Open(const std::string& name, size_t* size);
void Unmap(unsigned char* block, size_t size);
void Withdraw(const std::string& name);
// Seconds since the object was last changed, or -1 when it does not exist;
// an object whose header is still zero is being set up, unless it is old.
double Age(const std::string& name);
constexpr double kSetupSeconds = 5.0;

}  // namespace SharedObjects

}  // namespace NSRavlin
