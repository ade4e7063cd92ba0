#pragma once
// Packing of values into byte arrays of fixed layout for files, resources
// and shared memory; the 256-byte file header CFileBinary; the 8-bit to
// 7-bit framing MAX_PACKED_7BIT.

#include <cstdint>

#include "Core/Foundation/Version.h"

namespace NSRavlin {

class CMedia;

// Every Pack... of an integer asserts that `p` is given and that unpacking
// the bytes again gives the value (so a value above 24 bits fails the
// 24-bit packing check).
void Pack16BitUnsignedBig(unsigned char* p, uint16_t v);
uint16_t Unpack16BitUnsignedBig(const unsigned char* p);
void Pack24BitUnsignedBig(unsigned char* p, uint32_t v);
uint32_t Unpack24BitUnsignedBig(const unsigned char* p);
void Pack32BitUnsignedBig(unsigned char* p, uint32_t v);
uint32_t Unpack32BitUnsignedBig(const unsigned char* p);
void Pack16BitUnsignedLittle(unsigned char* p, uint16_t v);
uint16_t Unpack16BitUnsignedLittle(const unsigned char* p);
void Pack32BitUnsignedLittle(unsigned char* p, uint32_t v);
uint32_t Unpack32BitUnsignedLittle(const unsigned char* p);

unsigned char PackBool(bool b);        // 1 or 0
bool UnpackBool(unsigned char byte);   // any byte but 0 is true

// The 4 characters of a four-character code (a shorter code is padded with
// 0 bytes); unpacking adds a terminator, so `code` needs 5 bytes.
void Pack4Chars(unsigned char* p, const char* code);
void Unpack4Chars(const unsigned char* p, char* code);

// Copies exactly `size` bytes and terminates (`text` needs size + 1 bytes).
void UnpackFixedSizeStringNoZero(const unsigned char* p, char* text, uint16_t size);
// Zeroes size + 1 bytes, then stores up to `size` characters of `text`
// leaving out every LF; byte `size` stays 0.
void PackStringWithZero(unsigned char* p, int32_t size, const char* text);
// Up to `size` characters, stopping at a 0 byte; terminates `text`.
void UnpackStringWithZero(const unsigned char* p, int32_t size, char* text);
// Mac text stored as Windows text (CR as CR LF), at most `size` characters
// and a terminator.
void PackString(const char* text, unsigned char* p, int32_t size);
// Windows text back to Mac text, at most `size` characters and a terminator.
void UnpackString(char* text, const unsigned char* p, int32_t size);
void ClearBinary(unsigned char* p, int32_t count);

// Each source byte into two bytes, high nibble first (big) or low first.
void NibbleizeBigEndian(unsigned char* dst, const unsigned char* src, int32_t count);
void NibbleizeLittleEndian(unsigned char* dst, const unsigned char* src, int32_t count);
// `count` bytes, each from two source bytes below 16.
void UnnibbleizeBigEndian(unsigned char* dst, const unsigned char* src, int32_t count);
void UnnibbleizeLittleEndian(unsigned char* dst, const unsigned char* src, int32_t count);

// The 10-byte IEEE 754 extended-precision number, big-endian.
void PackIEEE80Big(unsigned char* p, double v);
double UnpackIEEE80Big(const unsigned char* p);
void PackIEEE80BigFromLong(unsigned char* p, int32_t v);
int32_t UnpackIEEE80BigToLong(const unsigned char* p);  // truncated toward zero

// A 256-byte file header: magic, packed version, notice text, reserved.
class CFileBinary {
 public:
  static constexpr int32_t kPackedSize = 256;
  static constexpr int32_t kMaxNoticeLength = 128;

  // Asserts the notice text is at most 128 characters (a longer one is cut).
  CFileBinary(uint32_t magic, const CVersion* version, const char* notice);
  // Reads 256 bytes from `media` and unpacks them.
  explicit CFileBinary(CMedia* media);
  explicit CFileBinary(const unsigned char* bytes);

  void Pack(unsigned char* bytes) const;
  void Write(CMedia* media) const;
  // Magic, then the version (kept when its tag byte is wrong), then the
  // notice text.
  void Unpack(const unsigned char* bytes);

 private:
  uint32_t fMagic;
  CVersion fVersion;
  char fNoticeText[kMaxNoticeLength + 1];
  unsigned char fReserved[118];
};

// 7 bytes of 8-bit data as 8 bytes below 0x80: the low 7 bits of each data
// byte, then one byte holding their top bits (bit 6 from byte 0 down to
// bit 0 from byte 6).
class MAX_PACKED_7BIT {
 public:
  // 8 * (size / 7 rounded up).
  static int32_t EightBitSizeTo7Bit(int32_t size);
  static void PackFrame(unsigned char* dst, const unsigned char* src);
  static void UnpackFrame(const unsigned char* src, unsigned char* dst);
  // Frames of 7 source bytes, the last one filled up with 0 bytes.
  static void Pack(unsigned char* dst, const unsigned char* src, int32_t size);
  // Writes exactly `size` bytes from EightBitSizeTo7Bit(size) packed bytes.
  static void Unpack(const unsigned char* src, unsigned char* dst, int32_t size);
  // Asserts that each packed byte is below 0x80; returns true.
  static bool DebugValidate7BitArray(const unsigned char* packed, int32_t size);
};

}  // namespace NSRavlin
