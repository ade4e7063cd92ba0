/*
 * Holds a table of expected facts and example molecules that tests can walk or search by id.
 * KindSamples builds it once: Kind fills the fixed columns of a row, and chained calls on the row
 * add the molecule, the handler names and the received body. FindSample looks up a row in that
 * shared table, and SentBody turns a row into bytes, taking the stored body first and otherwise
 * writing the row's molecule. A row that SentBody is asked about therefore needs at least one of
 * the two.
 */
#pragma once
// One row per message kind of the protocol, stated here on its own: id,
// class, direction, message kind and coding of the kinds the editor writes,
// the destination of the kinds the synthesizer sends, the receivers that
// apply the kind and the handler each one calls, a molecule of the kind
// (off the defaults) and, for kinds the synthesizer sends, a valid body.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Message/MoleculeTestSupport.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/MessageKinds.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"

namespace moltest {

// An aggregate that Kind fills by position, so the order of the fields matters: adding or moving
// one means changing the initializer in Kind as well. It cannot be default-constructed, because
// std::type_index has no default constructor, so a row starts from Kind or from a copy of another
// row.
struct SKindSample {
  unsigned char fId;
  const char* fClassName;
  // Seen from the editor: kOut is written by it, kIn is read by it, and kBoth counts as both in
  // IsWritten and IsRead.
  SMessageKind::EDirection fDirection;
  // Rows of kIn kinds carry kNormal here and false in fCoded as mere filler, since the editor does
  // not write them.
  CMolecule::EMessageType fMessageType;  // of the kinds the editor writes
  bool fCoded;                           // 8-to-7 coded, of the kinds the editor writes
  // In the table this agrees with fAppliedTo: kinds sent to the patch are applied to the patch,
  // and kinds sent to the synth are applied to the synth.
  CMoleculeBuilder::EDestination fDestination;  // kUninitialized for kinds only written
  // A set of bits, so one kind can have several receivers. A set bit does not promise a handler:
  // CMSendCtrlSnap and CMPlayNote are applied to the patch and still have an empty fPatchHandler.
  unsigned char fAppliedTo;                     // SMessageKind::kToPatch | kToSynth | kToFile
  // The class itself in comparable form, so a molecule's dynamic type can be checked without
  // relying on the spelling in fClassName.
  std::type_index fType;
  // A molecule off the defaults; without one, the factory's empty molecule.
  MakeMolecule fMake;
  // The handler each receiver's apply calls; "" when it calls none.
  const char* fPatchHandler = "";
  // Set through OnSynth alone. No row names both a synth handler and a patch handler.
  const char* fSynthHandler = "";
  // Set through the second argument of OnPatch, because in this table every kind written to a file
  // is also applied to the patch.
  const char* fFileHandler = "";
  // A valid body as the synthesizer sends it (id first); when empty, the
  // body the molecule writes.
  Bytes fSent;

  // Tests for "not kIn" rather than for kOut, so that kBoth is included.
  bool IsWritten() const { return fDirection != SMessageKind::kIn; }
  bool IsRead() const { return fDirection != SMessageKind::kOut; }

