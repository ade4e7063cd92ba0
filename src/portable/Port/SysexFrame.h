#pragma once
// The system-exclusive frame of every synthesizer message: header, flags,
// session byte, optional checksum and 8-to-7 coding of the payload.
//
//   F0 33 <flags|slot> 06 <session> <payload ...> [checksum] F7
//
// These are the synth port's frame functions and constants; CSynthPort
// inherits them from here, so they are reached as CSynthPort::Pack and so
// on. Everything here is stateless except a counter of dropped frames, and
// everything may run on any thread except the functions that assert (only
// those named Interrupt... are meant for the MIDI thread).
//
// Every read and write is bounded by the sizes passed in: a received frame
// that is too short, or would not fit the caller's buffer, is dropped and
// counted, never read or written past its end.

#include <cstdint>

#include "portable/Port/SysexReference.h"
#include "portable/Utility/CheckedEnum.h"

class CSysexFrame {
 public:
  // Byte positions.
  static constexpr int32_t kPosSysex = 0;
  static constexpr int32_t kPosManufactor = 1;
  static constexpr int32_t kPosChannel = 2;
  static constexpr int32_t kPosModel = 3;
  static constexpr int32_t kPosSession = 4;
  static constexpr int32_t kPosMessageStart = 5;

  static constexpr int32_t kHeaderSize = 5;
  static constexpr int32_t kHeaderPlusEndingSize = 6;

  // Fixed bytes.
  static constexpr unsigned char kMidiSysex = 0xF0;
  static constexpr unsigned char kMidiEofSysex = 0xF7;
  static constexpr unsigned char kMidiBrelin = 0x33;
  static constexpr unsigned char kMidiQuorvexId = 0x06;

  // Byte 2: slot and flags.
  static constexpr unsigned char kSysexChannelMask = 0x03;
  static constexpr unsigned char kSysexBubbleBeginFlag = 0x04;
  static constexpr unsigned char kSysexBubbleEndFlag = 0x08;    // written by the editor
  static constexpr unsigned char kSysexBufferEmptyFlag = 0x08;  // read from the synthesizer
  static constexpr unsigned char kSysexCheckSumFlag = 0x10;
  static constexpr unsigned char kSysex8To7Flag = 0x20;
  static constexpr unsigned char kSysexNewSyntaxFlag = 0x40;

  // Byte 4: session number, or with the void flag the molecule count.
  static constexpr unsigned char kVoidSessionFlag = 0x40;
  static constexpr unsigned char kSessionMask = 0x3F;

  // First payload byte of the two LED blink forms.
  static constexpr unsigned char kMesBlinkDualBit = 0x39;
  static constexpr unsigned char kMesBlinkMultiBit = 0x3A;

  // The version answer is recognised by its byte 4.
  static constexpr int32_t kPosVersionStatus = 4;
  static constexpr unsigned char kMesVersionInfo = 0x01;

  // Bytes a frame takes for a payload of `length` bytes.
  static int32_t FramedSize(int32_t length, bool do8To7, bool addCheckSum);

  // Frames `length` payload bytes into `dest`, which holds `destCapacity`
  // bytes; returns the bytes written. A payload that does not fit is a
  // caller's error: nothing is written and the result is 0.
  static int32_t Pack(const unsigned char* payload, int32_t length, unsigned char* dest, int32_t destCapacity,
                      bool do8To7, bool addCheckSum, bool bubbleBegin, bool bubbleEnd, TSlotNumber slot,
                      unsigned char sessionOrCount, bool voidSession);

  // 8-to-7 coding: n bytes become n + ceil(n/7) bytes of 7 bits. Returns the
  // bytes written, or -1 (nothing written) when `out` is too small.
  static int32_t Convert8To7(const unsigned char* in, int32_t n, unsigned char* out, int32_t outCapacity);
  static int32_t CodedSize(int32_t n) { return n + (n + 6) / 7; }

  // The inverse: m coded bytes give m - ceil(m/8) bytes. Reads only the m
  // coded bytes; returns the bytes written, or -1 when `out` is too small.
  static int32_t Convert7To8(const unsigned char* in, int32_t m, unsigned char* out, int32_t outCapacity);
  static int32_t DecodedSize(int32_t m) { return m - (m + 7) / 8; }

  // Turns a received frame into header, plain payload and one trailing
  // byte that carries nothing; byte 2 keeps only the slot. Returns false,
  // with resultSize 0 and the frame counted as dropped, when the frame is
  // too short to be one or its result would not fit `destCapacity`.
  static bool Unpack(const unsigned char* message, int32_t size, unsigned char* dest, int32_t destCapacity,
                     int32_t& resultSize);

  // Tests on a complete received message.
  static bool IsQuorvexSysex(const CSysexReference& message);
  static bool IsVersionMessage(const CSysexReference& message);
  static bool IsBlinkData(const CSysexReference& message);
  // A message without checksum fails and is reported: the editor takes no
  // unprotected message from the synthesizer but the version answer.
  static bool IsCheckSumOK(const CSysexReference& message);
  // The same test without the report, for the MIDI thread.
  static bool InterruptIsCheckSumOK(const CSysexReference& message);

  // Readable dump of one message to the trace.
  static void DisplaySysex(const unsigned char* bytes, int32_t size);

  // Received frames Unpack refused since the program started.
  static uint32_t GetDroppedFrameCount();
};
