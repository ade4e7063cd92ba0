/*
 * Keeps a table of builders indexed by molecule id and answers from it which molecule to create
 * and where a bubble goes. The constructor fills the table, both lookups go through Find, and the
 * destructor empties it through Dispose. The table owns the builders, but not the molecules they
 * build. An id without a builder yields null or kUninitialized, so callers have to check the
 * result.
 */
#include "portable/BubbleAndMolecules/MoleculeFactory.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"

// The constructor does not set this pointer; whoever makes the factory also has to assign it.
CMoleculeFactory* CMoleculeFactory::gFactory = nullptr;

// The empty braces null every slot before the first registration, which reads its slot to detect a
// taken id. The slot comes from GetId(), not from the trailing numbers, so the order of the lines
// does not matter while the ids differ.
CMoleculeFactory::CMoleculeFactory() : fBuilder{} {
  // The kinds the synthesizer sends, by id.
  RegisterMoleculeBuilder(new CMBSynthDataDump);         // 3
  RegisterMoleculeBuilder(new CMBNumberOfVoicesDump);    // 5
  RegisterMoleculeBuilder(new CMBSlotSelectionDump);     // 7
  RegisterMoleculeBuilder(new CMBSlotFocusDump);         // 9
  RegisterMoleculeBuilder(new CMBFlashCommandResult);    // 13
  RegisterMoleculeBuilder(new CMBFlashUsageDump);        // 19
  RegisterMoleculeBuilder(new CMBFlashDeleteDump);       // 21
  RegisterMoleculeBuilder(new CMBFlashDataDump);         // 22
  RegisterMoleculeBuilder(new CMBFlashDumpMarker);       // 24
  RegisterMoleculeBuilder(new CMBPatchHeaderDump);       // 33
  RegisterMoleculeBuilder(new CMBCtrlAssign);            // 34
  RegisterMoleculeBuilder(new CMBCtrlDeassign);          // 35
  RegisterMoleculeBuilder(new CMBKnobAssign);            // 37
  RegisterMoleculeBuilder(new CMBKnobDeassign);          // 38
  RegisterMoleculeBuilder(new CMBPatchNameDump);         // 39
  RegisterMoleculeBuilder(new CMBParamFocusDump);        // 47
  RegisterMoleculeBuilder(new CMBSessionNumberDump);     // 54
  RegisterMoleculeBuilder(new CMBSessionPatchRelease);   // 56
  RegisterMoleculeBuilder(new CMBParamChange);           // 64
  RegisterMoleculeBuilder(new CMBMorphChange);           // 67
  RegisterMoleculeBuilder(new CMBModuleDump);            // 74
  RegisterMoleculeBuilder(new CMBModuleParamDump);       // 77
  RegisterMoleculeBuilder(new CMBCableDump);             // 82
  RegisterMoleculeBuilder(new CMBModuleNameDump);        // 90
  RegisterMoleculeBuilder(new CMBModuleCustomDataDump);  // 91
  RegisterMoleculeBuilder(new CMBCtrlMapDump);           // 96
  RegisterMoleculeBuilder(new CMBKnobMapDump);           // 98
  RegisterMoleculeBuilder(new CMBMorphMapDump);          // 101
  RegisterMoleculeBuilder(new CMBCurrentNotesDump);      // 105
}

CMoleculeFactory::~CMoleculeFactory() { Dispose(); }

// Ownership passes with the call even when the builder is refused, so the caller must not use or
// delete the pointer afterwards.
void CMoleculeFactory::RegisterMoleculeBuilder(CMoleculeBuilder* builder) {
  if (builder == nullptr) {
    _Assert("MoleculeFactory", __LINE__);
    return;
  }
  const unsigned int id = builder->GetId();
  // The range test stands first so that fBuilder is never indexed past its end: id 128 stops
  // there. For a duplicate the earlier builder stays and the new one is deleted.
  if (id >= kIdCount || builder->fDestination == CMoleculeBuilder::kUninitialized ||
      fBuilder[id] != nullptr) {
    _Assert("MoleculeFactory", __LINE__);
    delete builder;
    return;
  }
  fBuilder[id] = builder;
}

void CMoleculeFactory::Dispose() {
  // Iterating by reference lets the null reach the table itself. Without it the destructor would
  // delete the same builders again after an explicit Dispose().
  for (CMoleculeBuilder*& builder : fBuilder) {
    delete builder;
    builder = nullptr;
  }
}

const CMoleculeBuilder* CMoleculeFactory::Find(unsigned char id) const {
  // An unsigned char reaches 255 but the table ends at 127, so 200 gives null just as an empty
  // slot does.
  return id < kIdCount ? fBuilder[id] : nullptr;
}

CMolecule* CMoleculeFactory::CreateMoleculeFromID(unsigned char id) const {
  const CMoleculeBuilder* builder = Find(id);
  if (builder == nullptr) {
    _Trace("CMoleculeFactory::CreateMoleculeFromID() unregistred ID:0x%x", id);
    _Assert("MoleculeFactory", __LINE__);
    return nullptr;
  }
  return builder->BuildMolecule();
}

CMoleculeBuilder::EDestination CMoleculeFactory::GetDestination(unsigned char id) const {
  const CMoleculeBuilder* builder = Find(id);
  if (builder == nullptr) {
    _Trace("CMoleculeFactory::GetDestination() unregistred ID:0x%x", id);
    _Assert("MoleculeFactory", __LINE__);
    // Registration refuses builders with this destination, so the value marks an unknown id.
    return CMoleculeBuilder::kUninitialized;
  }
  return builder->fDestination;
}
