#pragma once
// A com port: a two-way channel of short byte messages between two processes
// of the same user, carried by one shared block. The device (server) creates
// the port under a four-letter signature; one panel (client) connects. Each
// side stages its outgoing messages in a private ring and moves them into the
// shared ring when it can take that ring's lock without waiting, so neither
// side ever blocks on the other.
//
// The framework is a panel: the trace client connects to the trace terminal
// (tools/traceterm), which serves "RVLa" to "RVLj".
//
// Shared block (32828 bytes, numbers big-endian): magic 0x10F2960C; block
// lock (held by the connected panel); pad; device (8 bytes); panel (8 bytes,
// 0 when none); 2 pad; the panel-to-device locked ring; the device-to-panel
// locked ring; magic 0x8390128A. A locked ring is a ring (read position, write
// position, 16384 bytes, safety pad 0x2103A71E) followed by its lock byte and
// 3 pad bytes. A message is a 16-bit length (high byte first) and that many
// bytes; a record always leaves one byte of its ring free.

#include <cstdint>

#include "Core/Foundation/ProcessSync.h"

namespace NSRavlin {

enum EComPortResult {
  kComPortResult_Success = 101,
  kComPortResult_InvalidParameter = 102,
  kComPortResult_InvalidSignature = 103,
  kComPortResult_InvalidHandle = 104,
  kComPortResult_PortAlreadyExists = 105,
  kComPortResult_PortNotFound = 106,
  kComPortResult_PortBusy = 107,
  kComPortResult_BufferFull = 108,
  kComPortResult_OpenTransportNotInstalled = 109,  // never produced
  kComPortResult_OutOfMemory = 110,
  kComPortResult_PortNotConnected = 111,
  kComPortResult_PortConnected = 112,
  kComPortResult_PortStale = 113,
  kComPortResult_MoreData = 114,
};

constexpr int32_t kComPortRingSize = 16384;
constexpr int32_t kComPortBlockSize = 32828;
// The longest message a ring can carry; a read buffer must hold this many bytes.
constexpr int32_t kComPortMaxMessageSize = kComPortRingSize - 3;

// A ring as it lies in the block (and as each side's private staging ring).
struct struct_RWCFIFO {
  unsigned char fReadPos[4];
  unsigned char fWritePos[4];
  unsigned char fBuffer[kComPortRingSize];
  unsigned char fSafetyPad[4];
};
static_assert(sizeof(struct_RWCFIFO) == 16396);

struct struct_RWCLockedFIFO {
  struct_RWCFIFO fFIFO;
  unsigned char fMutexLock;
  unsigned char fPad[3];
};
static_assert(sizeof(struct_RWCLockedFIFO) == 16400);

struct struct_RWCSharedMemory {
  unsigned char fRWCMagic1[4];
  unsigned char fMacSharedMemoryMutex;
  unsigned char fPad1;
  unsigned char fDevicePSN[8];
  unsigned char fPanelPSN[8];
  unsigned char fPad2[2];
  struct_RWCLockedFIFO fPanelToDeviceFIFO;
  struct_RWCLockedFIFO fDeviceToPanelFIFO;
  unsigned char fRWCMagic2[4];
};
static_assert(sizeof(struct_RWCSharedMemory) == kComPortBlockSize);

struct struct_RWCDoubleBufferedFIFO {
  struct_RWCFIFO fFIFO;                // the private staging ring
  struct_RWCLockedFIFO* fLockedFIFO;  // the shared ring it feeds
};

struct struct_ComServerPort {
  uint32_t fRWCMagic3;
  uint32_t fMacGestaltName;
  uint32_t fOpenBufferCount;
  struct_RWCSharedMemory* fSharedMemory;
  uint32_t fRWCMagic4;
};

struct struct_ComClientPort {
  uint32_t fRWCMagic7;
  uint32_t fMacGestaltName;
  uint32_t fOpenBufferCount;
  struct_RWCSharedMemory* fSharedMemory;
  uint32_t fRWCMagic8;
};

struct struct_ComServerIOBuffer {
  uint32_t fRWCMagic5;
  struct_ComServerPort* fDevicePort;
  struct_RWCDoubleBufferedFIFO fFIFO;
  uint32_t fRWCMagic6;
};

struct struct_ComClientIOBuffer {
  uint32_t fRWCMagic9;
  struct_ComClientPort* fPanelPort;
  struct_RWCDoubleBufferedFIFO fFIFO;
  uint32_t fRWCMagic10;
};

EComPortResult ComPortDoesExist(const char* signature);
EComPortResult ComPortCreate(const char* signature, struct_ComServerPort** port);
EComPortResult ComPortDestroy(struct_ComServerPort* port);
EComPortResult ComPortServerCheckConnection(struct_ComServerPort* port);
EComPortResult ComPortConnect(const char* signature, struct_ComClientPort** port);
EComPortResult ComPortDisconnect(struct_ComClientPort* port);
EComPortResult ComPortClientCheckConnection(struct_ComClientPort* port);

EComPortResult ComPortServerIOBufferCreate(struct_ComServerPort* port, struct_ComServerIOBuffer** buffer);
EComPortResult ComPortClientIOBufferCreate(struct_ComClientPort* port, struct_ComClientIOBuffer** buffer);
EComPortResult ComPortServerIOBufferDestroy(struct_ComServerIOBuffer* buffer);
EComPortResult ComPortClientIOBufferDestroy(struct_ComClientIOBuffer* buffer);

// Appends a message to the staging ring only.
EComPortResult ComPortServerSend(struct_ComServerIOBuffer* buffer, unsigned short length, const unsigned char* data);
EComPortResult ComPortClientSend(struct_ComClientIOBuffer* buffer, unsigned short length, const unsigned char* data);
// Moves staged messages into the shared ring: MoreData while some remain.
EComPortResult ComPortServerBufferDrive(struct_ComServerIOBuffer* buffer);
EComPortResult ComPortClientBufferDrive(struct_ComClientIOBuffer* buffer);
// Drives until nothing is staged or `maxMS` milliseconds have passed, so a
// side whose peer stopped reading never hangs: MoreData when time ran out.
EComPortResult ComPortClientBufferFlush(struct_ComClientIOBuffer* buffer, int32_t maxMS);
// Reads at most one message; *length 0 when none is there or the ring is busy.
// `data` holds kComPortMaxMessageSize bytes.
EComPortResult ComPortServerRead(struct_ComServerIOBuffer* buffer, unsigned short* length, unsigned char* data);
EComPortResult ComPortClientRead(struct_ComClientIOBuffer* buffer, unsigned short* length, unsigned char* data);

// ---------------------------------------------------------------------------
// The second form: several FIFO pairs over a connectable block. Record 2i
// carries client to server, record 2i + 1 server to client. Nothing in the
// program uses it.

// The reader and writer of each FIFO pair, as one end of the block sees
// them; both ends keep and hand them out alike.
class CComPortFIFOPairs {
 public:
  CSyncedFIFOReader* GetReader(uint32_t i) const;
  CSyncedFIFOWriter* GetWriter(uint32_t i) const;
  int32_t GetMaximumMessageSize() const;
  uint32_t GetFIFOCount() const { return fFIFOCount; }

