// Raw MIDI from a source of any content, in packets of any size, as the
// back end hands it on: short messages and system-exclusive data are told
// apart, and system-exclusive data put together by the assembler comes out
// as whole messages only (a start, data bytes, an end), both on the
// receive thread's path and through the main thread's copy.
//
// Input: a seed and the largest size for the packet sizes, then the bytes.

#include <memory>

#include "AssembledSysex.h"
#include "FuzzTarget.h"
#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "MoreAPI/MIDIPort.h"

using namespace NSRavlin;

namespace {

using fuzztarget::PopAll;


// Both paths a synthesizer port takes: each packet into an assembler at
// once, and the main thread's copies into a second one.
class CAssemblingParser : public CMIDIInputParser {
 public:
  void InterruptHandleSysex(CMIDIInput*, int32_t, const unsigned char* bytes, int32_t size) override {
    if (size < 0) std::abort();
    fReceived.InterruptAddSysexFragment(bytes, size);
  }
  void SafeHandleSysex(CMIDIInput*, int32_t, const unsigned char* bytes, int32_t size) override {
    if (size < 0) std::abort();
    fCopied.InterruptAddSysexFragment(bytes, size);
  }
  CSysexMIDIInput fReceived, fCopied;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CMIDIInputRegistry inputs;  // before the back end, which fills them
  static CMIDIOutputRegistry outputs;
  static CLoopbackPeer* const peer = [] {
    auto loopback = std::make_unique<CLoopbackBackend>();
    CLoopbackPeer* made = &loopback->AddPeer("Synth out", "Synth in");
    InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
    return made;
  }();
  fuzztarget::CTaker taker(data, size);
  const uint32_t seed = taker.Short();
  const int32_t maxSize = 1 + taker.Byte();
  peer->SetRandomFragments(seed, maxSize);

  CAssemblingParser parser;
  parser.EnableInterruptHandleSysex(true);
  parser.EnableSafeHandleSysex(true);
  parser.EnableInterruptHandleMessage(true);
  parser.EnableSafeHandleMessage(true);
  uint16_t index = 0;
  if (!inputs.GetIndexFromName("Synth out", index)) std::abort();
  {
    std::unique_ptr<CMIDIInput> input(inputs.GetRegistered(index)->Create(&parser));
    // In pieces, so that the main thread's copies never wait for a slot.
    for (size_t at = 0; at < taker.Size(); at += 256) {
      peer->Send(taker.Data() + at, std::min<size_t>(256, taker.Size() - at));
      input->DriveWithoutApplicationRunning();
      PopAll(parser.fReceived);
      PopAll(parser.fCopied);
    }
    input->DriveWithoutApplicationRunning();
  }
  PopAll(parser.fReceived);
  PopAll(parser.fCopied);
  return 0;
}