  // Like the other chained calls, it changes a copy and returns it, so it works on the temporary
  // that Kind returns and leaves the source row alone. Made, OnPatch, OnSynth and Sent set
  // different fields, so their order in a chain does not matter.
  SKindSample Made(MakeMolecule make) const {
    SKindSample row = *this;
    row.fMake = std::move(make);
    return row;
  }
  // Sets both names at once: leaving out fileHandler stores "" and replaces a file handler set
  // earlier in the chain.
  SKindSample OnPatch(const char* handler, const char* fileHandler = "") const {
    SKindSample row = *this;
    row.fPatchHandler = handler;
    row.fFileHandler = fileHandler;
    return row;
  }
  // Leaves the patch and file handlers as they are, which for a row fresh from Kind means empty.
  SKindSample OnSynth(const char* handler) const {
    SKindSample row = *this;
    row.fSynthHandler = handler;
    return row;
  }
  // The body must start with the id. The knob map row passes {98, 0, 0, 0}: id 98, then the 23
  // clear flags of an empty map filled up to three bytes. Passing an empty body is the same as not
  // calling Sent, because SentBody tells the two cases apart by emptiness alone.
  SKindSample Sent(Bytes body) const {
    SKindSample row = *this;
    row.fSent = std::move(body);
    return row;
  }
};

// No parameter mentions TMolecule, so it cannot be deduced and each row has to spell it out. Id
// and type are taken from the class; the name, direction, coding, destination and receivers are
// stated by hand, which gives the tests something independent to compare with.
template <class TMolecule>
SKindSample Kind(const char* className, SMessageKind::EDirection direction, CMolecule::EMessageType messageType,
                 bool coded, CMoleculeBuilder::EDestination destination, unsigned char appliedTo) {
  // Positional, in the order of the fields: the nullptr leaves fMake empty, the three "" are the
  // patch, synth and file handlers, and the last braces are an empty fSent.
  return {TMolecule::kId, className, direction, messageType, coded, destination, appliedTo,
          std::type_index(typeid(TMolecule)), nullptr, "", "", "", {}};
}

// The table is a static inside an inline function, so it is built on the first call and shared by
// every source file that includes this header. Nothing in it depends on the order in which globals
// of different files are initialized.
inline const std::vector<SKindSample>& KindSamples() {
  constexpr auto kOut = SMessageKind::kOut;
  constexpr auto kIn = SMessageKind::kIn;
  constexpr auto kBoth = SMessageKind::kBoth;
  constexpr auto kN = CMolecule::kNormal;
  constexpr auto kR = CMolecule::kRequest;
  constexpr auto kRT = CMolecule::kRealTime;
  // Fills the destination column of kinds that are only written; no row with direction kIn or
  // kBoth uses it.
  constexpr auto kNoDest = CMoleculeBuilder::kUninitialized;
  // This and kToPatch are destinations of CMoleculeBuilder. SMessageKind has receiver bits with
  // the same names, which are called kS and kP here; the destination goes in the fifth argument of
  // Kind and the receiver bits in the sixth.
  constexpr auto kToSynth = CMoleculeBuilder::kSynth;
  constexpr auto kToPatch = CMoleculeBuilder::kPatch;
  constexpr unsigned char kNone = SMessageKind::kNone;
  constexpr unsigned char kP = SMessageKind::kToPatch;
  constexpr unsigned char kS = SMessageKind::kToSynth;
  // For dumps that are both applied to the patch and written to a patch file. Rows with it name
  // two handlers in OnPatch.
  constexpr unsigned char kPF = SMessageKind::kToPatch | SMessageKind::kToFile;
  // These have to be static: the lambda for CMCableDump uses them with an empty capture list,
  // which the language allows for statics but not for ordinary locals, and it runs long after this
  // function has returned.
  static const CConnector kOut52(5, 2, true), kIn70(7, 0, false);
  static const CFlashEntry kPlace(3, 44);
  // Rows are grouped by area. Every row has a molecule from Made, a body from Sent, or both; the
  // kinds that are only written all have Made. To add a kind, give it the same two things to
  // choose from, and use an id no other row has, since FindSample stops at the first match.
  static const std::vector<SKindSample> samples = {
      // Cables.
      Kind<CMCableConnect>("CMCableConnect", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMCableConnect>(kPoly, kOut52, kIn70, kCableColorControl, CMCableABC::kAction))
          .OnPatch("HandleCableConnect"),
      Kind<CMCableDelete>("CMCableDelete", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMCableDelete>(kPoly, kOut52, kIn70, CMCableABC::kDump))
          .OnPatch("HandleCableDelete"),
      Kind<CMCableRecolor>("CMCableRecolor", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMCableRecolor>(kMono, kOut52, kIn70, kCableColorUser2))
          .OnPatch("HandleCableRecolor"),
      Kind<CMCableDump>("CMCableDump", kBoth, kN, true, kToPatch, kPF)
          .Made([] {
            // Built anew on each call, so a test may change or keep its molecule without touching
            // the table.
            auto dump = std::make_unique<CMCableDump>();
            dump->fContext = kMono;
            // This segment names the connector built with false first and the next one the
            // connector built with true, so both orders occur in one dump.
            dump->CableListPushBack(CCableSegmentSpec(kIn70, kOut52, kCableColorLogic));
            dump->CableListPushBack(
                CCableSegmentSpec(CConnector(127, 63, true), CConnector(0, 0, false), kCableColorNoSignal));
            // Converts to the base pointer explicitly, so the lambda's return type is the base
            // one. Ownership passes to the caller.
            return std::unique_ptr<CMolecule>(std::move(dump));
          })
          .OnPatch("HandleCableDump", "WriteCableDump"),
      Kind<CMCableRequest>("CMCableRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMCableRequest>(kMono, uint16_t(300))),
      // Module edits.
      Kind<CMModuleNew>("CMModuleNew", kOut, kN, false, kNoDest, kP)
          .Made([] {
            // Type, id and both positions get four different numbers (7, 3, 2, 10), so exchanging
            // any two of them in the layout would change the body.
            auto m = std::make_unique<CMModuleNew>();
            m->fType = 7;
            m->fID = 3;
            m->fXPos = 2;
            m->fYPos = 10;
            m->fColor = kModuleColorRed;
            m->fName = "OSC A";
            return std::unique_ptr<CMolecule>(std::move(m));
          })
          .OnPatch("HandleModuleNew"),
      Kind<CMModuleMove>("CMModuleMove", kOut, kN, false, kNoDest, kP)
          .Made([] {
            // Members not assigned here keep what the constructor gives them.
            auto m = std::make_unique<CMModuleMove>();
            m->fContext = kMono;
            m->fID = 3;
            m->fYPos = 5;
            return std::unique_ptr<CMolecule>(std::move(m));
          })
          .OnPatch("HandleModuleMove"),
      Kind<CMModuleDelete>("CMModuleDelete", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMModuleDelete>())
          .OnPatch("HandleModuleDelete"),
      Kind<CMModuleName>("CMModuleName", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMModuleName>(kMono, (unsigned char)12, std::string("Filter")))
          .OnPatch("HandleModuleName"),
      Kind<CMModuleRecolor>("CMModuleRecolor", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMModuleRecolor>(kPoly, (unsigned char)4, kModuleColorYellow))
          .OnPatch("HandleModuleRecolor"),
      Kind<CMModuleABCode>("CMModuleABCode", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMModuleABCode>(kPoly, (unsigned char)4, kABCodeForceB2A))
          .OnPatch("HandleModuleABCode"),
      // Module dumps.
      Kind<CMModuleDump>("CMModuleDump", kBoth, kN, true, kToPatch, kPF)
          .Made([] {
            // Two entries, so that the step from one entry to the next is exercised as well as the
            // fields.
            auto dump = std::make_unique<CMModuleDump>();
            dump->ModuleListPushBack({7, 1, 2, 3, kModuleColorNone, kABCodeNormal});
            // 127 is the largest number seven bits can hold; next to the small numbers of the
            // first entry, it shows up a field that is cut short or runs into its neighbour.
            dump->ModuleListPushBack({127, 127, 127, 127, kModuleColorNone, kABCodeNormal});
            return std::unique_ptr<CMolecule>(std::move(dump));
          })
          .OnPatch("HandleModuleDump", "WriteModuleDump"),
      Kind<CMModuleRequest>("CMModuleRequest", kOut, kR, false, kNoDest, kNone).Made(Make<CMModuleRequest>(kPoly)),
      Kind<CMModuleParamRequest>("CMModuleParamRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMModuleParamRequest>(kMono, (unsigned char)9)),
      Kind<CMModuleParamDump>("CMModuleParamDump", kBoth, kN, true, kToPatch, kPF)
          .Made([] {
            // The two modules have three and two values, so a reader that assumed one fixed length
            // would lose its place in the second entry.
            auto dump = std::make_unique<CMModuleParamDump>();
            dump->AddParam(4, Values({1, 100, 2}), 7);
            dump->AddParam(9, Values({127, 0}), 127);
            return std::unique_ptr<CMolecule>(std::move(dump));
          })
          .OnPatch("HandleModuleParamDump", "WriteParameterDump"),
      Kind<CMModuleNameRequest>("CMModuleNameRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMModuleNameRequest>(kPoly, (unsigned char)3)),
      Kind<CMModuleCustomDataRequest>("CMModuleCustomDataRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMModuleCustomDataRequest>(kMono)),
      Kind<CMModuleNameDump>("CMModuleNameDump", kBoth, kN, true, kToPatch, kPF)
          .Made([] {
            // The ids are added in falling order, 12 before 3.
            auto dump = std::make_unique<CMModuleNameDump>();
            dump->AddName(12, "Filter");
            // An entry with an empty name still counts as an entry, and its text has length zero.
            dump->AddName(3, "");
            return std::unique_ptr<CMolecule>(std::move(dump));
          })
          .OnPatch("HandleModuleNameDump", "WriteNameDump"),
      Kind<CMModuleCustomDataDump>("CMModuleCustomDataDump", kBoth, kN, true, kToPatch, kPF)
          .Made([] {
            auto dump = std::make_unique<CMModuleCustomDataDump>();
            // Both bytes have their top bit set, which a seven-bit MIDI data byte cannot carry, so
            // the sample depends on the coding this row declares.
            dump->AddCustomData(5, new CCustomData(Custom({0xFF, 0x80})));
            return std::unique_ptr<CMolecule>(std::move(dump));
          })
          .OnPatch("HandleModuleCustomDataDump", "WriteCustomDataMapDump"),
      Kind<CMParamFocusDump>("CMParamFocusDump", kBoth, kRT, false, kToPatch, kP)
          .Made(Make<CMParamFocusDump>(CParamSpec(kPoly, 9, 3)))
          .OnPatch("HandleParamFocusDump"),
      Kind<CMParamFocusRequest>("CMParamFocusRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMParamFocusRequest>()),
      // Panel edits.
      Kind<CMParamChange>("CMParamChange", kBoth, kRT, false, kToPatch, kP)
          .Made(Make<CMParamChange>(kToolbar, (unsigned char)1, (unsigned char)3, TParamValue(99)))
          .OnPatch("HandleParamChange"),
      Kind<CMMorphChange>("CMMorphChange", kBoth, kRT, false, kToPatch, kP)
          .Made(Make<CMMorphChange>(kPoly, (unsigned char)8, (unsigned char)2, int8_t(-5)))
          .OnPatch("HandleMorphChange"),
      Kind<CMCustomData>("CMCustomData", kOut, kN, true, kNoDest, kP)
          .Made(Make<CMCustomData>(kPoly, (unsigned char)6, Custom({0xF0, 0x01})))
          .OnPatch("HandleCustomData"),
      Kind<CMKnobAssign>("CMKnobAssign", kBoth, kN, false, kToPatch, kP)
          .Made(Make<CMKnobAssign>(CParamSpec(kPoly, 5, 2), TKnob(3)))
          .OnPatch("HandleKnobAssign"),
      Kind<CMKnobDeassign>("CMKnobDeassign", kBoth, kN, false, kToPatch, kP)
          .Made(Make<CMKnobDeassign>(TKnob(22)))
          .OnPatch("HandleKnobDeassign"),
      Kind<CMCtrlAssign>("CMCtrlAssign", kBoth, kN, false, kToPatch, kP)
          .Made(Make<CMCtrlAssign>(CParamSpec(kMono, 4, 1), TMIDICtrlNumber(7)))
          .OnPatch("HandleCtrlAssign"),
      Kind<CMCtrlDeassign>("CMCtrlDeassign", kBoth, kN, false, kToPatch, kP)
          .Made(Make<CMCtrlDeassign>(TMIDICtrlNumber(7)))
          .OnPatch("HandleCtrlDeassign"),
      Kind<CMMorphAssign>("CMMorphAssign", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMMorphAssign>(CParamSpec(kPoly, 2, 1), TMorphGroup(3), int8_t(-100), CMMorphAssign::kAction))
          .OnPatch("HandleMorphAssign"),
      Kind<CMMorphKeyboardAssign>("CMMorphKeyboardAssign", kOut, kN, false, kNoDest, kP)
          .Made(Make<CMMorphKeyboardAssign>(TMorphGroup(2), kNote))
          .OnPatch("HandleMorphKeyboardAssign"),
      // Maps.
      Kind<CMKnobMapRequest>("CMKnobMapRequest", kOut, kR, false, kNoDest, kNone).Made(Make<CMKnobMapRequest>()),
      Kind<CMCtrlMapRequest>("CMCtrlMapRequest", kOut, kR, false, kNoDest, kNone).Made(Make<CMCtrlMapRequest>()),
      Kind<CMMorphMapRequest>("CMMorphMapRequest", kOut, kR, false, kNoDest, kNone).Made(Make<CMMorphMapRequest>()),
      Kind<CMFlushBlink>("CMFlushBlink", kOut, kN, false, kNoDest, kNone).Made(Make<CMFlushBlink>()),
      Kind<CMKnobMapDump>("CMKnobMapDump", kBoth, kN, true, kToPatch, kPF)
          .OnPatch("HandleKnobMapDump", "WriteKnobDump")
          .Sent({98, 0, 0, 0}),
      Kind<CMCtrlMapDump>("CMCtrlMapDump", kBoth, kN, true, kToPatch, kPF)
          .OnPatch("HandleCtrlMapDump", "WriteCtrlDump")
          .Sent({96, 0}),
      Kind<CMMorphMapDump>("CMMorphMapDump", kBoth, kN, true, kToPatch, kPF)
          .OnPatch("HandleMorphMapDump", "WriteMorphDump")
          .Sent({101, 0, 0, 0, 0, 0, 0}),
      // Patch settings.
      Kind<CMPatchHeaderRequest>("CMPatchHeaderRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMPatchHeaderRequest>()),
      Kind<CMPatchNameRequest>("CMPatchNameRequest", kOut, kN, false, kNoDest, kNone)
          .Made(Make<CMPatchNameRequest>()),
      Kind<CMCurrentNotesRequest>("CMCurrentNotesRequest", kOut, kN, false, kNoDest, kNone)
          .Made(Make<CMCurrentNotesRequest>()),
      // Applied to the patch as nothing: no handler is called.
      Kind<CMSendCtrlSnap>("CMSendCtrlSnap", kOut, kN, false, kNoDest, kP).Made(Make<CMSendCtrlSnap>()),
      Kind<CMPatchHeaderDump>("CMPatchHeaderDump", kBoth, kN, true, kToPatch, kPF)
          .OnPatch("HandlePatchHeaderDump", "WriteHeaderDump")
          .Sent({33, 0x01, 0xFC, 0x07, 0xF1, 0x00, 0x40, 0x12, 0xC2, 0xFF, 0xF8}),
      Kind<CMPatchNameDump>("CMPatchNameDump", kBoth, kN, false, kToPatch, kP)
          .OnPatch("HandlePatchNameDump")
          .Sent({39, 'O', 'S', 'C', 0}),
      Kind<CMCurrentNotesDump>("CMCurrentNotesDump", kBoth, kN, true, kToPatch, kPF)
          .OnPatch("HandleCurrentNotesDump", "WriteCurrentNotesDump")
          .Sent({105, 0x80, 0, 0, 0x20, 0, 0}),
      // Sessions and slots.
      Kind<CMSessionNumberRequest>("CMSessionNumberRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMSessionNumberRequest>()),
      Kind<CMSessionNumberDump>("CMSessionNumberDump", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleSessionNumberDump")
          .Sent({54, 12}),
      Kind<CMSessionPatchRelease>("CMSessionPatchRelease", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleSessionPatchRelease")
          .Sent({56, 1, 12}),
      Kind<CMDumpBubbleDestination>("CMDumpBubbleDestination", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMDumpBubbleDestination>()),
      Kind<CMSlotSelectionRequest>("CMSlotSelectionRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMSlotSelectionRequest>()),
      Kind<CMSlotSelectionDump>("CMSlotSelectionDump", kBoth, kN, false, kToSynth, kS)
          .OnSynth("HandleSlotSelectionDump")
          .Sent({7, 0x09}),
      Kind<CMSlotFocusRequest>("CMSlotFocusRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMSlotFocusRequest>()),
      // Written as a request: the editor waits for the answer.
      Kind<CMSlotFocusDump>("CMSlotFocusDump", kBoth, kR, false, kToSynth, kS)
          .OnSynth("HandleSlotFocusDump")
          .Sent({9, 0x02}),
      Kind<CMNumberOfVoicesRequest>("CMNumberOfVoicesRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMNumberOfVoicesRequest>()),
      Kind<CMNumberOfVoicesDump>("CMNumberOfVoicesDump", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleNumberOfVoicesDump")
          .Sent({5, 1, 4, 16, 32}),
      // Synth settings and keyboard.
      Kind<CMSynthDataRequest>("CMSynthDataRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMSynthDataRequest>()),
      Kind<CMSynthDataDump>("CMSynthDataDump", kBoth, kN, true, kToSynth, kS)
          .OnSynth("HandleSynthDataDump")
          .Sent({3, 0x80, 0xFF, 0x80, 0x83, 0x00, 0xE0, 0x00, 0, 0x1B, 1, 0x1B, 2, 0x1B, 3, 0x1B}),
      // Applied to the patch as nothing: no handler is called.
      Kind<CMPlayNote>("CMPlayNote", kOut, kN, false, kNoDest, kP).Made(Make<CMPlayNote>(CMPlayNote::kNoteOn, 60)),
      // Flash.
      Kind<CMFlashDataRequest>("CMFlashDataRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMFlashDataRequest>(kPlace)),
      Kind<CMFlashDumpRequest>("CMFlashDumpRequest", kOut, kR, false, kNoDest, kNone)
          .Made(Make<CMFlashDumpRequest>(kPlace)),
      Kind<CMFlashLoadCommand>("CMFlashLoadCommand", kOut, kN, false, kNoDest, kNone)
          .Made(Make<CMFlashLoadCommand>(TSlotNumber(2), kPlace)),
      Kind<CMFlashStoreCommand>("CMFlashStoreCommand", kOut, kN, false, kNoDest, kNone)
          .Made(Make<CMFlashStoreCommand>(TSlotNumber(2), kPlace)),
      Kind<CMFlashDeleteCommand>("CMFlashDeleteCommand", kOut, kN, false, kNoDest, kNone)
          .Made(Make<CMFlashDeleteCommand>(kPlace, kFlashDumper)),
      Kind<CMFlashDataDump>("CMFlashDataDump", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleFlashDataDump")
          .Sent({22, 0x01, 0x41, 0x00, 0x42, 0x00, 0x02, 0x43, 0x00, 0x04}),
      Kind<CMFlashUsageDump>("CMFlashUsageDump", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleFlashUsageDump")
          .Sent({19, 104, 7}),
      Kind<CMFlashDeleteDump>("CMFlashDeleteDump", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleFlashDeleteDump")
          .Sent({21, 8, 98}),
      // The marker of an empty entry.
      Kind<CMFlashDumpMarker>("CMFlashDumpMarker", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleEntryEmpty")
          .Sent({24, 4, 1, 2}),
      Kind<CMFlashCommandResult>("CMFlashCommandResult", kIn, kN, false, kToSynth, kS)
          .OnSynth("HandleFlashCommandResult")
          .Sent({13, 1, 2, 0, 5}),
  };
  // The vector is const and lives until the program ends, so references and pointers to its rows
  // stay valid between calls.
  return samples;
}

// A linear search that returns null for an id without a row, so callers must check before using
// the result.
inline const SKindSample* FindSample(unsigned id) {
  for (const SKindSample& sample : KindSamples()) {
    // The parameter is wider than fId and is not narrowed: 259 matches nothing instead of wrapping
    // round to the row with id 3.
    if (sample.fId == id) return &sample;
  }
  return nullptr;
}

// A valid body of a kind the synthesizer sends (id first).
inline Bytes SentBody(const SKindSample& sample) {
  // Meant for rows where IsRead is true. Without a stored body the molecule from fMake is written
  // instead; that temporary lives until the end of the full expression, so it is still there while
  // Body reads it. An empty fMake cannot be called, which is why rows without Made must have Sent.
  return sample.fSent.empty() ? Body(*sample.fMake()) : sample.fSent;
}

}  // namespace moltest
