// The patch list reader on damaged lists: it never raises, and either
// refuses the list or gives exactly 99 programs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Robustness/FuzzSupport.h"
#include "Robustness/TextDamage.h"
#include "portable/File/FileManager2.h"
#include "portable/File/PatchList.h"

namespace {

// Damages one of four sample lists per round, puts the text straight into a file manager without a
// file on disk, and parses it. The samples include four names after the number 97, junk after a
// number, blank lines and a last line without a line end, so the damage starts from uneven lists
// too.
const std::vector<std::string> kSamples = {
    "1 \r\nA.pch\r\nB.pch\r\nC.pch\r\n7 \r\nG.pch\r\n",
    "3 \r\nLead.pch\r\n",
    "97 \r\nX.pch\r\nY.pch\r\nZ.pch\r\nW.pch\r\n",
    "\r\n\r\n 12 junk\r\n../up.pch\r\n\r\n99\r\nlast.pch",
};

TEST(PatchListFuzzTest, DamagedListsGiveAFullListOrAnError) {
  fuzz::CRandom random(0x5A17u);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = fuzz::DamagedText(random.Pick(kSamples), random, 20000);
    CFileManager2 file;
    file.Init();
    file.Put(text);
    std::vector<std::string> list;
    std::string error;
    bool ok = false;
    // If Parse throws, ok stays false and the round goes on to check the error text as well.
    EXPECT_NO_THROW(ok = PatchList::Parse(file, list, error)) << round;
    if (ok) {
      EXPECT_EQ(list.size(), PatchList::kProgramCount) << round;
    } else {
      EXPECT_EQ(error, PatchList::kListCorruptText) << round;
    }
  }
}

}  // namespace
