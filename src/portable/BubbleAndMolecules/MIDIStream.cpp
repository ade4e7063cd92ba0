/*
 * Packs and unpacks the fields of a molecule body at a position made of a byte index and a bit
 * index, where bit 0 is the top bit. CheckId or Initialize must come first, since the field
 * methods report a position of zero. Fields pass through a 16-bit window of two neighbouring
 * bytes, after which IncreaseIndex moves on and throws at the bound. Byte and string methods go to
 * a byte boundary first, the writer by zero padding and the reader by dropping the remaining bits.
 */
#include "portable/BubbleAndMolecules/MIDIStream.h"

#include <algorithm>

#include "Core/Foundation/Debug.h"
#include "portable/Exceptions/XMStreamOverflow.h"

// Reports without leaving the method, so the code after it must cope with a failed condition. The
// do-while makes it one statement, usable in an if without braces.
#define STREAM_ASSERT(cond)                     \
  do {                                          \
    if (!(cond)) _Assert("MIDIStream", __LINE__); \
  } while (0)

namespace {

// A field of at most 8 bits starting at bit 7 or earlier ends within 15 bits, so the two-byte
// window is enough.
bool IsValidWidth(unsigned char width) { return width >= 1 && width <= 8; }

// ((0xFF00 << (8 - n)) & 0xFFFF) >> b, without the checks of CreateMask.
uint16_t FieldMask(unsigned char width, uint32_t bitIndex) {
  // Width 5 at bit 6: 0xF800 >> 6 = 0x03E0, the last two bits of the current byte and the first
  // three of the next.
  return static_cast<uint16_t>(((0xFF00u << (8 - width)) & 0xFFFFu) >> bitIndex);
}

}  // namespace

// ---------------------------------------------------------------- CMIDIStream

CMIDIStream::CMIDIStream(uint32_t size) : fBitIndex(0), fByteIndex(0), fSize(size) {}

CMIDIStream::~CMIDIStream() = default;

uint32_t CMIDIStream::GetUsedBytes() const { return fByteIndex + (fBitIndex != 0 ? 1 : 0); }

void CMIDIStream::IncreaseIndex(uint32_t bits) {
  fByteIndex += bits / 8;
  // Both parts are at most 7, so the sum is at most 14 and a single carry is enough.
  fBitIndex += bits & 7;
  if (fBitIndex > 7) {
    fBitIndex -= 8;
    fByteIndex += 1;
  }
  // Tested after the move, so a field that ends exactly at the bound has been transferred and
  // still throws. With a size of 4, the id and two bytes fit, and a third byte throws.
  if (fByteIndex >= fSize) throw XMStreamOverflow();
}

void CMIDIStream::DecreaseIndex(uint32_t bits) {
  const uint32_t position = Position();
  if (bits >= position) {
    // Would reach into the id byte or before the buffer: stay put.
    _Assert("MIDIStream", __LINE__);
    return;
  }
  // Worked out from the absolute bit position, so stepping back across a byte needs no borrow: 27
  // - 8 = 19 is byte 2, bit 3.
  fByteIndex = (position - bits) / 8;
  fBitIndex = (position - bits) & 7;
}

uint16_t CMIDIStream::CreateMask(unsigned char width, uint32_t bitIndex) const {
  AssertNotAtId();
  if (!IsValidWidth(width) || bitIndex >= 8) {
    _Assert("MIDIStream", __LINE__);
    return 0;
  }
  return FieldMask(width, bitIndex);
}

void CMIDIStream::AssertNotAtId() const { STREAM_ASSERT(Position() != 0); }

void CMIDIStream::CheckCurrentByteInBound() const {
  if (fByteIndex >= fSize) throw XMStreamOverflow();
}

// -------------------------------------------------------------- CMIDIInStream

CMIDIInStream::CMIDIInStream(uint32_t size, const unsigned char* data)
    : CMIDIStream(size), fData(data) {}

// A different id is reported but still skipped; the byte found is returned so that the caller can
// judge it.
unsigned char CMIDIInStream::CheckId(unsigned char id) {
  STREAM_ASSERT(Position() == 0);
  CheckCurrentByteInBound();
  const unsigned char found = fData[fByteIndex];
  STREAM_ASSERT(found == id);
  IncreaseIndex(8);
  return found;
}

