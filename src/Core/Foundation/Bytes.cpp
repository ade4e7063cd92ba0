/*
 * Takes integers apart into bytes, nibbles, 7-bit groups and bits and puts them together again,
 * using shifts and masks on values so that results do not depend on the byte order of the machine.
 * No state is kept between calls. The 7-bit and 4-bit split and join functions share one pair of
 * workers, and the functions that write a run of bytes return the position after it, so that calls
 * can be chained. Where an argument is asserted, the code after the assertion still gives a
 * defined result or returns early.
 */
#include "Core/Foundation/Bytes.h"

#include <cstring>

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

unsigned char GetHiNybble(unsigned char b) { return b >> 4; }

unsigned char GetLoNybble(unsigned char b) { return b & 0x0F; }

// If execution goes on after the assertion, the cast keeps the low 8 bits: hi 16 and lo 5 give
// 261, stored as 5.
unsigned char NybblesToByte(unsigned char hi, unsigned char lo) {
  if (hi >= 16 || lo >= 16) _Assert("Bytes", __LINE__);
  return static_cast<unsigned char>(hi * 16 + lo);
}

uint32_t Calc32BitChecksum(const unsigned char* data, uint32_t count) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += data[i];
  return sum;
}

// hi is widened before the shift; as a promoted signed int, a value of 0x8000 or more would not
// fit once moved up 16 bits.
uint32_t WordsToLong(uint16_t hi, uint16_t lo) { return (uint32_t{hi} << 16) | lo; }

uint32_t AssembleLong(uint16_t hi, uint16_t lo) { return WordsToLong(hi, lo); }

uint16_t GetLoWord(uint32_t v) { return static_cast<uint16_t>(v); }

uint16_t GetHiWord(uint32_t v) { return static_cast<uint16_t>(v >> 16); }

unsigned char GetLoByte(uint16_t w) { return static_cast<unsigned char>(w); }

unsigned char GetHiByte(uint16_t w) { return static_cast<unsigned char>(w >> 8); }

unsigned char GetByte0(uint32_t v) { return static_cast<unsigned char>(v); }

unsigned char GetByte8(uint32_t v) { return static_cast<unsigned char>(v >> 8); }

unsigned char GetByte16(uint32_t v) { return static_cast<unsigned char>(v >> 16); }

unsigned char GetByte24(uint32_t v) { return static_cast<unsigned char>(v >> 24); }

uint32_t BytesToLong(unsigned char b24, unsigned char b16, unsigned char b8, unsigned char b0) {
  return (uint32_t{b24} << 24) | (uint32_t{b16} << 16) | (uint32_t{b8} << 8) | b0;
}

uint16_t BytesToWord(unsigned char hi, unsigned char lo) { return static_cast<uint16_t>((hi << 8) | lo); }

void LongToBytes(uint32_t v, unsigned char* b24, unsigned char* b16, unsigned char* b8, unsigned char* b0) {
  if (b24 == nullptr || b16 == nullptr || b8 == nullptr || b0 == nullptr) {
    _Assert("Bytes", __LINE__);
    return;
  }
  *b24 = GetByte24(v);
  *b16 = GetByte16(v);
  *b8 = GetByte8(v);
  *b0 = GetByte0(v);
  // Reading the bytes back catches output pointers that share a byte, where a later store has
  // replaced an earlier, different one.
  if (BytesToLong(*b24, *b16, *b8, *b0) != v) _Assert("Bytes", __LINE__);
}

void WordToBytes(uint16_t v, unsigned char* hi, unsigned char* lo) {
  if (hi == nullptr || lo == nullptr) {
    _Assert("Bytes", __LINE__);
    return;
  }
  *hi = GetHiByte(v);
  *lo = GetLoByte(v);
  if (BytesToWord(*hi, *lo) != v) _Assert("Bytes", __LINE__);
}

// The shift works on a promoted int, so the cast must drop the bits above 16: 0x1234 gives
// 0x123412 and then 0x3412.
uint16_t SwapWord(uint16_t w) { return static_cast<uint16_t>((w << 8) | (w >> 8)); }

