/*
 * Puts controller names on the general patch map, with the parameter as key and the controller
 * number as item; the work is done in CPatchMapABC.
 */
#pragma once
// Which parameter each incoming MIDI controller controls (controllers
// 0..120; 121 means none and is never stored).

#include "portable/BubbleAndMolecules/PatchMapABC.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"

class CCtrlMap : public CPatchMapABC<CParamSpec, TMIDICtrlNumber> {
 public:
  bool AddCtrl(const CParamSpec& param, TMIDICtrlNumber ctrl) { return AddItem(param, ctrl); }
  // The argument type picks the side to search: a number removes by item, a CParamSpec by key.
  bool RemoveCtrl(TMIDICtrlNumber ctrl) { return RemoveItem(ctrl); }
  bool RemoveCtrl(const CParamSpec& param) { return RemoveItem(param); }
  bool FindParamFromCtrl(TMIDICtrlNumber ctrl, CParamSpec& param) const {
    return FindKeyFromItem(ctrl, param);
  }
  bool FindCtrlFromParam(const CParamSpec& param, TMIDICtrlNumber& ctrl) const {
    return FindItemFromKey(param, ctrl);
  }
  bool IsCtrlUsed(TMIDICtrlNumber ctrl) const { return IsItemUsed(ctrl); }
};
