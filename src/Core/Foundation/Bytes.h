#pragma once
// Arithmetic on the bytes, words and bits of integers: nibbles, byte order
// swaps, bit counts, 7-bit and 4-bit groups, BCD. Words are unsigned 16-bit,
// longs unsigned 32-bit.

#include <cstdint>

namespace NSRavlin {

unsigned char GetHiNybble(unsigned char b);
unsigned char GetLoNybble(unsigned char b);
// hi * 16 + lo; asserts both are below 16.
unsigned char NybblesToByte(unsigned char hi, unsigned char lo);

// The sum of the bytes, modulo 2^32.
uint32_t Calc32BitChecksum(const unsigned char* data, uint32_t count);

uint32_t WordsToLong(uint16_t hi, uint16_t lo);
uint32_t AssembleLong(uint16_t hi, uint16_t lo);
uint16_t GetLoWord(uint32_t v);
uint16_t GetHiWord(uint32_t v);
unsigned char GetLoByte(uint16_t w);
unsigned char GetHiByte(uint16_t w);
unsigned char GetByte0(uint32_t v);
unsigned char GetByte8(uint32_t v);
unsigned char GetByte16(uint32_t v);
unsigned char GetByte24(uint32_t v);
uint32_t BytesToLong(unsigned char b24, unsigned char b16, unsigned char b8, unsigned char b0);
uint16_t BytesToWord(unsigned char hi, unsigned char lo);
// Most significant byte into the first pointer; asserts every pointer.
void LongToBytes(uint32_t v, unsigned char* b24, unsigned char* b16, unsigned char* b8, unsigned char* b0);
void WordToBytes(uint16_t v, unsigned char* hi, unsigned char* lo);

uint16_t SwapWord(uint16_t w);
uint32_t SwapLong(uint32_t v);
// Reverse the 2 or 4 bytes at p in place; assert p is given.
void SwapWordBytes(unsigned char* p);
void SwapLongBytes(unsigned char* p);
void SwapWordArray(uint16_t* words, uint32_t count);

// v into n bytes of 7 bits each, most significant group first; returns dst + n.
unsigned char* big7split(uint32_t v, int32_t n, unsigned char* dst);
// For each of n bytes: *v = *v * 128 + (byte & 0x7F); start *v at 0.
const unsigned char* big7join(int32_t n, const unsigned char* src, uint32_t* v);
// The same with 4-bit groups.
unsigned char* big4split(uint32_t v, int32_t n, unsigned char* dst);
const unsigned char* big4join(int32_t n, const unsigned char* src, uint32_t* v);
// Each of n bytes into two bytes, high nibble first; returns dst + 2n.
unsigned char* big4encode(unsigned char* dst, int32_t n, const unsigned char* src);
// n bytes, each from two: first * 16 + (second & 0x0F); returns src + 2n.
const unsigned char* big4decode(const unsigned char* src, int32_t n, unsigned char* dst);
// The low n bytes of v, most (big) or least (little) significant first.
unsigned char* encodeBig(uint32_t v, int32_t n, unsigned char* dst);
unsigned char* encodeLittle(uint32_t v, int32_t n, unsigned char* dst);
uint32_t decodeBig(int32_t n, const unsigned char* src);
uint32_t decodeLittle(int32_t n, const unsigned char* src);

// Tens digit * 10 + units digit; asserts each nibble is below 10.
unsigned char BCDToNormal(unsigned char bcd);
void ClearByteArray(unsigned char* p, uint32_t count);

// 1 << bit for bit numbers 0 to 31 (0 for any other).
uint32_t BitToValue(unsigned char bit);
bool IsBitSet(uint32_t v, unsigned char bit);
// 1 bits from bit `first` to bit `last`, both included.
unsigned char CountBitsInRange(uint32_t v, unsigned char first, unsigned char last);
unsigned char CountBits(uint32_t v);
// Fewer than two bits set: 0 or a power of two.
bool IsBinary(uint32_t v);
// Bit i set for each true flags[i]; asserts count <= 32.
uint32_t PackBits(const bool* flags, uint16_t count);
void UnpackBits(uint32_t v, bool* flags, uint16_t count);
// Bit 7 from the first argument down to bit 0 from the last.
unsigned char PackByte(bool b7, bool b6, bool b5, bool b4, bool b3, bool b2, bool b1, bool b0);
// `value` among the first `count` bytes (at most 65535 are searched).
bool FindByteOfTypeInArray(unsigned char* bytes, int32_t count, unsigned char value);

}  // namespace NSRavlin
