// A received byte stream of any content, in fragments of any size, put
// together into messages: every message that comes out is one whole
// system-exclusive message (a start, data bytes, an end), and nothing
// breaks the assembler or its ring.
//
// Input: a repeat count (so that messages longer than the assembler holds
// are in reach), a seed for the fragment sizes, then the stream.

#include <memory>

#include "AssembledSysex.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzztarget::CTaker taker(data, size);
  const int repeats = 1 + taker.Byte() % 8;
  uint32_t state = taker.Short() | 1u;
  fuzztarget::Bytes stream;
  for (int i = 0; i < repeats; ++i) stream.insert(stream.end(), taker.Data(), taker.Data() + taker.Size());

  CSysexMIDIInput input;
  size_t at = 0;
  while (at < stream.size()) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;  // xorshift
    const size_t n = std::min<size_t>(stream.size() - at, 1 + (state % 8 == 0 ? state % 9000 : state % 64));
    // Each fragment in a block of exactly its size.
    const fuzztarget::Bytes fragment(stream.begin() + long(at), stream.begin() + long(at + n));
    input.InterruptAddSysexFragment(fragment.data(), int32_t(n));
    at += n;
    if (state & 0x100) fuzztarget::PopAll(input);
  }
  fuzztarget::PopAll(input);
  if (input.IsOverRun()) input.Flush();
  return 0;
}
