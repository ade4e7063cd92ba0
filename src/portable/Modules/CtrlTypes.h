/*
 * Declares the control module types as thin classes over constant tables. Each table is defined
 * elsewhere and given to TBModule as a template argument, which makes a distinct class per type.
 * Types that need nothing more are plain aliases, while those with display texts of their own
 * derive from TBModule to add a static formatter. The portamento rows are defined here so that two
 * types can share them.
 */
#pragma once
// The tables of the control module types; each type's own file defines its
// table and its own display texts.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/ParamText.h"

extern const SModuleTypeTable kConstType;
extern const SModuleTypeTable kSmoothType;
extern const SModuleTypeTable kSlideType;
extern const SModuleTypeTable kSlide2Type;
extern const SModuleTypeTable kScale3Type;
extern const SModuleTypeTable kNoteqType;
extern const SModuleTypeTable kScaleqntType;
extern const SModuleTypeTable kHarmqntType;
extern const SModuleTypeTable kCtrlmixType;
extern const SModuleTypeTable kAmpProcType;

using CBModuleConst = TBModule<kConstType>;
using CBModuleSmooth = TBModule<kSmoothType>;
using CBModuleSlide = TBModule<kSlideType>;
using CBModuleSlide2 = TBModule<kSlide2Type>;
using CBModuleNoteq = TBModule<kNoteqType>;
using CBModuleScaleqnt = TBModule<kScaleqntType>;

// The static formatter has the signature of CBuildModule::TSingleText, so it can be bound without
// an object.
class CBModuleScale3 : public TBModule<kScale3Type> {
 public:
  static std::string ParamTextRange(unsigned char value);
};

class CBModuleHarmqnt : public TBModule<kHarmqntType> {
 public:
  static std::string ParamTextGain(unsigned char value);
};

class CBModuleCtrlmix : public TBModule<kCtrlmixType> {
 public:
  static std::string ParamTextShape(unsigned char value);
};

class CBModuleAmpProc : public TBModule<kAmpProcType> {
 public:
  static std::string ParamTextTilt(unsigned char value);  // "Left Gain", "Right Gain"
};

// The two portamento types have one parameter and one panel.
inline constexpr SModuleParamRow kPortamentoParams[] = {
    {"Time", 127, 64, BindText(ParamText::EnvelopeTime)},
};
// With a single entry, stepping forward or back in edit order returns to parameter 0.
inline constexpr unsigned char kPortamentoEditOrder[] = {0};
inline constexpr SPanelItemRow kPortamentoItems[] = {
    {EPanelItemClass::kSmallKnob, 170, 4, "fCTime"},
    {EPanelItemClass::kControlInHole, 200, 6, "fIInp0"},
    {EPanelItemClass::kLogicInHole, 140, 9, "fIInp1"},
    {EPanelItemClass::kControlOutHole, 238, 6, "fOOut0"},
};
