#pragma once
// Bit-level writer and reader of molecule bodies.
//
// A body starts with its 7-bit id byte; the fields after it are 1 to 8 bits
// wide, most significant bit first, and may straddle bytes. Byte fields and
// strings start on a byte boundary. The streams work in place on a buffer
// they do not own, and never touch a byte outside their bound: running past
// it throws XMStreamOverflow.

#include <cstdint>
#include <string>

#include "portable/BubbleAndMolecules/Molecule.h"

class CMIDIStream {
 public:
  explicit CMIDIStream(uint32_t size);
  virtual ~CMIDIStream();

  // Length of the body so far, id byte included; a partly used byte counts.
  uint32_t GetUsedBytes() const;

  // Moves the position on; throws XMStreamOverflow when it reaches the
  // bound. A stream of N bytes therefore holds at most 8N - 1 bits.
  void IncreaseIndex(uint32_t bits);
  // Moves the position back; the id byte can never be unread into.
  void DecreaseIndex(uint32_t bits);

  // Mask of a field of `width` bits starting `bitIndex` bits below the top
  // of the 16-bit window (current byte high, next byte low).
  uint16_t CreateMask(unsigned char width, uint32_t bitIndex) const;

 protected:
  uint32_t Position() const { return fByteIndex * 8 + fBitIndex; }
  // Field operations come after the id byte.
  void AssertNotAtId() const;
  // Throws when the current byte lies outside the buffer (only after a
  // caller ignored an earlier overflow).
  void CheckCurrentByteInBound() const;
  // Whether a field of `width` bits at the current position reaches into
  // the next byte, and whether that byte lies within the bound.
  bool FieldStraddles(unsigned char width) const { return fBitIndex + width > 8; }
  bool NextByteInBound() const { return fByteIndex + 1 < fSize; }

  uint32_t fBitIndex;
  uint32_t fByteIndex;
  uint32_t fSize;
};

class CMIDIInStream : public CMIDIStream {
 public:
  CMIDIInStream(uint32_t size, const unsigned char* data);

  unsigned char CheckId(unsigned char id);

  bool GetBit();
  unsigned char GetUBits(unsigned char width);
  signed char GetSBits(unsigned char width);
  unsigned char GetUByte();
  signed char GetSByte();
  bool GetByteFlag();
  // A 14-bit number sent as two 7-bit bytes, low seven bits first.
  uint16_t GetUWordMSBZeros();
  void MoveToByteBoundary();
  // Up to `max` characters, ending at a zero byte (consumed) or at `max`.
  std::string GetString(unsigned char max);
  // Exactly `length` bytes; the text ends at the first zero among them.
  std::string GetStringFixLength(unsigned char length);
  void SkipBits(unsigned char width);
  void UnreadBits(unsigned char width);

 private:
  // Reads `width` bits without moving.
  unsigned char PeekBits(unsigned char width) const;

  const unsigned char* const fData;
};

class CMIDIOutStream : public CMIDIStream {
 public:
  CMIDIOutStream(uint32_t size, unsigned char* data);

  void Initialize(unsigned char id, CMolecule::EMessageType messageType,
                  CMolecule::EMSBUsage msbUsage);

  void PutBit(bool bit);
  void PutUBits(unsigned char width, unsigned char value);
  void PutSBits(unsigned char width, signed char value);
  void PutUByte(unsigned char value);
  void PutSByte(signed char value);
  void PutUByteWithMSBZero(unsigned char value);
  void ZeroPadToByteBoundary();
  void ZeroPad(unsigned char width);
  void PutString(const std::string& text, unsigned char max);
  void PutStringFixLength(const std::string& text, unsigned char length);

  bool IsRealTime() const { return fMessageType == CMolecule::kRealTime; }
  bool IsRequest() const { return fMessageType == CMolecule::kRequest; }
  bool Need8To7Conversion() const { return fMSBUsed == CMolecule::kMSBUsed; }

 private:
  // Writes the low `width` bits of `value` at the position, changing only
  // the field's bits, then moves on.
  void WriteBits(unsigned char width, unsigned char value);
  void PutCharacters(const std::string& text, uint32_t count);

  CMolecule::EMessageType fMessageType;
  CMolecule::EMSBUsage fMSBUsed;
  unsigned char* const fData;
};
