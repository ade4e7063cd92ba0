#pragma once
// An in-process MIDI service for tests: it joins the editor's ports to
// test equipment (the simulated synthesizer) or to each other.
//
// A peer is one device as the editor sees it: a source whose bytes the
// peer sends, and a destination whose bytes the peer receives. A cable
// joins a destination straight to a source. What a peer sends reaches the
// editor cut into fragments of any sizes the test sets, so the editor's
// assembly meets hostile input: messages split anywhere, two messages in
// one fragment, stray bytes between them.
//
// Threads: a peer's Send delivers on the calling thread, which thus plays
// the MIDI receive thread. System-exclusive output leaves in requests of
// MAX_SYSEX_BYTES, each completed by the service's completion thread, or,
// in manual mode, by RunCompletions on the test's thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoreAPI/MIDIService.h"

namespace NSRavlin {

class CLoopbackCore;

class CLoopbackPeer {
 public:
  // Bytes to the editor, cut by the fragment plan; the calling thread is
  // the receive thread.
  void Send(const unsigned char* bytes, size_t size);
  void Send(const std::vector<unsigned char>& bytes) { Send(bytes.data(), bytes.size()); }
  // Fragment sizes used in turn, carrying on across sends; empty (the
  // default): each Send is one fragment.
  void SetFragmentSizes(std::vector<int32_t> sizes);
  // Random fragment sizes 1..maxSize from a fixed seed.
  void SetRandomFragments(uint32_t seed, int32_t maxSize);

  // What the editor sent to this peer, in order, since the last take.
  std::vector<unsigned char> TakeReceived();
  // Instead of collecting: called with each packet the editor sends, on
  // the sending thread (main thread or completion thread).
  void SetReceiveHandler(std::function<void(const unsigned char*, int32_t)> handler);
  // As a MIDI server that has failed: every write to this peer's
  // destination is refused, a system-exclusive request when it completes.
  void SetFailing(bool failing);
  // Whether the editor has this peer's source open.
  bool IsSourceConnected() const;

  const std::string& GetSourceName() const { return fSourceName; }
  const std::string& GetDestinationName() const { return fDestinationName; }

 private:
  friend class CLoopbackBackend;
  CLoopbackPeer(std::shared_ptr<CLoopbackCore> core, std::string sourceName, std::string destinationName);
  int32_t NextFragmentSize();

  std::shared_ptr<CLoopbackCore> fCore;
  std::string fSourceName;
  std::string fDestinationName;
  std::vector<int32_t> fFragmentSizes;
  size_t fNextFragment = 0;
  uint32_t fRandomSeed = 0;
  int32_t fRandomMax = 0;
};

class CLoopbackBackend : public CMIDIService {
 public:
  enum class ECompletion { kAutomatic, kManual };

  explicit CLoopbackBackend(ECompletion completion = ECompletion::kAutomatic);
  ~CLoopbackBackend() override;

  // The peer lives as long as the service.
  CLoopbackPeer& AddPeer(const std::string& sourceName, const std::string& destinationName);
  // What the editor sends to `destinationName` comes back at `sourceName`.
  void AddCable(const std::string& destinationName, const std::string& sourceName);

  // Manual mode: completes up to `maxCount` requests in order (each may
  // start the next); returns how many ran.
  int RunCompletions(int maxCount = 1 << 30);
  // Sizes of the requests started so far, in order, for every destination.
  std::vector<int32_t> TakeRequestSizes();

  const char* GetAPIName() const override { return "Loopback"; }
  std::vector<std::string> GetSourceNames() override;
  std::vector<std::string> GetDestinationNames() override;
  std::unique_ptr<CMIDIServiceInput> ConnectSource(const std::string& name, CMIDIServiceReceiver* receiver) override;
  std::shared_ptr<CMIDIServiceOutput> OpenDestination(const std::string& name) override;
  int32_t GetMaxSysexRequest() const override;
  // In process, an answer may come back at once; a test sets a figure.
  uint32_t GetShortestRoundTripUS() const override { return fShortestRoundTripUS; }
  void SetShortestRoundTripUS(uint32_t us) { fShortestRoundTripUS = us; }
  void StopCompletions() override;

 private:
  uint32_t fShortestRoundTripUS = 0;
  std::shared_ptr<CLoopbackCore> fCore;
  std::vector<std::unique_ptr<CLoopbackPeer>> fPeers;
};

}  // namespace NSRavlin
