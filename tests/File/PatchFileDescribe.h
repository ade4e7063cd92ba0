/*
 * Turns the molecules of a bubble into text, one line for each in bubble order, so that comparing
 * two patches becomes comparing two strings. The bubble overload hands each molecule to the other
 * one, which finds its kind by trying one dynamic_cast after another and prints the fields of the
 * first that fits. Lists are printed in their stored or iterated order, so the same entries in
 * another order give another text. Nothing is changed or kept between calls.
 */
#pragma once
// A readable description of patch file dumps, to compare patches by: the
// patch file tests and the patch file fuzz targets use it.

#include <sstream>
#include <string>

#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"

namespace patchfiletest {

// A line of the dump's contents, or "" for a molecule of another kind.
inline std::string Describe(const CMolecule* molecule) {
  // Without a match, or with a null molecule, nothing is written and the result stays empty. The
  // int() casts below make a one-byte field print as a number, where the stream would write a
  // character.
  std::ostringstream out;
  if (auto* d = dynamic_cast<const CMPatchHeaderDump*>(molecule)) {
    const CPatchHeader& h = d->fHeader;
    out << "header " << int(h.fKBRangeMin) << ' ' << int(h.fKBRangeMax) << ' ' << int(h.fVelRangeMin) << ' '
        << int(h.fVelRangeMax) << ' ' << int(h.fBendRange) << ' ' << int(h.fPortamentoTime) << ' '
        << int(h.fPortamentoMode) << ' ' << int(h.fVoiceCount) << ' ' << h.fSplitterPos << ' '
        << int(h.fOctaveShift) << ' ' << h.fPolyVoiceRetrig << h.fMonoVoiceRetrig << " pedal "
        << int(h.fPedalMode) << " visible ";
    for (bool v : h.fVisibleMorphGroups) out << v;
    // The flags run together as 0 and 1; this space keeps the two rows apart.
    out << ' ';
    for (bool v : h.fVisibleCabelGroups) out << v;
  } else if (auto* d = dynamic_cast<const CMModuleDump*>(molecule)) {
    out << "modules " << int(d->fContext) << ':';
    for (const auto& m : d->fList)
      out << ' ' << int(m.fID) << '/' << int(m.fType) << '/' << int(m.fXPos) << '/' << int(m.fYPos) << '/'
          << int(m.fColor) << '/' << int(m.fCodeState);
  } else if (auto* d = dynamic_cast<const CMCurrentNotesDump*>(molecule)) {
    const CVoiceList& l = d->fList;
    out << "notes " << int(l.fMono.fNote) << '/' << int(l.fMono.fVelOn) << '/' << int(l.fMono.fVelOff) << " count "
        << int(l.fCount) << ':';
    // Only the first fCount entries are printed, so what fPoly holds beyond them makes no
    // difference. fCount must not exceed the size of fPoly.
    for (unsigned i = 0; i < l.fCount; ++i)
      out << ' ' << int(l.fPoly[i].fNote) << '/' << int(l.fPoly[i].fVelOn) << '/' << int(l.fPoly[i].fVelOff);
  } else if (auto* d = dynamic_cast<const CMCableDump*>(molecule)) {
    out << "cables " << int(d->fContext) << ':';
    // Prints 2(5.0o-7.1i) for colour 2 between output 0 of module 5 and input 1 of module 7. The
    // ends stay in stored order, so the same cable stored the other way round gives another text.
    for (const auto& c : d->fList)
      out << ' ' << int(c.fColor) << '(' << int(c.fA.fModuleID) << '.' << int(c.fA.fConnectorNo)
          << (c.fA.fIsOutput ? 'o' : 'i') << '-' << int(c.fB.fModuleID) << '.' << int(c.fB.fConnectorNo)
          << (c.fB.fIsOutput ? 'o' : 'i') << ')';
  } else if (auto* d = dynamic_cast<const CMModuleParamDump*>(molecule)) {
    out << "params " << int(d->fContext) << ':';
    for (const auto& [id, list] : d->fParamMap) {
      // at() throws for an id that has parameters but no type, so both maps must hold it. Values 7
      // and 0 give [7,0,] and an empty list gives [].
      out << ' ' << int(id) << '/' << int(d->fTypeMap.at(id)) << '[';
      for (auto v : *list) out << int(v) << ',';
      out << ']';
    }
  } else if (auto* d = dynamic_cast<const CMMorphMapDump*>(molecule)) {
    const CMorphMap& m = d->fMap;
    out << "morphs values";
    for (auto v : m.fMorphValue) out << ' ' << int(v);
    out << " keyboard";
    for (auto k : m.fKeyboardAssign) out << ' ' << int(k);
    out << ':';
    // An entry reads context.module.parameter>group/delta, such as 1.2.0>1/-4; the first three
    // come from the parameter the iterator points at, the last two from the iterator itself.
    for (CMorphMap::CParamIterator it(m); !it.IsAtEnd(); ++it)
      out << ' ' << int((*it).fContext) << '.' << int((*it).fModuleID) << '.' << int((*it).fParamNo) << '>'
          << int(it.GetMorphGrp()) << '/' << int(it.GetMorphDelta());
  } else if (auto* d = dynamic_cast<const CMKnobMapDump*>(molecule)) {
    out << "knobs:";
    for (CKnobMap::CParamIterator it(d->fMap); !it.IsAtEnd(); ++it)
      out << ' ' << int((*it).fContext) << '.' << int((*it).fModuleID) << '.' << int((*it).fParamNo) << '>'
          << int(it.GetAssignment());
  } else if (auto* d = dynamic_cast<const CMCtrlMapDump*>(molecule)) {
    out << "ctrls:";
    for (CCtrlMap::CParamIterator it(d->fMap); !it.IsAtEnd(); ++it)
      out << ' ' << int((*it).fContext) << '.' << int((*it).fModuleID) << '.' << int((*it).fParamNo) << '>'
          << int(it.GetAssignment());
  } else if (auto* d = dynamic_cast<const CMModuleCustomDataDump*>(molecule)) {
    out << "custom " << int(d->fContext) << ':';
    for (const auto& [id, data] : d->fMap) {
      out << ' ' << int(id) << '[';
      for (auto b : data->GetBytes()) out << int(b) << ',';
      out << ']';
    }
  } else if (auto* d = dynamic_cast<const CMModuleNameDump*>(molecule)) {
    out << "names " << int(d->fContext) << ':';
    for (const auto& [id, name] : d->fMap) out << ' ' << int(id) << "=\"" << name << '"';
  }
  return out.str();
}

inline std::string Describe(const CBubble& bubble) {
  std::string all;
  // A molecule of another kind still adds an empty line, so its place in the bubble shows; an
  // empty bubble gives an empty string.
  for (const CMolecule* m : bubble) all += Describe(m) + "\n";
  return all;
}

}  // namespace patchfiletest
