#pragma once
// The modules of a patch area as four dumps (modules, parameter values,
// names, custom data), each with its request, and the parameter focus.
//
// The dumps travel both ways and are sections of the patch file. They are
// built from an area, from a set of modules, from one module, or empty and
// then filled by a reader.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "portable/BubbleAndMolecules/EmptyBodyMolecule.h"
#include "portable/BubbleAndMolecules/MoleculeAreaRequestABC.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/CustomData.h"

class CModule;
class CPatchBackground;
class CPatchData;

// Type, id and position of every module of an area, in module-list order.
class CMModuleDump : public CMolecule {
 public:
  static constexpr unsigned char kId = 74;

  class CModuleDumpItem {
   public:
    unsigned char fType = 0;
    unsigned char fID = 0;
    unsigned char fXPos = 0;
    unsigned char fYPos = 0;
    // Not sent: a dump read from a message has none and normal.
    EModuleColor fColor = kModuleColorNone;
    EModuleABCode fCodeState = kABCodeNormal;
  };

  CMModuleDump() : fContext(kPoly) {}
  // Every module of the area; defined by the patch layer.
  explicit CMModuleDump(CPatchBackground* area);

  void ModuleListPushBack(const CModuleDumpItem& item) { fList.push_back(item); }

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  EContext fContext;
  std::list<CModuleDumpItem> fList;
};

// The parameter values of modules, by ascending module id. Each value takes
// as many bits as the largest value of its parameter needs, so reading and
// writing need the module types' layouts (CModuleParamLayoutInterface).
class CMModuleParamDump : public CMolecule {
 public:
  static constexpr unsigned char kId = 77;

  using TParamList = std::list<TParamValue>;

  CMModuleParamDump() : fContext(kPoly) {}
  // Defined by the patch and module layers, which know areas and modules.
  explicit CMModuleParamDump(const CPatchBackground* area);
  explicit CMModuleParamDump(const CPatchData* data);
  explicit CMModuleParamDump(const CModule* module);
  void ReadInSelection(const CPatchData* data);
  void ReadInModule(const CModule* module);

  // Enters a list and its type under the id and takes the list over; an
  // id already present is reported and keeps its list (the new one is
  // deleted).
  void AddParam(unsigned char id, TParamList* list, unsigned char type);

  // Bits of a value whose largest value is `max` (1..127).
  static unsigned char GetNrOfBits(unsigned char max);

  // Throws XMMalformedMolecule, before writing anything, when a module's
  // type is unknown or its values do not match the type.
  void WriteStream(CMIDIOutStream& stream) const override;
  // Throws XMMalformedMolecule when the dump names a type that is not
  // known: the rest cannot be taken apart.
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  EContext fContext;
  // Both maps hold the same ids.
  std::map<unsigned char, std::unique_ptr<TParamList>> fParamMap;
  std::map<unsigned char, unsigned char> fTypeMap;
};

// Module names by ascending id.
class CMModuleNameDump : public CMolecule {
 public:
  static constexpr unsigned char kId = 90;

  CMModuleNameDump() : fContext(kPoly) {}
  // Defined by the patch layer.
  explicit CMModuleNameDump(CPatchBackground* area);
  explicit CMModuleNameDump(CPatchData* data);
  void ReadFromModuleList(CPatchData* data);

  void AddName(unsigned char id, const std::string& name) { fMap[id] = name; }

  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  EContext fContext;
  std::map<unsigned char, std::string> fMap;
};

// The custom bytes of the modules that have any, by ascending id.
class CMModuleCustomDataDump : public CMolecule {
 public:
  static constexpr unsigned char kId = 91;
  // The byte count of one module is one byte.
  static constexpr std::size_t kMaxBytes = 255;

  CMModuleCustomDataDump() : fContext(kPoly) {}
  // Defined by the patch layer.
  explicit CMModuleCustomDataDump(CPatchBackground* area);
  explicit CMModuleCustomDataDump(CPatchData* data);
  void ReadFromModuleList(CPatchData* data);

  // Takes the data over; replaces what the id held.
  void AddCustomData(unsigned char id, CCustomData* data) { fMap[id].reset(data); }

  // Throws XMMalformedMolecule, before writing anything, for a module of
  // more bytes than its count field holds.
  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  EContext fContext;
  std::map<unsigned char, std::unique_ptr<CCustomData>> fMap;
};

// Requests for the four dumps: one byte, the area.
class CMModuleRequest : public TMAreaRequest<75> {
 public:
  using TMAreaRequest::TMAreaRequest;
};

// The module id is accepted from the caller but does not travel.
class CMModuleParamRequest : public TMAreaRequest<76> {
 public:
  using TMAreaRequest::TMAreaRequest;
  CMModuleParamRequest(EContext context, unsigned char /*moduleID*/) : TMAreaRequest(context) {}
};

// The module id is accepted from the caller but does not travel.
class CMModuleNameRequest : public TMAreaRequest<78> {
 public:
  using TMAreaRequest::TMAreaRequest;
  CMModuleNameRequest(EContext context, unsigned char /*moduleID*/) : TMAreaRequest(context) {}
};

class CMModuleCustomDataRequest : public TMAreaRequest<79> {
 public:
  using TMAreaRequest::TMAreaRequest;
};

// The parameter the user works on: sent by the editor in real time, and by
// the synthesizer when its focus moves.
class CMParamFocusDump : public CMolecule {
 public:
  static constexpr unsigned char kId = 47;

  CMParamFocusDump() : fResponseToRequest(false), fContext(kPoly), fID(0), fParam(0) {}
  explicit CMParamFocusDump(const CParamSpec& spec)
      : CMParamFocusDump(spec.fContext, spec.fModuleID, spec.fParamNo) {}
  CMParamFocusDump(EContext context, unsigned char id, unsigned char param)
      : fResponseToRequest(false), fContext(context), fID(id), fParam(param) {}

  // The editor always sends the response flag as 0.
  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  bool fResponseToRequest;
  EContext fContext;
  unsigned char fID;
  unsigned char fParam;
};

// Asks for the synthesizer's parameter focus; no body.
class CMParamFocusRequest final : public TEmptyBodyMolecule<46, CMolecule::kRequest> {};

using CMBModuleDump = TMoleculeBuilder<CMModuleDump, CMModuleDump::kId, CMoleculeBuilder::kPatch>;
using CMBModuleParamDump =
    TMoleculeBuilder<CMModuleParamDump, CMModuleParamDump::kId, CMoleculeBuilder::kPatch>;
using CMBModuleNameDump =
    TMoleculeBuilder<CMModuleNameDump, CMModuleNameDump::kId, CMoleculeBuilder::kPatch>;
using CMBModuleCustomDataDump =
    TMoleculeBuilder<CMModuleCustomDataDump, CMModuleCustomDataDump::kId, CMoleculeBuilder::kPatch>;
using CMBParamFocusDump =
    TMoleculeBuilder<CMParamFocusDump, CMParamFocusDump::kId, CMoleculeBuilder::kPatch>;
