#pragma once
// The hint operations of a patch canvas, which module panels and the patch
// call, and the hint overlays of the patch window's keys. The canvas owns
// one of these and forwards to it; the hints are drawn on the canvas's
// area view.

#include <string>

#include "portable/Cables/ParameterHintList.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"

class CModule;
class CPatchBackground;
class CScrollViewEx;

class CPatchBackgroundHints {
 public:
  explicit CPatchBackgroundHints(CPatchBackground& canvas);

  // Panel and patch callers, by module id and parameter number.
  void InsertDelayedParamHint(unsigned char moduleID, unsigned char paramNo);
  void InsertStaticParamHint(unsigned char moduleID, unsigned char paramNo);
  void ConvertToTimeoutParamHint(unsigned char moduleID, unsigned char paramNo);
  void UpdateParamHint(unsigned char moduleID, unsigned char paramNo);
  void RemoveParamHint(unsigned char moduleID, unsigned char paramNo);
  void InsertTimeoutHint(const std::string& text, short x, short y, const CParamSpec& key);
  void BringDownHintViews();

  // Overlays: a static hint on every parameter of the kind, drawn at once.
  void HintViewParamValues();
  void HintViewParamControllerValue();
  void HintViewParamMorphValues();
  void HintViewParamMorphGroupes();
  void HintViewKnobAssignment();
  void HintViewMIDICtrlAssignment();

  // Ends the canvas's drags, then draws every hint on the area view now.
  void DrawHints();

  CHintViewList& GetList() { return fList; }

 private:
  CScrollViewEx* View() const;
  bool HasWindow() const;
  CModule* ModuleOrAssert(unsigned char moduleID, int line) const;
  // The module's value text with morph, at its hint point in view
  // coordinates; false when the module may not show it.
  bool ParamHint(CModule& module, unsigned char paramNo, std::string& text, TPixel& at) const;
  // The hint's text and place for a panel caller, after the checks every
  // caller makes (a known module, a window); false when there is none.
  bool PrepareParamHint(unsigned char moduleID, unsigned char paramNo, int line, std::string& text, TPixel& at);
  CParamSpec SpecOf(unsigned char moduleID, unsigned char paramNo) const;
  // A static hint at the centre of the parameter's control, when it has one.
  void AddAtControl(const CParamSpec& spec, const std::string& text);
  // A static hint at every parameter's control with the text the module
  // gives it, then draws them.
  void HintEveryParam(void (CModule::*textOf)(unsigned char paramNo, std::string& text) const);
  void SyncSuperView();

  CPatchBackground& fCanvas;
  CHintViewList fList;
};