unsigned char CMIDIInStream::PeekBits(unsigned char width) const {
  CheckCurrentByteInBound();
  uint32_t window = static_cast<uint32_t>(fData[fByteIndex]) << 8;
  // The next byte is looked at only when the field reaches into it, and
  // never when it lies past the bound (the move that follows throws).
  if (FieldStraddles(width) && NextByteInBound()) window |= fData[fByteIndex + 1];
  const uint16_t mask = FieldMask(width, fBitIndex);
  // Shifts the field down to bit 0. With width 5 at bit 6, the bytes 0x02 and 0xA0 give 0x02A0 >>
  // 5 = 21.
  return static_cast<unsigned char>((window & mask) >> (16 - width - fBitIndex));
}

bool CMIDIInStream::GetBit() {
  AssertNotAtId();
  CheckCurrentByteInBound();
  const bool bit = (fData[fByteIndex] & (0x80u >> fBitIndex)) != 0;
  IncreaseIndex(1);
  return bit;
}

unsigned char CMIDIInStream::GetUBits(unsigned char width) {
  AssertNotAtId();
  if (!IsValidWidth(width)) {
    _Assert("MIDIStream", __LINE__);
    // A refused width returns 0 and leaves the position where it was.
    return 0;
  }
  const unsigned char value = PeekBits(width);
  IncreaseIndex(width);
  return value;
}

signed char CMIDIInStream::GetSBits(unsigned char width) {
  const unsigned char raw = GetUBits(width);
  // GetUBits has already reported a bad width; leaving here keeps the shifts below within range.
  if (!IsValidWidth(width)) return 0;
  const unsigned signBit = 1u << (width - 1);
  // Restores the sign: in 4 bits, 13 has the sign bit 8 set and becomes 13 - 16 = -3.
  const int value = (raw & signBit) ? static_cast<int>(raw) - (1 << width) : raw;
  return static_cast<signed char>(value);
}

unsigned char CMIDIInStream::GetUByte() {
  MoveToByteBoundary();
  const unsigned char value = PeekBits(8);
  IncreaseIndex(8);
  return value;
}

signed char CMIDIInStream::GetSByte() { return static_cast<signed char>(GetUByte()); }

bool CMIDIInStream::GetByteFlag() { return GetUByte() != 0; }

uint16_t CMIDIInStream::GetUWordMSBZeros() {
  const unsigned char low = GetUByte();
  const unsigned char high = GetUByte();
  // The top bit of each byte is ignored, so the result is at most 16383; the bytes 5 and 2 give 2
  // * 128 + 5 = 261.
  return static_cast<uint16_t>((high & 0x7F) * 128 + (low & 0x7F));
}

void CMIDIInStream::MoveToByteBoundary() {
  AssertNotAtId();
  if (fBitIndex != 0) {
    fBitIndex = 0;
    fByteIndex += 1;
  }
  if (fByteIndex >= fSize) throw XMStreamOverflow();
}

