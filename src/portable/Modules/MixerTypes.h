#pragma once
// The tables of the mixer module types; each type's own file defines its
// table and its own display texts.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kMixlType;
extern const SModuleTypeTable kMixbigType;
extern const SModuleTypeTable kVcaType;
extern const SModuleTypeTable kMixsType;
extern const SModuleTypeTable kPanType;
extern const SModuleTypeTable kFade1t2Type;
extern const SModuleTypeTable kFade2t1Type;
extern const SModuleTypeTable kLvlmultType;
extern const SModuleTypeTable kLvladdType;
extern const SModuleTypeTable kOnoffType;
extern const SModuleTypeTable kKnobmuxType;
extern const SModuleTypeTable kKnobdemuxType;
extern const SModuleTypeTable kAmpType;

using CBModuleMixl = TBModule<kMixlType>;
using CBModuleMixbig = TBModule<kMixbigType>;
using CBModuleMixs = TBModule<kMixsType>;
using CBModulePan = TBModule<kPanType>;
using CBModuleLvladd = TBModule<kLvladdType>;
using CBModuleOnoff = TBModule<kOnoffType>;
using CBModuleKnobmux = TBModule<kKnobmuxType>;
using CBModuleKnobdemux = TBModule<kKnobdemuxType>;
using CBModuleAmp = TBModule<kAmpType>;

class CBModuleVca : public TBModule<kVcaType> {
 public:
  static std::string ParamTextShift(unsigned char value);
};

// The share of a fader's level going to its first or second side:
// "<first>: 127" at 0, "<second>: 127" at 127, else the side the value
// leans to and twice its distance from the centre.
std::string FaderText(unsigned char value, const char* first, const char* second);

class CBModuleFade1t2 : public TBModule<kFade1t2Type> {
 public:
  static std::string ParamTextMix(unsigned char value) { return FaderText(value, "Out1", "Out2"); }
};

class CBModuleFade2t1 : public TBModule<kFade2t1Type> {
 public:
  static std::string ParamTextMix(unsigned char value) { return FaderText(value, "In1", "In2"); }
};

class CBModuleLvlmult : public TBModule<kLvlmultType> {
 public:
  // The gain as a plain number when unipolar (polarity not 0), else
  // -127 .. 127 around the centre.
  static std::string ParamTextGain(unsigned char gain, unsigned char polarity);
};
