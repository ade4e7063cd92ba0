#pragma once
// The tables of the filter, vocal filter, vocoder, filter bank and
// equaliser module types; each type's own file defines its table and its
// own display texts. The stems do not follow the letters the user sees:
// Filterf is "Filter A", Filterg "Filter B", Filterb "Filter C", Filtera
// "Filter D", Filterc "Filter E" and Filterh "Filter F".

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kFilterfType;
extern const SModuleTypeTable kFiltergType;
extern const SModuleTypeTable kFilterbType;
extern const SModuleTypeTable kFilteraType;
extern const SModuleTypeTable kFiltercType;
extern const SModuleTypeTable kFilterhType;
extern const SModuleTypeTable kFormfltType;
extern const SModuleTypeTable kVocoderType;
extern const SModuleTypeTable kFilterBankType;
extern const SModuleTypeTable kEqpeakType;
extern const SModuleTypeTable kEqshelvType;

// The two one-pole filters differ only in their header and DSP cost; the
// parameter, edit order and panel tables are Filter A's.
extern const SModuleParamRow kOnePoleParams[1];
extern const unsigned char kOnePoleEditOrder[1];
extern const SPanelItemRow kOnePoleItems[4];

using CBModuleFilterf = TBModule<kFilterfType>;
using CBModuleFilterg = TBModule<kFiltergType>;
using CBModuleFilterb = TBModule<kFilterbType>;
using CBModuleFiltera = TBModule<kFilteraType>;
using CBModuleVocoder = TBModule<kVocoderType>;
using CBModuleFilterBank = TBModule<kFilterBankType>;

class CBModuleFilterc : public TBModule<kFiltercType> {
 public:
  static std::string ParamTextType(unsigned char value);   // "Type"
  static std::string ParamTextSlope(unsigned char value);  // "Slope"
};

class CBModuleFilterh : public TBModule<kFilterhType> {
 public:
  static std::string ParamTextType(unsigned char value);  // "Slope"
};

class CBModuleFormflt : public TBModule<kFormfltType> {
 public:
  static std::string ParamTextVovel(unsigned char value);  // the three vowels
};

class CBModuleEqpeak : public TBModule<kEqpeakType> {
 public:
  static std::string ParamTextQ(unsigned char value);  // "Bandwidth", in octaves
};

class CBModuleEqshelv : public TBModule<kEqshelvType> {
 public:
  static std::string ParamTextHiLo(unsigned char value);  // "Shelving"
};
