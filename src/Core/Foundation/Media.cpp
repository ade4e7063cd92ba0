/*
 * Moves bytes in order through a current position, over a memory buffer or a window onto another
 * stream. The helpers in CMedia end in the virtual Read, Write, GetPos and SetPos, so the limits a
 * derived stream puts on those also govern the byte, integer, range and fill calls it does not
 * override. CMemoryMedia checks each transfer against the space left before it copies and
 * advances. CPartialMedia keeps no position of its own: it shares the whole stream's, so moving
 * either one moves both, and it adds or subtracts its offset when translating positions.
 */
#include "Core/Foundation/Media.h"

#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"

namespace NSRavlin {

// ---------------------------------------------------------------- CMedia

CMedia::~CMedia() = default;

// The base has no state to check; a derived stream overrides this, and the helpers below then pick
// up the stricter test through the virtual call.
bool CMedia::DebugValidate() const { return true; }

void CMedia::Peek(int32_t count, void* buffer) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  if (buffer == nullptr) _Assert("Media", __LINE__);
  Read(count, buffer);
  // Reached only when Read returns normally; if Read throws, the position stays wherever Read left
  // it.
  SetRelativePos(-count);
}

void CMedia::SetRelativePos(int32_t delta) {
  if (delta != 0) SetPos(GetPos() + delta);
}

void CMedia::WriteByte(unsigned char value) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  Write(1, &value);
}

unsigned char CMedia::ReadByte() {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  unsigned char value = 0;
  Read(1, &value);
  return value;
}

unsigned char CMedia::PeekByte() {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  unsigned char value = ReadByte();
  SetRelativePos(-1);
  return value;
}

uint16_t CMedia::Read16Bit() {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  unsigned char bytes[2] = {0, 0};
  Read(2, bytes);
  // Bytes 0x12, 0x34 give 0x1234. Fetching both in one Read lets a derived stream check the pair
  // as a whole, before either is used.
  return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

void CMedia::Write16Bit(uint16_t value) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  const unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  Write(2, bytes);
}

uint32_t CMedia::Read32Bit() {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  unsigned char bytes[4] = {0, 0, 0, 0};
  Read(4, bytes);
  // Each byte is widened to unsigned before the shift: as a plain int, a first byte of 0x80 or
  // more would be shifted into the sign bit.
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

void CMedia::Write32Bit(uint32_t value) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  Write(4, bytes);
}

void CMedia::ReadRange(int32_t position, int32_t count, void* buffer) {
  if (buffer == nullptr) _Assert("Media", __LINE__);
  SetPos(position);
  Read(count, buffer);
}

void CMedia::WriteRange(int32_t position, int32_t count, const void* buffer) {
  if (buffer == nullptr) _Assert("Media", __LINE__);
  // The range is left with the position just past it, so consecutive ranges written in order need
  // no seek.
  if (GetPos() != position) SetPos(position);
  Write(count, buffer);
}

void CMedia::Fill(unsigned char value, int32_t count) {
  unsigned char block[kFillBlockSize];
  std::memset(block, value, sizeof block);
  // A count of 250 goes out as 100, 100 and 50. If a Write throws, the pieces before it remain
  // written.
  while (count > 0) {
    int32_t piece = count < kFillBlockSize ? count : kFillBlockSize;
    Write(piece, block);
    count -= piece;
  }
}

void CMedia::WriteZeros(int32_t count) { Fill(0, count); }

void CMedia::CopyRange(CMedia*, int32_t, int32_t, int32_t) {}

// ---------------------------------------------------------- CMemoryMedia

CMemoryMedia::CMemoryMedia(int32_t size) {
  if (size < 1) _Assert("Media", __LINE__);
  // An empty stream still gets a buffer, so the pointer is never null; its
  // size stays 0 and every transfer on it fails.
  fBufferSize = size > 0 ? size : 0;
  fBuffer = new unsigned char[fBufferSize > 0 ? fBufferSize : 1];
  fDisposeBufferFlag = true;
}

CMemoryMedia::CMemoryMedia(int32_t size, unsigned char* buffer) {
  if (size < 1) _Assert("Media", __LINE__);
  if (buffer == nullptr) _Assert("Media", __LINE__);
  // Without a usable buffer the size becomes 0, so a later transfer finds no room and throws
  // instead of touching memory.
  fBufferSize = (size > 0 && buffer != nullptr) ? size : 0;
  // fDisposeBufferFlag keeps its default of false, so the destructor leaves this buffer alone.
  fBuffer = buffer;
}

// `source` must not be null, as its size is taken first. It should stand at its start, since the
// full size is requested from wherever it is. If Read throws, the delegated constructor has
// already finished, so the destructor runs and frees the buffer.
CMemoryMedia::CMemoryMedia(CMedia* source) : CMemoryMedia(source->GetSize()) {
  if (fBufferSize > 0) source->Read(fBufferSize, fBuffer);
}

CMemoryMedia::~CMemoryMedia() {
  if (fDisposeBufferFlag) delete[] fBuffer;
}

bool CMemoryMedia::DebugValidate() const {
  return CMedia::DebugValidate() && fBuffer != nullptr && fBufferSize > 0;
}

