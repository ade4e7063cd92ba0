/*
 * Supplies patch tests with a concrete module whose overrides answer from public fields, so a test
 * arranges a state by writing fields and sees what the patch layer called by reading counters. The
 * free Add builds a module, gives it the context of the list and appends it. CArea::Add goes
 * through that function for its own list and then points the module back at the area, which is
 * what GetBkg returns. Places turns a list into one string, so order and positions are compared
 * together.
 */
#pragma once
// A small stand-in for a module of the module model, for tests of the
// patch layer: a type, connector counts, output signal kinds, a DSP cost
// and parameter values.

#include <memory>
#include <string>
#include <vector>

#include "portable/Patch/PatchAreaABC.h"
#include "portable/Patch/PatchData.h"
#include "portable/Patch/PatchLoad.h"
#include "portable/Patch/PatchModuleABC.h"
#include "portable/Utility/CustomData.h"

namespace standin {

class CModule : public CPatchModuleABC {
 public:
  CModule(unsigned char type, unsigned char id, unsigned char x = 0, unsigned char y = 0,
          unsigned char height = 1)
      : fType(type) {
    fID = id;
    fX = x;
    fY = y;
    fHeight = height;
    fName = "Mod";
    fParams.assign(fParamCount, 0);
  }

  unsigned char GetType() const override { return fType; }
  // Copies field by field into a new module that the caller must take over, so a field added to
  // the class needs a line here too. The area pointer is shared, and the three call counters start
  // again at zero.
  CPatchModuleABC* Clone() const override {
    auto* copy = new CModule(fType, fID, fX, fY, fHeight);
    copy->fContext = fContext;
    copy->fName = fName;
    copy->fInputs = fInputs;
    copy->fOutputColors = fOutputColors;
    copy->fCost = fCost;
    copy->fParamCount = fParamCount;
    copy->fParams = fParams;
    copy->fIsParamsDirty = fIsParamsDirty;
    copy->fIsNameDirty = fIsNameDirty;
    copy->fArea = fArea;
    copy->fCustomData = fCustomData;
    return copy;
  }
  const SModuleResourceSpec* GetModuleResourceSpec() const override { return &fCost; }

  unsigned char GetInputCount() const override { return fInputs; }
  unsigned char GetOutputCount() const override {
    return static_cast<unsigned char>(fOutputColors.size());
  }
  EConnectorColor GetConnectorColor(const CConnector& connector) const override {
    // Inputs, and outputs past the list, count as audio. With the default list output 2 is kLogic,
    // while output 4 falls through to kAudio.
    if (connector.fIsOutput && connector.fConnectorNo < fOutputColors.size()) {
      return fOutputColors[connector.fConnectorNo];
    }
    return kAudio;
  }
  void GetConnectorAbsCenter(const CConnectorSpec& connector, TPixel& center) const override {
    center.x = static_cast<int16_t>(GetAbsXCoord() + (connector.fIsOutput ? 240 : 10));
    // One pixel per connector number keeps the centers apart: output 3 lies 240 right and 8 down
    // from the module's position.
    center.y = static_cast<int16_t>(GetAbsYCoord() + 5 + connector.fConnectorNo);
  }
  CPnlHole* GetHole(const CConnectorSpec&) const override { return nullptr; }
  void UnRegisterConnectors(CCableDragDropManager&) override { ++fUnregisterCount; }
  CPatchAreaABC* GetBkg() const override { return fArea; }

  unsigned char GetParamCount() const override { return fParamCount; }
  CPnlControl* GetParamControl(unsigned char) const override { return nullptr; }
  void SetParam(unsigned char paramNo, TParamValue value) override {
    if (paramNo < fParams.size()) fParams[paramNo] = value;
  }
  TParamValue GetParam(unsigned char paramNo) const override {
    return paramNo < fParams.size() ? fParams[paramNo] : 0;
  }
  void SetCustomData(const CCustomData& data) override {
    fCustomData = data;
    ++fCustomDataCount;
  }
  CCustomData GetCustomData() const override { return fCustomData; }

  void SetParamCount(unsigned char count) {
    fParamCount = count;
    // Both sizes change together, because GetParamCount reports the count while SetParam and
    // GetParam check against the vector. Earlier values are lost.
    fParams.assign(count, 0);
  }

  unsigned char fType;
  unsigned char fInputs = 4;
  std::vector<EConnectorColor> fOutputColors{kAudio, kControl, kLogic, kMstSlv};
  SModuleResourceSpec fCost;
  unsigned char fParamCount = 2;
  std::vector<unsigned char> fParams;
  CPatchAreaABC* fArea = nullptr;
  CCustomData fCustomData;
  int fUnregisterCount = 0;
  int fCustomDataCount = 0;
  int fInvalidateCount = 0;

 protected:
  void InvalidatePanel() override { ++fInvalidateCount; }
};

// Appends a new stand-in module to an owning data.
inline CModule* Add(CPatchData& data, unsigned char type, unsigned char id, unsigned char x = 0,
                    unsigned char y = 0, unsigned char height = 1) {
  auto* module = new CModule(type, id, x, y, height);
  module->fContext = data.GetContext();
  data.push_back(module);
  return module;
}

// The modules of a data as "id@column,row " in list order.
inline std::string Places(const CPatchData& data) {
  // Entries end with a space, the last one too: module 1 at column 0, row 2 and module 3 at column
  // 1, row 0 give "1@0,2 3@1,0 ".
  std::string text;
  for (const CPatchModuleABC* module : data) {
    text += std::to_string(module->fID) + "@" + std::to_string(module->fX) + "," +
            std::to_string(module->fY) + " ";
  }
  return text;
}

// An area canvas that owns its data.
class CArea : public CPatchAreaABC {
 public:
  explicit CArea(EContext context) : fData(CPatchData::kDestroy, context) {}
  EContext GetContext() const override { return fData.GetContext(); }
  CPatchData& GetModuleList() override { return fData; }
  CModule* Add(unsigned char type, unsigned char id, unsigned char x = 0, unsigned char y = 0,
               unsigned char height = 1) {
    // The qualified name is needed, as the member Add hides the free function inside the class.
    CModule* module = standin::Add(fData, type, id, x, y, height);
    module->fArea = this;
    return module;
  }
  CPatchData fData;
};

}  // namespace standin
