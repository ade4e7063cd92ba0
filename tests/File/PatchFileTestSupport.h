#pragma once
// Helpers of the patch file tests: a patch dump with every kind of
// content, a readable description of dumps to compare them by, and saving
// and loading through real files.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "File/FileTestSupport.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/File/PatchFilePort.h"
#include "support/TempHome.h"

namespace patchfiletest {

using SContainer = CPatchFilePort::SPatchFileContainer;

inline NSRavlin::CFileSpec SpecOf(const std::filesystem::path& path) {
  return NSRavlin::CFileSpec::MacFromPath(path.string());
}

// A line of the dump's contents, or "" for a molecule of another kind.
inline std::string Describe(const CMolecule* molecule) {
  std::ostringstream out;
  if (auto* d = dynamic_cast<const CMPatchHeaderDump*>(molecule)) {
    const CPatchHeader& h = d->fHeader;
    out << "header " << int(h.fKBRangeMin) << ' ' << int(h.fKBRangeMax) << ' ' << int(h.fVelRangeMin) << ' '
        << int(h.fVelRangeMax) << ' ' << int(h.fBendRange) << ' ' << int(h.fPortamentoTime) << ' '
        << int(h.fPortamentoMode) << ' ' << int(h.fVoiceCount) << ' ' << h.fSplitterPos << ' '
        << int(h.fOctaveShift) << ' ' << h.fPolyVoiceRetrig << h.fMonoVoiceRetrig << " pedal "
        << int(h.fPedalMode) << " visible ";
    for (bool v : h.fVisibleMorphGroups) out << v;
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
    for (unsigned i = 0; i < l.fCount; ++i)
      out << ' ' << int(l.fPoly[i].fNote) << '/' << int(l.fPoly[i].fVelOn) << '/' << int(l.fPoly[i].fVelOff);
  } else if (auto* d = dynamic_cast<const CMCableDump*>(molecule)) {
    out << "cables " << int(d->fContext) << ':';
    for (const auto& c : d->fList)
      out << ' ' << int(c.fColor) << '(' << int(c.fA.fModuleID) << '.' << int(c.fA.fConnectorNo)
          << (c.fA.fIsOutput ? 'o' : 'i') << '-' << int(c.fB.fModuleID) << '.' << int(c.fB.fConnectorNo)
          << (c.fB.fIsOutput ? 'o' : 'i') << ')';
  } else if (auto* d = dynamic_cast<const CMModuleParamDump*>(molecule)) {
    out << "params " << int(d->fContext) << ':';
    for (const auto& [id, list] : d->fParamMap) {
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
  for (const CMolecule* m : bubble) all += Describe(m) + "\n";
  return all;
}

// The dumps of a patch with every kind of content: `modules` modules of
// `values` values in each area, `cables` cables in each, every map used.
inline void FillCompleteDump(CBubble& bubble, unsigned modules = 6, unsigned values = 5, unsigned cables = 4) {
  auto header = new CMPatchHeaderDump();
  CPatchHeader& h = header->fHeader;
  h.SetKBRangeMin(12);
  h.SetKBRangeMax(100);
  h.SetVelRangeMin(3);
  h.SetVelRangeMax(120);
  h.SetBendRange(12);
  h.SetPortamentoTime(77);
  h.SetPortamentoMode(CPatchHeader::kAuto);
  h.SetVoiceCount(6);
  h.SetSplitterPos(16000);
  h.SetOctaveShift(-2);
  h.SetPolyVoiceRetrig(false);
  h.SetMonoVoiceRetrig(true);
  h.SetPedalMode(CPatchHeader::kOnOff);
  h.SetVisibleMorphGroup(1, false);
  h.SetVisibleCableColor(5, false);
  bubble.push_back(header);

  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleDump();
    dump->fContext = area;
    for (unsigned i = 0; i < modules; ++i) {
      CMModuleDump::CModuleDumpItem item;
      item.fID = uint8_t(i + 1);
      item.fType = uint8_t((i * 7 + area) % 120 + 1);
      item.fXPos = uint8_t(i % 8);
      item.fYPos = uint8_t((i * 3) % 128);
      dump->ModuleListPushBack(item);
    }
    bubble.push_back(dump);
  }

  auto notes = new CMCurrentNotesDump();
  notes->fList.fMono.SetNote(60);
  notes->fList.fMono.SetVelOn(100);
  notes->fList.fMono.SetVelOff(1);
  notes->fList.SetCount(3);
  for (unsigned i = 0; i < 3; ++i) {
    notes->fList.fPoly[i].SetNote(uint8_t(40 + i));
    notes->fList.fPoly[i].SetVelOn(uint8_t(90 + i));
    notes->fList.fPoly[i].SetVelOff(uint8_t(i));
  }
  bubble.push_back(notes);

  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMCableDump();
    dump->fContext = area;
    for (unsigned i = 0; i < cables; ++i)
      dump->CableListPushBack(CCableSegmentSpec(CConnector(uint8_t(i % modules + 1), uint8_t(i % 64), i % 2 == 0),
                                                CConnector(uint8_t((i + 1) % modules + 1), uint8_t((i * 5) % 64), false),
                                                ECableColor(i % 7)));
    bubble.push_back(dump);
  }

  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleParamDump();
    dump->fContext = area;
    for (unsigned i = 0; i < modules; ++i) {
      auto list = new CMModuleParamDump::TParamList();
      for (unsigned v = 0; v < values; ++v) list->push_back(uint8_t((i * 31 + v * 17) % 128));
      dump->AddParam(uint8_t(i + 1), list, uint8_t((i * 7 + area) % 120 + 1));
    }
    bubble.push_back(dump);
  }

