#pragma once
// The tables of the master oscillator, noise and percussion module types;
// each type's own file defines its table and its own display texts.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kMstoscType;
extern const SModuleTypeTable kOscType;
extern const SModuleTypeTable kOscbType;
extern const SModuleTypeTable kOsccType;
extern const SModuleTypeTable kTiltoscType;
extern const SModuleTypeTable kNoisoscType;
extern const SModuleTypeTable kNoiseaType;
extern const SModuleTypeTable kTfilterType;
extern const SModuleTypeTable kDrumType;

using CBModuleMstosc = TBModule<kMstoscType>;
using CBModuleOsc = TBModule<kOscType>;
using CBModuleOscb = TBModule<kOscbType>;
using CBModuleOscc = TBModule<kOsccType>;
using CBModuleNoisea = TBModule<kNoiseaType>;
using CBModuleTfilter = TBModule<kTfilterType>;

class CBModuleTiltosc : public TBModule<kTiltoscType> {
 public:
  static std::string ParamTextWave(unsigned char value);  // "Partials"
};

class CBModuleNoisosc : public TBModule<kNoisoscType> {
 public:
  static std::string ParamTextTimbre(unsigned char value);
};

class CBModuleDrum : public TBModule<kDrumType> {
 public:
  static std::string ParamTextFilterType(unsigned char value);
};

// The coarse and fine pitch of an oscillator: a linked morph pair.
inline constexpr TLinkedParams kPitchPair[] = {{0, 1}};
