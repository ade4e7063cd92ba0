// The MIDI link's memory rules, measured in place:
// - receiving: the MIDI thread's side (assembling fragments, the ring)
//   allocates nothing, and the main thread allocates once per message;
//   the input's buffers (two 8 KB assemblers, a 64 KB ring) are its whole
//   footprint, taken once when it is built;
// - sending a knob move: a real-time message leaves at once beside an
//   outstanding request, and its bytes are allocated once.
// Counters: "midi_thread_allocs" and "main_thread_allocs" per message,
// "allocs" per knob move ("output_allocs" of them are the MIDI output's
// for one framed message), "sent" messages per knob move.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "MoreAPI/MIDIBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/Port/BubblePort.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexMIDIInput.h"
#include "support/TestResources.h"

using namespace NSRavlin;
using namespace linktest;

namespace {

// A parameter change as the synthesizer sends it when a knob turns there.
Bytes KnobMessage(unsigned char value) {
  const Bytes payload = {0x40, 0x01, 0x05, 0x02, value};
  Bytes framed(payload.size() * 2 + 16);
  const int32_t size = CSysexFrame::Pack(payload.data(), static_cast<int32_t>(payload.size()), framed.data(),
                                         static_cast<int32_t>(framed.size()), false, true, true, true, 0, 1, true);
  framed.resize(static_cast<size_t>(size));
  return framed;
}

// 1,000 knob messages fed in fragments of three bytes, as a slow link
// delivers them; each is popped on the main thread right after.
void BM_ReceiveKnobMessages(benchmark::State& state) {
  constexpr int kMessages = 1000;
  Bytes wire;
  for (int i = 0; i < kMessages; ++i) {
    const Bytes m = KnobMessage(static_cast<unsigned char>(i & 0x7F));
    wire.insert(wire.end(), m.begin(), m.end());
  }
  const benchalloc::CScope building;
  CSysexMIDIInput input;
  const double footprint = static_cast<double>(building.Bytes());
  uint64_t midiAllocs = 0, mainAllocs = 0, popped = 0;
  for (auto _ : state) {
    for (size_t at = 0; at < wire.size(); at += 3) {
      const size_t size = std::min<size_t>(3, wire.size() - at);
      {
        const benchalloc::CScope midiThread;
        input.InterruptAddSysexFragment(wire.data() + at, static_cast<int32_t>(size));
        midiAllocs += midiThread.Count();
      }
      const benchalloc::CScope mainThread;
      while (input.IsMessageAvailable()) {
        std::unique_ptr<CRawSysex> message(input.PopNextCompleteSysex());
        benchmark::DoNotOptimize(message.get());
        ++popped;
      }
      mainAllocs += mainThread.Count();
    }
  }
  const double messages = static_cast<double>(popped ? popped : 1);
  state.counters["midi_thread_allocs"] = static_cast<double>(midiAllocs) / messages;
  state.counters["main_thread_allocs"] = static_cast<double>(mainAllocs) / messages;
  state.counters["input_bytes"] = footprint;
  state.SetItemsProcessed(static_cast<int64_t>(popped));
}
BENCHMARK(BM_ReceiveKnobMessages)->Unit(benchmark::kMillisecond);

// A molecule of three bytes: id, parameter, value; real-time for a knob
// move, normal for the request that is outstanding meanwhile.
class CKnobMolecule : public CMolecule {
 public:
  CKnobMolecule(unsigned char value, EMessageType type) : fValue(value), fType(type) {}
  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(0x30, fType, kMSBNotUsed);
    stream.PutUByteWithMSBZero(5);
    stream.PutUByteWithMSBZero(fValue);
  }

 private:
  unsigned char fValue;
  EMessageType fType;
};

// One knob move sent through the bubble port while a cleaner request is
// outstanding: it must leave at once, framed with one allocation for its
// bytes.
void BM_SendKnobMove(benchmark::State& state) {
  if (!testsupport::UseApplicationResourceFile()) {
    state.SkipWithError("no resource file (QUORVEX_RESOURCE_DIR)");
    return;
  }
  CMoleculeFactory factory;
  CMoleculeFactory::gFactory = &factory;
  CMIDIInputRegistry inputs;
  CMIDIOutputRegistry outputs;
  auto loopback = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
  CLoopbackBackend* service = loopback.get();
  ScriptedPeer peer(service, &loopback->AddPeer("Synth out", "Synth in"));
  InitCoreMIDI("QvxI", "QvxO", std::move(loopback));
  {
    CSynthPort port(TPortNumber(0), 0, 0);
    CBubblePort bubblePort(port);
    CBubble cleaner;
    cleaner.push_back(new CKnobMolecule(1, CMolecule::kNormal));
    cleaner.fSlot = 0;
    cleaner.SetSessionNumber(5);
    bubblePort.SendCleanerBubble(cleaner);
    peer.TakeMessages();
    CBubble knob;
    knob.push_back(new CKnobMolecule(64, CMolecule::kRealTime));
    knob.fSlot = 0;
    knob.SetSessionNumber(5);
    uint64_t allocs = 0, sent = 0, moves = 0;
    for (auto _ : state) {
      {
        const benchalloc::CScope scope;
        bubblePort.SendRealTimeBubble(knob);
        allocs += scope.Count();
      }
      ++moves;
      state.PauseTiming();
      sent += peer.TakeMessages().size();
      state.ResumeTiming();
    }
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(moves);
    // Of those, what the MIDI output takes for one framed message.
    {
      CPortMessage::CMessageInfo info;
      const unsigned char bytes[3] = {0x30, 5, 64};
      info.fRawData = bytes;
      info.fSize = 3;
      info.fRealTime = true;
      info.fBubbleBegin = info.fBubbleEnd = true;
      info.fVoidSession = false;
      info.fSessionNumber = 5;
      CPortMessage message(info);
      const benchalloc::CScope scope;
      port.SendRealTimeMessage(&message);
      state.counters["output_allocs"] = static_cast<double>(scope.Count());
      peer.TakeMessages();
    }
    state.counters["sent"] = static_cast<double>(sent) / static_cast<double>(moves);
    state.counters["still_awaiting_request"] = bubblePort.GetExpectedResponse() == CBubblePort::kCleanerBubble;
    service->RunCompletions();
  }
  DeinitCoreMIDI();
  CMoleculeFactory::gFactory = nullptr;
}
BENCHMARK(BM_SendKnobMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
