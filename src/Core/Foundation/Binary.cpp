/*
 * Converts integers, texts, extended-precision floats and file headers between memory and fixed
 * byte layouts. Each integer is built byte by byte with shifts, so the result does not depend on
 * the byte order of the processor. The float and header code is built on the integer functions,
 * and the header also uses the zero-terminated text pair. Two further codings spread bytes over
 * more bytes: nibbles double the size, and the 7-bit packing turns every 7 bytes into 8 with the
 * top bit clear. Callers supply all buffers and must size them, as no function here is told the
 * room available beyond its size argument.
 */
#include "Core/Foundation/Binary.h"

#include <cmath>
#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/PortString.h"

namespace NSRavlin {

// ----------------------------------------------------------- integers

void Pack16BitUnsignedBig(unsigned char* p, uint16_t v) {
  if (p == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
  // Reading the bytes back checks the packing against its inverse; 0x1234 is stored as 12 34.
  if (Unpack16BitUnsignedBig(p) != v) _Assert("Binary", __LINE__);
}

uint16_t Unpack16BitUnsignedBig(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Only the low 24 bits are stored. A larger v loses its top byte, and the read-back then asserts.
void Pack24BitUnsignedBig(unsigned char* p, uint32_t v) {
  if (p == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  p[0] = static_cast<unsigned char>(v >> 16);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v);
  if (Unpack24BitUnsignedBig(p) != v) _Assert("Binary", __LINE__);
}

uint32_t Unpack24BitUnsignedBig(const unsigned char* p) {
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

void Pack32BitUnsignedBig(unsigned char* p, uint32_t v) {
  if (p == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
  if (Unpack32BitUnsignedBig(p) != v) _Assert("Binary", __LINE__);
}

uint32_t Unpack32BitUnsignedBig(const unsigned char* p) {
  // Each byte is widened to unsigned before the shift; as a promoted int, a first byte of 0x80 or
  // more would be shifted into the sign bit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Pack16BitUnsignedLittle(unsigned char* p, uint16_t v) {
  if (p == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  if (Unpack16BitUnsignedLittle(p) != v) _Assert("Binary", __LINE__);
}

uint16_t Unpack16BitUnsignedLittle(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Pack32BitUnsignedLittle(unsigned char* p, uint32_t v) {
  if (p == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
  if (Unpack32BitUnsignedLittle(p) != v) _Assert("Binary", __LINE__);
}

uint32_t Unpack32BitUnsignedLittle(const unsigned char* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

unsigned char PackBool(bool b) { return b ? 1 : 0; }

bool UnpackBool(unsigned char byte) { return byte != 0; }

// ------------------------------------------------------------- texts

void Pack4Chars(unsigned char* p, const char* code) {
  // Never reads past the terminator of a short code.
  int i = 0;
  // A short code is filled up with zeros, so "AB" becomes 41 42 00 00. A full code is stored
  // without a terminator.
  for (; i < 4 && code[i] != 0; ++i) p[i] = static_cast<unsigned char>(code[i]);
  for (; i < 4; ++i) p[i] = 0;
}

// The code buffer needs 5 bytes, four characters and the terminator.
void Unpack4Chars(const unsigned char* p, char* code) {
  std::memcpy(code, p, 4);
  code[4] = 0;
}

// Copies exactly size bytes, embedded zeros included, and needs size + 1 bytes in text.
void UnpackFixedSizeStringNoZero(const unsigned char* p, char* text, uint16_t size) {
  std::memcpy(text, p, size);
  text[size] = 0;
}

// Fills size + 1 bytes at p, so a terminator always follows the text. Newlines are dropped and
// take up no room: with size 3, "a", newline, "bcd" is stored as "abc" and a zero.
void PackStringWithZero(unsigned char* p, int32_t size, const char* text) {
  if (size < 0) {
    _Assert("Binary", __LINE__);
    return;
  }
  std::memset(p, 0, static_cast<size_t>(size) + 1);
  int32_t stored = 0;
  for (const char* c = text; *c != 0 && stored < size; ++c) {
    if (*c != '\n') p[stored++] = static_cast<unsigned char>(*c);
  }
}

// Stops at the first zero or after size bytes, so p needs no terminator when the field is full;
// text needs room for size + 1.
void UnpackStringWithZero(const unsigned char* p, int32_t size, char* text) {
  int32_t i = 0;
  for (; i < size && p[i] != 0; ++i) text[i] = static_cast<char>(p[i]);
  text[i] = 0;
}

void PackString(const char* text, unsigned char* p, int32_t size) {
  SuperConvertMacToWinString(reinterpret_cast<char*>(p), text, size, static_cast<int32_t>(std::strlen(text)));
}

// The source length comes from strlen, so the packed bytes must contain a terminator; size does
// not bound that search.
void UnpackString(char* text, const unsigned char* p, int32_t size) {
  const char* source = reinterpret_cast<const char*>(p);
  SuperConvertWinToMacString(text, source, size, static_cast<int32_t>(std::strlen(source)));
}

void ClearBinary(unsigned char* p, int32_t count) {
  if (count > 0) std::memset(p, 0, static_cast<size_t>(count));
}

// ----------------------------------------------------------- nibbles

void NibbleizeBigEndian(unsigned char* dst, const unsigned char* src, int32_t count) {
  // The output takes 2 * count bytes, high nibble first: A7 becomes 0A 07. dst must not be src,
  // because the second output byte would overwrite src[1] before it is read.
  if (dst == nullptr || src == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    dst[2 * i] = src[i] >> 4;
    dst[2 * i + 1] = src[i] & 0x0F;
  }
}

void NibbleizeLittleEndian(unsigned char* dst, const unsigned char* src, int32_t count) {
  if (dst == nullptr || src == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    dst[2 * i] = src[i] & 0x0F;
    dst[2 * i + 1] = src[i] >> 4;
  }
}

namespace {

// A value of 16 or more asserts, but only its low four bits go into the result, so it cannot spill
// into the other nibble.
unsigned char JoinNibbles(unsigned char hi, unsigned char lo) {
  if (hi >= 16 || lo >= 16) _Assert("Binary", __LINE__);
  return static_cast<unsigned char>(((hi & 0x0F) << 4) | (lo & 0x0F));
}

}  // namespace

void UnnibbleizeBigEndian(unsigned char* dst, const unsigned char* src, int32_t count) {
  if (dst == nullptr || src == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  for (int32_t i = 0; i < count; ++i) dst[i] = JoinNibbles(src[2 * i], src[2 * i + 1]);
}

void UnnibbleizeLittleEndian(unsigned char* dst, const unsigned char* src, int32_t count) {
  if (dst == nullptr || src == nullptr) {
    _Assert("Binary", __LINE__);
    return;
  }
  // The low nibble comes first here, so the pair is swapped: 07 0A gives A7.
  for (int32_t i = 0; i < count; ++i) dst[i] = JoinNibbles(src[2 * i + 1], src[2 * i]);
}

// ------------------------------------------ IEEE 754 extended precision

namespace {

constexpr int kExtendedBias = 16383;

// Lays out the 10 bytes: sign and 15-bit exponent, then the 64-bit mantissa in two halves, high
// half first.
void WriteExtended(unsigned char* p, uint16_t signAndExponent, uint32_t hi, uint32_t lo) {
  Pack16BitUnsignedBig(p, signAndExponent);
  Pack32BitUnsignedBig(p + 2, hi);
  Pack32BitUnsignedBig(p + 6, lo);
}

}  // namespace

void PackIEEE80Big(unsigned char* p, double v) {
  // Negative zero also compares equal to 0.0, so it is stored without its sign.
  if (v == 0.0) {
    std::memset(p, 0, 10);
    return;
  }
  uint16_t sign = std::signbit(v) ? 0x8000 : 0;
  double magnitude = std::fabs(v);
  // NaN and infinity must be handled before frexp, which gives no usable exponent for them. Both
  // take the top exponent 0x7FFF and differ in the mantissa.
  if (std::isnan(v)) {
    WriteExtended(p, sign | 0x7FFF, 0xC0000000u, 0);
    return;
  }
  if (std::isinf(v)) {
    WriteExtended(p, sign | 0x7FFF, 0x80000000u, 0);
    return;
  }
  // The exponent is taken exactly from the binary form: a logarithm can
  // round across a power of two and leave a mantissa that no longer fits
  // in 32 bits.
  int exponent2 = 0;
  double fraction = std::frexp(magnitude, &exponent2);  // in [0.5, 1)
  // The format keeps its leading 1 explicitly, with a mantissa in [1, 2), while frexp yields [0.5,
  // 1), hence the - 1. For 1.0, frexp gives 0.5 and exponent 1, so e is 16383, hi is 0x80000000
  // and the bytes start 3F FF 80.
  int e = kExtendedBias + exponent2 - 1;
  double m = std::ldexp(fraction, 32);  // in [2^31, 2^32)
  uint32_t hi = static_cast<uint32_t>(m);
  // What the cast to hi cut off is scaled up to form the low half. A double has 53 significant
  // bits, so nothing is lost.
  uint32_t lo = static_cast<uint32_t>(std::ldexp(m - hi, 32));
  WriteExtended(p, static_cast<uint16_t>(sign | e), hi, lo);
}

double UnpackIEEE80Big(const unsigned char* p) {
  bool allZero = true;
  for (int i = 0; i < 10; ++i) allZero = allZero && p[i] == 0;
  if (allZero) return 0.0;
  uint16_t word = Unpack16BitUnsignedBig(p);
  int e = word & 0x7FFF;
  uint32_t hi = Unpack32BitUnsignedBig(p + 2);
  uint32_t lo = Unpack32BitUnsignedBig(p + 6);
  // The scaling puts the top mantissa bit at 1.0, and the unbiased exponent is applied last.
  // Mantissa bits beyond a double's precision are rounded, and an exponent beyond its range
  // overflows to infinity.
  double value = std::ldexp(std::ldexp(double(hi), -31) + std::ldexp(double(lo), -63), e - kExtendedBias);
  return (word & 0x8000) ? -value : value;
}

void PackIEEE80BigFromLong(unsigned char* p, int32_t v) { PackIEEE80Big(p, static_cast<double>(v)); }

int32_t UnpackIEEE80BigToLong(const unsigned char* p) {
  // The fraction is cut toward zero, so -2.7 becomes -2.
  double v = std::trunc(UnpackIEEE80Big(p));
  // A value outside 32 bits (or not a number) has no long to become.
  if (std::isnan(v)) return 0;
  // Values out of range are clamped before the cast, since converting them to int32_t would be
  // undefined.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// ---------------------------------------------------------- CFileBinary

namespace {

// Byte offsets within the packed header: 4 bytes of magic, 5 of version, 129 of notice, then the
// reserved bytes from 138 on.
constexpr int32_t kMagicOffset = 0;
constexpr int32_t kVersionOffset = 4;
constexpr int32_t kNoticeOffset = 9;
constexpr int32_t kNoticeFieldSize = 129;
constexpr int32_t kReservedOffset = 138;

}  // namespace

CFileBinary::CFileBinary(uint32_t magic, const CVersion* version, const char* notice) : fMagic(magic) {
  if (version != nullptr) fVersion = *version;
  std::memset(fNoticeText, 0, sizeof fNoticeText);
  std::memset(fReserved, 0, sizeof fReserved);
  if (notice == nullptr) return;
  if (std::strlen(notice) > static_cast<size_t>(kMaxNoticeLength)) _Assert("Binary", __LINE__);
  // An overlong notice is cut at kMaxNoticeLength; the earlier memset supplies the terminator that
  // strncpy then omits.
  std::strncpy(fNoticeText, notice, kMaxNoticeLength);
}

CFileBinary::CFileBinary(CMedia* media) : fMagic(0) {
  std::memset(fNoticeText, 0, sizeof fNoticeText);
  std::memset(fReserved, 0, sizeof fReserved);
  unsigned char bytes[kPackedSize];
  media->Read(kPackedSize, bytes);
  Unpack(bytes);
}

CFileBinary::CFileBinary(const unsigned char* bytes) : fMagic(0) {
  std::memset(fNoticeText, 0, sizeof fNoticeText);
  std::memset(fReserved, 0, sizeof fReserved);
  Unpack(bytes);
}

void CFileBinary::Pack(unsigned char* bytes) const {
  // Clearing everything first leaves the reserved bytes zero, as fReserved itself is not written.
  std::memset(bytes, 0, kPackedSize);
  Pack32BitUnsignedBig(bytes + kMagicOffset, fMagic);
  fVersion.Pack(bytes + kVersionOffset);
  PackStringWithZero(bytes + kNoticeOffset, kMaxNoticeLength, fNoticeText);
}

void CFileBinary::Write(CMedia* media) const {
  unsigned char bytes[kPackedSize];
  Pack(bytes);
  media->Write(kPackedSize, bytes);
}

// Takes over whatever magic is stored without comparing it, so checking it is up to the caller.
void CFileBinary::Unpack(const unsigned char* bytes) {
  fMagic = Unpack32BitUnsignedBig(bytes + kMagicOffset);
  fVersion.Unpack(bytes + kVersionOffset);
  UnpackStringWithZero(bytes + kNoticeOffset, kMaxNoticeLength, fNoticeText);
  static_assert(kNoticeOffset + kNoticeFieldSize == kReservedOffset);
}

// ------------------------------------------------------ MAX_PACKED_7BIT

int32_t MAX_PACKED_7BIT::EightBitSizeTo7Bit(int32_t size) { return size > 0 ? 8 * ((size + 6) / 7) : 0; }

// Moves the top bits of 7 bytes into an eighth, the first byte's at bit 6 and the last one's at
// bit 0. If only the first and last bytes have theirs set, dst[7] is 0x41.
void MAX_PACKED_7BIT::PackFrame(unsigned char* dst, const unsigned char* src) {
  unsigned char topBits = 0;
  for (int i = 0; i < 7; ++i) {
    dst[i] = src[i] & 0x7F;
    topBits |= static_cast<unsigned char>((src[i] >> 7) << (6 - i));
  }
  dst[7] = topBits;
}

// Puts each top bit back from src[7], using the same bit order as PackFrame.
void MAX_PACKED_7BIT::UnpackFrame(const unsigned char* src, unsigned char* dst) {
  for (int i = 0; i < 7; ++i) dst[i] = static_cast<unsigned char>((src[i] & 0x7F) | (((src[7] >> (6 - i)) & 1) << 7));
}

void MAX_PACKED_7BIT::Pack(unsigned char* dst, const unsigned char* src, int32_t size) {
  unsigned char* out = dst;
  for (int32_t done = 0; done < size; done += 7) {
    if (size - done >= 7) {
      PackFrame(out, src + done);
    } else {
      // A short last group is padded with zeros but still fills a whole frame, so 10 bytes pack
      // into 16. dst must have room for the size EightBitSizeTo7Bit gives.
      unsigned char last[7] = {0, 0, 0, 0, 0, 0, 0};
      std::memcpy(last, src + done, static_cast<size_t>(size - done));
      PackFrame(out, last);
    }
    out += 8;
  }
  DebugValidate7BitArray(dst, size);
}

void MAX_PACKED_7BIT::Unpack(const unsigned char* src, unsigned char* dst, int32_t size) {
  DebugValidate7BitArray(src, size);
  for (int32_t done = 0; done < size; done += 7) {
    if (size - done >= 7) {
      UnpackFrame(src, dst + done);
    } else {
      // The last frame goes through a temporary, because UnpackFrame writes 7 bytes and dst may
      // have room only for the rest.
      unsigned char last[7];
      UnpackFrame(src, last);
      std::memcpy(dst + done, last, static_cast<size_t>(size - done));
    }
    src += 8;
  }
}

// size is the unpacked size, from which the number of packed bytes is worked out. Bytes with the
// top bit set are reported only by assertion; the result is true regardless.
bool MAX_PACKED_7BIT::DebugValidate7BitArray(const unsigned char* packed, int32_t size) {
  int32_t count = EightBitSizeTo7Bit(size);
  for (int32_t i = 0; i < count; ++i) {
    if (packed[i] >= 0x80) _Assert("Binary", __LINE__);
  }
  return true;
}

}  // namespace NSRavlin