// Each byte moves to its mirrored place: 0x11223344 becomes 0x44332211. The two middle bytes need
// masks because their shifts bring neighbours along.
uint32_t SwapLong(uint32_t v) {
  return (v << 24) | ((v << 8) & 0x00FF0000u) | ((v >> 8) & 0x0000FF00u) | (v >> 24);
}

void SwapWordBytes(unsigned char* p) {
  if (p == nullptr) {
    _Assert("Bytes", __LINE__);
    return;
  }
  unsigned char t = p[0];
  p[0] = p[1];
  p[1] = t;
}

void SwapLongBytes(unsigned char* p) {
  if (p == nullptr) {
    _Assert("Bytes", __LINE__);
    return;
  }
  unsigned char t = p[0];
  p[0] = p[3];
  p[3] = t;
  t = p[1];
  p[1] = p[2];
  p[2] = t;
}

void SwapWordArray(uint16_t* words, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) words[i] = SwapWord(words[i]);
}

namespace {

// The group of `bits` bits that starts at bit `shift`; groups beyond the
// 32 bits of v are 0.
unsigned char Group(uint32_t v, int32_t shift, unsigned mask) {
  // Shifting a 32-bit value by 32 or more is undefined, hence the test before the shift.
  return shift < 32 ? static_cast<unsigned char>((v >> shift) & mask) : 0;
}

// Writes the low n groups of v, highest first. With 7 bits, 300 in two bytes becomes 2 and 44, as
// 2 * 128 + 44 = 300; in one byte just 44 is left. A larger n gives leading 0 bytes.
unsigned char* SplitGroups(uint32_t v, int32_t n, unsigned char* dst, int bits) {
  for (int32_t i = 0; i < n; ++i) {
    // The product is formed in 64 bits, since a large n times the group width could overflow an
    // int32_t.
    int64_t shift = int64_t{n - 1 - i} * bits;
    dst[i] = shift < 32 ? Group(v, static_cast<int32_t>(shift), (1u << bits) - 1) : 0;
  }
  return dst + (n > 0 ? n : 0);
}

// Adds to what *v already holds, so a number can be joined over several calls. From 0, the 7-bit
// bytes 2 and 44 give 300; bits pushed past bit 31 are lost.
const unsigned char* JoinGroups(int32_t n, const unsigned char* src, uint32_t* v, int bits) {
  for (int32_t i = 0; i < n; ++i) *v = (*v << bits) + (src[i] & ((1u << bits) - 1));
  // A negative n consumes nothing, and the pointer comes back unmoved instead of stepping
  // backwards.
  return src + (n > 0 ? n : 0);
}

}  // namespace

unsigned char* big7split(uint32_t v, int32_t n, unsigned char* dst) { return SplitGroups(v, n, dst, 7); }

const unsigned char* big7join(int32_t n, const unsigned char* src, uint32_t* v) { return JoinGroups(n, src, v, 7); }

unsigned char* big4split(uint32_t v, int32_t n, unsigned char* dst) { return SplitGroups(v, n, dst, 4); }

const unsigned char* big4join(int32_t n, const unsigned char* src, uint32_t* v) { return JoinGroups(n, src, v, 4); }

unsigned char* big4encode(unsigned char* dst, int32_t n, const unsigned char* src) {
  for (int32_t i = 0; i < n; ++i) {
    *dst++ = GetHiNybble(src[i]);
    *dst++ = GetLoNybble(src[i]);
  }
  return dst;
}

const unsigned char* big4decode(const unsigned char* src, int32_t n, unsigned char* dst) {
  for (int32_t i = 0; i < n; ++i) {
    // The cast drops the high nibble of the first byte and the mask that of the second, so stray
    // high bits do no harm: 0x1A and 0x2B give 0xAB. Output never overtakes input, so dst may
    // equal src.
    dst[i] = static_cast<unsigned char>(src[0] * 16 + (src[1] & 0x0F));
    src += 2;
  }
  return src;
}

// With n above 4 the extra leading bytes are 0: 0x1234 in 3 bytes is 00 12 34. With n below 4 the
// high bytes of v are dropped.
unsigned char* encodeBig(uint32_t v, int32_t n, unsigned char* dst) {
  for (int32_t i = 0; i < n; ++i) {
    int64_t shift = int64_t{n - 1 - i} * 8;
    dst[i] = shift < 32 ? static_cast<unsigned char>(v >> shift) : 0;
  }
  return dst + (n > 0 ? n : 0);
}

