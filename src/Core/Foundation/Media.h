#pragma once
// Seekable byte streams.
//
// CMedia is the one stream abstraction of the framework: every binary reader
// and writer takes a CMedia*. A derived stream supplies Read, Write, GetPos,
// SetPos and GetSize; the base builds the byte, 16-bit and 32-bit operations
// on them. Multi-byte values are big-endian in every stream.

#include <cstdint>

namespace NSRavlin {

class CMedia {
 public:
  CMedia() = default;
  CMedia(const CMedia&) = delete;
  CMedia& operator=(const CMedia&) = delete;

  // Virtual operations, in this order.
  virtual ~CMedia();
  virtual bool DebugValidate() const;
  // Reads `count` bytes at the position into `buffer` and advances.
  virtual void Read(int32_t count, void* buffer) = 0;
  // Read, then step back by `count`.
  virtual void Peek(int32_t count, void* buffer);
  // Writes `count` bytes at the position and advances.
  virtual void Write(int32_t count, const void* buffer) = 0;
  virtual int32_t GetPos() const = 0;
  virtual void SetPos(int32_t position) = 0;
  virtual int32_t GetSize() const = 0;
  // SetPos(GetPos() + delta); nothing when delta is 0.
  virtual void SetRelativePos(int32_t delta);
  virtual void WriteByte(unsigned char value);
  virtual unsigned char ReadByte();
  virtual unsigned char PeekByte();
  virtual uint16_t Read16Bit();  // high byte first
  virtual void Write16Bit(uint16_t value);
  virtual uint32_t Read32Bit();  // most significant byte first
  virtual void Write32Bit(uint32_t value);
  // SetPos(position), then Read.
  virtual void ReadRange(int32_t position, int32_t count, void* buffer);
  // SetPos(position) only when the stream is elsewhere, then Write.
  virtual void WriteRange(int32_t position, int32_t count, const void* buffer);

  // Writes `count` copies of `value` in pieces of at most kFillBlockSize
  // bytes; nothing for a count of 0 or less.
  void Fill(unsigned char value, int32_t count);
  void WriteZeros(int32_t count);
  // Kept for callers of the interface; copies nothing.
  void CopyRange(CMedia* source, int32_t sourcePosition, int32_t count, int32_t position);

  static constexpr int32_t kFillBlockSize = 100;
};

// A stream over one memory buffer of fixed size; it never grows.
//
// Misuse (no buffer, a transfer of fewer than 1 byte, a transfer or position
// outside the buffer) is reported by assertion. A transfer or position
// outside the buffer then throws XRead, XWrite or XPosition without touching
// memory outside the buffer or moving the position, so a truncated resource
// or file read through a memory stream fails cleanly instead of handing back
// bytes that were never there.
class CMemoryMedia : public CMedia {
 public:
  // Allocates `size` bytes (contents undefined) and owns them.
  explicit CMemoryMedia(int32_t size);
  // A stream over the caller's buffer, which stays the caller's.
  CMemoryMedia(int32_t size, unsigned char* buffer);
  // A copy of `source`'s GetSize() bytes, read from its current position.
  explicit CMemoryMedia(CMedia* source);
  ~CMemoryMedia() override;

  bool DebugValidate() const override;
  void Read(int32_t count, void* buffer) override;
  void Write(int32_t count, const void* buffer) override;
  int32_t GetPos() const override;
  void SetPos(int32_t position) override;
  int32_t GetSize() const override;

  // The buffer, for reading or filling it directly.
  unsigned char* GetBufferPtr() { return fBuffer; }
  const unsigned char* GetBufferPtr() const { return fBuffer; }

 private:
  int32_t fPos = 0;         // 0 to fBufferSize
  int32_t fBufferSize = 0;  // at least 1 in correct use
  unsigned char* fBuffer = nullptr;
  bool fDisposeBufferFlag = false;  // the stream owns fBuffer
};

// A window onto part of another stream, which it does not own. Window
// position p is position p + offset of the whole stream. A size of 0 lets
// the window reach to the end of the whole stream.
//
// Read, Peek and Write (and so the 16- and 32-bit operations) check the
// window's end and throw XRead or XWrite; SetPos throws XPosition and
// SetRelativePos XBase for a position outside the window. The single-byte
// operations and the ranges go to the whole stream without a window check.
class CPartialMedia : public CMedia {
 public:
  CPartialMedia(CMedia* total, int32_t offset, int32_t size);
  ~CPartialMedia() override;

  void Read(int32_t count, void* buffer) override;
  void Peek(int32_t count, void* buffer) override;
  void Write(int32_t count, const void* buffer) override;
  int32_t GetPos() const override;
  void SetPos(int32_t position) override;
  int32_t GetSize() const override;
  void SetRelativePos(int32_t delta) override;
  void WriteByte(unsigned char value) override;
  unsigned char ReadByte() override;
  unsigned char PeekByte() override;
  void ReadRange(int32_t position, int32_t count, void* buffer) override;
  void WriteRange(int32_t position, int32_t count, const void* buffer) override;

 private:
  // True when `count` bytes from the whole stream's position pass the window.
  bool PassesEnd(int32_t count) const;

  CMedia* fTotalMedia;  // not owned
  int32_t fOffset;
  int32_t fSize;  // 0: to the end of the whole stream
};

// Describes something a stream can be opened on (a file, a resource).
class CABCMediaSpec {
 public:
  virtual ~CABCMediaSpec();
  // A new stream on the described thing; the caller owns it.
  virtual CMedia* CreateMedia() const = 0;
  // A new copy of this spec; the caller owns it.
  virtual CABCMediaSpec* Clone() const = 0;
};

}  // namespace NSRavlin
