/*
 * Carries MIDI packets in memory between named sources and destinations, whose state sits in one
 * CLoopbackCore held through shared pointers. Bytes from CLoopbackPeer::Send pass through
 * DeliverToSource to the connected receivers on the calling thread. Short output goes straight to
 * DeliverToDestination, which collects the bytes, calls a handler or follows a cable to a source.
 * System-exclusive output waits in fQueue until the completion thread or RunCompletions hands it
 * to Complete. Sources and destinations must be added before they can be connected or opened, and
 * StopCompletions closes the queue for good.
 */
#include "MoreAPI/LoopbackBackend.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "Core/Foundation/Exceptions.h"
#include "MoreAPI/MIDIBackend.h"

namespace NSRavlin {

// The state the service, its peers, inputs and outputs share; it lives as
// long as any of them.
class CLoopbackCore {
 public:
  using THandler = std::function<void(const unsigned char*, int32_t)>;

  struct SSource {
    std::string fName;
    // Not owned: CLoopbackInput takes its receiver out again when it is destroyed.
    std::vector<CMIDIServiceReceiver*> fReceivers;
  };
  struct SDestination {
    std::string fName;
    std::string fCableTo;  // a source, or empty for a peer
    // Filled only while there is neither a cable nor a handler.
    std::vector<unsigned char> fReceived;
    THandler fHandler;
    // Read by Send at once, but for a system-exclusive request only when it completes.
    bool fFailing = false;  // its server has failed: nothing is sent
  };

  explicit CLoopbackCore(CLoopbackBackend::ECompletion mode) : fMode(mode) {}
  ~CLoopbackCore() { StopCompletions(); }

  // Deliveries to a source hold its lock, so a receiver being removed
  // waits until no call into it is running.
  void DeliverToSource(const std::string& name, const CMIDIPacket* packets, int32_t count) {
    std::lock_guard<std::mutex> lock(fSourceLock);
    SSource* source = FindSource(name);
    if (source == nullptr) return;
    // The mutex is not recursive, so a receiver must not connect, disconnect or deliver to a
    // source from inside this call.
    for (CMIDIServiceReceiver* receiver : source->fReceivers) receiver->ReceivePackets(packets, count);
  }

  void SetFailing(const std::string& name, bool failing) {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    if (SDestination* destination = FindDestination(name)) destination->fFailing = failing;
  }

  bool IsFailing(const std::string& name) {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    SDestination* destination = FindDestination(name);
    return destination != nullptr && destination->fFailing;
  }

  void DeliverToDestination(const std::string& name, const CMIDIPacket* packets, int32_t count) {
    THandler handler;
    std::string cable;
    {
      std::lock_guard<std::mutex> lock(fDestinationLock);
      SDestination* destination = FindDestination(name);
      if (destination == nullptr) return;
      // Copies are taken because the entry may move or change once the lock is released. A handler
      // copied here can therefore still run after SetHandler has replaced it.
      cable = destination->fCableTo;
      handler = destination->fHandler;
      if (cable.empty() && !handler) {
        for (int32_t i = 0; i < count; ++i)
          destination->fReceived.insert(destination->fReceived.end(), packets[i].fData,
                                        packets[i].fData + packets[i].fLength);
        return;
      }
    }
    // Outside the lock: the handler may answer through its peer.
    if (!cable.empty()) {
      // fDestinationLock is already released here. A receiver may send to a destination while
      // fSourceLock is held, so taking the two locks in the opposite order could deadlock.
      DeliverToSource(cable, packets, count);
    } else {
      for (int32_t i = 0; i < count; ++i) handler(packets[i].fData, packets[i].fLength);
    }
  }

  void AddSource(const std::string& name) {
    std::lock_guard<std::mutex> lock(fSourceLock);
    fSources.push_back(SSource{name, {}});
  }

  void AddDestination(const std::string& name, const std::string& cableTo) {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    fDestinations.push_back(SDestination{name, cableTo, {}, nullptr});
  }

  std::vector<std::string> SourceNames() {
    std::lock_guard<std::mutex> lock(fSourceLock);
    std::vector<std::string> names;
    for (const SSource& source : fSources) names.push_back(source.fName);
    return names;
  }

  std::vector<std::string> DestinationNames() {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    std::vector<std::string> names;
    for (const SDestination& destination : fDestinations) names.push_back(destination.fName);
    return names;
  }

  // The full name of the first source that registers as `name`.
  bool Connect(const std::string& name, CMIDIServiceReceiver* receiver, std::string& fullName) {
    std::lock_guard<std::mutex> lock(fSourceLock);
    for (SSource& source : fSources) {
      // The caller may know the source only by its registered name, so both sides are compared in
      // that form. The full name goes back because Disconnect looks the source up by exact match.
      if (CMIDIService::RegisteredName(source.fName) == CMIDIService::RegisteredName(name)) {
        source.fReceivers.push_back(receiver);
        fullName = source.fName;
        return true;
      }
    }
    return false;
  }

