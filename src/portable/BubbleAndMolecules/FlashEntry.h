#pragma once
// A place in the synthesizer's flash memory: bank 0..8, program 0..98.
//
// Kept inline: the flash molecules below the synth layer embed it. On the
// wire it is two bytes, bank first.

#include "portable/Utility/CheckedEnum.h"

class CFlashEntry {
 public:
  CFlashEntry() = default;
  CFlashEntry(TFlashBank bank, TFlashProgram program) : fBank(bank), fProgram(program) {}

  bool operator==(const CFlashEntry& other) const {
    return fBank == other.fBank && fProgram == other.fProgram;
  }
  bool operator!=(const CFlashEntry& other) const { return !(*this == other); }
  bool operator<(const CFlashEntry& other) const {
    return fBank < other.fBank || (fBank == other.fBank && fProgram < other.fProgram);
  }

  TFlashBank fBank;
  TFlashProgram fProgram;
};

// Bank then program, one byte each; a value read beyond its range is
// reported and stored as the top.
template <typename OutStream>
void WriteFlashEntry(OutStream& stream, const CFlashEntry& entry) {
  stream.PutUByteWithMSBZero(entry.fBank);
  stream.PutUByteWithMSBZero(entry.fProgram);
}

template <typename InStream>
CFlashEntry ReadFlashEntry(InStream& stream) {
  const unsigned char bank = stream.GetUByte();
  const unsigned char program = stream.GetUByte();
  return CFlashEntry(bank, program);
}
