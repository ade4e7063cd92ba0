/*
 * Turns the errors met while a patch is changed into counted messages. Each specific kind stores
 * its reason and, in its constructor, counts itself as one error with the text its switch yields;
 * a plain XPatchError starts at zero and collects others through AccumErrorMessage. The switches
 * have no default, so a value without a text leaves the switch and reaches Fallback, which reports
 * the line and returns a general text.
 */
#include "portable/Exceptions/XPatchError.h"

#include "Core/Foundation/Debug.h"

namespace {
// A kind value without a text of its own gets the fallback and a report:
// the error is still delivered.
std::string Fallback(const char* text, unsigned int line) {
  _Assert("XPatchError", line);
  return text;
}
}  // namespace

// --------------------------------------------------------------- XPatchError

XPatchError::XPatchError(EDumpType dump) : fAccumErrors(0), fDump(dump) {}

XPatchError::~XPatchError() = default;

// The base has no text of its own; an accumulator's message is held in fMsg.
std::string XPatchError::GetErrorString() const { return std::string(); }

uint16_t XPatchError::AccumErrorMessage(XPatchError& other) {
  // The text is taken only while the count is zero. Adding a missing module and then a missing
  // cable returns 0 and 1, leaves the count at 2 and keeps "Module doesn't exist". Each call adds
  // one, whatever count `other` holds.
  if (fAccumErrors == 0) fMsg = other.GetErrorString();
  return fAccumErrors++;
}

void XPatchError::DebugPrintDumpType() const {
  static const char* const kNames[] = {
      "PatchHeaderDump", "PatchNameDump",   "ModuleDump",     "CableDump",    "KnobMapDump",
      "CtrlMapDump",     "MorphMapDump",    "ModuleNameDump", "ModuleParamDump",
      "CustomDataDump",  "FocusDump",       "ParamFocusDump", "UndefinedDump"};
  // Being unsigned, the index needs only the upper check. There are 13 names in the order of
  // EDumpType, so kUndefinedDump, 12, is the last valid index.
  const unsigned index = fDump;
  _Trace("%s", index < sizeof kNames / sizeof kNames[0] ? kNames[index] : "???????????");
}

// ----------------------------------------------------------------- the kinds

XPDontExist::XPDontExist(EDontExist type) : fType(type) { CountAsSingleError(); }

std::string XPDontExist::GetErrorString() const {
  switch (fType) {
    case kModule: return "Module doesn't exist";
    case kParam: return "Parameter doesn't exist";
    case kConnector: return "Connector doesn't exist";
    case kCable: return "Cable doesn't exist";
  }
  return Fallback("??? Doesn't exist", __LINE__);
}

// CountAsSingleError has to run in this constructor's body: fType is set by then and the virtual
// GetErrorString resolves to this class. Called from the base constructor, it would store the
// base's empty text.
XPOutOfRange::XPOutOfRange(EOutOfRange type) : fType(type) { CountAsSingleError(); }

std::string XPOutOfRange::GetErrorString() const {
  switch (fType) {
    case kParamValue: return "Parameter value out of range";
    case kMorphDelta: return "Morph delta out of range";
    case kMorphGroup: return "Morph group out of range";
    case kMIDICtrl: return "MIDI ctrl out of range";
    case kKnob: return "Knob doesn't exist";
    case kKeyboardAssign: return "Invalid Morph keyboard assignment";
    case kContext: return "Invalid context specification";
    case kModuleType: return "Module type doesn't exist";
    case kName: return "Invalid module name";
    case kModulePosition: return "Invalid module position";
    case kModuleColor: break;
  }
  return Fallback("??? out of range", __LINE__);
}

XPDoubleAssignment::XPDoubleAssignment(EDoubleAssignment type) : fType(type) {
  CountAsSingleError();
}

std::string XPDoubleAssignment::GetErrorString() const {
  switch (fType) {
    case kParamToKnob: return "Parameter double assigned to knob";
    case kParamToMorph: return "Parameter double assigned to morph";
    case kMIDICtrlToParam: return "MIDI ctrl double assigned";
    case kKnobToParam: return "Knob double assigned";
    case kModuleID: return "Module already exist";
    // Ends in the fallback text, as kModuleColor does above.
    case kParamToMIDICtrl: break;
  }
  return Fallback("??? double assignment", __LINE__);
}

XPIncompleteData::XPIncompleteData(EIncompleteData type) : fType(type) { CountAsSingleError(); }

std::string XPIncompleteData::GetErrorString() const {
  switch (fType) {
    case kCustom: return "Incomplete custom data";
    case kParam: return "Incomplete parameter data";
  }
  return Fallback("??? - incomplete dump", __LINE__);
}

XPToMany::XPToMany(EToMany type) : fType(type) { CountAsSingleError(); }

std::string XPToMany::GetErrorString() const {
  switch (fType) {
    case kModules: return "Too many modules";
    case kMorphs: return "Too many morphs assigned";
  }
  return Fallback("??? too many", __LINE__);
}

XPMapError::XPMapError(EMapError type) : fType(type) { CountAsSingleError(); }

std::string XPMapError::GetErrorString() const {
  switch (fType) {
    case kMorphMap: return "Morph assignment problem";
    case kCtrlMap: return "Ctrl assignment problem";
    case kKnobMap: return "Knob assignment problem";
    case kPatchHeader: return "Patch settings problem";
  }
  return Fallback("??? problem", __LINE__);
}
