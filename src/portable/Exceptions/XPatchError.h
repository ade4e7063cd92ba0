#pragma once
// Validation errors found while a dump or edit is applied to a patch.
//
// A dump handler catches the error of each item, counts it in one
// accumulating XPatchError of its dump kind (keeping the first message)
// and throws the accumulator at the end. An error thrown on its own counts
// as one error and carries its own text, so the patch's bubble input never
// loses it.

#include <cstdint>
#include <string>

class XPatchError {
 public:
  enum EDumpType : unsigned char {
    kPatchHeaderDump = 0,
    kPatchNameDump = 1,
    kModuleDump = 2,
    kCableDump = 3,
    kKnobMapDump = 4,
    kCtrlMapDump = 5,
    kMorphMapDump = 6,
    kModuleNameDump = 7,
    kModuleParamDump = 8,
    kCustomDataDump = 9,
    kFocusDump = 10,
    kParamFocusDump = 11,
    kUndefinedDump = 12
  };

  // An accumulator for the handler of `dump`: no errors yet.
  explicit XPatchError(EDumpType dump = kUndefinedDump);
  virtual ~XPatchError();
  XPatchError(const XPatchError&) = default;
  XPatchError& operator=(const XPatchError&) = default;

  virtual std::string GetErrorString() const;
  virtual const char* GetTypeChain() const { return "!XPatchError!!"; }

  // Counts `other` as one more error; the first keeps its text. Returns
  // the count before.
  uint16_t AccumErrorMessage(XPatchError& other);
  std::string& GetErrorMessage() { return fMsg; }
  void DebugPrintDumpType() const;

  uint16_t fAccumErrors;
  EDumpType fDump;
  std::string fMsg;

 protected:
  // For a kind thrown on its own: one error with its own text.
  void CountAsSingleError() {
    fAccumErrors = 1;
    fMsg = GetErrorString();
  }
};

class XPDontExist : public XPatchError {
 public:
  enum EDontExist : unsigned char { kModule = 0, kParam = 1, kConnector = 2, kCable = 3 };
  explicit XPDontExist(EDontExist type);
  std::string GetErrorString() const override;
  const char* GetTypeChain() const override { return "!XPatchError!!XPDontExist!!"; }
  EDontExist fType;
};

class XPOutOfRange : public XPatchError {
 public:
  enum EOutOfRange : unsigned char {
    kParamValue = 0,
    kMorphDelta = 1,
    kMorphGroup = 2,
    kMIDICtrl = 3,
    kKnob = 4,
    kKeyboardAssign = 5,
    kContext = 6,
    kModuleType = 7,
    kName = 8,
    kModulePosition = 9,
    kModuleColor = 10
  };
  explicit XPOutOfRange(EOutOfRange type);
  std::string GetErrorString() const override;
  const char* GetTypeChain() const override { return "!XPatchError!!XPOutOfRange!!"; }
  EOutOfRange fType;
};

class XPDoubleAssignment : public XPatchError {
 public:
  enum EDoubleAssignment : unsigned char {
    kParamToMIDICtrl = 0,
    kParamToKnob = 1,
    kParamToMorph = 2,
    kMIDICtrlToParam = 3,
    kKnobToParam = 4,
    kModuleID = 5
  };
  explicit XPDoubleAssignment(EDoubleAssignment type);
  std::string GetErrorString() const override;
  const char* GetTypeChain() const override { return "!XPatchError!!XPDoubleAssignment!!"; }
  EDoubleAssignment fType;
};

class XPIncompleteData : public XPatchError {
 public:
  enum EIncompleteData : unsigned char { kCustom = 0, kParam = 1 };
  explicit XPIncompleteData(EIncompleteData type);
  std::string GetErrorString() const override;
  const char* GetTypeChain() const override { return "!XPatchError!!XPIncompleteData!!"; }
  EIncompleteData fType;
};

class XPToMany : public XPatchError {
 public:
  enum EToMany : unsigned char { kModules = 0, kMorphs = 1 };
  explicit XPToMany(EToMany type);
  std::string GetErrorString() const override;
  const char* GetTypeChain() const override { return "!XPatchError!!XPToMany!!"; }
  EToMany fType;
};

class XPMapError : public XPatchError {
 public:
  enum EMapError : unsigned char { kMorphMap = 0, kCtrlMap = 1, kKnobMap = 2, kPatchHeader = 3 };
  explicit XPMapError(EMapError type);
  std::string GetErrorString() const override;
  const char* GetTypeChain() const override { return "!XPatchError!!XPMapError!!"; }
  EMapError fType;
};
