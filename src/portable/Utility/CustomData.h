#pragma once
// A module's custom bytes: state of its custom panel items that is not a
// parameter (a display mode, a view position ...).
//
// The items append their bytes in construction order and read them back in
// the same order through the read cursor; the bytes carry no tags or
// lengths of their own. A 16-bit value is two bytes, high byte first; a
// string of fixed length n is exactly n bytes. Reading is allowed on a
// const buffer: only the cursor moves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCustomData {
 public:
  CCustomData() : fIt(0) {}

  // Puts the read cursor on the first byte.
  void ResetRWOperation() const { fIt = 0; }

  // Reading past the last byte is reported and gives 0 without moving.
  unsigned char ReadCustomUBYTE() const;
  uint16_t ReadCustomUWORD() const;
  // The next `length` bytes as characters, zero bytes included.
  void ReadCustomString(std::string& text, std::size_t length) const;

  void WriteCustomUBYTE(unsigned char value) { WriteCustomData(value); }
  void WriteCustomUWORD(uint16_t value);
  // Exactly `length` bytes: cut, or padded with zero bytes.
  void WriteCustomString(const std::string& text, std::size_t length);
  // Appends one byte; std::bad_alloc passes on.
  void WriteCustomData(unsigned char value);

  std::size_t GetSize() const { return fData.size(); }
  const std::vector<unsigned char>& GetBytes() const { return fData; }

  // Same bytes; the cursor takes no part.
  bool operator==(const CCustomData& other) const { return fData == other.fData; }
  bool operator!=(const CCustomData& other) const { return !(*this == other); }

 private:
  std::vector<unsigned char> fData;
  // Index of the next byte to read (an index survives copies and appends).
  mutable std::size_t fIt;
};
