#include "MoreAPI/RtMidiBackend.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"

namespace NSRavlin {

namespace {

RtMidi::Api ToRtMidi(CRtMidiBackend::EApi api) {
  return api == CRtMidiBackend::EApi::kJack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// A text of a MIDI library on the trace channel, cut to what a trace line
// holds.
void TraceLibraryText(const char* library, const char* text) {
  _Trace("%s: %.*s", library, kMaxTraceLength - 16, text != nullptr ? text : "");
}

// The client libraries under RtMidi print their own complaints on standard
// error: ALSA's when the machine has no sequencer, JACK's when no server
// runs. Without a MIDI device that is a screenful at every start; the
// trace channel takes them instead.
void TraceAlsaText(const char*, int, const char*, int, const char* format, ...) {
  char text[kMaxTraceLength + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TraceLibraryText("ALSA", text);
}
void TraceJackText(const char* text) { TraceLibraryText("JACK", text); }

void RouteClientLibraryTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    snd_lib_error_set_handler(&TraceAlsaText);
    jack_set_error_function(&TraceJackText);
    jack_set_info_function(&TraceJackText);
  });
}

// Whether the MIDI system can be opened at all. RtMidi itself would print
// its failure before an error callback can be set, so it is opened only
// where it will open.
bool CanOpen(CRtMidiBackend::EApi api, const std::string& clientName) {
  if (api == CRtMidiBackend::EApi::kJack) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
  }
  snd_seq_t* sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) return false;
  snd_seq_close(sequencer);
  return true;
}

// RtMidi reports through this instead of throwing or printing. It may be
// called on any thread, so it only copies into a fixed buffer; its
// warnings go to the trace channel.
class CRtMidiErrorState {
 public:
  static void Callback(RtMidiError::Type type, const std::string& text, void* user) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
      TraceLibraryText("RtMidi", text.c_str());
      return;
    }
    auto* state = static_cast<CRtMidiErrorState*>(user);
    if (state->fFailed.load(std::memory_order_acquire)) return;  // the first error tells most
    std::snprintf(state->fText, sizeof state->fText, "%s", text.c_str());
    state->fFailed.store(true, std::memory_order_release);
  }

  // Traces and forgets a recorded error; true when there was one.
  bool Take(const char* doing) {
    if (!fFailed.load(std::memory_order_acquire)) return false;
    _Trace("RtMidi %s: %s", doing, fText);
    fFailed.store(false, std::memory_order_release);
    return true;
  }

 private:
  std::atomic<bool> fFailed{false};
  char fText[200] = {};
};

// Index in `midi`'s own port list of the device that registers as `name`.
template <typename TRtMidi>
int FindPort(TRtMidi& midi, const CRtMidiBackend& backend, const std::string& name) {
  const unsigned int count = midi.getPortCount();
  for (unsigned int i = 0; i < count; ++i) {
    const std::string device = CRtMidiBackend::DeviceName(midi.getPortName(i));
    if (device.empty() || backend.IsOwnPort(device)) continue;
    if (CMIDIService::RegisteredName(device) == CMIDIService::RegisteredName(name)) return static_cast<int>(i);
  }
  return -1;
}

// The devices `TRtMidi` can open, through a client that lives only while
// it lists.
template <typename TRtMidi>
std::vector<std::string> ListPorts(RtMidi::Api api, const CRtMidiBackend& backend, const std::string& clientName) {
  std::vector<std::string> names;
  CRtMidiErrorState errors;
  try {
    TRtMidi midi(api, clientName);
    midi.setErrorCallback(&CRtMidiErrorState::Callback, &errors);
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
      const std::string device = CRtMidiBackend::DeviceName(midi.getPortName(i));
      if (!device.empty() && !backend.IsOwnPort(device)) names.push_back(device);
    }
  } catch (const RtMidiError& error) {
    _Trace("RtMidi listing: %s", error.what());
  }
  errors.Take("listing");
  return names;
}