std::string CMIDIInStream::GetString(unsigned char max) {
  STREAM_ASSERT(max < 20);
  MoveToByteBoundary();
  std::string text;
  for (unsigned count = 0; count < max; ++count) {
    const unsigned char c = GetUByte();
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::string CMIDIInStream::GetStringFixLength(unsigned char length) {
  STREAM_ASSERT(length < 20);
  MoveToByteBoundary();
  std::string text;
  bool ended = false;
  for (unsigned count = 0; count < length; ++count) {
    const unsigned char c = GetUByte();
    // Reading goes on after the zero, so the position ends `length` bytes further whatever the
    // text.
    if (c == 0) ended = true;
    if (!ended) text.push_back(static_cast<char>(c));
  }
  return text;
}

// Reads and drops the value, which keeps the width and bound checks of GetUBits.
void CMIDIInStream::SkipBits(unsigned char width) { GetUBits(width); }

void CMIDIInStream::UnreadBits(unsigned char width) {
  if (!IsValidWidth(width)) {
    _Assert("MIDIStream", __LINE__);
    return;
  }
  DecreaseIndex(width);
}

// ------------------------------------------------------------- CMIDIOutStream

CMIDIOutStream::CMIDIOutStream(uint32_t size, unsigned char* data)
    : CMIDIStream(size),
      fMessageType(CMolecule::kNormal),
      fMSBUsed(CMolecule::kMSBNotUsed),
      fData(data) {}

void CMIDIOutStream::Initialize(unsigned char id, CMolecule::EMessageType messageType,
                                CMolecule::EMSBUsage msbUsage) {
  STREAM_ASSERT(Position() == 0);
  STREAM_ASSERT(id < 128);
  // Type and MSB usage stay in the stream object and are not written to the body; IsRealTime,
  // IsRequest and Need8To7Conversion answer from them.
  fMessageType = messageType;
  fMSBUsed = msbUsage;
  CheckCurrentByteInBound();
  fData[fByteIndex] = id;
  IncreaseIndex(8);
}

void CMIDIOutStream::WriteBits(unsigned char width, unsigned char value) {
  CheckCurrentByteInBound();
  const uint16_t mask = FieldMask(width, fBitIndex);
  // Aligns the value with the mask, which cuts off bits above the width: 21 in 5 bits at bit 6
  // becomes 21 << 5 = 0x02A0.
  const uint16_t bits = static_cast<uint16_t>(value << (16 - fBitIndex - width)) & mask;
  unsigned char& current = fData[fByteIndex];
  // The field's bits are cleared before they are set, as the buffer may hold old content; bits
  // outside the field are kept.
  current = static_cast<unsigned char>((current & ~(mask >> 8)) | (bits >> 8));
  // Only the bytes the field covers are written, and never one past the
  // bound (the move that follows throws).
  if (FieldStraddles(width) && NextByteInBound()) {
    unsigned char& next = fData[fByteIndex + 1];
    next = static_cast<unsigned char>((next & ~(mask & 0xFF)) | (bits & 0xFF));
  }
  IncreaseIndex(width);
}

void CMIDIOutStream::PutBit(bool bit) {
  AssertNotAtId();
  CheckCurrentByteInBound();
  const unsigned char mask = static_cast<unsigned char>(0x80u >> fBitIndex);
  if (bit) {
    fData[fByteIndex] |= mask;
  } else {
    fData[fByteIndex] &= static_cast<unsigned char>(~mask);
  }
  IncreaseIndex(1);
}

void CMIDIOutStream::PutUBits(unsigned char width, unsigned char value) {
  AssertNotAtId();
  if (!IsValidWidth(width)) {
    _Assert("MIDIStream", __LINE__);
    return;
  }
  // A value too wide is reported; only its low bits are written, so the
  // neighbouring fields stay intact.
  STREAM_ASSERT(value < (1u << width));
  WriteBits(width, value);
}

void CMIDIOutStream::PutSBits(unsigned char width, signed char value) {
  AssertNotAtId();
  if (!IsValidWidth(width)) {
    _Assert("MIDIStream", __LINE__);
    return;
  }
  const int half = 1 << (width - 1);
  STREAM_ASSERT(value >= -half && value < half);
  // Keeps the low bits of the two's complement: -3 in 4 bits is sent as 13, which GetSBits turns
  // back into -3.
  WriteBits(width, static_cast<unsigned char>(value & ((1 << width) - 1)));
}

void CMIDIOutStream::PutUByte(unsigned char value) {
  ZeroPadToByteBoundary();
  WriteBits(8, value);
}

void CMIDIOutStream::PutSByte(signed char value) { PutUByte(static_cast<unsigned char>(value)); }

void CMIDIOutStream::PutUByteWithMSBZero(unsigned char value) {
  STREAM_ASSERT(value < 0x80);
  PutUByte(value);
}

void CMIDIOutStream::ZeroPadToByteBoundary() {
  AssertNotAtId();
  // At bit 3 this writes five zero bits, which ends the byte; on a boundary nothing is written.
  if (fBitIndex != 0) WriteBits(static_cast<unsigned char>(8 - fBitIndex), 0);
}

void CMIDIOutStream::ZeroPad(unsigned char width) {
  AssertNotAtId();
  if (!IsValidWidth(width)) {
    _Assert("MIDIStream", __LINE__);
    return;
  }
  WriteBits(width, 0);
}

// Callers must have padded to a byte boundary and kept `count` within the text, as neither is
// checked here.
void CMIDIOutStream::PutCharacters(const std::string& text, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    STREAM_ASSERT(c < 0x80);
    WriteBits(8, c);
  }
}

void CMIDIOutStream::PutString(const std::string& text, unsigned char max) {
  ZeroPadToByteBoundary();
  const uint32_t count = std::min<uint32_t>(text.size(), max);
  PutCharacters(text, count);
  // A text that fills `max` gets no end mark, because GetString stops there by itself. With a
  // `max` of 16, five characters take 6 bytes and sixteen take 16.
  if (count < max) WriteBits(8, 0);
}

void CMIDIOutStream::PutStringFixLength(const std::string& text, unsigned char length) {
  ZeroPadToByteBoundary();
  const uint32_t count = std::min<uint32_t>(text.size(), length);
  PutCharacters(text, count);
  // Fills the rest with zeros, so the field has the same size for every text: five characters in a
  // length of 16 are followed by eleven zeros.
  for (uint32_t i = count; i < length; ++i) WriteBits(8, 0);
}
