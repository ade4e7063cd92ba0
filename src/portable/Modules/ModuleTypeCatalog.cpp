/*
 * Maps a type id to a new descriptor by searching a list of pointers to constant tables. The
 * default catalog searches the editor's static list, and the other constructor takes any list, so
 * the factory can be filled from a different set of types. The catalog keeps only a view of its
 * list and has no other state, so each request makes a separate descriptor that refers to the
 * table it was found in. List order does not affect the palette, whose places come from
 * ModulePalette.
 */
#include "portable/Modules/ModuleTypeCatalog.h"

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/CtrlTypes.h"
#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/LfoTypes.h"
#include "portable/Modules/LogicTypes.h"
#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/OscTypes.h"
#include "portable/Modules/SeqTypes.h"
#include "portable/Modules/SlaveOscTypes.h"

namespace {
// Each type's source file defines its table; list it here, in any order.
const SModuleTypeTable* const kTypeTables[] = {
    &kMidiType, &kMidibType, &kMidicType, &kOut4Type,
    &kOut1Type, &kOut2Type, &kAudioType, &kPolyinType,
    &kNotedetType, &kSplitType,
    &kMstoscType, &kOscType, &kOscbType, &kOsccType, &kTiltoscType,
    &kNoisoscType, &kNoiseaType, &kTfilterType, &kDrumType,
    &kOschType,
    &kOscdType,
    &kOsceType,
    &kOscfType,
    &kOscgType,
    &kOscjType,
    &kOscopType,
    &kLfoaType,
    &kLfobType,
    &kLfocType,
    &kLfohType,
    &kLfodType,
    &kLfoeType,
    &kLfofType,
    &kLfogType,
    &kClkgenType,
    &kRandomaType,
    &kRandombType,
    &kRandomdType,
    &kRandomcType,
    &kLooprndType,
    &kFilterfType,
    &kFiltergType,
    &kFilterbType,
    &kFilteraType,
    &kFiltercType,
    &kFilterhType,
    &kFormfltType,
    &kVocoderType,
    &kFilterBankType,
    &kEqpeakType,
    &kEqshelvType,
    &kGatedlyType,
    &kGatenegType,
    &kPulseType,
    &kTrigdlyType,
    &kGateinvType,
    &kLogicType,
    &kCompareType,
    &kCompare2Type,
    &kClkdivType,
    &kClkdivfType,
    &kEventbType,
    &kSeqdType,
    &kSeqbType,
    &kSeqcType,
    &kEnvcType,
    &kEnvdType,
    &kEnvmodType,
    &kEnvahdType,
    &kEnvbiType,
    &kEnvfol2Type,
    &kConstType,
    &kSmoothType,
    &kSlideType,
    &kSlide2Type,
    &kScale3Type,
    &kNoteqType,
    &kScaleqntType,
    &kHarmqntType,
    &kCtrlmixType,
    &kAmpProcType,
    &kMixlType,
    &kMixbigType,
    &kVcaType,
    &kMixsType,
    &kPanType,
    &kFade1t2Type,
    &kFade2t1Type,
    &kLvlmultType,
    &kLvladdType,
    &kOnoffType,
    &kKnobmuxType,
    &kKnobdemuxType,
    &kAmpType,
    &kDistaType,
    &kDistbType,
    &kWraperType,
    &kQuantType,
    &kDelayType,
    &kShType,
    &kDiodType,
    &kUnisonType,
    &kAllpassType,
    &kBalunType,
    &kVeldynType,
    &kCompresType,
    &kExpandType,
    &kAmType,
    &kResampType,
};
}  // namespace

// Spans the whole array, so a table added to the list is found without a count to maintain.
const std::span<const SModuleTypeTable* const> CModuleTypeCatalog::kEditorTypes = kTypeTables;

CModuleTypeCatalog::CModuleTypeCatalog() : fTables(kEditorTypes) {}

// Stores the view and copies nothing: the array of pointers must last as long as the catalog is
// used, and the tables longer still.
CModuleTypeCatalog::CModuleTypeCatalog(std::span<const SModuleTypeTable* const> tables)
    : fTables(tables) {}

CBuildModule* CModuleTypeCatalog::MakeDescriptor(unsigned char type) const {
  // Null entries are skipped and the first match wins, so a second table with the same type id
  // would never be reached.
  for (const SModuleTypeTable* table : fTables) {
    if (table != nullptr && table->fType == type) return new CModuleTypeDescriptor(*table);
  }
  // The factory turns this null into an empty palette place.
  return nullptr;
}