// At most what an ALSA sequencer port's name holds (63 bytes), cut before
// a UTF-8 continuation byte so that no character is split.
std::string PortNameFor(const char* carries, const std::string& device) {
  constexpr size_t kMaxBytes = 63;
  std::string name = std::string(carries) + " " + device;
  if (name.size() <= kMaxBytes) return name;
  size_t end = kMaxBytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// One connected source.
class CRtMidiInput : public CMIDIServiceInput {
 public:
  CRtMidiInput(const CRtMidiBackend& backend, RtMidi::Api api, const std::string& clientName,
               const std::string& name, CMIDIServiceReceiver* receiver) {
    try {
      fIn = std::make_unique<RtMidiIn>(api, clientName);
      fIn->setErrorCallback(&CRtMidiErrorState::Callback, &fErrors);
      // System-exclusive messages are what the editor lives on; timing
      // clock and active sensing are of no use to it.
      fIn->ignoreTypes(false, true, true);
      // The callback runs on RtMidi's thread; set before the port opens so
      // that nothing is ever queued inside RtMidi.
      fIn->setCallback(&CRtMidiInput::Receive, receiver);
      const int index = FindPort(*fIn, backend, name);
      if (index < 0) {
        _Trace("MIDI source \"%s\" is gone", name.c_str());
        throw XCoreMIDI();
      }
      fIn->openPort(static_cast<unsigned int>(index), CRtMidiBackend::InputPortName(name));
    } catch (const RtMidiError& error) {
      _Trace("RtMidi input: %s", error.what());
      throw XCoreMIDI();
    }
    if (fErrors.Take("input") || !fIn->isPortOpen()) throw XCoreMIDI();
  }

  ~CRtMidiInput() override {
    // Closing joins RtMidi's thread: no callback runs after this.
    try {
      fIn->cancelCallback();
      fIn->closePort();
    } catch (const RtMidiError&) {
    }
    fIn.reset();
  }

 private:
  static void Receive(double, std::vector<unsigned char>* message, void* user) {
    if (message == nullptr || message->empty()) return;
    const CMIDIPacket packet{message->data(), static_cast<int32_t>(message->size())};
    static_cast<CMIDIServiceReceiver*>(user)->ReceivePackets(&packet, 1);
  }

  CRtMidiErrorState fErrors;
  std::unique_ptr<RtMidiIn> fIn;
};

}  // namespace

// Sends the requests of system-exclusive transfers, one at a time, and
// completes each on its own thread.
class CRtMidiSender {
 public:
  ~CRtMidiSender() { Stop(); }

  int16_t Queue(SMIDISysexRequest* request);
  void Stop();

 private:
  void Run();

  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<SMIDISysexRequest*> fQueue;
  bool fStopped = false;
  std::thread fThread;
};

namespace {

class CRtMidiOutput : public CMIDIServiceOutput {
 public:
  CRtMidiOutput(const CRtMidiBackend& backend, RtMidi::Api api, const std::string& clientName,
                const std::string& name, std::shared_ptr<CRtMidiSender> sender)
      : fName(name), fSender(std::move(sender)) {
    try {
      fOut = std::make_unique<RtMidiOut>(api, clientName);
      fOut->setErrorCallback(&CRtMidiErrorState::Callback, &fErrors);
      const int index = FindPort(*fOut, backend, name);
      if (index < 0) {
        _Trace("MIDI destination \"%s\" is gone", name.c_str());
        throw XCoreMIDI();
      }
      fOut->openPort(static_cast<unsigned int>(index), CRtMidiBackend::OutputPortName(name));
    } catch (const RtMidiError& error) {
      _Trace("RtMidi output: %s", error.what());
      throw XCoreMIDI();
    }
    if (fErrors.Take("output") || !fOut->isPortOpen()) throw XCoreMIDI();
  }

  const std::string& GetDestinationName() const override { return fName; }

  int16_t Send(const CMIDIPacket* packets, int32_t count) override {
    int16_t result = kMIDINoErr;
    for (int32_t i = 0; i < count; ++i) {
      if (SendNow(packets[i].fData, packets[i].fLength) != kMIDINoErr) result = kMIDISendErr;
    }
    return result;
  }

  int16_t SendSysex(SMIDISysexRequest* request) override { return fSender->Queue(request); }

  // Calls on one destination never overlap: the back end sends nothing
  // else to it while a transfer runs.
  int16_t SendNow(const unsigned char* bytes, int32_t size) {
    if (bytes == nullptr || size <= 0) return kMIDIParamErr;
    try {
      fOut->sendMessage(bytes, static_cast<size_t>(size));
    } catch (const RtMidiError&) {
      return kMIDISendErr;
    }
    return fErrors.Take("send") ? kMIDISendErr : kMIDINoErr;
  }

 private:
  std::string fName;
  std::shared_ptr<CRtMidiSender> fSender;
  CRtMidiErrorState fErrors;
  std::unique_ptr<RtMidiOut> fOut;
};

}  // namespace

int16_t CRtMidiSender::Queue(SMIDISysexRequest* request) {
  std::lock_guard<std::mutex> lock(fLock);
  if (fStopped || request == nullptr) return kMIDISendErr;
  if (!fThread.joinable()) fThread = std::thread(&CRtMidiSender::Run, this);
  fQueue.push_back(request);
  fWake.notify_one();
  return kMIDINoErr;
}

