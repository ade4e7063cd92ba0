/*
 * Turns the module dumps of a patch area and the parameter focus into MIDI bit streams and back,
 * and passes finished molecules on to the patch or file handler. The four area dumps share one
 * head, written by PutDumpHead and read by GetDumpHead, and then repeat one entry per module.
 * Writers check their counts before they touch the stream, so a refused dump leaves nothing half
 * written. Each reader must take fields in the order and widths its writer used, since entries
 * carry no separators. Parameter dumps also need the layout in gLayout, because value widths
 * follow from the module type.
 */
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"

#include <string>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Utility/AssortedUtils.h"

// Has to be set before a parameter dump with modules in it is read or written. While it is null,
// KnownLayout treats every type as unknown and throws.
const CModuleParamLayoutInterface* CModuleParamLayoutInterface::gLayout = nullptr;

namespace {

// Given to both PutString and GetString, so writer and reader agree on where a name ends.
constexpr unsigned char kMaxNameLength = 16;
// Every module count of a dump is 7 bits.
constexpr std::size_t kMaxModules = 127;

// A count that does not fit its field would tell the synthesizer a wrong
// number of entries: refused before anything is written.
void CheckModuleCount(std::size_t count, const char* dump) {
  // Compares the full size_t, since PutDumpHead later narrows the count to a byte: 127 passes,
  // while 300 would arrive there as 44.
  if (count > kMaxModules) {
    _Assert("ModuleDumpMolecules", __LINE__);
    throw XMMalformedMolecule(std::string("Too many modules in one ") + dump + ": " +
                              std::to_string(count) + " (at most " + std::to_string(kMaxModules) + ")");
  }
}

// The head of every area dump: id, area bit, module count.
void PutDumpHead(CMIDIOutStream& stream, unsigned char id, EContext context, std::size_t count) {
  // The area bit is 1 for kPoly. The cast below relies on CheckModuleCount having run first.
  stream.Initialize(id, CMolecule::kNormal, CMolecule::kMSBUsed);
  stream.PutBit(context == kPoly);
  stream.PutUBits(CMolecule::kModuleCountDumpSize, static_cast<unsigned char>(count));
}

// Reads the id and the area; returns the module count.
unsigned GetDumpHead(CMIDIInStream& stream, unsigned char id, EContext& context) {
  stream.CheckId(id);
  context = Utils::BoolToPolyPart(stream.GetBit());
  return stream.GetUBits(CMolecule::kModuleCountDumpSize);
}

// Covers a missing layout and an unregistered type with the same exception, so callers can ask the
// returned layout about this type without further checks.
const CModuleParamLayoutInterface& KnownLayout(unsigned char type) {
  const CModuleParamLayoutInterface* layout = CModuleParamLayoutInterface::gLayout;
  if (layout == nullptr || !layout->IsTypeRegistered(type)) {
    throw XMMalformedMolecule("Parameter dump names an unknown module type: " + std::to_string(type));
  }
  return *layout;
}

}  // namespace

// -------------------------------------------------------------- module dump

void CMModuleDump::WriteStream(CMIDIOutStream& stream) const {
  // An empty list is valid and produces just the head with count 0.
  CheckModuleCount(fList.size(), "module dump");
  PutDumpHead(stream, kId, fContext, fList.size());
  for (const CModuleDumpItem& item : fList) {
    stream.PutUBits(kModuleTypeDumpSize, item.fType);
    stream.PutUBits(kModuleIDDumpSize, item.fID);
    stream.PutUBits(kModulePositionDumpSize, item.fXPos);
    stream.PutUBits(kModulePositionDumpSize, item.fYPos);
  }
}

// Items are appended to fList, so the molecule should be empty before it is read.
void CMModuleDump::ReadStream(CMIDIInStream& stream) {
  const unsigned count = GetDumpHead(stream, kId, fContext);
  for (unsigned i = 0; i < count; ++i) {
    CModuleDumpItem item;
    item.fType = stream.GetUBits(kModuleTypeDumpSize);
    item.fID = stream.GetUBits(kModuleIDDumpSize);
    item.fXPos = stream.GetUBits(kModulePositionDumpSize);
    item.fYPos = stream.GetUBits(kModulePositionDumpSize);
    fList.push_back(item);
  }
}

