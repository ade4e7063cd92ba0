/*
 * Stores a patch's settings as plain fields with defaults, and holds the range rules in the
 * setters. The header dump molecule writes from the getters and fills a header through the
 * setters, so received values meet the same limits as edited ones. Comparison works on two sets of
 * fields: those that count as an edit, gathered in HasSameSoundSettings, and the view fields,
 * which only the equality operators add.
 */
#pragma once
// The settings block of one patch.
//
// A plain value copied by assignment. Setters keep every field in range: a
// value outside it is a caller's error, reported, and replaced by a fixed
// value. Kept inline: the header dump molecule below the patch layer embeds
// a whole header.

#include <cstdint>

#include "Core/Foundation/Debug.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"

class CPatchHeader {
 public:
  enum EPortamentoMode : unsigned char { kNormal = 0, kAuto = 1 };
  enum EPedalMode : unsigned char { kSustain = 0, kOnOff = 1 };

  static constexpr unsigned char kMorphGroupCount = 4;
  static constexpr unsigned char kCableColorCount = 7;
  // The largest value two 7-bit halves can carry in the header dump: 127 * 128 + 127 = 16383.
  static constexpr int16_t kMaxSplitterPos = 16383;

  // The two flag arrays have no initializers of their own, so they are filled here; otherwise a
  // new header would hold indeterminate flags.
  CPatchHeader() {
    for (bool& visible : fVisibleMorphGroups) visible = true;
    for (bool& visible : fVisibleCabelGroups) visible = true;
  }

  bool GetMonoVoiceRetrig() const { return fMonoVoiceRetrig; }
  bool GetPolyVoiceRetrig() const { return fPolyVoiceRetrig; }
  EPortamentoMode GetPortamentoMode() const { return fPortamentoMode; }
  EPedalMode GetPedalMode() const { return fPedalMode; }
  unsigned char GetKBRangeMin() const { return fKBRangeMin; }
  unsigned char GetKBRangeMax() const { return fKBRangeMax; }
  unsigned char GetVelRangeMin() const { return fVelRangeMin; }
  unsigned char GetVelRangeMax() const { return fVelRangeMax; }
  unsigned char GetBendRange() const { return fBendRange; }
  unsigned char GetPortamentoTime() const { return fPortamentoTime; }
  unsigned char GetVoiceCount() const { return fVoiceCount; }
  signed char GetOctaveShift() const { return fOctaveShift; }
  int16_t GetSplitterPos() const { return fSplitterPos; }
  bool IsMorphGroupVisible(CRangeAddOff<unsigned char, 0, 3, TagMorphGroup> group) const {
    // Group 4, the value for none, is refused here too: it is reported and counts as not visible.
    if (group >= kMorphGroupCount) {
      _Assert("PatchHeader", __LINE__);
      return false;
    }
    return fVisibleMorphGroups[group];
  }
  bool IsCabelColorVisible(unsigned char color) const {
    if (color >= kCableColorCount) {
      _Assert("PatchHeader", __LINE__);
      return false;
    }
    return fVisibleCabelGroups[color];
  }

  void SetMonoVoiceRetrig(bool on) { fMonoVoiceRetrig = on; }
  void SetPolyVoiceRetrig(bool on) { fPolyVoiceRetrig = on; }
  // Two-valued: 0 stays 0, everything else is 1.
  void SetPortamentoMode(EPortamentoMode mode) { fPortamentoMode = mode == 0 ? kNormal : kAuto; }
  // Folded like the portamento mode: any nonzero value, even one without an enumerator, is stored
  // as kOnOff.
  void SetPedalMode(EPedalMode mode) { fPedalMode = mode == 0 ? kSustain : kOnOff; }
  // A value above the limit becomes 0, not the nearest legal one: note 200 is stored as 0, not
  // 127. Each end is checked alone, without regard to the other end of the range.
  void SetKBRangeMin(unsigned char note) { fKBRangeMin = Checked(note, 127, 0); }
  void SetKBRangeMax(unsigned char note) { fKBRangeMax = Checked(note, 127, 0); }
  void SetVelRangeMin(unsigned char velocity) { fVelRangeMin = Checked(velocity, 127, 0); }
  void SetVelRangeMax(unsigned char velocity) { fVelRangeMax = Checked(velocity, 127, 0); }
  void SetPortamentoTime(unsigned char time) { fPortamentoTime = Checked(time, 127, 0); }
  // The limit of 24 is tighter than the five bits the header dump gives this field, so a received
  // 25 to 31 ends as 0.
  void SetBendRange(unsigned char range) { fBendRange = Checked(range, 24, 0); }
  // The range 1 to 32 matches the header dump, which sends the count less one in five bits. Both 0
  // and 33 become 1.
  void SetVoiceCount(unsigned char count) {
    if (count < 1 || count > 32) {
      _Assert("PatchHeader", __LINE__);
      count = 1;
    }
    fVoiceCount = count;
  }
  // Out of range is silently no shift.
  void SetOctaveShift(signed char shift) {
    fOctaveShift = (shift < -2 || shift > 2) ? 0 : shift;
  }
  // Unlike the byte settings, a bad position moves to the nearer bound: -5 becomes 0 and 20000
  // becomes 16383.
  void SetSplitterPos(int16_t position) {
    if (position < 0) {
      _Assert("PatchHeader", __LINE__);
      position = 0;
    } else if (position > kMaxSplitterPos) {
      _Assert("PatchHeader", __LINE__);
      position = kMaxSplitterPos;
    }
    fSplitterPos = position;
  }
  void SetVisibleMorphGroup(CRangeAddOff<unsigned char, 0, 3, TagMorphGroup> group,
                            bool visible) {
    if (group >= kMorphGroupCount) {
      _Assert("PatchHeader", __LINE__);
      return;
    }
    fVisibleMorphGroups[group] = visible;
  }
  void SetVisibleCableColor(unsigned char color, bool visible) {
    if (color >= kCableColorCount) {
      _Assert("PatchHeader", __LINE__);
      return;
    }
    fVisibleCabelGroups[color] = visible;
  }

