#pragma once
// The tables of the LFO, clock and random module types; each type's own
// file defines its table and its own display texts.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kLfoaType;
extern const SModuleTypeTable kLfobType;
extern const SModuleTypeTable kLfocType;
extern const SModuleTypeTable kLfohType;
extern const SModuleTypeTable kLfodType;
extern const SModuleTypeTable kLfoeType;
extern const SModuleTypeTable kLfofType;
extern const SModuleTypeTable kLfogType;
extern const SModuleTypeTable kClkgenType;
extern const SModuleTypeTable kRandomaType;
extern const SModuleTypeTable kRandombType;
extern const SModuleTypeTable kRandomdType;
extern const SModuleTypeTable kRandomcType;
extern const SModuleTypeTable kLooprndType;

using CBModuleLfoa = TBModule<kLfoaType>;
using CBModuleLfob = TBModule<kLfobType>;
using CBModuleLfoc = TBModule<kLfocType>;
using CBModuleLfoh = TBModule<kLfohType>;
using CBModuleLfod = TBModule<kLfodType>;
using CBModuleLfoe = TBModule<kLfoeType>;
using CBModuleLfof = TBModule<kLfofType>;
using CBModuleLfog = TBModule<kLfogType>;
using CBModuleRandomb = TBModule<kRandombType>;
using CBModuleRandomd = TBModule<kRandomdType>;
using CBModuleRandomc = TBModule<kRandomcType>;

class CBModuleClkgen : public TBModule<kClkgenType> {
 public:
  static std::string ParamTextBPM(unsigned char value);  // 24 .. 214 BPM
};

class CBModuleRandoma : public TBModule<kRandomaType> {
 public:
  static std::string ParamTextColor(unsigned char value);  // "White", "Colored"
};

class CBModuleLooprnd : public TBModule<kLooprndType> {
 public:
  static std::string ParamTextSteps(unsigned char value);  // "Off", 2 .. 128
  static std::string ParamTextColor(unsigned char value);  // "High", "Low"
};

// The one-knob slave layout of LFO Slave B: its rate multiplier, shared by
// the other small slave LFOs and the slave random generators.
extern const SModuleParamRow kLfodParams[1];
extern const unsigned char kLfodEditOrder[1];
extern const SPanelItemRow kLfodItems[5];