  auto morphs = new CMMorphMapDump();
  morphs->fMap.SetMorphValue(0, 5);
  morphs->fMap.SetMorphValue(3, 127);
  morphs->MorphMapAdd(CParamSpec(kPoly, 1, 2), CMorphSpec(0, -128));
  morphs->MorphMapAdd(CParamSpec(kMono, 2, 0), CMorphSpec(3, 127));
  morphs->MorphMapAdd(CParamSpec(kPoly, 3, 4), CMorphSpec(2, -5));
  morphs->SetKeyboardMorphAssign(1, kVelocity);
  morphs->SetKeyboardMorphAssign(2, kNote);
  bubble.push_back(morphs);

  auto knobs = new CMKnobMapDump();
  knobs->fMap.AddKnob(CParamSpec(kPoly, 1, 0), 0);
  knobs->fMap.AddKnob(CParamSpec(kMono, 2, 3), 22);
  knobs->fMap.AddKnob(CParamSpec(kToolbar, 1, 2), 19);
  bubble.push_back(knobs);

  auto ctrls = new CMCtrlMapDump();
  ctrls->fMap.AddCtrl(CParamSpec(kPoly, 2, 1), 7);
  ctrls->fMap.AddCtrl(CParamSpec(kMono, 1, 4), 120);
  ctrls->fMap.AddCtrl(CParamSpec(kToolbar, 1, 0), 0);
  bubble.push_back(ctrls);

  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleCustomDataDump();
    dump->fContext = area;
    auto data = new CCustomData();
    for (unsigned b = 0; b < 255; ++b) data->WriteCustomData(uint8_t(255 - b));
    dump->AddCustomData(1, data);
    auto small = new CCustomData();
    small->WriteCustomData(0);
    dump->AddCustomData(uint8_t(modules), small);
    bubble.push_back(dump);
  }

  for (EContext area : {kPoly, kMono}) {
    auto dump = new CMModuleNameDump();
    dump->fContext = area;
    for (unsigned i = 0; i < modules; ++i) dump->AddName(uint8_t(i + 1), "Osc " + std::to_string(i + 1));
    dump->AddName(1, "  two  spaces ");
    dump->AddName(uint8_t(modules), "");
    bubble.push_back(dump);
  }
}

// Notes with an empty line, a "!" line, a "[" line, leading blanks and a
// line of 2000 characters.
inline std::string RichNotes() {
  return "first\r\r!bang\r[Notes]\r[/Notes]\r  indented\r" + std::string(2000, 'n') + "\r   last\r";
}

// Saves into `path`; the bytes written.
inline std::string SaveTo(const std::filesystem::path& path, SContainer& container) {
  CPatchFilePort port;
  port.Save(SpecOf(path), container);
  return filetest::Content(path);
}

// Loads `bytes` as a patch file.
inline void LoadBytes(const std::string& bytes, SContainer& container) {
  testsupport::TempDir dir;
  filetest::WriteFixture(dir / "p.pch", bytes);
  CPatchFilePort port;
  port.Load(SpecOf(dir / "p.pch"), container);
}

}  // namespace patchfiletest
