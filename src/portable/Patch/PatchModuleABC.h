#pragma once
// What the patch document needs of a module and its panel.
//
// Modules and their panels are built by the module model and the panel
// toolkit, which sit above the patch layer; they fill this in. The fields
// are the panel's and module's own (the module molecules read them
// directly), the operations what the area data, drop placement and DSP
// load call.

#include <cstdint>
#include <string>

#include "portable/Patch/AreaRect.h"
#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

struct SModuleResourceSpec;
class CCustomData;
class CPnlControl;
class CCableDragDropManager;
class CPnlHole;
class CPatchAreaABC;

// The kind of signal a connector carries, fixed per connector class.
enum EConnectorColor : unsigned char { kLogic = 0, kAudio = 1, kControl = 2, kMstSlv = 3 };

class CPatchModuleABC {
 public:
  // The grid of an area: a column is 256 pixels wide, a row 15 high.
  static constexpr int32_t kWidthQuant = 256;
  static constexpr int32_t kHeightQuant = 15;
  // Names are cut to this many characters.
  static constexpr std::size_t kMaxNameLength = 16;

  CPatchModuleABC() = default;
  CPatchModuleABC(const CPatchModuleABC&) = delete;
  CPatchModuleABC& operator=(const CPatchModuleABC&) = delete;
  virtual ~CPatchModuleABC() = default;

  // The module type's id.
  virtual unsigned char GetType() const = 0;
  // A new module of the same type that takes over id, place, context,
  // name, parameter values and custom data; owned by the caller.
  virtual CPatchModuleABC* Clone() const = 0;
  // The DSP cost of the module's type; never null.
  virtual const SModuleResourceSpec* GetModuleResourceSpec() const = 0;

  // Connectors: the counts of inputs and outputs, and the kind of signal
  // of one that exists.
  virtual unsigned char GetInputCount() const = 0;
  virtual unsigned char GetOutputCount() const = 0;
  virtual EConnectorColor GetConnectorColor(const CConnector& connector) const = 0;
  virtual CPnlHole* GetHole(const CConnectorSpec& connector) const = 0;
  virtual void GetConnectorAbsCenter(const CConnectorSpec& connector, TPixel& center) const = 0;
  virtual void UnRegisterConnectors(CCableDragDropManager& manager) = 0;

  // Parameters, numbered from 0: the walk over their controls.
  virtual unsigned char GetParamCount() const = 0;
  virtual CPnlControl* GetParamControl(unsigned char paramNo) const = 0;
  virtual void SetParam(unsigned char paramNo, TParamValue value) = 0;
  // The current value of an existing parameter.
  virtual TParamValue GetParam(unsigned char paramNo) const = 0;
  virtual void SetCustomData(const CCustomData& data) = 0;
  // The module's custom bytes, for the molecules that re-create it.
  virtual CCustomData GetCustomData() const = 0;

  // The panel: place, name, colour, A/B code, selection. Each setter
  // redraws the panel when the value changed.
  void SetQuantPos(unsigned char column, unsigned char row) {
    fX = column;
    fY = row;
  }
  void SetName(const std::string& name) {
    std::string cut = name.substr(0, kMaxNameLength);
    if (cut == fName) return;
    fName = cut;
    InvalidatePanel();
  }
  void SetColor(EModuleColor color) {
    if (color == fColor) return;
    fColor = color;
    InvalidatePanel();
  }
  void SetABCode(EModuleABCode code) {
    if (code == fCodeState) return;
    fCodeState = code;
    InvalidatePanel();
  }
  virtual void SetSelectedAndInvalidate(bool selected) { fIsSelected = selected; }
  // The area that shows the panel, or null.
  virtual CPatchAreaABC* GetBkg() const = 0;

  int32_t GetAbsXCoord() const { return int32_t{fX} * kWidthQuant; }
  int32_t GetAbsYCoord() const { return int32_t{fY} * kHeightQuant; }
  SAreaRect GetAbsRect() const {
    SAreaRect rect;
    rect.fLeft = GetAbsXCoord();
    rect.fTop = GetAbsYCoord();
    rect.fRight = rect.fLeft + kWidthQuant;
    rect.fBottom = rect.fTop + int32_t{fHeight} * kHeightQuant;
    return rect;
  }

  // Panel fields.
  unsigned char fX = 0;
  unsigned char fY = 0;
  unsigned char fHeight = 1;
  unsigned char fID = 0;
  EContext fContext = kPoly;
  std::string fName;
  EModuleColor fColor = kModuleColorNone;
  EModuleABCode fCodeState = kABCodeNormal;
  bool fIsSelected = false;
  // Module fields: the synthesizer has not yet told these.
  bool fIsParamsDirty = false;
  bool fIsNameDirty = false;

 protected:
  // Marks the panel for redrawing.
  virtual void InvalidatePanel() {}
};
