// The text layer on damaged text: patch-file, older patch-file and
// preferences texts, mutated, cut, with long lines and huge counts. Parsing
// never raises and never loops without end: every read either moves on or
// ends the text, and no read gives more than the text holds. Files are
// read whole or refused with the layer's own error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Robustness/FuzzSupport.h"
#include "Robustness/TextDamage.h"
#include "portable/File/FileManager2.h"
#include "portable/File/XFileBase.h"
#include "support/TempHome.h"


namespace {

const std::vector<std::string> kSamples = {
    // A patch file of the current version.
    "[Header]\r\nVersion=Zelk Quorvex patch 3.0\r\n0 127 0 127 2 0 0 4 64 2 1 1 1 1 1 1 1 1 1 1 1 1 1 \r\n"
    "[/Header]\r\n[ModuleDump]\r\n1 \r\n1 7 0 0 \r\n2 4 1 3 \r\n[/ModuleDump]\r\n[ModuleDump]\r\n0 \r\n"
    "[/ModuleDump]\r\n[CurrentNoteDump]\r\n64 0 0 64 0 0 \r\n[/CurrentNoteDump]\r\n[CableDump]\r\n1 \r\n"
    "0 1 0 1 2 0 0 \r\n[/CableDump]\r\n[ParameterDump]\r\n1 \r\n1 7 3 10 20 127 \r\n[/ParameterDump]\r\n"
    "[MorphMapDump]\r\n0 0 0 0 \r\n1 1 0 2 -5 1 2 1 3 7 \r\n[/MorphMapDump]\r\n"
    "[CustomDump]\r\n1 \r\n1 2 255 0 \r\n[/CustomDump]\r\n[NameDump]\r\n1 \r\n1 Osc 1\r\n2 \r\n"
    "[/NameDump]\r\n[Notes]\r\n!first\r\nlast\r\n[/Notes]\r\n",
    // An older patch file of key=value lines.
    "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\nKbRangeMin=0\r\nVoices=4\r\nSustain=1\r\n"
    "[Module 1]\r\nType=7\r\nName=Osc A\r\nX=0\r\nY=70\r\nP0=64\r\nB0=5\r\nI1=2\r\nS=65\r\nC=1\r\n"
    "[Controllers]\r\nM7=1\r\nP=2\r\n[Knobs]\r\nM0=1\r\nP=0\r\n[Voices]\r\nV1=4210752\r\n",
    // Preferences.
    "Version 11 \r\n[MIDI]\r\n1 0 0 0 \r\n in\r\n\r\n\r\n\r\nout\r\n\r\n\r\n\r\n[/MIDI]\r\n[Options]\r\n"
    "1 1000 1 1 1 1 [/Options]\r\n[Window Positions]\r\n0 0 0 0 0 \r\n0 0 0 0 0 \r\n0 0 0 0 0 60 0 \r\n"
    "[/Window Positions]\r\n[Browser]\r\n0 0 0 0 0 \r\n[/Browser]\r\n",
};

const std::vector<std::string> kSections = {"Header",      "ModuleDump", "CurrentNoteDump", "CableDump",
                                            "ParameterDump", "MorphMapDump", "CustomDump",   "NameDump",
                                            "Notes",        "Options",    "Browser"};

std::string Damaged(fuzz::CRandom& random) { return fuzz::DamagedText(random.Pick(kSamples), random, 300000); }

// Counts the steps of a parsing loop: more than the text could feed is a
// loop that does not end.
struct SStepGuard {
  explicit SStepGuard(size_t textSize) : fLimit(4 * textSize + 100) {}
  bool Step() {
    if (++fSteps <= fLimit) return true;
    if (!fReported) ADD_FAILURE() << "a parsing loop does not end";
    fReported = true;
    return false;
  }
  size_t fLimit, fSteps = 0;
  bool fReported = false;
};

// The section readers' pattern: a marker, an area flag, then items of a
// count and that many values until the end marker or the end of the text.
int ReadSections(CFileManager2& text, size_t size) {
  SStepGuard guard(size);
  int found = 0;
  for (const std::string& name : kSections) {
    if (!text.FindMarker(name)) continue;
    ++found;
    text.GetBool();
    while (!text.IsEndMarker(name) && !text.IsEOF() && guard.Step()) {
      const int32_t count = text.GetLong();
      for (int32_t i = 0; i < count && !text.IsEOF() && guard.Step(); ++i) text.GetNumAsUByte();
    }
  }
  return found;
}

// The older patch file's walk: markers in turn, key=value lines inside.
void ReadKeyValues(CFileManager2& text, size_t size) {
  SStepGuard guard(size);
  std::string marker, key, value;
  while (text.GetNextMarker(marker) && guard.Step()) {
    EXPECT_LE(marker.size(), size);
    while (!text.IsAnyMarker() && !text.IsEOF() && guard.Step()) {
      text.GetKey(key);
      EXPECT_LE(key.size(), size);
      if (guard.fSteps % 2) {
        text.GetValue(value);
        EXPECT_LE(value.size(), size);
      } else {
        text.GetNumAsUByte();
      }
    }
  }
}

// Any reads in any order.
void ReadAnyhow(CFileManager2& text, size_t size, fuzz::CRandom& random) {
  std::string s;
  bool failed = false;
  for (int i = 0; i < 200; ++i) {
    switch (random.Below(14)) {
      case 0: text.GetLine(s); break;
      case 1: text.GetLineAsIs(s); break;
      case 2: text.GetLong(); break;
      case 3: text.GetULong(); break;
      case 4: text.GetBool(); break;
      case 5: text.GetUByte(); break;
      case 6: text.GetStr(s); break;
      case 7: text.GetKey(s); break;
      case 8: text.GetValue(s); break;
      case 9: text.IsEndMarker(random.Pick(kSections)); break;
      case 10: text.FindMarker(random.Pick(kSections)); break;
      case 11: text.FindMarkerFromStart(random.Pick(kSections)); break;
      case 12: text.GetNextMarker(s); break;
      default: text.IsAnyMarker(); break;
    }
    EXPECT_LE(s.size(), size);
    if (failed) {
      EXPECT_TRUE(text.IsFailed()) << "the failed state sticks";
    }
    failed = text.IsFailed();
    EXPECT_TRUE(!failed || text.IsEOF());
  }
}

TEST(TextFileFuzz, DamagedTextsParse) {
  fuzz::CRandom random(0x5EED0611);
  int sectionsFound = 0, damageSeen = 0;
  for (uint32_t i = 0; i < 3000; ++i) {
    const std::string text = Damaged(random);
    const std::string what = "iteration " + std::to_string(i);
    fuzz::NeverThrows(what, [&] {
      CFileManager2 layer;
      layer.Init();
      layer.Put(text);
      switch (i % 3) {
        case 0: sectionsFound += ReadSections(layer, text.size()); break;
        case 1: ReadKeyValues(layer, text.size()); break;
        default: ReadAnyhow(layer, text.size(), random); break;
      }
      damageSeen += layer.IsFailed();
    });
    if (HasFailure()) break;
  }
  EXPECT_GT(sectionsFound, 300);
  EXPECT_GT(damageSeen, 100);
}

// Files are read whole within the bound, or refused with the layer's error.
TEST(TextFileFuzz, DamagedFilesRead) {
  fuzz::CRandom random(0x5EED0612);
  testsupport::TempDir dir;
  const NSRavlin::CFileSpec spec = NSRavlin::CFileSpec::MacFromPath((dir / "f").string());
  int read = 0;
  for (uint32_t i = 0; i < 300; ++i) {
    std::string text = Damaged(random);
    if (random.OneIn(20)) text.resize(CFileManager2::kMaxFileSize - 1 + random.Below(3), 'x');
    CFileManager2 writer;
    writer.Init();
    writer.Put(text);
    const bool written = fuzz::SucceedsOrThrows<XFileBase>("writing " + std::to_string(i), [&] {
      writer.Create(spec, NSRavlin::CFileCreator("ZELK"), NSRavlin::CFileType("T", ".t", "TEXT"));
      writer.Write();
      writer.Close();
    });
    writer.Close();
    EXPECT_EQ(written, text.size() <= CFileManager2::kMaxFileSize) << "the writer keeps to the reader's bound";
    if (!written) continue;
    CFileManager2 reader;
    if (fuzz::SucceedsOrThrows<XFileBase>("file " + std::to_string(i), [&] {
          reader.Open(spec);
          reader.Read();
        })) {
      ++read;
      ReadSections(reader, text.size());
    } else {
      EXPECT_TRUE(text.empty()) << "only an empty file is refused here";
    }
    reader.Close();
  }
  EXPECT_GT(read, 0);
}

}  // namespace