  // Covers the sound settings, the splitter and both flag arrays. A new field has to be added here
  // or in HasSameSoundSettings, or headers that differ only in it compare as equal.
  bool operator==(const CPatchHeader& other) const {
    if (!HasSameSoundSettings(other) || fSplitterPos != other.fSplitterPos) return false;
    for (unsigned i = 0; i < kMorphGroupCount; ++i) {
      if (fVisibleMorphGroups[i] != other.fVisibleMorphGroups[i]) return false;
    }
    for (unsigned i = 0; i < kCableColorCount; ++i) {
      if (fVisibleCabelGroups[i] != other.fVisibleCabelGroups[i]) return false;
    }
    return true;
  }
  bool operator!=(const CPatchHeader& other) const { return !(*this == other); }

  // False for a change of the voice count, which the synthesizer must
  // relink: such changes are sent with a delay.
  bool IsRelinkParamsSame(const CPatchHeader& other) const {
    return fVoiceCount == other.fVoiceCount;
  }
  // The splitter and the visibility flags are view settings: changing them
  // does not make a patch edited.
  bool HasChangesEditedStatus(const CPatchHeader& other) const {
    // The voice count is among the sound settings, so changing it marks the patch edited and also
    // makes IsRelinkParamsSame false.
    return !HasSameSoundSettings(other);
  }

  // These defaults do not pass through the setters, so each must itself be in range. A voice count
  // of 0, for instance, would leave the header dump to send 0 - 1.
  bool fMonoVoiceRetrig = true;
  bool fPolyVoiceRetrig = true;
  EPortamentoMode fPortamentoMode = kNormal;
  EPedalMode fPedalMode = kSustain;
  unsigned char fKBRangeMin = 0;
  unsigned char fKBRangeMax = 127;
  unsigned char fVelRangeMin = 0;
  unsigned char fVelRangeMax = 127;
  unsigned char fBendRange = 2;
  unsigned char fPortamentoTime = 0;
  unsigned char fVoiceCount = 1;
  signed char fOctaveShift = 0;
  bool fVisibleMorphGroups[kMorphGroupCount];
  bool fVisibleCabelGroups[kCableColorCount];
  int16_t fSplitterPos = 600;

 private:
  // The limit itself is allowed: with a maximum of 24, 24 is kept and 25 is reported and replaced.
  // The value is unsigned, so no lower test is needed.
  static unsigned char Checked(unsigned char value, unsigned char max,
                               unsigned char replacement) {
    if (value > max) {
      _Assert("PatchHeader", __LINE__);
      return replacement;
    }
    return value;
  }

  // This list decides what counts as an edit: a field added here makes its changes mark the patch
  // edited, while a pure view setting belongs in operator== instead.
  bool HasSameSoundSettings(const CPatchHeader& other) const {
    return fKBRangeMin == other.fKBRangeMin && fKBRangeMax == other.fKBRangeMax &&
           fVelRangeMin == other.fVelRangeMin && fVelRangeMax == other.fVelRangeMax &&
           fBendRange == other.fBendRange && fPortamentoTime == other.fPortamentoTime &&
           fVoiceCount == other.fVoiceCount && fPedalMode == other.fPedalMode &&
           fMonoVoiceRetrig == other.fMonoVoiceRetrig &&
           fPolyVoiceRetrig == other.fPolyVoiceRetrig &&
           fPortamentoMode == other.fPortamentoMode && fOctaveShift == other.fOctaveShift;
  }
};

// The portamento mode's byte in molecule bodies and patch files: 1 is
// automatic, anything else normal.
namespace Utils {
inline unsigned char PortamentoModeToUByte(CPatchHeader::EPortamentoMode mode) {
  return mode == CPatchHeader::kAuto ? 1 : 0;
}
// Stricter than SetPortamentoMode: a byte of 2 gives normal here, while the setter would turn a
// mode of 2 into kAuto.
inline CPatchHeader::EPortamentoMode UByteToPortamentoMode(unsigned char value) {
  return value == 1 ? CPatchHeader::kAuto : CPatchHeader::kNormal;
}
}  // namespace Utils
