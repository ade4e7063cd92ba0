#include "MoreAPI/MIDIBackend.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/MacRomanTable.h"
#include "MoreAPI/RtMidiBackend.h"

namespace NSRavlin {

CMIDIBackend* gCoreMIDI = nullptr;
std::atomic<int32_t> gPrintMidi{0};

namespace {

constexpr unsigned char kSysexStart = 0xF0;
constexpr unsigned char kSysexEnd = 0xF7;
// How long closing an input waits for running transfers to end.
constexpr auto kCloseWaitLimit = std::chrono::milliseconds(2000);

TMIDIServiceFactory gServiceFactory = nullptr;
std::atomic<uint32_t> gRefusedWrites{0};

// Appends to a record being built for one write, as far as it fits.
void Append(char* record, size_t capacity, size_t& used, const char* format, ...) __attribute__((format(printf, 4, 5)));
void Append(char* record, size_t capacity, size_t& used, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(record + used, capacity - used, format, args);
  va_end(args);
  if (length > 0) used += std::min(static_cast<size_t>(length), capacity - used - 1);
}

void WriteRecord(const char* record, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDERR_FILENO, record, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    record += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace

void DumpMidi(const unsigned char* bytes, int32_t size, const char* format, ...) {
  // Up to 400-odd bytes make one write; a longer message goes in pieces.
  char record[2048];
  size_t used = 0;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  Append(record, sizeof record, used, "%lld.%03ld ", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000,
         (now.tv_nsec / 1000) % 1000);
  const size_t room = sizeof record - used - 1;  // and the line end
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(record + used, room, format, args);
  va_end(args);
  if (length > 0) used += std::min(static_cast<size_t>(length), room - 1);
  record[used++] = '\n';
  for (int32_t i = 0; bytes != nullptr && i < size; ++i) {
    const bool lineEnd = (i + 1) % 10 == 0 || i + 1 == size;
    // Room for this byte and its line end, else what is there goes first.
    if (sizeof record - used < 7) {
      WriteRecord(record, used);
      used = 0;
    }
    Append(record, sizeof record, used, lineEnd ? "0x%02x \n" : "0x%02x ", bytes[i]);
  }
  WriteRecord(record, used);
}

// ------------------------------------------------------------ transfers

// One system-exclusive transfer in progress to one destination: the
// message being sent and the messages queued behind it, and the short
// messages that wait for its end.
struct SysexChunk {
  int32_t Remaining = 0;              // bytes from Mark on still to send, queued ones included
  unsigned char* Mark = nullptr;      // next byte to send
  int32_t BytesToSend = 0;            // size of the request in flight
  unsigned char Buffer[kSysexChunkBufferSize];
  unsigned char PendingBuffer[kSysexChunkBufferSize];  // short messages, each led by its length
  int32_t PendingSize = 0;
  int32_t MaxRequest = MAX_SYSEX_BYTES;  // the service's request size
  SMIDISysexRequest Request;
  std::shared_ptr<CMIDIServiceOutput> port;
  std::string dest;
};

namespace {

// A destination has an entry exactly while a transfer to it is in
// progress. The lock covers the look-up, the appends and the end of a
// transfer, which the main thread and the completion thread both do.
std::mutex gSysexLock;
std::map<std::string, SysexChunk*> gDestsSendingSysex;

int16_t Refuse(const char* why, int32_t size) {
  gRefusedWrites.fetch_add(1, std::memory_order_relaxed);
  _Trace("MIDI write of %d bytes refused: %s", static_cast<int>(size), why);
  return kMIDIQueueFullErr;
}

void make_request(SysexChunk* chunk, SMIDISysexRequest* request) {
  request->fDestination = chunk->port.get();
  request->fData = chunk->Mark;
  request->fBytesToSend = chunk->BytesToSend;
  request->fComplete = false;
  request->fCompletionProc = &MyCompletionProc;
  request->fCompletionRefCon = chunk;
  request->fResult = kMIDINoErr;
}

// The next request: at most the service's request size, and cut before a
// queued message's start, so that each message starts a request.
int32_t NextRequestSize(const SysexChunk* chunk, int32_t maxRequest) {
  int32_t size = std::min(maxRequest, chunk->Remaining);
  for (int32_t i = 1; i < size; ++i) {
    if (chunk->Mark[i] == kSysexStart) return i;
  }
  return size;
}

int16_t StartRequest(SysexChunk* chunk) {
  make_request(chunk, &chunk->Request);
  if (gPrintMidi) DumpMidi(chunk->Mark, chunk->BytesToSend, "sending %d bytes", static_cast<int>(chunk->BytesToSend));
  return chunk->port->SendSysex(&chunk->Request);
}

// Ends a transfer: the destination is free again. Caller holds the lock.
void EndTransfer(SysexChunk* chunk) {
  gDestsSendingSysex.erase(chunk->dest);
  delete chunk;
}

void SendPendingShortMessages(SysexChunk* chunk) {
  std::vector<CMIDIPacket> packets;
  for (int32_t at = 0; at < chunk->PendingSize;) {
    const int32_t length = chunk->PendingBuffer[at];
    packets.push_back(CMIDIPacket{chunk->PendingBuffer + at + 1, length});
    at += 1 + length;
  }
  if (!packets.empty()) chunk->port->Send(packets.data(), static_cast<int32_t>(packets.size()));
}

int32_t MaxRequest() {
  CMIDIService* service = GetMIDIService();
  return service ? std::max<int32_t>(1, service->GetMaxSysexRequest()) : MAX_SYSEX_BYTES;
}

}  // namespace

int16_t MIDIWrite3(const std::shared_ptr<CMIDIServiceOutput>& port, int32_t size, const unsigned char* bytes) {
  if (!port || bytes == nullptr || size <= 0) return kMIDIParamErr;
  if (gPrintMidi) DumpMidi(bytes, size, "writing %d bytes", static_cast<int>(size));
  const bool isSysex = bytes[0] == kSysexStart;

  std::lock_guard<std::mutex> lock(gSysexLock);
  auto running = gDestsSendingSysex.find(port->GetDestinationName());
  if (running == gDestsSendingSysex.end()) {
    if (!isSysex) {
      const CMIDIPacket packet{bytes, size};
      return port->Send(&packet, 1);
    }
    if (size >= kSysexChunkBufferSize) {
      _Assert("MIDIBackend", __LINE__);
      return Refuse("longer than a transfer holds", size);
    }
    auto* chunk = new SysexChunk;
    std::memcpy(chunk->Buffer, bytes, static_cast<size_t>(size));
    chunk->Remaining = size;
    chunk->Mark = chunk->Buffer;
    chunk->MaxRequest = MaxRequest();
    chunk->BytesToSend = std::min(chunk->MaxRequest, size);
    chunk->port = port;
    chunk->dest = port->GetDestinationName();
    gDestsSendingSysex[chunk->dest] = chunk;
    const int16_t result = StartRequest(chunk);
    // A refused first request must not leave the destination looking busy
    // for ever, with every later write queued behind nothing.
    if (result != kMIDINoErr) EndTransfer(chunk);
    return result;
  }

  SysexChunk* chunk = running->second;
  if (!isSysex) {
    if (size > 255 || chunk->PendingSize + 1 + size > kSysexChunkBufferSize)
      return Refuse("short-message queue of a running transfer is full", size);
    chunk->PendingBuffer[chunk->PendingSize] = static_cast<unsigned char>(size);
    std::memcpy(chunk->PendingBuffer + chunk->PendingSize + 1, bytes, static_cast<size_t>(size));
    chunk->PendingSize += 1 + size;
    return kMIDINoErr;
  }
  if (gPrintMidi) DumpMidi(nullptr, 0, "Already sending, queueing");
  const int32_t used = static_cast<int32_t>(chunk->Mark - chunk->Buffer) + chunk->Remaining;
  if (used + size > kSysexChunkBufferSize)
    return Refuse("system-exclusive queue of a running transfer is full", size);
  std::memcpy(chunk->Mark + chunk->Remaining, bytes, static_cast<size_t>(size));
  chunk->Remaining += size;
  return kMIDINoErr;
}

void MyCompletionProc(SMIDISysexRequest* request) {
  if (request == nullptr) return;
  auto* chunk = static_cast<SysexChunk*>(request->fCompletionRefCon);
  std::lock_guard<std::mutex> lock(gSysexLock);
  if (request->fResult != kMIDINoErr) {
    // The service could not send the request: the transfer ends there, and
    // the destination's next write says so.
    chunk->port->NoteFailure(request->fResult);
    EndTransfer(chunk);
    return;
  }
  if (chunk->Remaining == 0) {
    SendPendingShortMessages(chunk);
    EndTransfer(chunk);
    return;
  }
  chunk->Remaining -= chunk->BytesToSend;
  chunk->Mark += chunk->BytesToSend;
  // Nothing is in flight now, so the unsent bytes move to the front: the
  // queue's bound applies to what still waits, not to what has gone.
  std::memmove(chunk->Buffer, chunk->Mark, static_cast<size_t>(chunk->Remaining));
  chunk->Mark = chunk->Buffer;
  chunk->BytesToSend = NextRequestSize(chunk, chunk->MaxRequest);
  if (const int16_t result = StartRequest(chunk); result != kMIDINoErr) {
    chunk->port->NoteFailure(result);
    EndTransfer(chunk);
  }
}

bool StillSending() {
  std::lock_guard<std::mutex> lock(gSysexLock);
  return !gDestsSendingSysex.empty();
}

uint32_t GetRefusedWriteCount() { return gRefusedWrites.load(std::memory_order_relaxed); }

// ------------------------------------------------------- registered ports

namespace {
// The service lists names in UTF-8; the program's texts are Mac Roman, cut
// by characters, so a cut never splits a character. The device itself is
// opened by the name the service listed (fEndpoint).
std::string RegisteredTextOf(const std::string& endpoint) {
  return MacRoman::FromUtf8(endpoint).substr(0, CRegisteredMIDIPort::kNameLength);
}
}  // namespace

CBackendRegisteredInput::CBackendRegisteredInput(CMIDIBackend* backend, const std::string& endpoint)
    : fEndpoint(endpoint), fCoreMIDI(backend) {
  SetNames(RegisteredTextOf(endpoint).c_str(), backend->GetService()->GetAPIName());
}

CMIDIInput* CBackendRegisteredInput::Create(CMIDIInputParser* parser) { return new CBackendMIDIInput(this, parser); }

CBackendRegisteredOutput::CBackendRegisteredOutput(CMIDIBackend* backend, const std::string& endpoint)
    : fEndpoint(endpoint), fCoreMIDI(backend) {
  SetNames(RegisteredTextOf(endpoint).c_str(), backend->GetService()->GetAPIName());
}

CMIDIOutput* CBackendRegisteredOutput::Create() { return new CBackendMIDIOutput(this); }

// ------------------------------------------------------------------ input

CBackendMIDIInput::CBackendMIDIInput(CBackendRegisteredInput* registered, CMIDIInputParser* parser)
    : CMIDIInput(registered, parser),
      fConnectedFlag(false),
      fEventFIFO(kEventFIFOSize),
      fInSysex(false),
      fCoreMIDI(registered->fCoreMIDI) {
  // Found again by name: the device may have moved in the service's list.
  fOurPortRef = fCoreMIDI->GetClient()->ConnectSource(registered->fEndpoint, this);
  if (gPrintMidi)
    DumpMidi(nullptr, 0, "Connected %lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(registered)));
  fConnectedFlag = true;
  fCoreMIDI->AddActiveInput(this);
}

CBackendMIDIInput::~CBackendMIDIInput() {
  if (fCoreMIDI != nullptr) fCoreMIDI->RemoveActiveInput(this);
  if (fConnectedFlag) {
    const auto limit = std::chrono::steady_clock::now() + kCloseWaitLimit;
    while (StillSending() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  fOurPortRef.reset();  // no receive calls after this
}

void CBackendMIDIInput::ReceivePackets(const CMIDIPacket* packets, int32_t count) noexcept {
  try {
    for (int32_t i = 0; gPrintMidi && packets != nullptr && i < count; ++i)
      DumpMidi(packets[i].fData, packets[i].fLength, "read %d bytes from %lx", static_cast<int>(packets[i].fLength),
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(fRegistered)));
    HandlePackets(packets, count);
  } catch (...) {
    // Nothing may leave the receive thread; the main thread reports it.
    fReceiveErrorFlag.store(true, std::memory_order_release);
  }
}

void CBackendMIDIInput::HandlePackets(const CMIDIPacket* packets, int32_t count) {
  if (packets == nullptr || count <= 0 || fParser == nullptr) return;
  const CMIDIPacket& first = packets[0];
  if (first.fLength > 0) {
    const unsigned char status = first.fData[0];
    if (status >= 0x80 && status < 0xF8 && status != kSysexStart && status != kSysexEnd) {
      // Any other status byte ends a system-exclusive message whose end
      // never came, so short messages get through again.
      fInSysex = false;
    }
  }
  // A message start anywhere in the list begins system-exclusive input, not
  // only at the first byte: a start behind a stray byte or behind the end
  // of the previous message must not be taken for a short message.
  for (int32_t i = 0; i < count && !fInSysex; ++i) {
    for (int32_t j = 0; j < packets[i].fLength && !fInSysex; ++j) fInSysex = packets[i].fData[j] == kSysexStart;
  }

  if (fInSysex) {
    if (fParser->IsInterruptHandleSysexEnabled()) {
      for (int32_t i = 0; i < count; ++i)
        fParser->InterruptHandleSysex(this, 0, packets[i].fData, packets[i].fLength);
    }
    if (fParser->IsSafeHandleSysexEnabled()) {
      for (int32_t i = 0; i < count; ++i) StoreSysexPacket(packets[i]);
    }
    // The message ends with an 0xF7 that no later 0xF0 follows.
    bool sawEnd = false;
    bool startAfterEnd = false;
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t j = 0; j < packets[i].fLength; ++j) {
        if (packets[i].fData[j] == kSysexEnd) {
          sawEnd = true;
          startAfterEnd = false;
        } else if (packets[i].fData[j] == kSysexStart) {
          startAfterEnd = true;
        }
      }
    }
    if (sawEnd && !startAfterEnd) fInSysex = false;
    return;
  }

  const bool safe = fParser->IsSafeHandleMessageEnabled();
  const bool interrupt = fParser->IsInterruptHandleMessageEnabled();
  if (!safe && !interrupt) return;
  CMIDIEvent event;
  event.fStatus = first.fLength > 0 ? first.fData[0] : 0;
  event.fData1 = first.fLength > 1 ? first.fData[1] : 0;
  event.fData2 = first.fLength > 2 ? first.fData[2] : 0;
  if ((event.fStatus & 0xF0) == 0x90 && event.fData2 == 0)
    event.fStatus = static_cast<unsigned char>(0x80 | (event.fStatus & 0x0F));
  if (interrupt) fParser->InterruptHandleMessage(this, event);
  if (safe) fEventFIFO.PutEvent(event);
}

void CBackendMIDIInput::StoreSysexPacket(const CMIDIPacket& packet) {
  if (packet.fLength < 0 || packet.fLength > kSysexSlotBytes) return;  // dropped
  const uint32_t write = fSysexWriteIndex.load(std::memory_order_relaxed);
  if (write - fSysexReadIndex.load(std::memory_order_acquire) >= kSysexSlotCount) return;  // no free slot
  SSysexSlot& slot = fSysexArray[write & (kSysexSlotCount - 1)];
  slot.fTimeStamp = 0;
  slot.fLength = packet.fLength;
  if (packet.fLength > 0) std::memcpy(slot.fData, packet.fData, static_cast<size_t>(packet.fLength));
  fSysexWriteIndex.store(write + 1, std::memory_order_release);
}

void CBackendMIDIInput::Idle() {
  if (fParser == nullptr) return;
  if (fParser->IsSafeHandleMessageEnabled()) {
    CMIDIEvent event;
    while (fEventFIFO.GetEvent(event)) fParser->SafeHandleMessage(this, event);
  }
  if (fParser->IsSafeHandleSysexEnabled()) {
    uint32_t read = fSysexReadIndex.load(std::memory_order_relaxed);
    while (read != fSysexWriteIndex.load(std::memory_order_acquire)) {
      const SSysexSlot& slot = fSysexArray[read & (kSysexSlotCount - 1)];
      fParser->SafeHandleSysex(this, 0, slot.fData, slot.fLength);
      fSysexReadIndex.store(++read, std::memory_order_release);
    }
  }
  if (fReceiveErrorFlag.exchange(false, std::memory_order_acq_rel)) fParser->SafeHandleReceiveError(this);
}

// ----------------------------------------------------------------- output

CBackendMIDIOutput::CBackendMIDIOutput(CBackendRegisteredOutput* registered) : CMIDIOutput(registered) {
  fOurPortRef = registered->fCoreMIDI->GetClient()->OpenDestination(registered->fEndpoint);
}

CBackendMIDIOutput::~CBackendMIDIOutput() = default;

int16_t CBackendMIDIOutput::OutputSync(const unsigned char* bytes, int32_t size) {
  if (bytes == nullptr || size <= 0) {
    _Assert("MIDIBackend", __LINE__);
    return kMIDIParamErr;
  }
  // 0xF0 only first, 0xF7 only last, no other byte with its top bit set:
  // anything else would garble the stream for every later message.
  for (int32_t i = 1; i < size; ++i) {
    if (bytes[i] >= 0x80 && !(i == size - 1 && bytes[i] == kSysexEnd && bytes[0] == kSysexStart)) {
      _Assert("MIDIBackend", __LINE__);
      return kMIDIParamErr;
    }
  }
  if (bytes[0] == kSysexStart && bytes[size - 1] != kSysexEnd) {
    _Assert("MIDIBackend", __LINE__);
    return kMIDIParamErr;
  }
  // A transfer that failed since the last write: the destination is not
  // working, whatever this write would do.
  if (fOurPortRef) {
    if (const int16_t failure = fOurPortRef->TakeFailure(); failure != kMIDINoErr) return failure;
  }
  return MIDIWrite3(fOurPortRef, size, bytes);
}

void CBackendMIDIOutput::OutputSync(unsigned char status, unsigned char data1, unsigned char data2) {
  const unsigned char bytes[3] = {status, data1, data2};
  const int32_t size = gStatusByteToMessageSizeArray[status];
  if (size == 0) {
    _Assert("MIDIBackend", __LINE__);
    return;
  }
  OutputSync(bytes, size);
}

// --------------------------------------------------------------- back end

CMIDIBackend::CMIDIBackend(const char* appName, const char* inputCode, const char* outputCode,
                           std::unique_ptr<CMIDIService> service)
    : fService(std::move(service)),
      fAppName(appName ? appName : ""),
      fInputCode(inputCode ? inputCode : ""),
      fOutputCode(outputCode ? outputCode : "") {}

CMIDIBackend::~CMIDIBackend() {
  // Inputs still open are cut off from the service first.
  for (CBackendMIDIInput* input : fActiveInputList) {
    input->fOurPortRef.reset();
    input->fCoreMIDI = nullptr;
  }
  fActiveInputList.clear();
  if (fService) fService->StopCompletions();
  {
    std::lock_guard<std::mutex> lock(gSysexLock);
    for (auto& entry : gDestsSendingSysex) delete entry.second;
    gDestsSendingSysex.clear();
  }
  fService.reset();
}

void CMIDIBackend::RegisterIOPorts() {
  CMIDIInputRegistry* inputs = CMIDIInputRegistry::gRegistry;
  CMIDIOutputRegistry* outputs = CMIDIOutputRegistry::gRegistry;
  if (inputs == nullptr || outputs == nullptr) _Assert("MIDIBackend", __LINE__);
  if (inputs != nullptr) {
    for (const std::string& name : fService->GetSourceNames())
      inputs->Register(new CBackendRegisteredInput(this, name));
  }
  if (outputs != nullptr) {
    for (const std::string& name : fService->GetDestinationNames())
      outputs->Register(new CBackendRegisteredOutput(this, name));
  }
}

void CMIDIBackend::CreateClient() { fClient = true; }

CMIDIService* CMIDIBackend::GetClient() {
  if (!fClient) CreateClient();
  return fService.get();
}

void CMIDIBackend::Idle() {
  const std::vector<CBackendMIDIInput*> inputs = fActiveInputList;
  for (CBackendMIDIInput* input : inputs) input->Idle();
}

void CMIDIBackend::AddActiveInput(CBackendMIDIInput* input) { fActiveInputList.push_back(input); }

void CMIDIBackend::RemoveActiveInput(CBackendMIDIInput* input) {
  fActiveInputList.erase(std::remove(fActiveInputList.begin(), fActiveInputList.end(), input),
                         fActiveInputList.end());
}

// ------------------------------------------------------------ entry points

void SetMIDIServiceFactory(TMIDIServiceFactory factory) { gServiceFactory = factory; }

CMIDIService* GetMIDIService() { return gCoreMIDI ? gCoreMIDI->GetService() : nullptr; }

void InitCoreMIDI(const char* inputCode, const char* outputCode) {
  std::unique_ptr<CMIDIService> service = gServiceFactory ? gServiceFactory() : nullptr;
  if (!service) service = std::make_unique<CRtMidiBackend>();
  InitCoreMIDI(inputCode, outputCode, std::move(service));
}

void InitCoreMIDI(const char* inputCode, const char* outputCode, std::unique_ptr<CMIDIService> service) {
  if (gCoreMIDI != nullptr || !service) {
    _Assert("MIDIBackend", __LINE__);
    return;
  }
  // "PrintMidi": a decimal number, anything else counts as 0.
  const char* printMidi = std::getenv("PrintMidi");
  gPrintMidi = printMidi ? static_cast<int32_t>(std::strtol(printMidi, nullptr, 10)) : 0;
  char appName[66] = {};
  if (CLowLevelApplication::IsCreated()) {
    CLowLevelApplication::Get()->GetName(appName);
  } else {
    std::snprintf(appName, sizeof appName, "%s", program_invocation_short_name);
  }
  gCoreMIDI = new CMIDIBackend(appName, inputCode, outputCode, std::move(service));
  gCoreMIDI->RegisterIOPorts();
}

void DeinitCoreMIDI() {
  delete gCoreMIDI;
  gCoreMIDI = nullptr;
}

void IdleCoreMIDI() {
  if (gCoreMIDI != nullptr) gCoreMIDI->Idle();
}

void ActivateCoreMIDI() {
  if (gCoreMIDI != nullptr) gCoreMIDI->Activate();
}

void DeactivateCoreMIDI() {
  if (gCoreMIDI != nullptr) gCoreMIDI->Deactivate();
}

bool IsCoreMIDIInstalled() { return true; }

bool IsCoreMIDIInstalled(CVersion* version) {
  if (version != nullptr) *version = CVersion(1, 1, 0);
  return true;
}

// ----------------------------------------------------------------- service

int CMIDIService::FindByRegisteredName(const std::vector<std::string>& names, const std::string& name) {
  const std::string wanted = RegisteredName(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (RegisteredName(names[i]) == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace NSRavlin
