// Patch files for the benchmarks that run the real editor program.

#include "BenchPatchFile.h"

#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/File/PatchFilePort.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeTable.h"

namespace {

constexpr int kColumns = 6;

bool IsInput(EPanelItemClass c) {
  return c == EPanelItemClass::kAudioInHole || c == EPanelItemClass::kControlInHole ||
         c == EPanelItemClass::kLogicInHole;
}
bool IsOutput(EPanelItemClass c) {
  return c == EPanelItemClass::kAudioOutHole || c == EPanelItemClass::kControlOutHole ||
         c == EPanelItemClass::kLogicOutHole;
}
bool IsKnob(EPanelItemClass c) {
  return c == EPanelItemClass::kBigKnob || c == EPanelItemClass::kMediumKnob ||
         c == EPanelItemClass::kSmallKnob;
}

// Table-built types with a knob, an output and two inputs, small enough
// to stack.
std::vector<SType> CableableTypes() {
  std::vector<SType> types;
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    // Skips empty catalog entries, types with a build function of their own, and panels with no
    // height or more than six rows.
    if (table == nullptr || table->fBuildModule != nullptr || table->fPanelHight == 0 ||
        table->fPanelHight > 6)
      continue;
    int inputs = 0, outputs = 0;
    SType type;
    for (const SPanelItemRow& row : table->fItems) {
      inputs += IsInput(row.fClass);
      outputs += IsOutput(row.fClass);
      // A negative fKnobX means no knob yet, so the first one in table order is kept.
      if (IsKnob(row.fClass) && type.fKnobX < 0) {
        type.fKnobX = row.fX;
        type.fKnobY = row.fY;
      }
    }
    // Two inputs are needed because the ring of cables uses input 0 and the longer cables input 1.
    if (inputs < 2 || outputs < 1 || type.fKnobX < 0) continue;
    type.fType = table->fType;
    type.fRows = table->fPanelHight;
    for (const SModuleParamRow& param : table->fParams) type.fDefaults.push_back(param.fDefault);
    types.push_back(type);
  }
  return types;
}

}  // namespace

// Builds the whole patch in memory, then saves it once. moduleCount must be above zero when there
// are cables, since it divides the cable index.
SPatchLayout WriteBenchPatch(const std::filesystem::path& path, int moduleCount, int cableCount) {
  const std::vector<SType> types = CableableTypes();
  SPatchLayout layout;
  // Leaves before any file is written, and before the type count is used as a divisor.
  if (types.empty()) return layout;
  CPatchFilePort::SPatchFileContainer container;
  CBubble& bubble = container.fBubble;
  // Every dump a patch file holds, in file order; the common area empty.
  auto* modules = new CMModuleDump();
  auto* cables = new CMCableDump();
  auto* params = new CMModuleParamDump();
  auto* names = new CMModuleNameDump();
  modules->fContext = cables->fContext = params->fContext = names->fContext = kPoly;
  auto* commonModules = new CMModuleDump();
  auto* commonCables = new CMCableDump();
  auto* commonParams = new CMModuleParamDump();
  auto* commonCustoms = new CMModuleCustomDataDump();
  auto* commonNames = new CMModuleNameDump();
  commonModules->fContext = commonCables->fContext = commonParams->fContext = commonCustoms->fContext =
      commonNames->fContext = kMono;
  // The dumps go in still empty, in the order the file needs, and the voice area's are filled
  // through the pointers above.
  bubble.push_back(new CMPatchHeaderDump());
  bubble.push_back(modules);
  bubble.push_back(commonModules);
  bubble.push_back(new CMCurrentNotesDump());
  bubble.push_back(cables);
  bubble.push_back(commonCables);
  bubble.push_back(params);
  bubble.push_back(commonParams);
  bubble.push_back(new CMMorphMapDump());
  bubble.push_back(new CMKnobMapDump());
  bubble.push_back(new CMCtrlMapDump());
  bubble.push_back(new CMModuleCustomDataDump());
  bubble.push_back(commonCustoms);
  bubble.push_back(names);
  bubble.push_back(commonNames);

  int rows[kColumns] = {};
  for (int i = 0; i < moduleCount; ++i) {
    // Steps of seven mix the types: with ten of them the modules take types 0, 7, 4, 1, 8 and so
    // on.
    const SType& type = types[static_cast<size_t>(i * 7) % types.size()];
    if (i == 0) layout.fFirst = type;
    const int column = i % kColumns;
    CMModuleDump::CModuleDumpItem item;
    // IDs start at 1, so the cable loop adds 1 to its indexes as well.
    item.fID = static_cast<uint8_t>(i + 1);
    item.fType = type.fType;
    item.fXPos = static_cast<uint8_t>(column);
    // Each module starts where the last one in its column ended. With 127 modules column 0 holds
    // 22, and at six rows each the last starts at row 126, which fits the byte.
    item.fYPos = static_cast<uint8_t>(rows[column]);
    modules->ModuleListPushBack(item);
    rows[column] += type.fRows;
    auto* values = new CMModuleParamDump::TParamList(type.fDefaults.begin(), type.fDefaults.end());
    params->AddParam(item.fID, values, type.fType);
    names->AddName(item.fID, "M" + std::to_string(i + 1));
  }
  for (int i = 0; i < cableCount; ++i) {
    const int from = i % moduleCount;
    // With 40 modules, cables 0 to 39 form the ring, 39 going back to module 0; cable 40 then runs
    // from 0 to 38 and cable 42 from 2 to 0.
    const int to = i < moduleCount ? (from + 1) % moduleCount : (from + 38) % moduleCount;
    // The flag is true on the output end and false on the input end.
    cables->CableListPushBack(
        CCableSegmentSpec(CConnector(static_cast<uint8_t>(from + 1), 0, true),
                          CConnector(static_cast<uint8_t>(to + 1), i < moduleCount ? 0 : 1, false),
                          static_cast<ECableColor>(i % 6)));
  }
  CPatchFilePort().Save(NSRavlin::CFileSpec::MacFromPath(path.string()), container);
  return layout;
}