namespace {

// Checks a transfer of `count` bytes with `room` bytes left: true when it is
// to be made, false when there is nothing to move (count 0). A missing
// buffer, a negative count or one beyond the end throws `XFailure`. Each
// of these is reported.
template <class XFailure>
bool CheckTransfer(int32_t count, const void* buffer, int32_t room) {
  // Tested before the count, so a null buffer throws even for a count of 0.
  if (buffer == nullptr) {
    _Assert("Media", __LINE__);
    throw XFailure();
  }
  if (count < 1) {
    _Assert("Media", __LINE__);
    if (count < 0) throw XFailure();
    return false;
  }
  // Compared with the remainder so a huge count cannot overflow a sum.
  if (count > room) {
    _Assert("Media", __LINE__);
    throw XFailure();
  }
  return true;
}

}  // namespace

void CMemoryMedia::Read(int32_t count, void* buffer) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  // The room is never negative because SetPos and the transfers keep fPos within 0 to fBufferSize.
  // With size 10 and position 8 the room is 2: a count of 2 passes, 3 throws.
  if (!CheckTransfer<XRead>(count, buffer, fBufferSize - fPos)) return;
  std::memcpy(buffer, fBuffer + fPos, static_cast<size_t>(count));
  fPos += count;
}

void CMemoryMedia::Write(int32_t count, const void* buffer) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  if (!CheckTransfer<XWrite>(count, buffer, fBufferSize - fPos)) return;
  std::memcpy(fBuffer + fPos, buffer, static_cast<size_t>(count));
  fPos += count;
}

int32_t CMemoryMedia::GetPos() const {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  return fPos;
}

void CMemoryMedia::SetPos(int32_t position) {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  // The position equal to the size is allowed: it is where a transfer ending on the last byte
  // leaves the stream.
  if (position < 0 || position > fBufferSize) {
    _Assert("Media", __LINE__);
    throw XPosition();
  }
  fPos = position;
}

int32_t CMemoryMedia::GetSize() const {
  if (!DebugValidate()) _Assert("Media", __LINE__);
  return fBufferSize;
}

// --------------------------------------------------------- CPartialMedia

CPartialMedia::CPartialMedia(CMedia* total, int32_t offset, int32_t size)
    : fTotalMedia(total), fOffset(offset), fSize(size) {
  // The whole stream is not moved here; SetPos(0) brings it to the window's start.
  if (total == nullptr) _Assert("Media", __LINE__);
  if (offset < 0 || size < 0) _Assert("Media", __LINE__);
}

CPartialMedia::~CPartialMedia() = default;

// Works in whole-stream positions, with 64-bit sums so that a large count cannot wrap. For offset
// 100, size 50 and position 140, a count of 10 ends at 150 and fits, while 11 passes the end. A
// size of 0 sets no limit here and leaves the check to the whole stream.
bool CPartialMedia::PassesEnd(int32_t count) const {
  if (fSize <= 0) return false;
  int64_t end = int64_t{fTotalMedia->GetPos()} + count;
  return end > int64_t{fOffset} + fSize;
}

void CPartialMedia::Read(int32_t count, void* buffer) {
  if (PassesEnd(count)) throw XRead();
  fTotalMedia->Read(count, buffer);
}

void CPartialMedia::Peek(int32_t count, void* buffer) {
  if (PassesEnd(count)) throw XRead();
  // The step back is made by the whole stream, so it does not go through this window's
  // SetRelativePos.
  fTotalMedia->Peek(count, buffer);
}

void CPartialMedia::Write(int32_t count, const void* buffer) {
  if (PassesEnd(count)) throw XWrite();
  fTotalMedia->Write(count, buffer);
}

int32_t CPartialMedia::GetPos() const { return fTotalMedia->GetPos() - fOffset; }

void CPartialMedia::SetPos(int32_t position) {
  // A negative window position lies before the window, even where the
  // whole stream has bytes there.
  if (position < 0 || (fSize > 0 && position > fSize)) throw XPosition();
  // Checked in 64 bits so that the 32-bit sum on the next line cannot overflow.
  if (int64_t{position} + fOffset < 0 || int64_t{position} + fOffset > INT32_MAX) throw XPosition();
  fTotalMedia->SetPos(position + fOffset);
}

int32_t CPartialMedia::GetSize() const {
  if (fSize != 0) return fSize;
  // A whole stream of 500 bytes with offset 100 gives 400; the value follows the whole stream if
  // its size changes.
  return fTotalMedia->GetSize() - fOffset;
}

void CPartialMedia::SetRelativePos(int32_t delta) {
  int64_t target = int64_t{fTotalMedia->GetPos()} + delta;
  // Both window edges are valid targets. With offset 100 and size 50, moving by -30 from whole
  // position 120 gives 90 and throws before anything moves.
  if (target < fOffset || (fSize > 0 && target > int64_t{fOffset} + fSize)) throw XBase();
  fTotalMedia->SetRelativePos(delta);
}

void CPartialMedia::WriteByte(unsigned char value) { fTotalMedia->WriteByte(value); }

unsigned char CPartialMedia::ReadByte() { return fTotalMedia->ReadByte(); }

unsigned char CPartialMedia::PeekByte() { return fTotalMedia->PeekByte(); }

void CPartialMedia::ReadRange(int32_t position, int32_t count, void* buffer) {
  fTotalMedia->ReadRange(position + fOffset, count, buffer);
}

void CPartialMedia::WriteRange(int32_t position, int32_t count, const void* buffer) {
  // The offset is added first because the whole stream compares the result with its own position
  // to decide whether to seek.
  fTotalMedia->WriteRange(position + fOffset, count, buffer);
}

// --------------------------------------------------------- CABCMediaSpec

CABCMediaSpec::~CABCMediaSpec() = default;

}  // namespace NSRavlin
