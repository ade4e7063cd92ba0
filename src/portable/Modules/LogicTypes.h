#pragma once
// The tables of the logic module types; each type's own file defines its
// table. The two edge delays, the pulse and the logic delay share one
// layout: a time knob with its read-out, one logic input and one output.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/ParamText.h"

extern const SModuleTypeTable kGatedlyType;
extern const SModuleTypeTable kGatenegType;
extern const SModuleTypeTable kPulseType;
extern const SModuleTypeTable kTrigdlyType;
extern const SModuleTypeTable kGateinvType;
extern const SModuleTypeTable kLogicType;
extern const SModuleTypeTable kCompareType;
extern const SModuleTypeTable kCompare2Type;
extern const SModuleTypeTable kClkdivType;
extern const SModuleTypeTable kClkdivfType;

using CBModuleGatedly = TBModule<kGatedlyType>;
using CBModuleGateneg = TBModule<kGatenegType>;
using CBModulePulse = TBModule<kPulseType>;
using CBModuleTrigdly = TBModule<kTrigdlyType>;
using CBModuleGateinv = TBModule<kGateinvType>;
using CBModuleCompare = TBModule<kCompareType>;
using CBModuleCompare2 = TBModule<kCompare2Type>;
using CBModuleClkdiv = TBModule<kClkdivType>;
using CBModuleClkdivf = TBModule<kClkdivfType>;

class CBModuleLogic : public TBModule<kLogicType> {
 public:
  static std::string ParamTextType(unsigned char value);  // "AND", "OR", "XOR"
};

// The one parameter of a logic type.
inline constexpr unsigned char kLogicEditOrder[] = {0};

// The delay time of the edge delays and the logic delay.
inline constexpr SModuleParamRow kLogicTimeParams[] = {{"Time", 127, 64, BindText(ParamText::DelayTime)}};

// The panel of the edge delays, the pulse and the logic delay.
inline constexpr SPanelItemRow kLogicTimeItems[] = {
    {EPanelItemClass::kSmallKnob, 157, 5, "fCTime"},
    {EPanelItemClass::kLogicInHole, 200, 8, "fIInp0"},
    {EPanelItemClass::kLogicOutHole, 238, 8, "fOOut0"},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 107, .fY = 7, .fMember = "fDInfo0", .fWidth = 47, .fDeps = Deps<0>},
};
