/*
 * Walks a patch's parameters through the toolbar, kPoly and kMono sections. In the toolbar
 * fParamIt is null and fMorphGrp holds the position, 0 to 3 with 4 as the end; in an area fParamIt
 * does the walking. GetNewParamIterator sets up this state for a new position, and the section
 * moves go through it.
 */
#include "portable/Patch/PatchParameterIterator.h"

#include "Core/Foundation/Debug.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Patch/PatchBackground.h"

namespace {
constexpr const char* kSource = "PatchParameterIterator";
constexpr unsigned char kMorphKnobs = 4;
}  // namespace

CPatchParameterIterator::CPatchParameterIterator(CPatch* patch)
    : CPatchParameterIterator(patch, CParamSpec::kDefaultFocus) {}

CPatchParameterIterator::CPatchParameterIterator(CPatch* patch, const CParamSpec& spec)
    : fPatch(patch), fContext(spec.fContext), fMorphGrp(0) {
  // Checked only here; operator++ and NavToSection pass module id 0 straight to
  // GetNewParamIterator to enter a section.
  if (spec.fModuleID == 0) _Assert(kSource, __LINE__);
  GetNewParamIterator(spec);
}

CPatchParameterIterator::CPatchParameterIterator(const CPatchParameterIterator& other)
    : fPatch(other.fPatch), fContext(other.fContext), fMorphGrp(other.fMorphGrp) {
  // The copy gets its own area iterator, so stepping one leaves the other in place.
  if (other.fParamIt) fParamIt = std::make_unique<CPatchData::CParameterIterator>(*other.fParamIt);
}

CPatchParameterIterator::~CPatchParameterIterator() = default;

void CPatchParameterIterator::GetNewParamIterator(const CParamSpec& spec) {
  fParamIt.reset();
  fContext = spec.fContext;
  if (spec.fContext == kToolbar) {
    // Knob numbers from 4 up become 4, the end position.
    fMorphGrp = spec.fParamNo < kMorphKnobs ? spec.fParamNo : kMorphKnobs;
    return;
  }
  CPatchBackground* area = fPatch->GetBkg(spec.fContext);
  if (area == nullptr) {
    // Without an area the iterator becomes a toolbar one at its end, so GetContext no longer gives
    // the section asked for.
    fContext = kToolbar;
    fMorphGrp = kMorphKnobs;
    return;
  }
  fParamIt = std::make_unique<CPatchData::CParameterIterator>(*area, spec.fModuleID, spec.fParamNo);
}

bool CPatchParameterIterator::IsAtEnd() const {
  if (fContext == kToolbar || !fParamIt) return fMorphGrp == kMorphKnobs;
  return fParamIt->IsAtEnd();
}

CPatchParameterIterator& CPatchParameterIterator::operator++() {
  if (IsAtEnd() || !fParamIt) {
    // The toolbar section has no stepping.
    _Assert(kSource, __LINE__);
    return *this;
  }
  ++*fParamIt;
  // Carries the walk from the last kPoly parameter into kMono; the end of kMono ends it.
  if (fParamIt->IsAtEnd() && fContext == kPoly) GetNewParamIterator(CParamSpec(kMono, 0, 0));
  return *this;
}

CPnlControl* CPatchParameterIterator::operator*() const {
  if (IsAtEnd()) {
    _Assert(kSource, __LINE__);
    return nullptr;
  }
  if (fContext == kToolbar) {
    CPatchAppABC* app = CPatchAppABC::Get();
    return app != nullptr ? app->GetMorphController(fMorphGrp) : nullptr;
  }
  return **fParamIt;
}

CPatchModuleABC* CPatchParameterIterator::GetModule() const {
  // Morph knobs belong to no module, so asking in the toolbar is reported too.
  if (IsAtEnd() || !fParamIt) {
    _Assert(kSource, __LINE__);
    return nullptr;
  }
  return fParamIt->GetModule();
}

CParamSpec CPatchParameterIterator::GetParamSpec() const {
  // Module id 1 satisfies the constructor's check, so the spec leads back to the same knob.
  if (fContext == kToolbar || !fParamIt) return CParamSpec(kToolbar, 1, fMorphGrp);
  if (fParamIt->IsAtEnd()) return CParamSpec(fContext, 0, 0);
  return CParamSpec(fContext, fParamIt->GetModuleID(), fParamIt->GetParamNo());
}

void CPatchParameterIterator::NavModuleUp() {
  if (fParamIt) fParamIt->NavModuleUp();
}
void CPatchParameterIterator::NavModuleDown() {
  if (fParamIt) fParamIt->NavModuleDown();
}
void CPatchParameterIterator::NavModuleLeft() {
  if (fParamIt) fParamIt->NavModuleLeft();
}
void CPatchParameterIterator::NavModuleRight() {
  if (fParamIt) fParamIt->NavModuleRight();
}

void CPatchParameterIterator::NavNextParam() {
  if (fParamIt) {
    fParamIt->NavNextParam();
  } else if (fMorphGrp < kMorphKnobs) {
    // Wraps from 3 to 0; the end position 4 stays put.
    fMorphGrp = (fMorphGrp + 1) % kMorphKnobs;
  }
}

void CPatchParameterIterator::NavPrevParam() {
  if (fParamIt) {
    fParamIt->NavPrevParam();
  } else if (fMorphGrp < kMorphKnobs) {
    // Adding 4 before subtracting keeps 0 from going negative: it becomes 3.
    fMorphGrp = (fMorphGrp + kMorphKnobs - 1) % kMorphKnobs;
  }
}

bool CPatchParameterIterator::NavToSection(EContext context) {
  // The old position is lost even when the answer is false, so callers must restore it.
  GetNewParamIterator(CParamSpec(context, 0, 0));
  return !IsAtEnd();
}

void CPatchParameterIterator::NavSectionUp() {
  if (IsAtEnd()) return;
  if (fContext == kMono) {
    if (!NavToSection(kPoly) && !NavToSection(kToolbar)) _Assert(kSource, __LINE__);
  } else if (fContext == kPoly) {
    if (!NavToSection(kToolbar)) _Assert(kSource, __LINE__);
  }
}

void CPatchParameterIterator::NavSectionDown() {
  if (IsAtEnd()) return;
  if (fContext == kToolbar) {
    // Saved first, because a failed attempt can overwrite fMorphGrp with 4.
    unsigned char knob = fMorphGrp;
    if (!NavToSection(kPoly) && !NavToSection(kMono)) {
      GetNewParamIterator(CParamSpec(kToolbar, 1, knob));
    }
  } else if (fContext == kPoly) {
    CParamSpec here = GetParamSpec();
    if (!NavToSection(kMono)) NavTo(here);
  }
}

void CPatchParameterIterator::NavTo(const CParamSpec& spec) {
  GetNewParamIterator(spec);
  // Reports a spec that leads to the toolbar, which is why NavSectionDown restores a knob through
  // GetNewParamIterator.
  if (!fParamIt) _Assert(kSource, __LINE__);
}