  void Disconnect(const std::string& name, CMIDIServiceReceiver* receiver) {
    std::lock_guard<std::mutex> lock(fSourceLock);
    if (SSource* source = FindSource(name)) {
      auto& list = source->fReceivers;
      // Removes each entry of this receiver, so one that was connected twice is gone after a
      // single call.
      list.erase(std::remove(list.begin(), list.end(), receiver), list.end());
    }
  }

  bool IsConnected(const std::string& name) {
    std::lock_guard<std::mutex> lock(fSourceLock);
    SSource* source = FindSource(name);
    return source != nullptr && !source->fReceivers.empty();
  }

  bool FindDestinationName(const std::string& name, std::string& fullName) {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    for (const SDestination& destination : fDestinations) {
      if (CMIDIService::RegisteredName(destination.fName) == CMIDIService::RegisteredName(name)) {
        fullName = destination.fName;
        return true;
      }
    }
    return false;
  }

  std::vector<unsigned char> TakeReceived(const std::string& name) {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    std::vector<unsigned char> bytes;
    // The swap hands over the bytes and leaves the destination empty in one step under the lock,
    // so no byte is returned twice or lost between takes.
    if (SDestination* destination = FindDestination(name)) bytes.swap(destination->fReceived);
    return bytes;
  }

  void SetHandler(const std::string& name, THandler handler) {
    std::lock_guard<std::mutex> lock(fDestinationLock);
    if (SDestination* destination = FindDestination(name)) destination->fHandler = std::move(handler);
  }

  // ---- system-exclusive requests

  int16_t Queue(const std::string& destination, SMIDISysexRequest* request) {
    // Only queues, and must not complete the request here: MIDIWrite3 calls in with its transfer
    // lock held, and MyCompletionProc takes that same lock.
    std::lock_guard<std::mutex> lock(fQueueLock);
    if (fStopped) return kMIDISendErr;
    // Recorded at the start, whether or not the request later succeeds. MyCompletionProc ends a
    // transfer with an empty request, so a 5-byte message that fits one request is listed as 5,
    // then 0.
    fRequestSizes.push_back(request->fBytesToSend);
    fQueue.push_back(SPending{destination, request});
    if (fMode == CLoopbackBackend::ECompletion::kAutomatic) {
      // The thread starts with the first request, so a service that sends no system-exclusive data
      // has none to stop.
      if (!fThread.joinable()) fThread = std::thread(&CLoopbackCore::Run, this);
      fWake.notify_one();
    }
    return kMIDINoErr;
  }

  int RunCompletions(int maxCount) {
    int done = 0;
    while (done < maxCount) {
      SPending next;
      {
        std::lock_guard<std::mutex> lock(fQueueLock);
        if (fStopped || fQueue.empty()) break;
        next = fQueue.front();
        fQueue.pop_front();
      }
      // Runs without fQueueLock because the completion procedure may call Queue for the next part.
      // That part joins the queue in time for this same loop, so a message sent as one request
      // takes two rounds, the second with no bytes.
      Complete(next);
      ++done;
    }
    return done;
  }

  std::vector<int32_t> TakeRequestSizes() {
    std::lock_guard<std::mutex> lock(fQueueLock);
    std::vector<int32_t> sizes;
    sizes.swap(fRequestSizes);
    return sizes;
  }

  void StopCompletions() {
    {
      std::lock_guard<std::mutex> lock(fQueueLock);
      fStopped = true;
      // Waiting requests are dropped without calling their completion procedures, so whoever made
      // them still has to free them.
      fQueue.clear();
    }
    fWake.notify_all();
    // With fStopped set under the lock, Queue can start no further thread, and a repeated call
    // finds nothing to join.
    if (!fThread.joinable()) return;
    if (fThread.get_id() == std::this_thread::get_id()) {
      fThread.detach();  // the last owner let go inside a completion
    } else {
      // Waits for a completion that is still running, so the caller must not hold a lock that the
      // completion procedure needs. fQueueLock is free by now, since Run needs it to see fStopped.
      fThread.join();
    }
  }

 private:
  // A queued request, not owned; it must stay valid until its completion procedure runs or the
  // queue is stopped.
  struct SPending {
    std::string fDestination;
    SMIDISysexRequest* fRequest = nullptr;
  };

  // The caller holds fSourceLock, and the pointer is good only that long, since AddSource may move
  // the entries. Where names repeat, the first one added is found.
  SSource* FindSource(const std::string& name) {
    for (SSource& source : fSources)
      if (source.fName == name) return &source;
    return nullptr;
  }

