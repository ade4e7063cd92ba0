/*
 * Holds one synthesizer's settings and compares whole records. Numbers that fit an unsigned char
 * are tested by Checked, while the clock rate and the tune have their own tests. The accepted
 * ranges fit the field widths that CMSynthDataDump packs, so widening a range here means looking
 * at the dump as well. Apart from the name, a refused value never reaches its field through a
 * setter.
 */
#pragma once
// The system settings of one synthesizer.
//
// Every setter keeps its field in range: a value outside it is reported and
// replaced by a fixed value, so a stored value is always valid, also when it
// came from the synthesizer. Kept inline: the settings dump molecule below
// the synth layer embeds a whole record.

#include <cstdint>
#include <string>

#include "Core/Foundation/Debug.h"
#include "portable/Utility/CheckedEnum.h"

class CSynthDataSystemInfo {
 public:
  // In these four enums the values 0 and 1 equal the bits the settings dump sends for them.
  enum EMidiClockSource : unsigned char { kExternal = 0, kInternal = 1 };
  enum EKeyboardMode : unsigned char { kActiveSlot = 0, kSelectedSlots = 1 };
  enum ESustainPolarity : unsigned char { kNormal = 0, kInverted = 1 };
  enum EKnobMode : unsigned char { kAbsolute = 0, kHook = 1 };

  using TSlot = CRange<unsigned char, 0, 3, TagSlotNumber>;

  // Has to agree with TSlot's range 0..3, whose values index fSlotData.
  static constexpr unsigned char kSlotCount = 4;
  static constexpr unsigned char kBusCount = 4;
  // CMSynthDataDump has its own constant of the same value for the name it sends, so the two have
  // to change together.
  static constexpr std::string::size_type kMaxNameLength = 16;

  class CSlotData {
   public:
    CSlotData() {
      // Bus n starts out routed to destination n. The array has no initializer of its own, so
      // without this loop its values would be indeterminate.
      for (unsigned char bus = 0; bus < kBusCount; ++bus) fRoute[bus] = bus;
    }
    bool operator==(const CSlotData& other) const {
      // The channel counts even while MIDI is off: off slots with channels 0 and 5 differ. As a
      // dump reads an off slot back with channel 0, the second would not equal its reread copy.
      if (fMidiChannel != other.fMidiChannel || fMidiEnabled != other.fMidiEnabled) return false;
      for (unsigned bus = 0; bus < kBusCount; ++bus) {
        if (fRoute[bus] != other.fRoute[bus]) return false;
      }
      return true;
    }
    bool operator!=(const CSlotData& other) const { return !(*this == other); }

    unsigned char fMidiChannel = 0;
    bool fMidiEnabled = false;
    unsigned char fRoute[kBusCount];  // destination 0..3 of each bus
  };

  CSynthDataSystemInfo() { fName.reserve(kMaxNameLength); }

  unsigned char GetMorphVelSenseMin() const { return fMorphVelSenseMin; }
  // The dump gives this seven bits, hence the limit of 127. A refused minimum also becomes 127,
  // not 0.
  void SetMorphVelSenseMin(unsigned char value) { fMorphVelSenseMin = Checked(value, 0, 127, 127); }
  unsigned char GetMorphVelSenseMax() const { return fMorphVelSenseMax; }
  void SetMorphVelSenseMax(unsigned char value) { fMorphVelSenseMax = Checked(value, 0, 127, 127); }
  EMidiClockSource GetMidiClockSource() const { return fMidiClockSource; }
  void SetMidiClockSource(EMidiClockSource source) {
    // A cast can bring in other numbers, so any non-zero value is taken as kInternal and the field
    // holds a named value. The other enum setters work the same way.
    fMidiClockSource = source == 0 ? kExternal : kInternal;
  }
  uint16_t GetInternalClockRate() const { return fInternalClockRate; }
  void SetInternalClockRate(uint16_t rate) {
    // The dump sends only the low byte, so the upper limit also keeps the rate whole there: 300
    // becomes 128 here, where it would otherwise travel as 44.
    if (rate < 31 || rate > 239) {
      _Assert("SynthDataSystemInfo", __LINE__);
      rate = 128;
    }
    fInternalClockRate = rate;
  }
  unsigned char GetGlobalSyncBeatDivider() const { return fGlobalSyncBeatDivider; }
  void SetGlobalSyncBeatDivider(unsigned char divider) {
    // The dump sends the divider less one, so a stored 0 would wrap to 255 and not fit its five
    // bits.
    fGlobalSyncBeatDivider = Checked(divider, 1, 32, 4);
  }
  bool IsBlinkOn() const { return fBlinkOn; }
  void SetBlinkOn(bool on) { fBlinkOn = on; }
  signed char GetMasterTune() const { return fMasterTune; }
  void SetMasterTune(signed char tune) {
    // Tested here because Checked takes an unsigned char, in which -5 would arrive as 251. A
    // refused tune becomes 0, not the nearest limit.
    if (tune < -100 || tune > 100) {
      _Assert("SynthDataSystemInfo", __LINE__);
      tune = 0;
    }
    fMasterTune = tune;
  }
  bool IsLocalOn() const { return fLocalOn; }
  void SetLocalOn(bool on) { fLocalOn = on; }
  EKeyboardMode GetKeyboardMode() const { return fKeyboardMode; }
  void SetKeyboardMode(EKeyboardMode mode) {
    fKeyboardMode = mode == 0 ? kActiveSlot : kSelectedSlots;
  }
  ESustainPolarity GetSustainPolarity() const { return fSustainPolarity; }
  void SetSustainPolarity(ESustainPolarity polarity) {
    fSustainPolarity = polarity == 0 ? kNormal : kInverted;
  }
  bool GetSendProgramChange() const { return fSendProgramChange; }
  void SetSendProgramChange(bool on) { fSendProgramChange = on; }
  bool GetRecieveProgramChange() const { return fRecieveProgramChange; }
  void SetRecieveProgramChange(bool on) { fRecieveProgramChange = on; }
  EKnobMode GetKnobMode() const { return fKnobMode; }
  void SetKnobMode(EKnobMode mode) { fKnobMode = mode == 0 ? kAbsolute : kHook; }
  const std::string& GetName() const { return fName; }
  // A longer name is reported but kept: the caller decides where to cut.
  void SetName(const std::string& name) {
    if (name.size() > kMaxNameLength) _Assert("SynthDataSystemInfo", __LINE__);
    fName = name;
  }

