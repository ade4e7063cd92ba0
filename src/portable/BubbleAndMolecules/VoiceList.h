#pragma once
// The notes last played on the synthesizer: one record per voice.
//
// Kept inline: the current-notes molecule below the patch layer embeds it.

#include "Core/Foundation/Debug.h"

class CLastUsedVoice {
 public:
  CLastUsedVoice() : fNote(64), fVelOn(0), fVelOff(0) {}

  unsigned char GetNote() const { return fNote; }
  unsigned char GetVelOn() const { return fVelOn; }
  unsigned char GetVelOff() const { return fVelOff; }

  void SetNote(unsigned char note) { fNote = Clamped(note); }
  void SetVelOn(unsigned char velocity) { fVelOn = Clamped(velocity); }
  void SetVelOff(unsigned char velocity) { fVelOff = Clamped(velocity); }

  unsigned char fNote;
  unsigned char fVelOn;
  unsigned char fVelOff;

 private:
  static unsigned char Clamped(unsigned char value) {
    if (value > 127) {
      _Assert("VoiceList", __LINE__);
      return 127;
    }
    return value;
  }
};

class CVoiceList {
 public:
  static constexpr unsigned char kMaxVoices = 32;

  CVoiceList() : fCount(1) {}

  unsigned char GetCount() const { return fCount; }
  void SetCount(unsigned char count) {
    if (count == 0) {
      _Assert("VoiceList", __LINE__);
      count = 1;
    } else if (count > kMaxVoices) {
      _Assert("VoiceList", __LINE__);
      count = kMaxVoices;
    }
    fCount = count;
  }

  CLastUsedVoice fMono;
  // Only fPoly[0] .. fPoly[fCount - 1] are meaningful.
  CLastUsedVoice fPoly[kMaxVoices];
  unsigned char fCount;
};