  // Same rules as FindSource, under fDestinationLock.
  SDestination* FindDestination(const std::string& name) {
    for (SDestination& destination : fDestinations)
      if (destination.fName == name) return &destination;
    return nullptr;
  }

  void Complete(const SPending& pending) {
    SMIDISysexRequest* request = pending.fRequest;
    // The state at completion decides: a request queued while the destination worked still fails
    // if SetFailing came in between.
    if (IsFailing(pending.fDestination)) {
      request->fResult = kMIDISendErr;
      request->fCompletionProc(request);
      return;
    }
    // An empty request delivers nothing but still completes, which is how the transfer code learns
    // that its last bytes have gone.
    if (request->fBytesToSend > 0) {
      const CMIDIPacket packet{request->fData, request->fBytesToSend};
      DeliverToDestination(pending.fDestination, &packet, 1);
    }
    // Set before the call, because the completion procedure reads the result to choose between
    // going on and ending the transfer.
    request->fResult = kMIDINoErr;
    request->fCompletionProc(request);  // may free the request
  }

  void Run() {
    for (;;) {
      SPending next;
      {
        std::unique_lock<std::mutex> lock(fQueueLock);
        // The predicate covers a request queued before the wait began as well as wake-ups without
        // cause.
        fWake.wait(lock, [this] { return fStopped || !fQueue.empty(); });
        if (fStopped) return;
        next = fQueue.front();
        fQueue.pop_front();
      }
      Complete(next);
    }
  }

  CLoopbackBackend::ECompletion fMode;
  // Guards fSources and the receiver lists; fDestinationLock does the same for fDestinations.
  std::mutex fSourceLock;
  std::mutex fDestinationLock;
  std::vector<SSource> fSources;
  std::vector<SDestination> fDestinations;

  // Guards fQueue, fRequestSizes and fStopped, and is not held while a completion runs.
  std::mutex fQueueLock;
  std::condition_variable fWake;
  std::deque<SPending> fQueue;
  std::vector<int32_t> fRequestSizes;
  bool fStopped = false;
  std::thread fThread;
};

namespace {

// One connection to a source, which lasts as long as this object. Destroying it waits for a
// running delivery, so a receiver must not destroy it from within ReceivePackets.
class CLoopbackInput : public CMIDIServiceInput {
 public:
  CLoopbackInput(std::shared_ptr<CLoopbackCore> core, std::string source, CMIDIServiceReceiver* receiver)
      : fCore(std::move(core)), fSource(std::move(source)), fReceiver(receiver) {}
  ~CLoopbackInput() override { fCore->Disconnect(fSource, fReceiver); }

 private:
  std::shared_ptr<CLoopbackCore> fCore;
  std::string fSource;
  CMIDIServiceReceiver* fReceiver;
};

class CLoopbackOutput : public CMIDIServiceOutput {
 public:
  CLoopbackOutput(std::shared_ptr<CLoopbackCore> core, std::string destination)
      : fCore(std::move(core)), fDestination(std::move(destination)) {}

  // The full name, which MIDIWrite3 uses as the key of a running transfer, so two outputs opened
  // on one destination share its queue.
  const std::string& GetDestinationName() const override { return fDestination; }

  int16_t Send(const CMIDIPacket* packets, int32_t count) override {
    if (fCore->IsFailing(fDestination)) return kMIDISendErr;
    fCore->DeliverToDestination(fDestination, packets, count);
    return kMIDINoErr;
  }

  int16_t SendSysex(SMIDISysexRequest* request) override {
    if (request == nullptr) return kMIDIParamErr;
    // A failing destination is not refused here; Complete reports it through the request's result.
    return fCore->Queue(fDestination, request);
  }

 private:
  std::shared_ptr<CLoopbackCore> fCore;
  std::string fDestination;
};

}  // namespace

// ------------------------------------------------------------------ peer

CLoopbackPeer::CLoopbackPeer(std::shared_ptr<CLoopbackCore> core, std::string sourceName,
                             std::string destinationName)
    : fCore(std::move(core)), fSourceName(std::move(sourceName)), fDestinationName(std::move(destinationName)) {}

void CLoopbackPeer::SetFragmentSizes(std::vector<int32_t> sizes) {
  // Sizes of 0 or less go, since NextFragmentSize returns 0 to mean no plan: {3, 0, -1, 4} becomes
  // {3, 4}.
  sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](int32_t size) { return size <= 0; }), sizes.end());
  fFragmentSizes = std::move(sizes);
  fNextFragment = 0;
  fRandomMax = 0;
}