  unsigned char GetChannel(TSlot slot) const { return fSlotData[slot].fMidiChannel; }
  void SetChannel(TSlot slot, unsigned char channel) {
    // The dump's mark for MIDI off, 16, is never stored here; the off state is held by
    // fMidiEnabled alone.
    fSlotData[slot].fMidiChannel = Checked(channel, 0, 15, 15);
  }
  bool IsMidiEnabled(TSlot slot) const { return fSlotData[slot].fMidiEnabled; }
  // Leaves the channel alone, so turning MIDI off and on again in the same record brings the old
  // channel back.
  void SetMidiEnabled(TSlot slot, bool enabled) { fSlotData[slot].fMidiEnabled = enabled; }
  // A bus of 4 or more is reported; it reads 0 and stores nothing.
  unsigned char GetRoute(TSlot slot, unsigned char bus) const {
    // The bus is a plain byte, not a range type like the slot, so it is tested before it indexes
    // fRoute.
    if (bus >= kBusCount) {
      _Assert("SynthDataSystemInfo", __LINE__);
      return 0;
    }
    return fSlotData[slot].fRoute[bus];
  }
  void SetRoute(TSlot slot, unsigned char bus, unsigned char destination) {
    if (bus >= kBusCount) {
      _Assert("SynthDataSystemInfo", __LINE__);
      return;
    }
    // A destination of 5 becomes 3, which fits the dump's two bits.
    fSlotData[slot].fRoute[bus] = Checked(destination, 0, 3, 3);
  }

  bool operator==(const CSynthDataSystemInfo& other) const {
    // A new field has to be added here as well, or records that differ in it would compare equal.
    if (fMorphVelSenseMin != other.fMorphVelSenseMin ||
        fMorphVelSenseMax != other.fMorphVelSenseMax ||
        fMidiClockSource != other.fMidiClockSource ||
        fInternalClockRate != other.fInternalClockRate ||
        fGlobalSyncBeatDivider != other.fGlobalSyncBeatDivider || fBlinkOn != other.fBlinkOn ||
        fMasterTune != other.fMasterTune || fLocalOn != other.fLocalOn ||
        fKeyboardMode != other.fKeyboardMode || fSustainPolarity != other.fSustainPolarity ||
        fSendProgramChange != other.fSendProgramChange ||
        fRecieveProgramChange != other.fRecieveProgramChange || fKnobMode != other.fKnobMode ||
        fName != other.fName) {
      return false;
    }
    for (unsigned slot = 0; slot < kSlotCount; ++slot) {
      if (fSlotData[slot] != other.fSlotData[slot]) return false;
    }
    return true;
  }
  bool operator!=(const CSynthDataSystemInfo& other) const { return !(*this == other); }

  // The starting values lie within the setters' ranges. Those ranges hold only for values stored
  // through the setters, so change fields that way.
  unsigned char fMorphVelSenseMin = 0;
  unsigned char fMorphVelSenseMax = 127;
  EMidiClockSource fMidiClockSource = kInternal;
  uint16_t fInternalClockRate = 128;
  unsigned char fGlobalSyncBeatDivider = 4;
  bool fBlinkOn = true;
  signed char fMasterTune = 0;
  bool fLocalOn = true;
  EKeyboardMode fKeyboardMode = kActiveSlot;
  ESustainPolarity fSustainPolarity = kNormal;
  bool fSendProgramChange = true;
  bool fRecieveProgramChange = true;
  EKnobMode fKnobMode = kHook;
  std::string fName;
  CSlotData fSlotData[kSlotCount];

 private:
  static unsigned char Checked(unsigned char value, unsigned char min, unsigned char max,
                               unsigned char replacement) {
    // Both bounds are inclusive, and the replacement is chosen per setting, not the nearest bound:
    // a divider of 40 becomes 4, not 32. The reported line is the one below, whichever setter
    // called.
    if (value < min || value > max) {
      _Assert("SynthDataSystemInfo", __LINE__);
      return replacement;
    }
    return value;
  }
};
