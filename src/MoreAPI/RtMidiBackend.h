#pragma once
// The MIDI service over RtMidi: the ALSA sequencer or a JACK server.
//
// Devices are listed by name, without the editor's own ports and without
// the ALSA address (client:port numbers change when devices come and go),
// and opened by finding the name again. System-exclusive input is turned
// on (RtMidi ignores it by default). RtMidi cannot send part of a
// system-exclusive message, so a request here is one whole message; a
// sender thread sends it and completes the request, as a paced service
// would.

#include <memory>
#include <string>

#include "MoreAPI/MIDIService.h"

namespace NSRavlin {

class CRtMidiSender;

class CRtMidiBackend : public CMIDIService {
 public:
  enum class EApi { kAny, kAlsa, kJack };
  // The client name under which the editor's ports appear: the program's,
  // so that a patchbay shows whose they are.
  static constexpr const char* kClientName = "quorvex-editor";

  // kAny takes the ALSA sequencer when it can be opened, else JACK.
  explicit CRtMidiBackend(EApi api = EApi::kAny, const std::string& clientName = kClientName);
  ~CRtMidiBackend() override;

  EApi GetApi() const { return fApi; }
  const char* GetAPIName() const override;
  std::vector<std::string> GetSourceNames() override;
  std::vector<std::string> GetDestinationNames() override;
  std::unique_ptr<CMIDIServiceInput> ConnectSource(const std::string& name, CMIDIServiceReceiver* receiver) override;
  std::shared_ptr<CMIDIServiceOutput> OpenDestination(const std::string& name) override;
  int32_t GetMaxSysexRequest() const override;
  uint32_t GetShortestRoundTripUS() const override { return fShortestRoundTripUS; }
  // Tests: a figure of their own.
  void SetShortestRoundTripUS(uint32_t us) { fShortestRoundTripUS = us; }
  void StopCompletions() override;

  // The device name of an RtMidi port name: a trailing ALSA address
  // ("14:0") is dropped.
  static std::string DeviceName(const std::string& portName);
  // The names of the editor's own port that reads from and the one that
  // writes to `device`: what each carries, cut to what JACK and ALSA hold.
  static std::string InputPortName(const std::string& device);
  static std::string OutputPortName(const std::string& device);
  // A port of the editor's own client `clientName` (JACK numbers repeated
  // client names, "quorvex-editor-01").
  static bool IsOwnPort(const std::string& deviceName, const std::string& clientName);
  bool IsOwnPort(const std::string& deviceName) const { return IsOwnPort(deviceName, fClientName); }

 private:
  EApi fApi;
  std::string fClientName;
  // The MIDI system opened at start. The clients that list devices live
  // only while they list: a JACK server wakes each client every period.
  bool fAvailable = false;
  std::shared_ptr<CRtMidiSender> fSender;
  // The synthesizer is behind a MIDI interface: its cable's time is the
  // bound. A JACK server adds at least one period start between a request
  // and its answer (the peer reads the request in one period and writes
  // its answer in a later one), a period's length while it keeps its
  // pace; but a server catching up on a late client runs periods back to
  // back (the same late client runs twice in a row, which is how it hands
  // a period on twice), so the period itself bounds nothing.
  uint32_t fShortestRoundTripUS = kCableRoundTripUS;
};

}  // namespace NSRavlin
