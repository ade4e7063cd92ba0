/*
 * Holds a constant table with one row per message id and two ways to read it: All hands out the
 * whole table, Find looks up a single id. Rows stand in ascending id order and no id occurs twice,
 * so the first match in Find is the only one. The table is never changed after it is built, so
 * references and pointers into it stay valid while the program runs. Rows are filled by position,
 * so a change to the field order of SMessageKind has to be carried into every row here.
 */
#include "portable/BubbleAndMolecules/MessageKinds.h"

namespace MessageKinds {

namespace {

// Directions are plain values, not bits: kOut is 0 and kBoth is 2, so a mask test would miss them.
// IsWritten and IsRead compare for inequality instead, which makes a kBoth row answer true to
// both.
constexpr SMessageKind::EDirection kOut = SMessageKind::kOut;
constexpr SMessageKind::EDirection kIn = SMessageKind::kIn;
constexpr SMessageKind::EDirection kBoth = SMessageKind::kBoth;
// The message kind has to agree with what the class passes to Initialize in its WriteStream.
// CMParamFocusDump, for example, initializes with kRealTime and kMSBNotUsed, and row 47 says
// kRealTime and k7Bit.
constexpr CMolecule::EMessageType kNormal = CMolecule::kNormal;
constexpr CMolecule::EMessageType kRealTime = CMolecule::kRealTime;
constexpr CMolecule::EMessageType kRequest = CMolecule::kRequest;
// Marks the kinds whose writer declares kMSBUsed. The module dumps do so in their shared head,
// which is why rows 74, 77, 90 and 91 carry kCoded.
constexpr CMolecule::EMSBUsage kCoded = CMolecule::kMSBUsed;
constexpr CMolecule::EMSBUsage k7Bit = CMolecule::kMSBNotUsed;
// Used by the rows with direction kOut: nothing comes in for them, so there is no place to route a
// bubble to. Rows marked kIn or kBoth name kSynth or kPatch.
constexpr CMoleculeBuilder::EDestination kNoDest = CMoleculeBuilder::kUninitialized;
constexpr CMoleculeBuilder::EDestination kSynth = CMoleculeBuilder::kSynth;
constexpr CMoleculeBuilder::EDestination kPatch = CMoleculeBuilder::kPatch;
// An empty receiver mask. Apart from CMSlotFocusDump, the rows declared as kRequest carry it,
// since a request changes nothing by itself.
constexpr unsigned char kNone = SMessageKind::kNone;
// Independent of the destination: a kind that is only written, such as CMModuleNew, has kNoDest
// and is still applied to the patch.
constexpr unsigned char kToPatch = SMessageKind::kToPatch;
constexpr unsigned char kToSynth = SMessageKind::kToSynth;
// Two receiver bits in one value, 1 | 4 = 5, so it is held as a byte and not as an EAppliedTo,
// which has no such enumerator. Test it with a mask; comparing it with kToPatch would be false.
// The rows that use it are sections of the patch file.
constexpr unsigned char kPatchFile = SMessageKind::kToPatch | SMessageKind::kToFile;

// Kinds the synthesizer only sends are never written: their message kind
// and coding are placeholders.
const std::array<SMessageKind, kCount> kKinds = {{
    {2, "CMSynthDataRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {3, "CMSynthDataDump", kBoth, kNormal, kCoded, kSynth, kToSynth},
    {4, "CMNumberOfVoicesRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {5, "CMNumberOfVoicesDump", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {6, "CMSlotSelectionRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {7, "CMSlotSelectionDump", kBoth, kNormal, k7Bit, kSynth, kToSynth},
    {8, "CMSlotFocusRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    // Written as a request: the editor waits for the answer.
    {9, "CMSlotFocusDump", kBoth, kRequest, k7Bit, kSynth, kToSynth},
    {10, "CMFlashLoadCommand", kOut, kNormal, k7Bit, kNoDest, kNone},
    {11, "CMFlashStoreCommand", kOut, kNormal, k7Bit, kNoDest, kNone},
    {12, "CMFlashDeleteCommand", kOut, kNormal, k7Bit, kNoDest, kNone},
    {13, "CMFlashCommandResult", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {19, "CMFlashUsageDump", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {20, "CMFlashDataRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {21, "CMFlashDeleteDump", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {22, "CMFlashDataDump", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {23, "CMFlashDumpRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {24, "CMFlashDumpMarker", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {32, "CMPatchHeaderRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {33, "CMPatchHeaderDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {34, "CMCtrlAssign", kBoth, kNormal, k7Bit, kPatch, kToPatch},
    {35, "CMCtrlDeassign", kBoth, kNormal, k7Bit, kPatch, kToPatch},
    {37, "CMKnobAssign", kBoth, kNormal, k7Bit, kPatch, kToPatch},
    {38, "CMKnobDeassign", kBoth, kNormal, k7Bit, kPatch, kToPatch},
    {39, "CMPatchNameDump", kBoth, kNormal, k7Bit, kPatch, kToPatch},
    // A normal message, not a request.
    {40, "CMPatchNameRequest", kOut, kNormal, k7Bit, kNoDest, kNone},
    {42, "CMModuleABCode", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {46, "CMParamFocusRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {47, "CMParamFocusDump", kBoth, kRealTime, k7Bit, kPatch, kToPatch},
    {48, "CMModuleNew", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {49, "CMModuleRecolor", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {50, "CMModuleDelete", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {51, "CMModuleName", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {52, "CMModuleMove", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {53, "CMSessionNumberRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {54, "CMSessionNumberDump", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {55, "CMDumpBubbleDestination", kOut, kRequest, k7Bit, kNoDest, kNone},
    {56, "CMSessionPatchRelease", kIn, kNormal, k7Bit, kSynth, kToSynth},
    {64, "CMParamChange", kBoth, kRealTime, k7Bit, kPatch, kToPatch},
    {66, "CMCustomData", kOut, kNormal, kCoded, kNoDest, kToPatch},
    {67, "CMMorphChange", kBoth, kRealTime, k7Bit, kPatch, kToPatch},
    {74, "CMModuleDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {75, "CMModuleRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {76, "CMModuleParamRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {77, "CMModuleParamDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {78, "CMModuleNameRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {79, "CMModuleCustomDataRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {80, "CMCableConnect", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {81, "CMCableDelete", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {82, "CMCableDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {83, "CMCableRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {84, "CMCableRecolor", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    // Applied to the patch as nothing: they leave the patch as it is.
    {85, "CMSendCtrlSnap", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {86, "CMPlayNote", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {90, "CMModuleNameDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {91, "CMModuleCustomDataDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {96, "CMCtrlMapDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {97, "CMCtrlMapRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {98, "CMKnobMapDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {99, "CMKnobMapRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {100, "CMMorphAssign", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    {101, "CMMorphMapDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {102, "CMMorphMapRequest", kOut, kRequest, k7Bit, kNoDest, kNone},
    {103, "CMMorphKeyboardAssign", kOut, kNormal, k7Bit, kNoDest, kToPatch},
    // A normal message, not a request.
    {104, "CMCurrentNotesRequest", kOut, kNormal, k7Bit, kNoDest, kNone},
    {105, "CMCurrentNotesDump", kBoth, kNormal, kCoded, kPatch, kPatchFile},
    {112, "CMFlushBlink", kOut, kNormal, k7Bit, kNoDest, kNone},
}};

}  // namespace

// Returns a reference to the one table, so no row is copied and the address of a row obtained here
// equals the one Find returns for the same id.
const std::array<SMessageKind, kCount>& All() { return kKinds; }

// Takes an unsigned int so that a large id is not cut down to a byte before the comparison.
// Find(330) gives null; narrowed to a byte, 330 would become 74 and match CMModuleDump.
const SMessageKind* Find(unsigned int id) {
  // The loop variable must stay a reference, because the address of the element is handed to the
  // caller. A copy would be gone once the loop ends.
  for (const SMessageKind& kind : kKinds) {
    if (kind.fId == id) return &kind;
  }
  // Reached for ids in a gap as well as beyond the last row: 36 lies between 35 and 37 and has no
  // row. Callers have to test for null before they use the result.
  return nullptr;
}

}  // namespace MessageKinds
