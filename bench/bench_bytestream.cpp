// Throughput of the byte stream and the packing helpers: big-endian 32-bit
// values through a memory stream, and 8-bit to 7-bit framing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Core/Foundation/Binary.h"
#include "Core/Foundation/Media.h"

using namespace NSRavlin;

namespace {

constexpr int32_t kStreamSize = 1 << 20;  // 1 MB, a large resource or file

void BM_MemoryMediaWrite32(benchmark::State& state) {
  CMemoryMedia media(kStreamSize);
  for (auto _ : state) {
    // Rewinds so that each pass overwrites the same 262,144 values instead of writing on past the
    // first megabyte.
    media.SetPos(0);
    for (uint32_t i = 0; i < kStreamSize / 4; ++i) media.Write32Bit(i);
    benchmark::DoNotOptimize(media.GetBufferPtr());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kStreamSize);
}
BENCHMARK(BM_MemoryMediaWrite32);

void BM_MemoryMediaRead32(benchmark::State& state) {
  CMemoryMedia media(kStreamSize);
  // The unsigned product wraps at 32 bits, so the values vary in all four bytes: 2 gives
  // 1013904226. Filling leaves the position at the end, hence the SetPos(0) before each read pass.
  for (uint32_t i = 0; i < kStreamSize / 4; ++i) media.Write32Bit(i * 2654435761u);
  for (auto _ : state) {
    media.SetPos(0);
    uint32_t sum = 0;
    // The sum may wrap, which does no harm: it only gives the reads a result that is used.
    for (uint32_t i = 0; i < kStreamSize / 4; ++i) sum += media.Read32Bit();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kStreamSize);
}
BENCHMARK(BM_MemoryMediaRead32);

void BM_Pack32BitUnsignedBig(benchmark::State& state) {
  std::vector<unsigned char> bytes(kStreamSize);
  for (auto _ : state) {
    // Works on the bare buffer with no stream position: value i takes bytes 4i to 4i + 3, and the
    // last one ends at byte 1048575.
    for (uint32_t i = 0; i < kStreamSize / 4; ++i) Pack32BitUnsignedBig(bytes.data() + 4 * i, i);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kStreamSize / 4; ++i) sum += Unpack32BitUnsignedBig(bytes.data() + 4 * i);
    benchmark::DoNotOptimize(sum);
  }
  // Each byte is packed once and unpacked once.
  state.SetBytesProcessed(int64_t(state.iterations()) * kStreamSize * 2);
}
BENCHMARK(BM_Pack32BitUnsignedBig);

void BM_Packed7BitPack(benchmark::State& state) {
  // Rounded down to whole groups of seven, 1048572 of 1048576 bytes, since seven 8-bit bytes fill
  // exactly eight 7-bit ones.
  const int32_t size = kStreamSize / 7 * 7;
  std::vector<unsigned char> data(size), packed(MAX_PACKED_7BIT::EightBitSizeTo7Bit(size));
  for (int32_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 31);
  for (auto _ : state) {
    MAX_PACKED_7BIT::Pack(packed.data(), data.data(), size);
    benchmark::DoNotOptimize(packed.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_Packed7BitPack);

void BM_Packed7BitUnpack(benchmark::State& state) {
  const int32_t size = kStreamSize / 7 * 7;
  std::vector<unsigned char> data(size), packed(MAX_PACKED_7BIT::EightBitSizeTo7Bit(size)), back(size);
  for (int32_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 31);
  MAX_PACKED_7BIT::Pack(packed.data(), data.data(), size);
  for (auto _ : state) {
    // The packed buffer is the first argument of both calls, destination in Pack and source in
    // Unpack, and size counts the 8-bit bytes in both.
    MAX_PACKED_7BIT::Unpack(packed.data(), back.data(), size);
    benchmark::DoNotOptimize(back.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_Packed7BitUnpack);

}  // namespace

BENCHMARK_MAIN();
