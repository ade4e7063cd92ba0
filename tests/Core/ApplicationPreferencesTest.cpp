// The recently used documents and their record.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/ApplicationPreferences.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

// Checks the recent documents list and the record that stores it. The fixture makes real files in
// a temporary directory, because the list tests whether its entries still exist on disk. Entries
// run from oldest at index 0 to newest at the tail, and the packed record goes through a memory
// buffer so that single bytes can be compared.
class RecentDocuments : public ::testing::Test {
 protected:
  // Writes the file anew on each call, so asking again for a number gives an equal spec and also
  // brings back a deleted file.
  CFileSpec Document(int i) {
    const auto path = fDir / ("doc" + std::to_string(i) + ".pch");
    std::ofstream(path) << "x";
    return CFileSpec::MacFromPath(path.string());
  }
  testsupport::TempDir fDir;
  CRecentlyUsedDocuments fList;
};

TEST_F(RecentDocuments, TheNinthDocumentPushesOutTheOldest) {
  for (int i = 1; i <= 9; ++i) {
    const CFileSpec doc = Document(i);
    fList.AddDocumentToRecentlyUsed(&doc);
  }
  ASSERT_EQ(fList.CountRecentlyUsedDocs(), 8);
  const CFileSpec second = Document(2), ninth = Document(9);
  // Nine went in and eight stay: document 1 is gone, so 2 is at index 0 and 9 at index 7.
  EXPECT_TRUE(fList.GetRecentlyUsedDoc(0)->IsEqual(&second));
  EXPECT_TRUE(fList.GetRecentlyUsedDoc(7)->IsEqual(&ninth));
}

TEST_F(RecentDocuments, AddingAgainMovesItToTheTail) {
  for (int i = 1; i <= 3; ++i) {
    const CFileSpec doc = Document(i);
    fList.AddDocumentToRecentlyUsed(&doc);
  }
  const CFileSpec first = Document(1);
  // A separate spec object for the same file still counts as a duplicate: 1, 2, 3 becomes 2, 3, 1.
  fList.AddDocumentToRecentlyUsed(&first);
  EXPECT_EQ(fList.CountRecentlyUsedDocs(), 3);
  EXPECT_TRUE(fList.GetRecentlyUsedDoc(2)->IsEqual(&first));
}

TEST_F(RecentDocuments, GetPreferencesDropsDeletedFiles) {
  for (int i = 1; i <= 3; ++i) {
    const CFileSpec doc = Document(i);
    fList.AddDocumentToRecentlyUsed(&doc);
  }
  Document(2).DeletePhysicalFile();
  EXPECT_FALSE(fList.ValidateRecentlyUsedDoc(1));
  const CRavlinApplicationPreferences preferences = fList.GetPreferences();
  EXPECT_EQ(preferences.fRecentlyUsedDocs.CountObjects(), 2u);
  // GetPreferences prunes the list itself, not just the record it returns.
  EXPECT_EQ(fList.CountRecentlyUsedDocs(), 2);
}

TEST_F(RecentDocuments, RecordRoundTripKeepsMoreThanEight) {
  CRavlinApplicationPreferences preferences;
  // Inserting directly bypasses the limit of eight that AddDocumentToRecentlyUsed applies.
  for (int i = 1; i <= 10; ++i) preferences.fRecentlyUsedDocs.InsertAtTail(new CFileSpec(Document(i)));
  std::vector<unsigned char> buffer(4096);
  CMemoryMedia media(int32_t(buffer.size()), buffer.data());
  preferences.Pack(&media);
  EXPECT_EQ(buffer[0], 0xBC);
  EXPECT_EQ(buffer[1], 1);
  EXPECT_EQ(buffer[5], 10);
  // Packing moved the position past the record, so reading has to start again from the front.
  media.SetPos(0);
  const CRavlinApplicationPreferences read(&media);
  EXPECT_EQ(read.fRecentlyUsedDocs.CountObjects(), 10u);
  fList.SetPreferences(read);
  EXPECT_EQ(fList.CountRecentlyUsedDocs(), 10);
  const CFileSpec eleventh = Document(11);
  fList.AddDocumentToRecentlyUsed(&eleventh);
  // Adding trims all the excess at once: 10 + 1 = 11 entries drop to 8.
  EXPECT_EQ(fList.CountRecentlyUsedDocs(), 8);
}

TEST(PreferencesRecord, VersionsAndTheEmptyRecord) {
  struct {
    std::vector<unsigned char> bytes;
    bool accepted;
  } cases[] = {{{0xBC, 1, 4, 2, 0, 0}, true}, {{0xBC, 2, 0, 0, 0, 0}, false}, {{0xBD, 1, 0, 0, 0, 0}, false}};
  // Bytes 2 and 3 may be nonzero in an accepted, empty record; a different first byte or a second
  // byte of 2 throws.
  for (auto& c : cases) {
    CMemoryMedia media(int32_t(c.bytes.size()), c.bytes.data());
    if (c.accepted) {
      EXPECT_EQ(CRavlinApplicationPreferences(&media).fRecentlyUsedDocs.CountObjects(), 0u);
    } else {
      EXPECT_THROW(CRavlinApplicationPreferences{&media}, XBadFormat);
    }
  }
  // Filled with 0xFF so that the zeros expected below must have been written by Pack.
  std::vector<unsigned char> buffer(6, 0xFF);
  CMemoryMedia media(6, buffer.data());
  CRavlinApplicationPreferences().Pack(&media);
  EXPECT_EQ(media.GetPos(), 6);
  EXPECT_EQ(buffer, (std::vector<unsigned char>{0xBC, 1, 0, 0, 0, 0}));
}

}  // namespace
