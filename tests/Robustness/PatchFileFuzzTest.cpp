// The patch file readers on damaged files: mutations, cuts, long lines and
// huge counts in valid version 3.0 and 2.10 files, with their line ends as
// written or changed to LF alone. Reading ends with the fifteen dumps or
// with one of the documented file errors, the file closed, the container
// untouched, without a hang and without allocating much more than the
// file's own size.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "File/PatchFileTestSupport.h"
#include "Robustness/AllocationCounter.h"
#include "Robustness/FuzzSupport.h"
#include "Robustness/TextDamage.h"
#include "portable/File/Convert21To30.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"
#include "Robustness/PatchFileErrors.h"
#include "support/TempHome.h"

using namespace patchfiletest;

namespace {

using patchfileerrors::IsDocumented;

std::string Valid30(fuzz::CRandom& random) {
  testsupport::TempDir dir;
  SContainer container;
  FillCompleteDump(container.fBubble, 1 + random.Below(12), random.Below(20), random.Below(30));
  container.fNotes = random.OneIn(2) ? RichNotes() : "short\rnotes";
  return SaveTo(dir / "v.pch", container);
}

std::string Valid210(fuzz::CRandom& random) {
  std::string text = "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\nKbRangeMin=3\r\nVoices=4\r\nSustain=1\r\n"
                     "OctShift=3\r\nRetrig=1\r\nCable2=0\r\nMorph1=0\r\n[/Header]\r\n";
  const uint32_t modules = 1 + random.Below(8);
  static const int kTypes[] = {4, 6, 15, 17, 58, 91, 106, 108, 2};
  for (uint32_t m = 1; m <= modules; ++m) {
    const int type = kTypes[random.Below(9)];
    text += "[Module " + std::to_string(m) + "]\r\nType=" + std::to_string(type) + "\r\nName=Module " +
            std::to_string(m) + "\r\nXPos=" + std::to_string(random.Below(8)) + "\r\nYPos=" +
            std::to_string(random.Below(64)) + "\r\n";
    for (uint32_t p = random.Below(25); p > 0; --p) text += "P" + std::to_string(p) + "=" + std::to_string(random.Below(128)) + "\r\n";
    if (type == 15 || type == 17 || type >= 91) text += "B0=" + std::to_string(random.Below(64)) + "\r\n";
    text += "IN1=" + std::to_string(1 + random.Below(modules)) + "\r\nC=" + std::to_string(random.Below(70)) +
            "\r\nK=" + std::to_string(random.Below(8)) + "\r\n";
  }
  text += "[Controllers]\r\nM7=1\r\nP=33\r\nM126=2\r\nP=1\r\nM32=1\r\nP=0\r\n";
  text += "[Knobs]\r\nM0=1\r\nP=0\r\nM4=2\r\nP=40\r\n";
  text += "[Morphs]\r\nM0=1\r\nP=1\r\nG=2\r\nD=-4\r\n";
  text += "[Voices]\r\nV=197440\r\nV=60\r\n";
  text += "[Notes]\r\nCount=2\r\nL=one\r\nL=two\r\n";
  return text;
}

void FuzzReader(uint64_t seed, std::string (*valid)(fuzz::CRandom&)) {
  fuzz::CRandom random(seed);
  testsupport::TempDir dir;
  const auto path = dir / "f.pch";
  std::string base = valid(random);
  int read = 0;
  for (uint32_t i = 0; i < 1200; ++i) {
    if (i % 40 == 0) {
      base = valid(random);
      // Every other file with its line ends changed on the way.
      if (i % 80 == 40) base = fuzz::WithLfLineEnds(base);
    }
    const std::string text = fuzz::DamagedText(base, random, 1100000);
    filetest::WriteFixture(path, text);
    const std::string what = "iteration " + std::to_string(i);
    SContainer container;
    container.fNotes = "kept";
    CPatchFilePort port;
    fuzz::CAllocationCount count;
    const bool loaded = fuzz::SucceedsOrThrows<XFileBase>(what, [&] {
      try {
        port.Load(SpecOf(path), container);
      } catch (const XFileBase& error) {
        EXPECT_TRUE(IsDocumented(error)) << what << ": " << int(error.fResult) << " " << error.fMessage;
        throw;
      }
    });
    EXPECT_LE(count.Largest(), 4 * size_t(CFileManager2::kMaxFileSize)) << what;
    EXPECT_FALSE(port.IsFileOpen()) << what;
    if (loaded) {
      ++read;
      EXPECT_EQ(container.fBubble.size(), 15u) << what;
      EXPECT_LE(container.fNotes.size(), text.size() * 2 + 8) << what;
    } else {
      EXPECT_TRUE(container.fBubble.empty()) << what;
      EXPECT_EQ(container.fNotes, "kept") << what;
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(read, 100);
}

TEST(PatchFileFuzz, Version30Reader) { FuzzReader(0x5EED0616, Valid30); }

TEST(PatchFileFuzz, Version210Converter) { FuzzReader(0x5EED0617, Valid210); }

// Found by the patch file fuzz targets: a 2.10 knob number or morph group
// past the last clamps to "none" and assigns nothing. Stored as an
// assignment, it was saved into a file that then did not open.
TEST(PatchFileFuzz, ConvertedPatchSavesIntoAFileThatOpens) {
  const std::string head = "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\n[Module 1]\r\nType=4\r\nName=A\r\n"
                           "XPos=1\r\nYPos=3\r\nP0=7\r\nP1=0\r\n";
  const struct {
    const char* fWhat;
    std::string fLines;
    const char* fKnobs;
    const char* fMorphs;
  } cases[] = {
      {"knob 23", "[Knobs]\r\nM23=1\r\nP=0\r\nM4=1\r\nP=1\r\n", "knobs: 1.1.1>4", ":"},
      {"knob 99", "[Knobs]\r\nM99=1\r\nP=1\r\n", "knobs:", ":"},
      {"morph group 4", "[Morphs]\r\nM0=1\r\nP=0\r\nG=4\r\nD=-4\r\nM1=1\r\nP=1\r\nG=3\r\nD=2\r\n", "knobs:",
       ": 1.1.1>3/2"},
      {"morph group 200", "[Morphs]\r\nM0=1\r\nP=1\r\nG=200\r\nD=9\r\n", "knobs:", ":"},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SContainer loaded;
    LoadBytes(head + c.fLines, loaded);
    ASSERT_EQ(loaded.fBubble.size(), 15u) << c.fWhat;
    const std::string morphs = Describe(*std::next(loaded.fBubble.begin(), 8));
    const std::string knobs = Describe(*std::next(loaded.fBubble.begin(), 9));
    EXPECT_EQ(knobs, c.fKnobs) << c.fWhat;
    EXPECT_EQ(morphs.substr(morphs.find(':')), c.fMorphs) << c.fWhat;

    const std::string saved = SaveTo(dir / "saved.pch", loaded);
    SContainer again;
    EXPECT_NO_THROW(LoadBytes(saved, again)) << c.fWhat;
    EXPECT_EQ(Describe(again.fBubble), Describe(loaded.fBubble)) << c.fWhat;
  }
}

}  // namespace