void CRtMidiSender::Stop() {
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStopped = true;
    fQueue.clear();
  }
  fWake.notify_all();
  if (fThread.joinable()) fThread.join();
}

void CRtMidiSender::Run() {
  for (;;) {
    SMIDISysexRequest* request = nullptr;
    {
      std::unique_lock<std::mutex> lock(fLock);
      fWake.wait(lock, [this] { return fStopped || !fQueue.empty(); });
      if (fStopped) return;
      request = fQueue.front();
      fQueue.pop_front();
    }
    auto* output = static_cast<CRtMidiOutput*>(request->fDestination);
    request->fResult = request->fBytesToSend > 0 ? output->SendNow(request->fData, request->fBytesToSend) : kMIDINoErr;
    // The last touch of the request: the completion may free it.
    request->fCompletionProc(request);
  }
}

CRtMidiBackend::CRtMidiBackend(EApi api, const std::string& clientName)
    : fApi(api), fClientName(clientName), fSender(std::make_shared<CRtMidiSender>()) {
  RouteClientLibraryTexts();
  const EApi tries[] = {api == EApi::kAny ? EApi::kAlsa : api, EApi::kJack};
  for (EApi candidate : tries) {
    fApi = candidate;
    if (!CanOpen(candidate, fClientName)) {
      _Trace("RtMidi: no %s MIDI system here", candidate == EApi::kJack ? "JACK" : "ALSA");
      if (api != EApi::kAny) break;
      continue;
    }
    try {
      CRtMidiErrorState errors;
      RtMidiIn in(ToRtMidi(candidate), fClientName);
      in.setErrorCallback(&CRtMidiErrorState::Callback, &errors);
      RtMidiOut out(ToRtMidi(candidate), fClientName);
      out.setErrorCallback(&CRtMidiErrorState::Callback, &errors);
      fAvailable = true;
      break;
    } catch (const RtMidiError& error) {
      _Trace("RtMidi %s unavailable: %s", candidate == EApi::kJack ? "JACK" : "ALSA", error.what());
    }
    if (api != EApi::kAny) break;
  }
}

CRtMidiBackend::~CRtMidiBackend() { StopCompletions(); }

const char* CRtMidiBackend::GetAPIName() const { return fApi == EApi::kJack ? "JACK" : "ALSA"; }

std::vector<std::string> CRtMidiBackend::GetSourceNames() {
  if (!fAvailable) return {};
  return ListPorts<RtMidiIn>(ToRtMidi(fApi), *this, fClientName);
}

std::vector<std::string> CRtMidiBackend::GetDestinationNames() {
  if (!fAvailable) return {};
  return ListPorts<RtMidiOut>(ToRtMidi(fApi), *this, fClientName);
}

std::unique_ptr<CMIDIServiceInput> CRtMidiBackend::ConnectSource(const std::string& name,
                                                                 CMIDIServiceReceiver* receiver) {
  // No MIDI system was there at start: RtMidi would only print that again.
  if (!fAvailable) throw XCoreMIDI();
  return std::make_unique<CRtMidiInput>(*this, ToRtMidi(fApi), fClientName, name, receiver);
}

std::shared_ptr<CMIDIServiceOutput> CRtMidiBackend::OpenDestination(const std::string& name) {
  if (!fAvailable) throw XCoreMIDI();
  return std::make_shared<CRtMidiOutput>(*this, ToRtMidi(fApi), fClientName, name, fSender);
}

int32_t CRtMidiBackend::GetMaxSysexRequest() const {
  // One whole message per request: RtMidi sends only complete messages.
  return 2048;
}

void CRtMidiBackend::StopCompletions() { fSender->Stop(); }

std::string CRtMidiBackend::DeviceName(const std::string& portName) {
  // "Client:Port 20:0" -> "Client:Port"
  const size_t space = portName.find_last_of(' ');
  if (space == std::string::npos) return portName;
  const std::string tail = portName.substr(space + 1);
  const size_t colon = tail.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == tail.size()) return portName;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (i != colon && (tail[i] < '0' || tail[i] > '9')) return portName;
  }
  return portName.substr(0, space);
}

std::string CRtMidiBackend::InputPortName(const std::string& device) { return PortNameFor("from", device); }

std::string CRtMidiBackend::OutputPortName(const std::string& device) { return PortNameFor("to", device); }

bool CRtMidiBackend::IsOwnPort(const std::string& deviceName, const std::string& clientName) {
  const std::string client = deviceName.substr(0, deviceName.find(':'));
  return client.compare(0, clientName.size(), clientName) == 0;
}

}  // namespace NSRavlin
