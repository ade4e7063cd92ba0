#pragma once
// The walk over a patch's parameters in three sections, the toolbar's
// morph knobs, the voice area and the common area, with the patch
// window's keyboard navigation.

#include <memory>

#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Patch/PatchData.h"
#include "portable/Utility/CheckedEnum.h"

class CPatch;
class CPnlControl;

class CPatchParameterIterator {
 public:
  // At the toolbar's first morph knob.
  explicit CPatchParameterIterator(CPatch* patch);
  // At that parameter; its module id must not be 0.
  CPatchParameterIterator(CPatch* patch, const CParamSpec& spec);
  CPatchParameterIterator(const CPatchParameterIterator& other);
  CPatchParameterIterator& operator=(const CPatchParameterIterator&) = delete;
  ~CPatchParameterIterator();

  void GetNewParamIterator(const CParamSpec& spec);
  bool IsAtEnd() const;
  CPatchParameterIterator& operator++();
  CPnlControl* operator*() const;
  CPatchModuleABC* GetModule() const;
  // The parameter the iterator stands on.
  CParamSpec GetParamSpec() const;
  EContext GetContext() const { return fContext; }

  void NavModuleUp();
  void NavModuleDown();
  void NavModuleLeft();
  void NavModuleRight();
  void NavNextParam();
  void NavPrevParam();
  bool NavToSection(EContext context);
  void NavSectionUp();
  void NavSectionDown();
  void NavTo(const CParamSpec& spec);

 private:
  CPatch* fPatch;
  std::unique_ptr<CPatchData::CParameterIterator> fParamIt;
  EContext fContext;
  TMorphGroup fMorphGrp;
};
