#pragma once
// The back end of the MIDI port layer over a platform MIDI service
// (RtMidi, or the loopback for tests).
//
// At start-up it registers every source as a MIDI input and every
// destination as a MIDI output, by name. An open input receives packet
// lists on the service's thread and hands them to its parser at once, or
// queues them for the parser's main-thread handlers. An open output sends
// short messages at once and system-exclusive messages in requests, each
// sent when the previous one has completed; while a system-exclusive
// message is on its way to a destination, everything else for that
// destination waits behind it, in bounded queues.
//
// The entry points keep the names the rest of the editor calls them by
// (InitCoreMIDI, IdleCoreMIDI, DeinitCoreMIDI, XCoreMIDI).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Version.h"
#include "MoreAPI/MIDIPort.h"
#include "MoreAPI/MIDIService.h"

namespace NSRavlin {

class CMIDIBackend;

// The largest request of a system-exclusive transfer on a service that
// paces its output.
constexpr int32_t MAX_SYSEX_BYTES = 3;
// A running transfer queues at most this many unsent bytes, and this many
// bytes of short messages.
constexpr int32_t kSysexChunkBufferSize = 2048;

class CBackendRegisteredInput : public CRegisteredMIDIInput {
 public:
  CBackendRegisteredInput(CMIDIBackend* backend, const std::string& endpoint);
  CMIDIInput* Create(CMIDIInputParser* parser) override;

  std::string fEndpoint;  // the source's name as the service listed it
  CMIDIBackend* fCoreMIDI;
};

class CBackendRegisteredOutput : public CRegisteredMIDIOutput {
 public:
  CBackendRegisteredOutput(CMIDIBackend* backend, const std::string& endpoint);
  CMIDIOutput* Create() override;

  std::string fEndpoint;
  CMIDIBackend* fCoreMIDI;
};

class CBackendMIDIInput : public CMIDIInput, private CMIDIServiceReceiver {
 public:
  static constexpr int kSysexSlotCount = 32;
  static constexpr int32_t kSysexSlotBytes = 514;
  static constexpr uint32_t kEventFIFOSize = 256;

  // Connects the source; throws XCoreMIDI when the service refuses.
  CBackendMIDIInput(CBackendRegisteredInput* registered, CMIDIInputParser* parser);
  ~CBackendMIDIInput() override;

  // Main thread: hands queued events and packets to the safe handlers, and
  // a failure on the receive thread to the parser.
  void Idle();
  void DriveWithoutApplicationRunning() override { Idle(); }

 private:
  friend class CMIDIBackend;  // cuts open inputs off when it goes

  struct SSysexSlot {
    uint32_t fTimeStamp = 0;
    int32_t fLength = 0;
    unsigned char fData[kSysexSlotBytes];
  };

  // The service's thread. Takes no lock, allocates nothing; an exception
  // only sets fReceiveErrorFlag.
  void ReceivePackets(const CMIDIPacket* packets, int32_t count) noexcept override;
  void HandlePackets(const CMIDIPacket* packets, int32_t count);
  void StoreSysexPacket(const CMIDIPacket& packet);

  bool fConnectedFlag;
  CMIDIEventWriteFIFO fEventFIFO;
  SSysexSlot fSysexArray[kSysexSlotCount];
  std::atomic<uint32_t> fSysexWriteIndex{0};
  std::atomic<uint32_t> fSysexReadIndex{0};
  std::unique_ptr<CMIDIServiceInput> fOurPortRef;
  bool fInSysex;  // receive thread only
  std::atomic<bool> fReceiveErrorFlag{false};
  CMIDIBackend* fCoreMIDI;
};

class CBackendMIDIOutput : public CMIDIOutput {
 public:
  // Opens the destination; throws XCoreMIDI when the service refuses.
  explicit CBackendMIDIOutput(CBackendRegisteredOutput* registered);
  ~CBackendMIDIOutput() override;

  void OutputSync(unsigned char status, unsigned char data1, unsigned char data2) override;
  int16_t OutputSync(const unsigned char* bytes, int32_t size) override;

 private:
  // Shared with a transfer still in progress, which goes on using it.
  std::shared_ptr<CMIDIServiceOutput> fOurPortRef;
};

class CMIDIBackend {
 public:
  CMIDIBackend(const char* appName, const char* inputCode, const char* outputCode,
               std::unique_ptr<CMIDIService> service);
  virtual ~CMIDIBackend();
  CMIDIBackend(const CMIDIBackend&) = delete;
  CMIDIBackend& operator=(const CMIDIBackend&) = delete;

  // Registers every source and destination, in the service's order.
  void RegisterIOPorts();
  // Once per back end, when the first input or output opens.
  void CreateClient();
  CMIDIService* GetClient();
  CMIDIService* GetService() const { return fService.get(); }
  void Idle();
  void Activate() {}
  void Deactivate() {}

  void AddActiveInput(CBackendMIDIInput* input);
  void RemoveActiveInput(CBackendMIDIInput* input);

 private:
  std::vector<CBackendMIDIInput*> fActiveInputList;  // not owned
  std::unique_ptr<CMIDIService> fService;
  bool fClient = false;
  std::string fAppName;
  std::string fInputCode;
  std::string fOutputCode;
};

// The one back end, between InitCoreMIDI and DeinitCoreMIDI.
extern CMIDIBackend* gCoreMIDI;
// The "PrintMidi" setting: non-zero dumps MIDI traffic to standard error.
// Read on every thread that touches MIDI.
extern std::atomic<int32_t> gPrintMidi;
// One record of that dump, in one write to standard error so that records
// of different threads never interleave: the time on the monotonic clock
// in ms (other programs' dumps use it too, so their records can be set
// side by side), the formatted header, then `bytes` as "0x%02x ", ten a
// line. No lock, no allocation: the receive thread calls it.
void DumpMidi(const unsigned char* bytes, int32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Uses the service the factory makes, else RtMidi.
void InitCoreMIDI(const char* inputCode, const char* outputCode);
// Uses the given service (tests hand in a loopback).
void InitCoreMIDI(const char* inputCode, const char* outputCode, std::unique_ptr<CMIDIService> service);
void DeinitCoreMIDI();
void IdleCoreMIDI();
void ActivateCoreMIDI();
void DeactivateCoreMIDI();
bool IsCoreMIDIInstalled();
// Sets the version to 1.1.0.
bool IsCoreMIDIInstalled(CVersion* version);

// Chooses the service InitCoreMIDI(input, output) makes; null: RtMidi.
using TMIDIServiceFactory = std::unique_ptr<CMIDIService> (*)();
void SetMIDIServiceFactory(TMIDIServiceFactory factory);
// The service of the back end, or null.
CMIDIService* GetMIDIService();

// Sends one complete message to the port's destination, or queues it
// behind a running transfer. Returns 0, or a result code when the port is
// missing, the service refuses, or the queue cannot take the message.
int16_t MIDIWrite3(const std::shared_ptr<CMIDIServiceOutput>& port, int32_t size, const unsigned char* bytes);
// The service's thread: the previous request of a transfer has gone out.
void MyCompletionProc(SMIDISysexRequest* request);
// Whether a transfer to any destination is in progress.
bool StillSending();
// Writes refused because a queue was full or a message too long.
uint32_t GetRefusedWriteCount();

}  // namespace NSRavlin
