#pragma once
// The tables of the in/out module types; each type's own file defines its
// table.

#include <string>

#include "portable/Modules/ModuleTypeDescriptor.h"

extern const SModuleTypeTable kMidiType;
extern const SModuleTypeTable kMidibType;
extern const SModuleTypeTable kMidicType;
extern const SModuleTypeTable kOut4Type;
extern const SModuleTypeTable kOut1Type;
extern const SModuleTypeTable kOut2Type;
extern const SModuleTypeTable kAudioType;
extern const SModuleTypeTable kPolyinType;
extern const SModuleTypeTable kNotedetType;
extern const SModuleTypeTable kSplitType;

using CBModuleMidi = TBModule<kMidiType>;
using CBModuleMidib = TBModule<kMidibType>;
using CBModuleMidic = TBModule<kMidicType>;
using CBModuleOut4 = TBModule<kOut4Type>;
using CBModuleOut1 = TBModule<kOut1Type>;
using CBModuleOut2 = TBModule<kOut2Type>;
using CBModuleAudio = TBModule<kAudioType>;
using CBModulePolyin = TBModule<kPolyinType>;
using CBModuleNotedet = TBModule<kNotedetType>;
using CBModuleSplit = TBModule<kSplitType>;

namespace ParamText {
std::string Out1(unsigned char value);  // the output of a one-output module
std::string Out2(unsigned char value);  // the output pair of a two-output module
}  // namespace ParamText

class CTableModule;
// The two 7-bit levels of a blink value to a module's two level meters,
// items `upper` and `upper` + 1: bits 7 and up above, bits 0..6 below.
void BlinkLevelMeters(CTableModule& module, size_t upper, uint16_t value);
