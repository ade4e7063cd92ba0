/*
 * Gives the generic map of CPatchMapABC knob names, with the parameter as key and the knob as
 * item. Each method forwards to one base call, and the class adds no state.
 */
#pragma once
// Which parameter each of the synthesizer's 23 assignable knobs controls
// (knob numbers 0..22; 23 means none and is never stored).

#include "portable/BubbleAndMolecules/PatchMapABC.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/CheckedEnum.h"

class CKnobMap : public CPatchMapABC<CParamSpec, TKnob> {
 public:
  // CMKnobMapDump sends one entry per knob up to this count, so changing it changes the message
  // layout.
  static constexpr unsigned char kKnobCount = 23;

  bool AddKnob(const CParamSpec& param, TKnob knob) { return AddItem(param, knob); }
  bool RemoveKnob(TKnob knob) { return RemoveItem(knob); }
  bool RemoveKnob(const CParamSpec& param) { return RemoveItem(param); }
  bool FindParamFromKnob(TKnob knob, CParamSpec& param) const { return FindKeyFromItem(knob, param); }
  bool FindKnobFromParam(const CParamSpec& param, TKnob& knob) const {
    return FindItemFromKey(param, knob);
  }
  bool IsKnobUsed(TKnob knob) const { return IsItemUsed(knob); }
  bool IsParamUsed(const CParamSpec& param) const { return IsKeyUsed(param); }
};
