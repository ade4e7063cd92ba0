#pragma once
// One outgoing framed message: a piece of a bubble in the sysex frame.
//
// The bubble port describes each piece in a CMessageInfo; the message
// frames it at once and owns the framed bytes. The MIDI output copies them
// when the message is sent, so a message may be deleted right after, or
// kept and sent again.

#include <cstdint>

#include "portable/Utility/CheckedEnum.h"

class CPortMessage {
 public:
  class CMessageInfo {
   public:
    // Reports every broken field; true when the description is sound.
    bool Validate() const;

    const unsigned char* fRawData = nullptr;  // payload before coding, not owned
    int32_t fSize = 0;                        // payload bytes, at least 1
    TSlotNumber fChannel;                     // slot 0..3
    unsigned char fSessionNumber = 0;         // 0..63
    unsigned char fCompleteMoleculeCount = 0; // molecules ending here (void session)
    bool fRealTime = false;                   // sent at once, never answered
    bool fRequest = false;                    // asks the synthesizer for data
    bool fDo8To7Convert = false;
    bool fBubbleBegin = false;
    bool fBubbleEnd = false;
    bool fVoidSession = true;                 // byte 4 carries the molecule count
  };

  explicit CPortMessage(const CMessageInfo& info);
  ~CPortMessage();
  CPortMessage(const CPortMessage&) = delete;
  CPortMessage& operator=(const CPortMessage&) = delete;

  const unsigned char* GetData() const { return fData; }
  int32_t GetMessageSize() const { return fSize; }
  bool IsRealTime() const { return fRealTime; }
  int32_t GetAllocatedSize() const { return fPhysicalSize; }
  void SetRealtime(bool realTime) { fRealTime = realTime; }

 private:
  unsigned char* fData;
  bool fRealTime;
  int32_t fSize;
  int32_t fPhysicalSize;
};
