#pragma once
// Helpers of the molecule tests: writing and reading bodies, a plain bit
// reader that decodes bodies independently of the editor's streams,
// recording receivers, a small module type table for the parameter dump,
// and one sample molecule of every kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"

namespace moltest {

using Bytes = std::vector<unsigned char>;

// Room for the largest body any kind writes.
constexpr uint32_t kWriteBufferSize = 8192;

// A written body (id byte included) and what its writer declared.
struct SWritten {
  Bytes fBody;
  bool fRealTime = false;
  bool fRequest = false;
  bool fCoded = false;
};

inline SWritten Write(const CMolecule& molecule) {
  Bytes buffer(kWriteBufferSize, 0);
  CMIDIOutStream stream(kWriteBufferSize, buffer.data());
  molecule.WriteStream(stream);
  SWritten written;
  written.fBody.assign(buffer.begin(), buffer.begin() + stream.GetUsedBytes());
  written.fRealTime = stream.IsRealTime();
  written.fRequest = stream.IsRequest();
  written.fCoded = stream.Need8To7Conversion();
  return written;
}

inline Bytes Body(const CMolecule& molecule) { return Write(molecule).fBody; }

// Reads `body` as the bubble port does: the stream reaches to the end of
// the unpacked data, one trailing byte past the payload. The buffer is a
// heap block of exactly that size. Returns the bytes the molecule used.
inline uint32_t ReadInto(CMolecule& molecule, const Bytes& body, unsigned char trailing = 0xF7) {
  const std::size_t size = body.size() + 1;
  std::unique_ptr<unsigned char[]> data(new unsigned char[size]);
  std::copy(body.begin(), body.end(), data.get());
  data[body.size()] = trailing;
  CMIDIInStream stream(uint32_t(size), data.get());
  molecule.ReadStream(stream);
  return stream.GetUsedBytes();
}

template <class TMolecule>
std::unique_ptr<TMolecule> Read(const Bytes& body) {
  auto molecule = std::make_unique<TMolecule>();
  EXPECT_EQ(body.size(), ReadInto(*molecule, body)) << "bytes used";
  return molecule;
}

// Bytes from a text of bits ("1 0000001 ..."; spaces ignored), the last
// byte filled with zero bits.
inline Bytes BitsToBytes(const std::string& bits) {
  Bytes bytes;
  int used = 8;
  for (const char c : bits) {
    if (c != '0' && c != '1') continue;
    if (used == 8) {
      bytes.push_back(0);
      used = 0;
    }
    if (c == '1') bytes.back() |= static_cast<unsigned char>(0x80u >> used);
    ++used;
  }
  return bytes;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Takes a body apart field by field as the protocol describes it, without
// the editor's streams. Reading past the body fails the test and gives 0.
class CBitReader {
 public:
  explicit CBitReader(const Bytes& body) : fBody(body) {}

  unsigned Bits(unsigned width) {
    unsigned value = 0;
    for (unsigned k = 0; k < width; ++k) {
      if (fPosition / 8 >= fBody.size()) {
        ADD_FAILURE() << "decoder ran past the body";
        return 0;
      }
      value = (value << 1) | ((fBody[fPosition / 8] >> (7 - fPosition % 8)) & 1u);
      ++fPosition;
    }
    return value;
  }
  bool Bit() { return Bits(1) != 0; }
  unsigned Byte() {
    fPosition = (fPosition + 7) / 8 * 8;
    return Bits(8);
  }
  // Up to 16 characters, ending at a zero byte (consumed).
  std::string Name() {
    std::string text;
    for (int i = 0; i < 16; ++i) {
      const unsigned c = Byte();
      if (c == 0) break;
      text.push_back(static_cast<char>(c));
    }
    return text;
  }
  // Every byte of the body was taken.
  bool AtEnd() const { return (fPosition + 7) / 8 == fBody.size(); }

 private:
  const Bytes& fBody;
  std::size_t fPosition = 0;
};

// Receivers that record which handler each molecule calls, installed while
// they live. The molecules pass the receiver through untouched, so a stand
// in of any address does for it.
struct SCall {
  std::string fHandler;
  const void* fMolecule;  // the address of the whole molecule
};

template <class TReceiver>
TReceiver& StandIn() {
  static long storage[4];
  return *reinterpret_cast<TReceiver*>(storage);
}

#define MOLTEST_RECORD(Prefix, Name, Class, Receiver)                          \
  void Prefix##Name(Receiver&, const Class& molecule) override {              \
    fCalls.push_back({#Prefix #Name, static_cast<const void*>(&molecule)});   \
  }

class CRecordingPatch : public CPatchMoleculeHandlerABC {
 public:
  CRecordingPatch() { Install(this); }
  ~CRecordingPatch() override { Install(nullptr); }
  CRecordingPatch(const CRecordingPatch&) = delete;
  CRecordingPatch& operator=(const CRecordingPatch&) = delete;

  MOLTEST_RECORD(Handle, KnobMapDump, CMKnobMapDump, CPatch)
  MOLTEST_RECORD(Handle, CtrlMapDump, CMCtrlMapDump, CPatch)
  MOLTEST_RECORD(Handle, MorphMapDump, CMMorphMapDump, CPatch)
  MOLTEST_RECORD(Handle, PatchHeaderDump, CMPatchHeaderDump, CPatch)
  MOLTEST_RECORD(Handle, PatchNameDump, CMPatchNameDump, CPatch)
  MOLTEST_RECORD(Handle, CurrentNotesDump, CMCurrentNotesDump, CPatch)
  MOLTEST_RECORD(Handle, CableConnect, CMCableConnect, CPatch)
  MOLTEST_RECORD(Handle, CableDelete, CMCableDelete, CPatch)
  MOLTEST_RECORD(Handle, CableRecolor, CMCableRecolor, CPatch)
  MOLTEST_RECORD(Handle, CableDump, CMCableDump, CPatch)
  MOLTEST_RECORD(Handle, ModuleNew, CMModuleNew, CPatch)
  MOLTEST_RECORD(Handle, ModuleMove, CMModuleMove, CPatch)
  MOLTEST_RECORD(Handle, ModuleDelete, CMModuleDelete, CPatch)
  MOLTEST_RECORD(Handle, ModuleName, CMModuleName, CPatch)
  MOLTEST_RECORD(Handle, ModuleRecolor, CMModuleRecolor, CPatch)
  MOLTEST_RECORD(Handle, ModuleABCode, CMModuleABCode, CPatch)
  MOLTEST_RECORD(Handle, ModuleDump, CMModuleDump, CPatch)
  MOLTEST_RECORD(Handle, ModuleParamDump, CMModuleParamDump, CPatch)
  MOLTEST_RECORD(Handle, ModuleNameDump, CMModuleNameDump, CPatch)
  MOLTEST_RECORD(Handle, ModuleCustomDataDump, CMModuleCustomDataDump, CPatch)
  MOLTEST_RECORD(Handle, ParamFocusDump, CMParamFocusDump, CPatch)
  MOLTEST_RECORD(Handle, ParamChange, CMParamChange, CPatch)
  MOLTEST_RECORD(Handle, MorphChange, CMMorphChange, CPatch)
  MOLTEST_RECORD(Handle, CustomData, CMCustomData, CPatch)
  MOLTEST_RECORD(Handle, KnobAssign, CMKnobAssign, CPatch)
  MOLTEST_RECORD(Handle, KnobDeassign, CMKnobDeassign, CPatch)
  MOLTEST_RECORD(Handle, CtrlAssign, CMCtrlAssign, CPatch)
  MOLTEST_RECORD(Handle, CtrlDeassign, CMCtrlDeassign, CPatch)
  MOLTEST_RECORD(Handle, MorphAssign, CMMorphAssign, CPatch)
  MOLTEST_RECORD(Handle, MorphKeyboardAssign, CMMorphKeyboardAssign, CPatch)

  std::vector<SCall> fCalls;
};

class CRecordingFile : public CFileMoleculeHandlerABC {
 public:
  CRecordingFile() { Install(this); }
  ~CRecordingFile() override { Install(nullptr); }
  CRecordingFile(const CRecordingFile&) = delete;
  CRecordingFile& operator=(const CRecordingFile&) = delete;

  MOLTEST_RECORD(Write, KnobDump, CMKnobMapDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CtrlDump, CMCtrlMapDump, CPatchFilePort)
  MOLTEST_RECORD(Write, MorphDump, CMMorphMapDump, CPatchFilePort)
  MOLTEST_RECORD(Write, HeaderDump, CMPatchHeaderDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CurrentNotesDump, CMCurrentNotesDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CableDump, CMCableDump, CPatchFilePort)
  MOLTEST_RECORD(Write, ModuleDump, CMModuleDump, CPatchFilePort)
  MOLTEST_RECORD(Write, ParameterDump, CMModuleParamDump, CPatchFilePort)
  MOLTEST_RECORD(Write, NameDump, CMModuleNameDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CustomDataMapDump, CMModuleCustomDataDump, CPatchFilePort)

  std::vector<SCall> fCalls;
};

#undef MOLTEST_RECORD

// A small module type table, installed while it lives. Each type lists the
// largest value of each of its parameters.
class CTestParamLayout : public CModuleParamLayoutInterface {
 public:
  CTestParamLayout() : fOuter(gLayout) {
    fMaxima[1] = {};                   // a type without parameters
    fMaxima[7] = {1, 127, 3};          // a switch, a knob, four choices
    fMaxima[9] = {2, 4, 7, 8, 15, 16, 31, 32, 63, 64};
    fMaxima[127] = {127, 1};           // the highest type id
    gLayout = this;
  }
  ~CTestParamLayout() override { gLayout = fOuter; }
  CTestParamLayout(const CTestParamLayout&) = delete;
  CTestParamLayout& operator=(const CTestParamLayout&) = delete;

  bool IsTypeRegistered(unsigned char type) const override { return fMaxima.count(type) != 0; }
  unsigned char GetParamCount(unsigned char type) const override {
    return static_cast<unsigned char>(fMaxima.at(type).size());
  }
  TParamValue GetMaxParamValue(unsigned char type, unsigned char index) const override {
    return fMaxima.at(type).at(index);
  }

  std::map<unsigned char, std::vector<unsigned char>> fMaxima;

 private:
  const CModuleParamLayoutInterface* fOuter;
};

inline CMModuleParamDump::TParamList* Values(std::initializer_list<unsigned char> values) {
  auto* list = new CMModuleParamDump::TParamList;
  for (const unsigned char v : values) list->push_back(v);
  return list;
}

inline CCustomData Custom(std::initializer_list<unsigned char> bytes) {
  CCustomData data;
  for (const unsigned char b : bytes) data.WriteCustomData(b);
  return data;
}

// One molecule of a kind, filled with values off the defaults, and the
// handlers it calls when applied (empty when it is not applied there).
struct SKindSample {
  unsigned char fId;
  const char* fClassName;
  std::function<std::unique_ptr<CMolecule>()> fMake;
  std::type_index fType;
  const char* fPatchHandler;
  const char* fFileHandler;
};

template <class TMolecule>
SKindSample Sample(const char* className, std::function<std::unique_ptr<CMolecule>()> make,
                   const char* patchHandler, const char* fileHandler = "") {
  return {TMolecule::kId, className, std::move(make), std::type_index(typeid(TMolecule)), patchHandler,
          fileHandler};
}

template <class TMolecule, class... TArgs>
std::function<std::unique_ptr<CMolecule>()> Make(TArgs... args) {
  return [=] { return std::unique_ptr<CMolecule>(new TMolecule(args...)); };
}

// The kinds built so far. Kinds built elsewhere add their rows here.
inline const std::vector<SKindSample>& KindSamples() {
  static const CConnector kOut52(5, 2, true), kIn70(7, 0, false);
  static const std::vector<SKindSample> samples = {
      // Cables.
      Sample<CMCableConnect>("CMCableConnect",
                             Make<CMCableConnect>(kPoly, kOut52, kIn70, kCableColorControl, CMCableABC::kAction),
                             "HandleCableConnect"),
      Sample<CMCableDelete>("CMCableDelete", Make<CMCableDelete>(kPoly, kOut52, kIn70, CMCableABC::kDump),
                            "HandleCableDelete"),
      Sample<CMCableRecolor>("CMCableRecolor", Make<CMCableRecolor>(kMono, kOut52, kIn70, kCableColorUser2),
                             "HandleCableRecolor"),
      Sample<CMCableDump>("CMCableDump",
                          [] {
                            auto dump = std::make_unique<CMCableDump>();
                            dump->fContext = kMono;
                            dump->CableListPushBack(CCableSegmentSpec(kIn70, kOut52, kCableColorLogic));
                            dump->CableListPushBack(
                                CCableSegmentSpec(CConnector(127, 63, true), CConnector(0, 0, false),
                                                  kCableColorNoSignal));
                            return std::unique_ptr<CMolecule>(std::move(dump));
                          },
                          "HandleCableDump", "WriteCableDump"),
      Sample<CMCableRequest>("CMCableRequest", Make<CMCableRequest>(kMono, uint16_t(300)), ""),
      // Module edits.
      Sample<CMModuleNew>("CMModuleNew",
                          [] {
                            auto m = std::make_unique<CMModuleNew>();
                            m->fType = 7;
                            m->fID = 3;
                            m->fXPos = 2;
                            m->fYPos = 10;
                            m->fColor = kModuleColorRed;
                            m->fName = "OSC A";
                            return std::unique_ptr<CMolecule>(std::move(m));
                          },
                          "HandleModuleNew"),
      Sample<CMModuleMove>("CMModuleMove",
                           [] {
                             auto m = std::make_unique<CMModuleMove>();
                             m->fContext = kMono;
                             m->fID = 3;
                             m->fYPos = 5;
                             return std::unique_ptr<CMolecule>(std::move(m));
                           },
                           "HandleModuleMove"),
      Sample<CMModuleDelete>("CMModuleDelete", Make<CMModuleDelete>(), "HandleModuleDelete"),
      Sample<CMModuleName>("CMModuleName", Make<CMModuleName>(kMono, (unsigned char)12, std::string("Filter")),
                           "HandleModuleName"),
      Sample<CMModuleRecolor>("CMModuleRecolor",
                              Make<CMModuleRecolor>(kPoly, (unsigned char)4, kModuleColorYellow),
                              "HandleModuleRecolor"),
      Sample<CMModuleABCode>("CMModuleABCode", Make<CMModuleABCode>(kPoly, (unsigned char)4, kABCodeForceB2A),
                             "HandleModuleABCode"),
      // Module dumps.
      Sample<CMModuleDump>("CMModuleDump",
                           [] {
                             auto dump = std::make_unique<CMModuleDump>();
                             dump->ModuleListPushBack({7, 1, 2, 3, kModuleColorNone, kABCodeNormal});
                             dump->ModuleListPushBack({127, 127, 127, 127, kModuleColorNone, kABCodeNormal});
                             return std::unique_ptr<CMolecule>(std::move(dump));
                           },
                           "HandleModuleDump", "WriteModuleDump"),
      Sample<CMModuleRequest>("CMModuleRequest", Make<CMModuleRequest>(kPoly), ""),
      Sample<CMModuleParamRequest>("CMModuleParamRequest",
                                   Make<CMModuleParamRequest>(kMono, (unsigned char)9), ""),
      Sample<CMModuleParamDump>("CMModuleParamDump",
                                [] {
                                  auto dump = std::make_unique<CMModuleParamDump>();
                                  dump->AddParam(4, Values({1, 100, 2}), 7);
                                  dump->AddParam(9, Values({127, 0}), 127);
                                  return std::unique_ptr<CMolecule>(std::move(dump));
                                },
                                "HandleModuleParamDump", "WriteParameterDump"),
      Sample<CMModuleNameRequest>("CMModuleNameRequest", Make<CMModuleNameRequest>(kPoly, (unsigned char)3),
                                  ""),
      Sample<CMModuleCustomDataRequest>("CMModuleCustomDataRequest",
                                        Make<CMModuleCustomDataRequest>(kMono), ""),
      Sample<CMModuleNameDump>("CMModuleNameDump",
                               [] {
                                 auto dump = std::make_unique<CMModuleNameDump>();
                                 dump->AddName(12, "Filter");
                                 dump->AddName(3, "");
                                 return std::unique_ptr<CMolecule>(std::move(dump));
                               },
                               "HandleModuleNameDump", "WriteNameDump"),
      Sample<CMModuleCustomDataDump>("CMModuleCustomDataDump",
                                     [] {
                                       auto dump = std::make_unique<CMModuleCustomDataDump>();
                                       dump->AddCustomData(5, new CCustomData(Custom({0xFF, 0x80})));
                                       return std::unique_ptr<CMolecule>(std::move(dump));
                                     },
                                     "HandleModuleCustomDataDump", "WriteCustomDataMapDump"),
      Sample<CMParamFocusDump>("CMParamFocusDump", Make<CMParamFocusDump>(CParamSpec(kPoly, 9, 3)),
                               "HandleParamFocusDump"),
      Sample<CMParamFocusRequest>("CMParamFocusRequest", Make<CMParamFocusRequest>(), ""),
      // Panel edits.
      Sample<CMParamChange>("CMParamChange",
                            Make<CMParamChange>(kToolbar, (unsigned char)1, (unsigned char)3, TParamValue(99)),
                            "HandleParamChange"),
      Sample<CMMorphChange>("CMMorphChange",
                            Make<CMMorphChange>(kPoly, (unsigned char)8, (unsigned char)2, int8_t(-5)),
                            "HandleMorphChange"),
      Sample<CMCustomData>("CMCustomData", Make<CMCustomData>(kPoly, (unsigned char)6, Custom({0xF0, 0x01})),
                           "HandleCustomData"),
      Sample<CMKnobAssign>("CMKnobAssign", Make<CMKnobAssign>(CParamSpec(kPoly, 5, 2), TKnob(3)),
                           "HandleKnobAssign"),
      Sample<CMKnobDeassign>("CMKnobDeassign", Make<CMKnobDeassign>(TKnob(22)), "HandleKnobDeassign"),
      Sample<CMCtrlAssign>("CMCtrlAssign", Make<CMCtrlAssign>(CParamSpec(kMono, 4, 1), TMIDICtrlNumber(7)),
                           "HandleCtrlAssign"),
      Sample<CMCtrlDeassign>("CMCtrlDeassign", Make<CMCtrlDeassign>(TMIDICtrlNumber(7)), "HandleCtrlDeassign"),
      Sample<CMMorphAssign>("CMMorphAssign",
                            Make<CMMorphAssign>(CParamSpec(kPoly, 2, 1), TMorphGroup(3), int8_t(-100),
                                                CMMorphAssign::kAction),
                            "HandleMorphAssign"),
      Sample<CMMorphKeyboardAssign>("CMMorphKeyboardAssign",
                                    Make<CMMorphKeyboardAssign>(TMorphGroup(2), kNote),
                                    "HandleMorphKeyboardAssign"),
  };
  return samples;
}

inline const SKindSample* FindSample(unsigned id) {
  for (const SKindSample& sample : KindSamples()) {
    if (sample.fId == id) return &sample;
  }
  return nullptr;
}

// Ids of kinds whose classes are built on another branch; their rows join
// KindSamples when the branches meet, and the id leaves this list.
inline const std::vector<unsigned char>& KindsBuiltElsewhere() {
  static const std::vector<unsigned char> ids = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 19,
                                                 20, 21, 22, 23, 24, 32, 33, 39, 40, 53, 54, 55, 56,
                                                 85, 86, 96, 97, 98, 99, 101, 102, 104, 105, 112};
  return ids;
}

inline bool IsBuiltElsewhere(unsigned id) {
  const auto& ids = KindsBuiltElsewhere();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace moltest
