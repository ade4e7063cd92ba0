/*
 * Supplies table rows as plain data plus factories, so that a test can loop over the kinds without
 * naming their classes. A row has either a factory for a molecule the editor sends or a factory
 * for a builder together with a sample body, never both. Make and Build wrap the concrete types as
 * functions returning base pointers, and nothing is created until a caller invokes one.
 * SettingsAndFlashRows puts the rows together anew on each call. What a factory returns comes from
 * new and belongs to the caller.
 */
#pragma once
// One row per message kind of the maps, patch settings, session, synth
// settings and flash molecules: id, direction, message kind, coding,
// destination, the receivers applied to, a molecule of the kind and, for
// kinds the synthesizer sends, a valid body. The kind table test walks it.

#include <functional>
#include <memory>
#include <vector>

#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"

namespace kinds {

using Bytes = std::vector<unsigned char>;

// kBoth marks kinds that the editor writes and the synthesizer also sends. Such rows are filled in
// like kIn rows, with a builder and a body and no make function.
enum EDirection { kOut, kIn, kBoth };

// Rows are filled by position, so the order of the fields is part of the table. Swapping two of
// the neighbouring bools would still compile and quietly change what every row says.
struct KindRow {
  unsigned char id;
  const char* name;
  EDirection direction;
  // Cannot be told from the class name: CMPatchNameRequest and CMCurrentNotesRequest are kNormal,
  // while CMSlotFocusDump and CMDumpBubbleDestination are kRequest. Rows that are only received
  // hold kNormal, which says nothing about them.
  CMolecule::EMessageType messageType;  // of the kinds the editor writes
  bool needs8To7;
  CMoleculeBuilder::EDestination destination;  // kUninitialized for outgoing kinds
  // In rows with a builder, patch or synth agrees with the destination: kPatch goes with patch,
  // kSynth with synth. Outgoing rows have no destination but may still set patch, as
  // CMSendCtrlSnap and CMPlayNote do.
  bool patch, synth, file;                      // overridden UseOnPatch, UseOnSynth, UseOnFile
  // Empty in rows that have a builder, just as builder is empty in outgoing rows. Calling an empty
  // std::function throws std::bad_function_call, so look at the direction or test the function
  // first.
  std::function<CMolecule*()> make;             // outgoing kinds; incoming ones come from the builder
  std::function<CMoleculeBuilder*()> builder;   // incoming kinds only
  Bytes body;                                   // a valid body of an incoming kind, id first
};

// Molecule is named by the caller and Args are deduced. The arguments are captured by value, so a
// row stays valid after the variables it was made from are gone. Each call constructs another
// molecule from the same copies.
template <typename Molecule, typename... Args>
std::function<CMolecule*()> Make(Args... args) {
  return [=] { return new Molecule(args...); };
}

// Needs no arguments, since a builder gets its content from the body it is given later.
template <typename Builder>
std::function<CMoleculeBuilder*()> Build() {
  return [] { return new Builder(); };
}

// Short names that keep a row to a line or two. kNone fills the destination of the outgoing rows.
constexpr auto kN = CMolecule::kNormal;
constexpr auto kR = CMolecule::kRequest;
constexpr auto kNone = CMoleculeBuilder::kUninitialized;
constexpr auto kToSynth = CMoleculeBuilder::kSynth;
constexpr auto kToPatch = CMoleculeBuilder::kPatch;

// Must stay inline: the function is defined in a header, and several sources including it would
// otherwise each define it.
inline std::vector<KindRow> SettingsAndFlashRows() {
  // One place shared by the five flash commands and requests that need one. It is a local, which
  // works because Make copies it into each function.
  const CFlashEntry place(3, 44);
  // Each body starts with the row's own id and must parse without a report. For example, 19, 104,
  // 7 is a usage of 7 * 128 + 104 = 1000, and 24, 4, 1, 2 marks an empty entry at bank 1, program
  // 2. The patch header has 77 bits of fields, so its ten bytes after the id end in three zero
  // bits of padding.
  return {
      // Maps.
      {99, "CMKnobMapRequest", kOut, kR, false, kNone, false, false, false, Make<CMKnobMapRequest>(), {}, {}},
      {97, "CMCtrlMapRequest", kOut, kR, false, kNone, false, false, false, Make<CMCtrlMapRequest>(), {}, {}},
      {102, "CMMorphMapRequest", kOut, kR, false, kNone, false, false, false, Make<CMMorphMapRequest>(), {}, {}},
      {112, "CMFlushBlink", kOut, kN, false, kNone, false, false, false, Make<CMFlushBlink>(), {}, {}},
      {98, "CMKnobMapDump", kBoth, kN, true, kToPatch, true, false, true, {}, Build<CMBKnobMapDump>(),
       {98, 0, 0, 0}},
      {96, "CMCtrlMapDump", kBoth, kN, true, kToPatch, true, false, true, {}, Build<CMBCtrlMapDump>(), {96, 0}},
      {101, "CMMorphMapDump", kBoth, kN, true, kToPatch, true, false, true, {}, Build<CMBMorphMapDump>(),
       {101, 0, 0, 0, 0, 0, 0}},
      // Patch settings.
      {32, "CMPatchHeaderRequest", kOut, kR, false, kNone, false, false, false, Make<CMPatchHeaderRequest>(), {}, {}},
      {40, "CMPatchNameRequest", kOut, kN, false, kNone, false, false, false, Make<CMPatchNameRequest>(), {}, {}},
      {104, "CMCurrentNotesRequest", kOut, kN, false, kNone, false, false, false, Make<CMCurrentNotesRequest>(), {},
       {}},
      {85, "CMSendCtrlSnap", kOut, kN, false, kNone, true, false, false, Make<CMSendCtrlSnap>(), {}, {}},
      {33, "CMPatchHeaderDump", kBoth, kN, true, kToPatch, true, false, true, {}, Build<CMBPatchHeaderDump>(),
       {33, 0x01, 0xFC, 0x07, 0xF1, 0x00, 0x40, 0x12, 0xC2, 0xFF, 0xF8}},
      {39, "CMPatchNameDump", kBoth, kN, false, kToPatch, true, false, false, {}, Build<CMBPatchNameDump>(),
       {39, 'O', 'S', 'C', 0}},
      {105, "CMCurrentNotesDump", kBoth, kN, true, kToPatch, true, false, true, {}, Build<CMBCurrentNotesDump>(),
       {105, 0x80, 0, 0, 0x20, 0, 0}},
      // Sessions and slots.
      {53, "CMSessionNumberRequest", kOut, kR, false, kNone, false, false, false, Make<CMSessionNumberRequest>(), {},
       {}},
      {54, "CMSessionNumberDump", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBSessionNumberDump>(),
       {54, 12}},
      {56, "CMSessionPatchRelease", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBSessionPatchRelease>(),
       {56, 1, 12}},
      {55, "CMDumpBubbleDestination", kOut, kR, false, kNone, false, false, false, Make<CMDumpBubbleDestination>(),
       {}, {}},
      {6, "CMSlotSelectionRequest", kOut, kR, false, kNone, false, false, false, Make<CMSlotSelectionRequest>(), {},
       {}},
      {7, "CMSlotSelectionDump", kBoth, kN, false, kToSynth, false, true, false, {}, Build<CMBSlotSelectionDump>(),
       {7, 0x09}},
      {8, "CMSlotFocusRequest", kOut, kR, false, kNone, false, false, false, Make<CMSlotFocusRequest>(), {}, {}},
      {9, "CMSlotFocusDump", kBoth, kR, false, kToSynth, false, true, false, {}, Build<CMBSlotFocusDump>(), {9, 0x02}},
      {4, "CMNumberOfVoicesRequest", kOut, kR, false, kNone, false, false, false, Make<CMNumberOfVoicesRequest>(), {},
       {}},
      {5, "CMNumberOfVoicesDump", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBNumberOfVoicesDump>(),
       {5, 1, 4, 16, 32}},
      // Synth settings and keyboard.
      {2, "CMSynthDataRequest", kOut, kR, false, kNone, false, false, false, Make<CMSynthDataRequest>(), {}, {}},
      {3, "CMSynthDataDump", kBoth, kN, true, kToSynth, false, true, false, {}, Build<CMBSynthDataDump>(),
       {3, 0x80, 0xFF, 0x80, 0x83, 0x00, 0xE0, 0x00, 0, 0x1B, 1, 0x1B, 2, 0x1B, 3, 0x1B}},
      {86, "CMPlayNote", kOut, kN, false, kNone, true, false, false, Make<CMPlayNote>(CMPlayNote::kNoteOn, 60), {},
       {}},
      // Flash.
      {20, "CMFlashDataRequest", kOut, kR, false, kNone, false, false, false, Make<CMFlashDataRequest>(place), {}, {}},
      {23, "CMFlashDumpRequest", kOut, kR, false, kNone, false, false, false, Make<CMFlashDumpRequest>(place), {}, {}},
      {10, "CMFlashLoadCommand", kOut, kN, false, kNone, false, false, false,
       Make<CMFlashLoadCommand>(TSlotNumber(2), place), {}, {}},
      {11, "CMFlashStoreCommand", kOut, kN, false, kNone, false, false, false,
       Make<CMFlashStoreCommand>(TSlotNumber(2), place), {}, {}},
      {12, "CMFlashDeleteCommand", kOut, kN, false, kNone, false, false, false,
       Make<CMFlashDeleteCommand>(place, kFlashDumper), {}, {}},
      {22, "CMFlashDataDump", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBFlashDataDump>(),
       {22, 0x01, 0x41, 0x00, 0x42, 0x00, 0x02, 0x43, 0x00, 0x04}},
      {19, "CMFlashUsageDump", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBFlashUsageDump>(),
       {19, 104, 7}},
      {21, "CMFlashDeleteDump", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBFlashDeleteDump>(),
       {21, 8, 98}},
      {24, "CMFlashDumpMarker", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBFlashDumpMarker>(),
       {24, 4, 1, 2}},
      {13, "CMFlashCommandResult", kIn, kN, false, kToSynth, false, true, false, {}, Build<CMBFlashCommandResult>(),
       {13, 1, 2, 0, 5}},
  };
}

}  // namespace kinds