void CLoopbackPeer::SetRandomFragments(uint32_t seed, int32_t maxSize) {
  fFragmentSizes.clear();
  fRandomSeed = seed;
  // At least 1, because a positive fRandomMax is what selects random sizes.
  fRandomMax = maxSize > 0 ? maxSize : 1;
}

// Advances the plan without a lock, so sends on one peer must not overlap.
int32_t CLoopbackPeer::NextFragmentSize() {
  if (fRandomMax > 0) {
    fRandomSeed = fRandomSeed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so they are shifted out. Seed 0 with a
    // maximum of 10 gives 1013904223, then 3960563 after the shift, remainder 3, size 4.
    return 1 + static_cast<int32_t>((fRandomSeed >> 8) % static_cast<uint32_t>(fRandomMax));
  }
  if (fFragmentSizes.empty()) return 0;
  const int32_t size = fFragmentSizes[fNextFragment];
  fNextFragment = (fNextFragment + 1) % fFragmentSizes.size();
  return size;
}

void CLoopbackPeer::Send(const unsigned char* bytes, size_t size) {
  size_t sent = 0;
  while (sent < size) {
    const int32_t planned = NextFragmentSize();
    // The last fragment is cut to what is left, yet uses up its turn: 10 bytes with sizes {3, 4}
    // go as 3, 4, 3, and the next Send begins with 4.
    const size_t length = planned <= 0 ? size - sent : std::min(size - sent, static_cast<size_t>(planned));
    const CMIDIPacket packet{bytes + sent, static_cast<int32_t>(length)};
    fCore->DeliverToSource(fSourceName, &packet, 1);
    sent += length;
  }
}

std::vector<unsigned char> CLoopbackPeer::TakeReceived() { return fCore->TakeReceived(fDestinationName); }

void CLoopbackPeer::SetReceiveHandler(std::function<void(const unsigned char*, int32_t)> handler) {
  fCore->SetHandler(fDestinationName, std::move(handler));
}

void CLoopbackPeer::SetFailing(bool failing) { fCore->SetFailing(fDestinationName, failing); }

bool CLoopbackPeer::IsSourceConnected() const { return fCore->IsConnected(fSourceName); }

// --------------------------------------------------------------- service

CLoopbackBackend::CLoopbackBackend(ECompletion completion) : fCore(std::make_shared<CLoopbackCore>(completion)) {}

// Needed although the core stops itself, since open inputs and outputs can keep the core alive
// after the service has gone.
CLoopbackBackend::~CLoopbackBackend() { StopCompletions(); }

CLoopbackPeer& CLoopbackBackend::AddPeer(const std::string& sourceName, const std::string& destinationName) {
  fCore->AddSource(sourceName);
  fCore->AddDestination(destinationName, std::string());
  // Held by pointer so that the returned reference stays valid as the list grows. Plain new is
  // used because the constructor is private and make_unique is no friend.
  fPeers.push_back(std::unique_ptr<CLoopbackPeer>(new CLoopbackPeer(fCore, sourceName, destinationName)));
  return *fPeers.back();
}

void CLoopbackBackend::AddCable(const std::string& destinationName, const std::string& sourceName) {
  fCore->AddSource(sourceName);
  fCore->AddDestination(destinationName, sourceName);
}

int CLoopbackBackend::RunCompletions(int maxCount) { return fCore->RunCompletions(maxCount); }

std::vector<int32_t> CLoopbackBackend::TakeRequestSizes() { return fCore->TakeRequestSizes(); }

std::vector<std::string> CLoopbackBackend::GetSourceNames() { return fCore->SourceNames(); }

std::vector<std::string> CLoopbackBackend::GetDestinationNames() { return fCore->DestinationNames(); }

std::unique_ptr<CMIDIServiceInput> CLoopbackBackend::ConnectSource(const std::string& name,
                                                                   CMIDIServiceReceiver* receiver) {
  std::string fullName;
  // Packets may reach the receiver as soon as Connect succeeds, before the caller has the returned
  // input, so it must be ready beforehand.
  if (receiver == nullptr || !fCore->Connect(name, receiver, fullName)) throw XCoreMIDI();
  return std::make_unique<CLoopbackInput>(fCore, fullName, receiver);
}

std::shared_ptr<CMIDIServiceOutput> CLoopbackBackend::OpenDestination(const std::string& name) {
  std::string fullName;
  if (!fCore->FindDestinationName(name, fullName)) throw XCoreMIDI();
  return std::make_shared<CLoopbackOutput>(fCore, fullName);
}

// Queue does not check this limit; MIDIWrite3 and MyCompletionProc cut their requests to it.
int32_t CLoopbackBackend::GetMaxSysexRequest() const { return MAX_SYSEX_BYTES; }

void CLoopbackBackend::StopCompletions() { fCore->StopCompletions(); }

}  // namespace NSRavlin