// Passes itself to the handler method for its own type, so the caller needs to know only the
// CMolecule interface.
void CMModuleDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleModuleDump(*this); }

// Without a registered file handler the call does nothing. The same holds for the other dumps
// below.
void CMModuleDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteModuleDump(file, *this);
}

// ----------------------------------------------------------- parameter dump

void CMModuleParamDump::AddParam(unsigned char id, TParamList* list, unsigned char type) {
  // Ownership is taken before the duplicate check, so the early return deletes the rejected list.
  std::unique_ptr<TParamList> owned(list);
  if (fParamMap.count(id) != 0) {
    _Assert("ModuleDumpMolecules", __LINE__);
    return;
  }
  // Both maps are filled together; WriteStream throws for a non-empty list whose id has no type.
  fParamMap[id] = std::move(owned);
  fTypeMap[id] = type;
}

// Counts the binary digits of max: 1 needs 1 bit, 63 needs 6, 64 needs 7. Out-of-range values are
// reported and, if the assert returns, clamped to 1 or 7 bits, the same for reading and writing,
// so both sides stay in step.
unsigned char CMModuleParamDump::GetNrOfBits(unsigned char max) {
  if (max == 0 || max > 127) {
    _Assert("ModuleDumpMolecules", __LINE__);
    return max == 0 ? 1 : 7;
  }
  unsigned char bits = 0;
  // For max = 5 the value runs 5, 2, 1, 0, which gives 3 bits.
  for (unsigned value = max; value != 0; value >>= 1) ++bits;
  return bits;
}

void CMModuleParamDump::WriteStream(CMIDIOutStream& stream) const {
  // Every module must match its type before a bit is written: the
  // synthesizer finds each module's start only through the types.
  std::size_t count = 0;
  // First pass: only checks and counts. Null and empty lists are skipped and not counted, so three
  // entries of which one is empty give a count of 2.
  for (const auto& [id, list] : fParamMap) {
    if (!list || list->empty()) continue;
    const auto type = fTypeMap.find(id);
    // Type 0 is treated like a missing type.
    if (type == fTypeMap.end() || type->second == 0) {
      _Assert("ModuleDumpMolecules", __LINE__);
      throw XMMalformedMolecule("Parameter dump without a module type for module " + std::to_string(id));
    }
    const CModuleParamLayoutInterface& layout = KnownLayout(type->second);
    // The reader takes exactly as many values as the type has parameters. One value too many or
    // too few would shift every bit that follows.
    if (list->size() != layout.GetParamCount(type->second)) {
      _Assert("ModuleDumpMolecules", __LINE__);
      throw XMMalformedMolecule("Parameter dump of module " + std::to_string(id) + " holds " +
                                std::to_string(list->size()) + " values, its type " +
                                std::to_string(layout.GetParamCount(type->second)));
    }
    ++count;
  }
  CheckModuleCount(count, "parameter dump");
  PutDumpHead(stream, kId, fContext, count);
  // Second pass: must skip the same entries as the first, or the count in the head would be wrong.
  for (const auto& [id, list] : fParamMap) {
    if (!list || list->empty()) continue;
    // The lookup cannot fail, because the first pass found a type for every list that is written.
    const unsigned char type = fTypeMap.at(id);
    const CModuleParamLayoutInterface& layout = KnownLayout(type);
    stream.PutUBits(kModuleIDDumpSize, id);
    stream.PutUBits(kModuleTypeDumpSize, type);
    unsigned char index = 0;
    for (const TParamValue value : *list) {
      // Parameters with largest values 127, 1 and 5 take 7 + 1 + 3 = 11 bits.
      stream.PutUBits(GetNrOfBits(layout.GetMaxParamValue(type, index)), value);
      ++index;
    }
  }
}

// Id and type come ahead of the values because the type alone tells how many values follow and how
// wide each is. If an unknown type throws, modules read before it remain in the maps.
void CMModuleParamDump::ReadStream(CMIDIInStream& stream) {
  const unsigned count = GetDumpHead(stream, kId, fContext);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char id = stream.GetUBits(kModuleIDDumpSize);
    const unsigned char type = stream.GetUBits(kModuleTypeDumpSize);
    const CModuleParamLayoutInterface& layout = KnownLayout(type);
    auto list = std::make_unique<TParamList>();
    const unsigned char params = layout.GetParamCount(type);
    for (unsigned char index = 0; index < params; ++index) {
      list->push_back(stream.GetUBits(GetNrOfBits(layout.GetMaxParamValue(type, index))));
    }
    // A later entry for the same id replaces the earlier one.
    fParamMap[id] = std::move(list);
    fTypeMap[id] = type;
  }
}

void CMModuleParamDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleModuleParamDump(*this);
}

void CMModuleParamDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteParameterDump(file, *this);
}

// ---------------------------------------------------------------- name dump

void CMModuleNameDump::WriteStream(CMIDIOutStream& stream) const {
  CheckModuleCount(fMap.size(), "name dump");
  PutDumpHead(stream, kId, fContext, fMap.size());
  for (const auto& [id, name] : fMap) {
    // The id goes out through the byte call here, not with kModuleIDDumpSize as in the other
    // dumps; ReadStream mirrors this with GetUByte.
    stream.PutUByte(id);
    stream.PutString(name, kMaxNameLength);
  }
}

void CMModuleNameDump::ReadStream(CMIDIInStream& stream) {
  const unsigned count = GetDumpHead(stream, kId, fContext);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char id = stream.GetUByte();
    // A repeated id keeps the last name read.
    fMap[id] = stream.GetString(kMaxNameLength);
  }
}

void CMModuleNameDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleModuleNameDump(*this);
}

void CMModuleNameDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteNameDump(file, *this);
}

// --------------------------------------------------------- custom data dump

void CMModuleCustomDataDump::WriteStream(CMIDIOutStream& stream) const {
  CheckModuleCount(fMap.size(), "custom data dump");
  // All sizes are checked before the head is written, so one oversized module refuses the whole
  // dump.
  for (const auto& [id, data] : fMap) {
    if (data && data->GetSize() > kMaxBytes) {
      throw XMMalformedMolecule("Too much custom data for module " + std::to_string(id) + ": " +
                                std::to_string(data->GetSize()) + " bytes (at most " +
                                std::to_string(kMaxBytes) + ")");
    }
  }
  PutDumpHead(stream, kId, fContext, fMap.size());
  for (const auto& [id, data] : fMap) {
    stream.PutUBits(kModuleIDDumpSize, id);
    // Null data is written as size 0. ReadStream turns that into an empty CCustomData object, so
    // null does not survive a round trip.
    const std::size_t size = data ? data->GetSize() : 0;
    stream.PutUBits(kCustomDataDumpSize, static_cast<unsigned char>(size));
    for (std::size_t i = 0; i < size; ++i) stream.PutUBits(kCustomDataDumpSize, data->GetBytes()[i]);
  }
}

void CMModuleCustomDataDump::ReadStream(CMIDIInStream& stream) {
  const unsigned count = GetDumpHead(stream, kId, fContext);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char id = stream.GetUBits(kModuleIDDumpSize);
    const unsigned size = stream.GetUBits(kCustomDataDumpSize);
    auto data = std::make_unique<CCustomData>();
    for (unsigned k = 0; k < size; ++k) data->WriteCustomData(stream.GetUBits(kCustomDataDumpSize));
    fMap[id] = std::move(data);
  }
}

void CMModuleCustomDataDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleModuleCustomDataDump(*this);
}

void CMModuleCustomDataDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteCustomDataMapDump(file, *this);
}

// ---------------------------------------------------------- parameter focus

void CMParamFocusDump::WriteStream(CMIDIOutStream& stream) const {
  // Has no area bit or module count: the body is four plain bytes, namely response flag, context,
  // module id and parameter.
  stream.Initialize(kId, kRealTime, kMSBNotUsed);
  stream.PutUByteWithMSBZero(0);
  stream.PutUByteWithMSBZero(Utils::ContextToUByte(fContext));
  stream.PutUByteWithMSBZero(fID);
  stream.PutUByteWithMSBZero(fParam);
}

void CMParamFocusDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  // Any nonzero byte counts as a response to a request.
  fResponseToRequest = stream.GetUByte() != 0;
  fContext = Utils::UByteToContext(stream.GetUByte());
  // Keeps the low seven bits, so id and parameter end up in 0..127: 0x85 becomes 5.
  fID = stream.GetUByte() & 0x7F;
  fParam = stream.GetUByte() & 0x7F;
}

void CMParamFocusDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleParamFocusDump(*this);
}