unsigned char* encodeLittle(uint32_t v, int32_t n, unsigned char* dst) {
  // Here the padding comes last: 0x1234 in 3 bytes is 34 12 00. The test on i also keeps the shift
  // below 32.
  for (int32_t i = 0; i < n; ++i) dst[i] = i < 4 ? static_cast<unsigned char>(v >> (8 * i)) : 0;
  return dst + (n > 0 ? n : 0);
}

// Older bytes are shifted out at the top, so for n above 4 the last four bytes make the result; n
// of 0 or less gives 0.
uint32_t decodeBig(int32_t n, const unsigned char* src) {
  uint32_t v = 0;
  for (int32_t i = 0; i < n; ++i) v = (v << 8) | src[i];
  return v;
}

uint32_t decodeLittle(int32_t n, const unsigned char* src) {
  uint32_t v = 0;
  // Going from the last byte to the first leaves src[0] lowest. For n above 4 the first four bytes
  // make the result.
  for (int32_t i = n - 1; i >= 0; --i) v = (v << 8) | src[i];
  return v;
}

// 0x47 gives 4 * 10 + 7 = 47, the number its hexadecimal digits show.
unsigned char BCDToNormal(unsigned char bcd) {
  if (GetHiNybble(bcd) >= 10 || GetLoNybble(bcd) >= 10) _Assert("Bytes", __LINE__);
  return static_cast<unsigned char>(GetHiNybble(bcd) * 10 + GetLoNybble(bcd));
}

void ClearByteArray(unsigned char* p, uint32_t count) {
  if (p == nullptr) {
    _Assert("Bytes", __LINE__);
    return;
  }
  std::memset(p, 0, count);
}

uint32_t BitToValue(unsigned char bit) { return bit < 32 ? uint32_t{1} << bit : 0; }

bool IsBitSet(uint32_t v, unsigned char bit) { return (v & BitToValue(bit)) != 0; }

unsigned char CountBitsInRange(uint32_t v, unsigned char first, unsigned char last) {
  unsigned char count = 0;
  // The range is cut at bit 31, and is empty when first is above last. For 0xF0, bits 2 to 5 give
  // 2, from bits 4 and 5.
  for (unsigned bit = first; bit <= last && bit < 32; ++bit) {
    if (IsBitSet(v, static_cast<unsigned char>(bit))) ++count;
  }
  return count;
}

unsigned char CountBits(uint32_t v) { return CountBitsInRange(v, 0, 31); }

// Subtracting 1 and masking clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8. For 0 the
// subtraction wraps round and the result is still 0.
bool IsBinary(uint32_t v) { return (v & (v - 1)) == 0; }

uint32_t PackBits(const bool* flags, uint16_t count) {
  if (count > 32) {
    _Assert("Bytes", __LINE__);
    count = 32;
  }
  uint32_t v = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (flags[i]) v |= uint32_t{1} << i;
  }
  return v;
}

void UnpackBits(uint32_t v, bool* flags, uint16_t count) {
  if (count > 32) {
    // Flags beyond bit 31 have no bit to come from; they are false.
    _Assert("Bytes", __LINE__);
  }
  // The test i < 32 stands first so that the shift is not evaluated for a bit number out of range.
  for (unsigned i = 0; i < count; ++i) flags[i] = i < 32 && (v & (uint32_t{1} << i)) != 0;
}

unsigned char PackByte(bool b7, bool b6, bool b5, bool b4, bool b3, bool b2, bool b1, bool b0) {
  return static_cast<unsigned char>((b7 << 7) | (b6 << 6) | (b5 << 5) | (b4 << 4) | (b3 << 3) | (b2 << 2) |
                                    (b1 << 1) | b0);
}

bool FindByteOfTypeInArray(unsigned char* bytes, int32_t count, unsigned char value) {
  if (bytes == nullptr || count < 0) {
    _Assert("Bytes", __LINE__);
    return false;
  }
  // The index is 16-bit: at most 65535 bytes are searched.
  int32_t limit = count < 65535 ? count : 65535;
  // A count of 0 searches nothing and gives false.
  return std::memchr(bytes, value, static_cast<size_t>(limit)) != nullptr;
}

}  // namespace NSRavlin
