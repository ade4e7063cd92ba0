// Writes and reads a bubble of 500 parameter-sized molecules through the
// bit streams, as the bubble port lays them out: one fresh stream per
// molecule, each starting where the previous one ended.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/Molecule.h"

namespace {

constexpr int kMoleculeCount = 500;

// A parameter change: area, module, parameter and value as 7-bit bytes.
class ByteParamMolecule : public CMolecule {
 public:
  ByteParamMolecule(unsigned char module, unsigned char param, unsigned char value)
      : fModule(module), fParam(param), fValue(value) {}
  // The order of the puts is the format: ReadStream takes the bytes back in the same order, so a
  // change to one method needs the same change in the other. Initialize comes before the fields
  // and is given the same id, 64, that ReadStream checks.
  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(64, kRealTime, kMSBNotUsed);
    stream.PutUByteWithMSBZero(kPoly);
    stream.PutUByteWithMSBZero(fModule);
    stream.PutUByteWithMSBZero(fParam);
    stream.PutUByteWithMSBZero(fValue);
  }
  void ReadStream(CMIDIInStream& stream) override {
    stream.CheckId(64);
    // The context byte is dropped, as the class has no field for it, but it must be read to bring
    // the stream to the module byte.
    stream.GetUByte();
    fModule = stream.GetUByte();
    fParam = stream.GetUByte();
    fValue = stream.GetUByte();
  }
  unsigned char fModule, fParam, fValue;
};

// The same fields packed as a dump entry: 2 + 7 + 7 + 7 bits.
class PackedParamMolecule : public ByteParamMolecule {
 public:
  using ByteParamMolecule::ByteParamMolecule;
  // The fields are not aligned to bytes here, so a width that differs between this method and
  // ReadStream would shift the fields after it within the molecule.
  void WriteStream(CMIDIOutStream& stream) const override {
    stream.Initialize(65, kNormal, kMSBUsed);
    stream.PutUBits(kContextDumpSize, kPoly);
    stream.PutUBits(kModuleIDDumpSize, fModule);
    stream.PutUBits(kParamNumberDumpSize, fParam);
    stream.PutUBits(kParamValueDumpSize, fValue);
  }
  void ReadStream(CMIDIInStream& stream) override {
    stream.CheckId(65);
    stream.GetUBits(kContextDumpSize);
    fModule = stream.GetUBits(kModuleIDDumpSize);
    fParam = stream.GetUBits(kParamNumberDumpSize);
    fValue = stream.GetUBits(kParamValueDumpSize);
  }
};

template <typename Molecule>
void FillBubble(CBubble& bubble) {
  // The remainders keep the three fields within 7 bits, which both forms need, and the factors 7
  // and 13 make them differ: molecule 130 gets module 2, parameter 14 (910 % 128) and value 26
  // (1690 % 128).
  for (int i = 0; i < kMoleculeCount; ++i) {
    bubble.push_back(new Molecule(static_cast<unsigned char>(i % 128),
                                  static_cast<unsigned char>((i * 7) % 128),
                                  static_cast<unsigned char>((i * 13) % 128)));
  }
}

// Lays the bubble out; the buffer keeps one spare byte, since a stream
// throws when an operation completes its last byte.
uint32_t WriteBubble(const CBubble& bubble, std::vector<unsigned char>& buffer) {
  uint32_t offset = 0;
  for (const CMolecule* molecule : bubble) {
    CMIDIOutStream stream(static_cast<uint32_t>(buffer.size()) - offset, buffer.data() + offset);
    molecule->WriteStream(stream);
    // The next molecule starts wherever this stream stopped, so the layout needs no fixed molecule
    // size.
    offset += stream.GetUsedBytes();
  }
  return offset;
}

// Reads into the molecules already in the bubble and creates none, so the bubble must hold the
// same types in the same order as the one that was written.
uint32_t ReadBubble(CBubble& bubble, const std::vector<unsigned char>& buffer) {
  uint32_t offset = 0;
  for (CMolecule* molecule : bubble) {
    CMIDIInStream stream(static_cast<uint32_t>(buffer.size()) - offset, buffer.data() + offset);
    molecule->ReadStream(stream);
    offset += stream.GetUsedBytes();
  }
  return offset;
}

template <typename Molecule>
void BM_WriteBubble(benchmark::State& state) {
  CBubble bubble;
  FillBubble<Molecule>(bubble);
  // Room for 8 bytes a molecule and the spare byte, 4001 in all; a longer molecule form would need
  // a larger factor.
  std::vector<unsigned char> buffer(kMoleculeCount * 8 + 1);
  uint32_t bytes = 0;
  for (auto _ : state) {
    bytes = WriteBubble(bubble, buffer);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["body_bytes"] = bytes;
}

template <typename Molecule>
void BM_ReadBubble(benchmark::State& state) {
  CBubble source;
  FillBubble<Molecule>(source);
  std::vector<unsigned char> buffer(kMoleculeCount * 8 + 1);
  const uint32_t written = WriteBubble(source, buffer);
  // Cut to the written length and one spare byte, so that the last molecule's reader still has a
  // byte beyond its own data.
  buffer.resize(written + 1);
  CBubble target;
  for (int i = 0; i < kMoleculeCount; ++i) target.push_back(new Molecule(0, 0, 0));
  uint32_t bytes = 0;
  for (auto _ : state) {
    bytes = ReadBubble(target, buffer);
    benchmark::ClobberMemory();
  }
  // Compares the last pass only. A ReadStream that takes more or fewer bytes than its WriteStream
  // put would show up here.
  if (bytes != written) state.SkipWithError("read length differs from written length");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["body_bytes"] = bytes;
}

BENCHMARK_TEMPLATE(BM_WriteBubble, ByteParamMolecule);
BENCHMARK_TEMPLATE(BM_ReadBubble, ByteParamMolecule);
BENCHMARK_TEMPLATE(BM_WriteBubble, PackedParamMolecule);
BENCHMARK_TEMPLATE(BM_ReadBubble, PackedParamMolecule);

}  // namespace

BENCHMARK_MAIN();
