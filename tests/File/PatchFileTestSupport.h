#pragma once
// Helpers of the patch file tests: a patch dump with every kind of
// content, a readable description of dumps to compare them by, and saving
// and loading through real files.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "File/FileTestSupport.h"
#include "File/PatchFileDescribe.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MapMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

namespace patchfiletest {

using SContainer = CPatchFilePort::SPatchFileContainer;

inline NSRavlin::CFileSpec SpecOf(const std::filesystem::path& path) {
  return NSRavlin::CFileSpec::MacFromPath(path.string());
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

// What loading `bytes` gives: "refused <kind> <message>", or the loaded
// dumps described and the notes.
// (`path` is the file written for it.)
inline std::string LoadOutcome(const std::string& bytes, const std::filesystem::path& path) {
  filetest::WriteFixture(path, bytes);
  SContainer container;
  try {
    CPatchFilePort port;
    port.Load(SpecOf(path), container);
  } catch (const XFileBase& error) {
    return "refused " + std::to_string(int(error.fResult)) + " " + error.fMessage;
  }
  return Describe(container.fBubble) + "notes \"" + container.fNotes + "\"";
}

inline std::string LoadOutcome(const std::string& bytes) {
  testsupport::TempDir dir;
  return LoadOutcome(bytes, dir / "p.pch");
}

// Loads every cut of `whole` (its first n bytes, for each n) and compares
// what each gives with `expected`(n): the outcome it must have, or "" for
// a refusal that says the file is no patch file of a known version (cuts
// before the version line). The cuts that differ, at most ten.
inline std::vector<std::string> CutsThatDiffer(const std::string& whole,
                                               const std::function<std::string(size_t)>& expected) {
  const std::string unknown = "refused " + std::to_string(int(XFileBase::kMajorAbort)) + " ";
  std::vector<std::string> differ;
  testsupport::TempDir dir;
  testsupport::AssertionRecorder recorder;  // cut values may be out of range
  for (size_t n = 0; n <= whole.size() && differ.size() < 10; ++n) {
    const std::string outcome = LoadOutcome(whole.substr(0, n), dir / "cut.pch");
    const std::string want = expected(n);
    if (want.empty() ? outcome.rfind(unknown, 0) != 0 : outcome != want)
      differ.push_back("cut at " + std::to_string(n) + " after \"" + whole.substr(n < 12 ? 0 : n - 12, n < 12 ? n : 12) +
                       "\": " + outcome.substr(0, 160));
  }
  return differ;
}

}  // namespace patchfiletest
