#pragma once
// What a platform MIDI service offers the back end (MIDIBackend.h):
// named sources and destinations, a connection that delivers packet lists
// on the service's own thread, short-message sending, and system-exclusive
// sending in requests that complete later on the service's thread.
//
// Two services exist: RtMidi (ALSA sequencer or JACK) for real devices and
// a loopback that joins the editor to test equipment in-process.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NSRavlin {

// Result codes of sending, 0 for success.
constexpr int16_t kMIDINoErr = 0;
constexpr int16_t kMIDIParamErr = -50;        // no port or destination, or no bytes
constexpr int16_t kMIDIQueueFullErr = -108;   // a running transfer cannot take the message
constexpr int16_t kMIDISendErr = -10830;      // the service refused to send

// One packet of received or sent bytes; never owns them.
struct CMIDIPacket {
  const unsigned char* fData = nullptr;
  int32_t fLength = 0;
};

// Receives the packet lists of one connected source, on the service's
// thread. The receiver must not block, allocate or throw.
class CMIDIServiceReceiver {
 public:
  virtual void ReceivePackets(const CMIDIPacket* packets, int32_t count) noexcept = 0;

 protected:
  ~CMIDIServiceReceiver() = default;
};

class CMIDIServiceOutput;
struct SMIDISysexRequest;
using TMIDISysexCompletionProc = void (*)(SMIDISysexRequest* request);

// One piece of a system-exclusive transfer. The service sends the bytes,
// sets fResult and then calls the completion procedure, on its own thread
// and never inside SendSysex; the request is not touched after that call.
struct SMIDISysexRequest {
  CMIDIServiceOutput* fDestination = nullptr;
  const unsigned char* fData = nullptr;
  int32_t fBytesToSend = 0;
  bool fComplete = false;
  TMIDISysexCompletionProc fCompletionProc = nullptr;
  void* fCompletionRefCon = nullptr;
  int16_t fResult = kMIDINoErr;
};

// A connection to one source. Destroying it disconnects: once the
// destructor has returned, the receiver is called no more.
class CMIDIServiceInput {
 public:
  virtual ~CMIDIServiceInput() = default;
};

// An opened destination.
class CMIDIServiceOutput {
 public:
  virtual ~CMIDIServiceOutput() = default;
  // A request that failed on the service's thread, after its writer had
  // gone on: kept for the destination's next write to report.
  void NoteFailure(int16_t result) { fFailure.store(result, std::memory_order_release); }
  int16_t TakeFailure() { return fFailure.exchange(kMIDINoErr, std::memory_order_acq_rel); }
  virtual const std::string& GetDestinationName() const = 0;
  // Short messages, sent at once, in order.
  virtual int16_t Send(const CMIDIPacket* packets, int32_t count) = 0;
  // Starts one request; see SMIDISysexRequest.
  virtual int16_t SendSysex(SMIDISysexRequest* request) = 0;

 private:
  std::atomic<int16_t> fFailure{kMIDINoErr};
};

class CMIDIService {
 public:
  virtual ~CMIDIService() = default;

  // The platform interface, shown beside each device name.
  virtual const char* GetAPIName() const = 0;
  // Devices as they are now, in the service's order, without the
  // editor's own ports.
  virtual std::vector<std::string> GetSourceNames() = 0;
  virtual std::vector<std::string> GetDestinationNames() = 0;
  // Open the first device whose name, cut to the registered length,
  // equals `name`. A device that is gone or refuses throws XCoreMIDI.
  virtual std::unique_ptr<CMIDIServiceInput> ConnectSource(const std::string& name,
                                                           CMIDIServiceReceiver* receiver) = 0;
  virtual std::shared_ptr<CMIDIServiceOutput> OpenDestination(const std::string& name) = 0;
  // Largest request of a system-exclusive transfer.
  virtual int32_t GetMaxSysexRequest() const = 0;
  // The shortest time in which a message sent through the service can
  // bring back any answer, in us: nothing received sooner after a sending
  // answers it.
  virtual uint32_t GetShortestRoundTripUS() const = 0;

  // A synthesizer's bytes cross a MIDI cable (31250 baud, 320 us a byte)
  // both ways: the shortest question and the shortest answer are 8 bytes
  // each.
  static constexpr uint32_t kCableRoundTripUS = (8 + 8) * 320;
  // No completion runs after this returns; requests not yet completed are
  // forgotten. Called before the back end frees its transfers.
  virtual void StopCompletions() = 0;

  // Registered names are cut to this many characters.
  static constexpr size_t kNameLength = 32;
  static std::string RegisteredName(const std::string& name) { return name.substr(0, kNameLength); }
  // Index of the first of `names` that registers as `name`, or -1.
  static int FindByRegisteredName(const std::vector<std::string>& names, const std::string& name);
};

}  // namespace NSRavlin