 protected:
  CComPortFIFOPairs() = default;
  ~CComPortFIFOPairs() { DeletePairs(); }
  CComPortFIFOPairs(const CComPortFIFOPairs&) = delete;
  CComPortFIFOPairs& operator=(const CComPortFIFOPairs&) = delete;

  // Makes, for each of the `count` pairs at `records`, a reader on record
  // 2i + `readRecord` and a writer on the other record of the pair.
  void MakePairs(CABCSyncedFIFO::TSyncedFIFOData* records, uint32_t count, uint32_t readRecord);
  // Deletes the readers and writers; the count becomes 0.
  void DeletePairs();

 private:
  CSyncedFIFOReader** fReader = nullptr;
  CSyncedFIFOWriter** fWriter = nullptr;
  uint32_t fFIFOCount = 0;
};

class CComPortServer : private CComPortFIFOPairs {
 public:
  CComPortServer(const char* signature, int32_t fifoSize, uint32_t fifoCount);
  virtual ~CComPortServer();
  CComPortServer(const CComPortServer&) = delete;
  CComPortServer& operator=(const CComPortServer&) = delete;

  using CComPortFIFOPairs::GetReader;
  using CComPortFIFOPairs::GetWriter;
  bool IsConnectionHealthy() const { return fSharedMemory.IsConnectionHealthy(); }
  bool IsClientConnected() const { return fSharedMemory.IsClientConnected(); }
  using CComPortFIFOPairs::GetMaximumMessageSize;
  using CComPortFIFOPairs::GetFIFOCount;
  void Dispose();

 private:
  CConnectableSharedMemory fSharedMemory;
};

class CComPortClient : private CComPortFIFOPairs {
 public:
  explicit CComPortClient(const char* signature);
  virtual ~CComPortClient();
  CComPortClient(const CComPortClient&) = delete;
  CComPortClient& operator=(const CComPortClient&) = delete;

  using CComPortFIFOPairs::GetReader;
  using CComPortFIFOPairs::GetWriter;
  bool IsConnectionHealthy() const { return fSharedMemory.IsConnectionHealthy(); }
  static bool IsClientConnected(const char* signature);
  using CComPortFIFOPairs::GetMaximumMessageSize;
  using CComPortFIFOPairs::GetFIFOCount;
  void Dispose();

 private:
  CConnectableSharedMemory fSharedMemory;
};

}  // namespace NSRavlin
