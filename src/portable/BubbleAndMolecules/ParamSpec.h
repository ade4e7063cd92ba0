#pragma once
// One parameter of a patch: area, module and parameter number.
//
// Keys the knob, controller, morph and hint maps, so its ordering decides
// the order of every walk over them: common area, voice area, toolbar;
// modules by rising id; parameters by rising number.
//
// Kept inline: the molecule layer below the patch embeds these values.

#include <tuple>

#include "portable/Utility/EditorEnums.h"

class CParamSpec {
 public:
  CParamSpec() : fContext(kPoly), fModuleID(0), fParamNo(0) {}
  CParamSpec(EContext context, unsigned char moduleID, unsigned char paramNo)
      : fContext(context), fModuleID(moduleID), fParamNo(paramNo) {}
  // From a panel control: the control's own spec. A template because the
  // panel toolkit lives above this layer.
  template <typename Control>
  explicit CParamSpec(const Control* control) : CParamSpec(control->GetParamSpec()) {}

  bool operator<(const CParamSpec& other) const {
    return std::tuple<unsigned, unsigned, unsigned>(fContext, fModuleID, fParamNo) <
           std::tuple<unsigned, unsigned, unsigned>(other.fContext, other.fModuleID,
                                                    other.fParamNo);
  }
  bool operator==(const CParamSpec& other) const {
    return fContext == other.fContext && fModuleID == other.fModuleID &&
           fParamNo == other.fParamNo;
  }
  bool operator!=(const CParamSpec& other) const { return !(*this == other); }

  // The first of the toolbar's four morph knobs: the focus of a new patch.
  static const CParamSpec kDefaultFocus;

  EContext fContext;
  unsigned char fModuleID;
  unsigned char fParamNo;
};

inline const CParamSpec CParamSpec::kDefaultFocus(kToolbar, 1, 0);
