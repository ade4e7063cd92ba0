// The workspace navigator on a folder tree made in the test's own HOME:
// which files count as patch files, the desktop level (volumes first),
// stepping down and up (also through symbolic links), names that are not
// plain ASCII, and the faults a real disk has: folders that go away or
// cannot be read, links that lead nowhere, no desktop folder.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/PortString.h"
#include "Core/Platform/QtIcon.h"
#include "portable/Browser/LVItemView.h"
#include "portable/Browser/ListView.h"
#include "portable/Browser/RegisteredFileTypes.h"
#include "portable/Browser/WorkspaceNavigator.h"
#include "portable/Utility/ResourceIcon.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"
#include "support/TestResources.h"

namespace fs = std::filesystem;
using NSRavlin::PackStringToLong;
using NSRavlin::XFile;
using TSpec = CWorkspaceNavigator::CWNSpec;

namespace {

// Walks the navigator over folders made on disk for each test and compares what it delivers with
// that tree. ListLevel calls GetNextSpec until it answers false and copies each entry, since the
// navigator's getters speak of the current entry; Shown then filters that list as the disk page
// would. One pass uses a level up, so ResetFolder or a step comes before the next pass. A StepDown
// that fails throws a file error and leaves the navigator where it was. Separate tests cover the
// registration of file types and the reading of a mount table.
struct SEntry {
  std::string fName;  // as shown
  std::string fPath;
  bool fIsFolder;
  bool fIsHidden;
  uint32_t fType;
};

// Starts wherever the navigator stands in the level, so after a partial read it would give just
// the rest.
std::vector<SEntry> ListLevel(CWorkspaceNavigator& navigator) {
  std::vector<SEntry> entries;
  while (navigator.GetNextSpec()) {
    SEntry entry{"", navigator.GetWNSpec().fFSSpec, navigator.IsFolder(), navigator.IsHidden(),
                 navigator.GetFileType().fFileType};
    // The name is handed back through the argument, which is why the entry starts with an empty
    // one.
    navigator.GetDisplayName(entry.fName);
    entries.push_back(entry);
  }
  return entries;
}

// What the disk page shows of a level: no hidden entries, and only folders
// and patch files unless all files are shown.
std::vector<std::string> Shown(CWorkspaceNavigator& navigator, bool showAll = false) {
  CRegisteredFileTypes types;
  // The type has four characters, the last being a space, and the extension includes its dot.
  types.RegisterType("PCH ", ".pch");
  std::vector<std::string> names;
  for (const SEntry& entry : ListLevel(navigator)) {
    if (entry.fIsHidden) continue;
    // Folders pass without a look at their type. Showing all files lifts this test but not the one
    // for hidden entries.
    if (!showAll && !entry.fIsFolder && !types.IsRegistered(CPortFileType(entry.fType), entry.fName)) continue;
    names.push_back(entry.fName);
  }
  return names;
}

// The stream is a temporary, so the text is written and the file closed by the end of the
// statement.
void Touch(const fs::path& path) { std::ofstream(path) << "Version=Zelk Quorvex patch 3.0\n"; }

// Builds the same vector type that Shown returns, so the two compare directly.
std::vector<std::string> Names(std::initializer_list<const char*> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

// ------------------------------------------------------------ file kinds

TEST(RegisteredFileTypesTest, PatchFilesByTypeOrByTextFileExtension) {
  CRegisteredFileTypes types;
  types.RegisterType("PCH ", ".pch");
  const uint32_t pch = PackStringToLong("PCH ");
  const uint32_t text = PackStringToLong("TEXT");
  const uint32_t other = PackStringToLong("JPEG");
  // A matching type is enough under any name, even an empty one. A TEXT file needs the exact
  // extension at its end, with case counting; a name that is nothing but ".pch" qualifies. Other
  // types, 0 included, are not helped by the extension.
  struct {
    uint32_t fType;
    const char* fName;
    bool fRegistered;
  } cases[] = {
      {text, "Song.pch", true},      {text, "Song.PCH", false},    {text, "Song.pch.bak", false},
      {text, "Song", false},         {text, ".pch", true},         {text, "a.b.pch", true},
      {pch, "anything.txt", true},   {pch, "", true},              {other, "Song.pch", false},
      {0, "Song.pch", false},        {text, "Song.pc", false},     {text, "Song.pchx", false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(each.fRegistered, types.IsRegistered(CPortFileType(each.fType), each.fName)) << each.fName;
  }
}

TEST(RegisteredFileTypesTest, BadRegistrationAssertsAndStillCounts) {
  CRegisteredFileTypes types;
  testsupport::AssertionRecorder recorder;
  types.RegisterType("PCH", "pch");
  // Two assertions for two faults: a type of three characters and an extension without its dot.
  EXPECT_EQ(2, recorder.Count());
  EXPECT_TRUE(types.IsRegistered(CPortFileType(PackStringToLong("PCH")), "x"));
}

TEST(RegisteredFileTypesTest, KindsCompareByWhatTheyWereMadeFrom) {
  EXPECT_TRUE(CPortFileType(uint32_t(7)) == CPortFileType(uint32_t(7)));
  EXPECT_FALSE(CPortFileType(uint32_t(7)) == CPortFileType(uint32_t(8)));
  // Kinds made from an extension compare with case, so ".pch" and ".PCH" differ.
  EXPECT_TRUE(CPortFileType(".pch") == CPortFileType(".pch"));
  EXPECT_FALSE(CPortFileType(".pch") == CPortFileType(".PCH"));
}

// ------------------------------------------------------------ volumes

TEST(WorkspaceVolumesTest, RootThenMountsUnderTheVolumeFolders) {
  // Each line gives device, mount point, file system and options. The doubled backslash leaves
  // \040 in the text, the octal form in which the mount table writes a space.
  std::istringstream table(
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
      "/dev/sdc1 /run/media/ann/Backup ext4 rw 0 0\n"
      "/dev/sdd1 /mnt ext4 rw 0 0\n"
      "/dev/sde1 /mnt/data ext4 rw 0 0\n"
      "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
      "/dev/sdf1 /mediax ext4 rw 0 0\n"
      "/dev/sdg1 /home ext4 rw 0 0\n"
      "broken-line\n");
  // The root comes first, then the mounts in table order. The repeated stick appears once, /mnt
  // counts along with the folders below it, and /mediax does not, although it begins with the same
  // letters as /media. The line without a mount point is passed over.
  EXPECT_EQ(Names({"/", "/media/ann/MY STICK", "/run/media/ann/Backup", "/mnt", "/mnt/data"}),
            CWorkspaceNavigator::MacReadVolumes(table));
  std::istringstream empty("");
  // The root is offered even when the table does not name it.
  EXPECT_EQ(Names({"/"}), CWorkspaceNavigator::MacReadVolumes(empty));
}

// ------------------------------------------------------------ levels

class WorkspaceNavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fDesktop = testsupport::TestHome() / "Desktop";
    fRoot = fDir.Path();
    fs::create_directories(fRoot / "Bank A" / "Deep");
    fs::create_directories(fRoot / ".hiddendir");
    fs::create_directories(fRoot / "Empty");
    // With the three folders above, these five files make eight entries, two of them hidden by a
    // leading dot.
    for (const char* name : {"Song.pch", "Song.PCH", "Song.pch.bak", "notes.txt", ".hidden.pch"})
      Touch(fRoot / name);
    Touch(fRoot / "Bank A" / "Inside.pch");
  }
  // The desktop folder lies in the test home and not in fDir, so its contents are cleared here
  // while the folder itself stays. For a symbolic link, remove_all takes away the link and not
  // what it points to.
  void TearDown() override {
    for (const auto& entry : fs::directory_iterator(fDesktop)) fs::remove_all(entry.path());
  }
  TSpec Spec(const fs::path& path) const { return TSpec{path.string()}; }
  // The volumes the navigator should offer on this machine.
  static std::vector<std::string> Volumes() {
    // Reads the machine's real mounts, so the expected number of volumes differs from one machine
    // to another.
    std::ifstream table("/proc/self/mounts");
    std::vector<std::string> volumes;
    for (const std::string& path : CWorkspaceNavigator::MacReadVolumes(table))
      if (fs::is_directory(path)) volumes.push_back(path);
    return volumes;
  }

  // A fresh folder for each test, because the framework makes a new fixture every time.
  testsupport::TempDir fDir;
  fs::path fRoot;
  fs::path fDesktop;
};

TEST_F(WorkspaceNavigatorTest, DesktopLevelListsTheVolumesFirstEveryTime) {
  fs::create_directories(fDesktop / "Bank");
  Touch(fDesktop / "Desk.pch");
  CWorkspaceNavigator navigator;
  EXPECT_TRUE(navigator.IsAtDektopLevel());
  const std::vector<std::string> volumes = Volumes();
  // The second pass shows that ResetFolder goes back to the volumes and not just to the desktop's
  // files.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<SEntry> entries = ListLevel(navigator);
    // Two more than the volumes, for Bank and Desk.pch. With three volumes, Bank would be entry 3
    // and Desk.pch entry 4.
    ASSERT_EQ(volumes.size() + 2, entries.size());
    for (size_t i = 0; i < volumes.size(); ++i) {
      EXPECT_EQ(volumes[i], entries[i].fPath);
      EXPECT_TRUE(entries[i].fIsFolder);
    }
    EXPECT_EQ("/", entries[0].fName);
    EXPECT_EQ("Bank", entries[volumes.size()].fName);
    EXPECT_EQ("Desk.pch", entries[volumes.size() + 1].fName);
    EXPECT_EQ((fDesktop / "Desk.pch").string(), entries[volumes.size() + 1].fPath);
    EXPECT_TRUE(navigator.ResetFolder());
  }
}

TEST_F(WorkspaceNavigatorTest, OnlyFoldersAndPatchFilesUnlessAllAreShown) {
  CWorkspaceNavigator navigator;
  // The folder entered need not be an entry of the desktop level; any path to a folder will do.
  ASSERT_TRUE(navigator.StepDown(Spec(fRoot)));
  EXPECT_FALSE(navigator.IsAtDektopLevel());
  EXPECT_EQ(Names({"Bank A", "Empty", "Song.pch"}), Shown(navigator));
  navigator.ResetFolder();
  // Names are in byte order: P (0x50) comes before p (0x70), and capitals come before the n of
  // "notes.txt".
  EXPECT_EQ(Names({"Bank A", "Empty", "Song.PCH", "Song.pch", "Song.pch.bak", "notes.txt"}), Shown(navigator, true));
  navigator.ResetFolder();
  const std::vector<SEntry> all = ListLevel(navigator);
  ASSERT_EQ(8u, all.size());  // the hidden ones are delivered, marked
  // A dot sorts before letters. That puts the hidden entries first, and ".hidden.pch" ahead of
  // ".hiddendir".
  EXPECT_EQ(".hidden.pch", all[0].fName);
  EXPECT_TRUE(all[0].fIsHidden);
}

TEST_F(WorkspaceNavigatorTest, UpFromTheEnteredFolderReturnsToTheDesktopLevel) {
  CWorkspaceNavigator navigator;
  // Entered straight from the desktop level, so this folder becomes the one whose way up leads
  // back there.
  navigator.StepDown(Spec(fRoot));
  navigator.StepDown(Spec(fRoot / "Bank A"));
  EXPECT_EQ(Names({"Deep", "Inside.pch"}), Shown(navigator));
  navigator.StepDown(Spec(fRoot / "Bank A" / "Deep"));
  EXPECT_TRUE(Shown(navigator).empty());
  navigator.StepParent();  // from an empty folder
  // Right after StepParent, and before any GetNextSpec, the current spec names the folder just
  // returned to.
  EXPECT_EQ((fRoot / "Bank A").string(), navigator.GetWNSpec().fFSSpec);
  EXPECT_EQ(Names({"Deep", "Inside.pch"}), Shown(navigator));
  navigator.StepParent();
  EXPECT_FALSE(navigator.IsAtDektopLevel());
  EXPECT_EQ(Names({"Bank A", "Empty", "Song.pch"}), Shown(navigator));
  // The folder lies in a temporary place on disk, yet the way up is the desktop level and not its
  // parent on disk.
  navigator.StepParent();
  EXPECT_TRUE(navigator.IsAtDektopLevel());
  ASSERT_TRUE(navigator.GetNextSpec());
  EXPECT_EQ("/", navigator.GetWNSpec().fFSSpec);  // the volumes again

  // The same from an empty folder entered from the desktop level.
  navigator.StepDown(Spec(fRoot / "Empty"));
  EXPECT_FALSE(navigator.GetNextSpec());
  navigator.StepParent();
  EXPECT_TRUE(navigator.IsAtDektopLevel());
}

TEST_F(WorkspaceNavigatorTest, UpGoesBackThroughASymbolicLink) {
  // Linked stands on the desktop, while the folder it points to is inside the test's temporary
  // folder.
  fs::create_directory_symlink(fRoot / "Bank A", fDesktop / "Linked");
  fs::create_directory_symlink(fRoot / "Bank A" / "Deep", fRoot / "Shortcut");
  CWorkspaceNavigator navigator;
  std::vector<SEntry> desktop = ListLevel(navigator);
  ASSERT_FALSE(desktop.empty());
  EXPECT_EQ("Linked", desktop.back().fName);
  EXPECT_TRUE(desktop.back().fIsFolder);
  navigator.StepDown(TSpec{desktop.back().fPath});
  navigator.StepDown(Spec(fDesktop / "Linked" / "Deep"));
  navigator.StepParent();
  // Up follows the path by which the folder was entered: the answer is the link on the desktop,
  // not the real Bank A.
  EXPECT_EQ((fDesktop / "Linked").string(), navigator.GetWNSpec().fFSSpec);
  navigator.StepParent();
  EXPECT_TRUE(navigator.IsAtDektopLevel());

  navigator.StepDown(Spec(fRoot));
  // Shortcut leads to Deep, whose real parent is Bank A. Up must still return to the folder that
  // holds the link.
  navigator.StepDown(Spec(fRoot / "Shortcut"));
  navigator.StepParent();
  EXPECT_EQ(fRoot.string(), navigator.GetWNSpec().fFSSpec);
}

TEST_F(WorkspaceNavigatorTest, NamesShowInMacRomanAndOpenByTheirBytes) {
  const std::string accented = "Caf\xC3\xA9.pch";  // UTF-8 e acute
  // Byte 0xFF occurs nowhere in valid UTF-8, and the name shown has a question mark in its place.
  const std::string broken = "Bad\xFF.pch";          // not UTF-8
  const std::string longName = std::string(100, 'L') + ".pch";
  for (const std::string& name : {accented, broken, longName}) Touch(fRoot / "Empty" / name);
  CWorkspaceNavigator navigator;
  navigator.StepDown(Spec(fRoot / "Empty"));
  std::vector<std::string> shown;
  while (navigator.GetNextSpec()) {
    std::string name;
    navigator.GetDisplayName(name);
    shown.push_back(name);
    // The file is looked up by its spec and not by the name shown. That is how the name with the
    // bad byte still opens, though no file is called "Bad?.pch".
    const NSRavlin::CFileSpec file = navigator.GetFileSpec(navigator.GetWNSpec());
    EXPECT_TRUE(file.DoesFileExist()) << name;
  }
  // Just the number of names is compared here; the texts are checked one by one below.
  EXPECT_EQ(Names({"Bad?.pch", "Caf\x8E.pch", ""}).size(), shown.size());
  EXPECT_EQ("Bad?.pch", shown[0]);
  EXPECT_EQ("Caf\x8E.pch", shown[1]);
  EXPECT_EQ(longName, shown[2]);  // whole, not cut at 63
}

TEST_F(WorkspaceNavigatorTest, SavedPlaceIsFoundAgainWhileItsFolderLasts) {
  CWorkspaceNavigator navigator;
  navigator.StepDown(Spec(fRoot));
  navigator.StepDown(Spec(fRoot / "Bank A"));
  // Kept by value, so it still describes Bank A after the navigator has moved away.
  const CWorkspaceNavigator::CWNFolderPositionSpec place = navigator.GetFolderPosition();
  navigator.StepParent();
  navigator.StepParent();
  ASSERT_TRUE(navigator.SetupFolderPosition(place));
  // Listing starts at the first entry again, although the place was saved before anything had been
  // read.
  EXPECT_EQ(Names({"Deep", "Inside.pch"}), Shown(navigator));
  navigator.StepParent();
  navigator.StepParent();  // the entered folder was restored with the place
  EXPECT_TRUE(navigator.IsAtDektopLevel());

  fs::remove_all(fRoot / "Bank A");
  // A place whose folder is gone is answered with false and not with an exception, unlike a
  // StepDown into it.
  EXPECT_FALSE(navigator.SetupFolderPosition(place));
  EXPECT_TRUE(navigator.IsAtDektopLevel());
}

TEST_F(WorkspaceNavigatorTest, StepParentAtTheDesktopLevelAsserts) {
  CWorkspaceNavigator navigator;
  testsupport::AssertionRecorder recorder;
  navigator.StepParent();
  // One assertion, after which the navigator goes on working at the same level.
  EXPECT_EQ(1, recorder.Count());
  EXPECT_TRUE(navigator.IsAtDektopLevel());
}

TEST_F(WorkspaceNavigatorTest, EntriesCarryTheIconsOfTheResourceFile) {
  // Qt needs its application object before pixmaps can be made.
  ctltest::EnsureApplication();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  // Draws the icon at 16 by 16. Both sides are converted to the same pixel format, so that the
  // comparison is about the picture and not about how it is stored.
  auto image = [](const CABCIcon& icon) {
    return MacGetPlatformIcon(icon.GetIcon())
        .pixmap(16, 16)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  auto expected = [](int16_t id) {
    return MacGetImage(CResourceIcon::LoadIcon(id)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  CWorkspaceNavigator navigator;
  ASSERT_TRUE(navigator.GetNextSpec());  // the root volume
  EXPECT_EQ(expected(CWorkspaceNavigator::kVolumeIconID), image(navigator.GetIcon()));
  navigator.StepDown(Spec(fRoot));
  for (const auto& [name, id] : {std::pair<const char*, int16_t>{"Bank A", CWorkspaceNavigator::kFolderIconID},
                                 {"Song.pch", CWorkspaceNavigator::kPatchFileIconID},
                                 {"notes.txt", CWorkspaceNavigator::kOtherFileIconID}}) {
    navigator.ResetFolder();
    std::string shown;
    // The comma first fetches the name, then compares it. The loop stops at the wanted entry,
    // which stays current for GetIcon, or at the end of the level, where the assertion below
    // reports the miss.
    while (navigator.GetNextSpec() && (navigator.GetDisplayName(shown), shown != name)) {
    }
    ASSERT_EQ(name, shown);
    // Two null images compare equal, so an icon that failed to load could otherwise pass
    // unnoticed.
    ASSERT_FALSE(expected(id).isNull()) << id;
    EXPECT_EQ(expected(id), image(navigator.GetIcon())) << name;
  }
}

// A folder listed as the disk page lists it, drawn, with one picture for a
// person to look at (browser-disk-rows.png in the working folder).
TEST_F(WorkspaceNavigatorTest, DiskRowsShowTheirIcons) {
  ctltest::EnsureApplication();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  ctltest::CTestWindow window(240, 160);
  // Declared after the window and therefore destroyed before it.
  CListView list(window.GetRootView());
  const NSRavlin::CLocalRect rect(0, 0, 240, 160);
  list.Position(&rect);
  CWorkspaceNavigator navigator;
  navigator.StepDown(Spec(fRoot));
  while (navigator.GetNextSpec()) {
    if (navigator.IsHidden()) continue;
    std::string name;
    navigator.GetDisplayName(name);
    list.Insert(new CABCLVItem(name), navigator.GetIcon());
  }
  list.SortLess();
  list.PositionItems();
  // Eight entries less the two hidden ones. At 19 pixels each they take 114 of the 160 pixels, so
  // all six are in the picture.
  ASSERT_EQ(6u, list.GetItemCount());
  // Selects the first row without a mouse position, before painting, so that the picture also
  // shows a selected row.
  list.ItemClicked((*list.Begin())->fItem);
  window.Paint();
  const std::string path = (fs::current_path() / "browser-disk-rows.png").string();
  ASSERT_TRUE(window.Port()->ToImage().save(QString::fromStdString(path)));
  std::printf("picture written to %s\n", path.c_str());
  // Every row's picture holds ink of its icon.
  for (auto it = list.Begin(); it != list.End(); ++it) {
    const NSRavlin::CLocalRect picture = (*it)->fItem->GetPictureRect();
    // Any pixel that is not white counts as ink.
    int inked = 0;
    for (int16_t y = picture.fTop; y < picture.fBottom; ++y)
      for (int16_t x = picture.fLeft; x < picture.fRight; ++x)
        if (window.Port()->GetPixelRGB(x, y) != 0xFFFFFFu) ++inked;
    EXPECT_GT(inked, 20) << (*it)->fText;
  }
}

// ------------------------------------------------------------ faults

TEST_F(WorkspaceNavigatorTest, FolderDeletedBeforeItIsEnteredIsAFileError) {
  CWorkspaceNavigator navigator;
  navigator.StepDown(Spec(fRoot));
  const std::vector<SEntry> before = ListLevel(navigator);
  fs::remove_all(fRoot / "Bank A");
  EXPECT_THROW(navigator.StepDown(Spec(fRoot / "Bank A")), NSRavlin::XFileNotFound);
  // Still where it was.
  EXPECT_EQ(fRoot.string(), navigator.GetFolderPosition().fDirID);
  navigator.ResetFolder();
  // One entry fewer than before: the deleted Bank A is missing when the level is read again.
  EXPECT_EQ(before.size() - 1, ListLevel(navigator).size());
  // A level that goes while listed is reported when it is read again.
  navigator.StepDown(Spec(fRoot / "Empty"));
  fs::remove_all(fRoot / "Empty");
  // The reset itself does not report the missing folder; the error comes with the next read.
  navigator.ResetFolder();
  EXPECT_THROW(navigator.GetNextSpec(), XFile);
  // The way up still works from a folder that no longer exists.
  navigator.StepParent();
  EXPECT_EQ(fRoot.string(), navigator.GetWNSpec().fFSSpec);
}

TEST_F(WorkspaceNavigatorTest, FileOrDanglingLinkCannotBeEntered) {
  // A link can be made without its target, so neither of these needs anything at the other end.
  fs::create_symlink(fRoot / "missing.pch", fRoot / "Empty" / "Broken.pch");
  fs::create_directory_symlink(fRoot / "gone", fRoot / "Empty" / "Broken folder");
  CWorkspaceNavigator navigator;
  navigator.StepDown(Spec(fRoot / "Empty"));
  const std::vector<SEntry> entries = ListLevel(navigator);
  ASSERT_EQ(2u, entries.size());
  for (const SEntry& entry : entries) {
    EXPECT_FALSE(entry.fIsFolder) << entry.fName;
    // With type 0 the ".pch" ending does not count, which keeps the broken link out of the normal
    // listing below.
    EXPECT_EQ(0u, entry.fType) << entry.fName;
    EXPECT_THROW(navigator.StepDown(TSpec{entry.fPath}), XFile) << entry.fName;
  }
  navigator.ResetFolder();
  EXPECT_TRUE(Shown(navigator).empty());
  navigator.ResetFolder();
  // A space (0x20) sorts before a dot (0x2E), so "Broken folder" comes first and entries[1] is the
  // broken file link.
  EXPECT_EQ(Names({"Broken folder", "Broken.pch"}), Shown(navigator, true));
  EXPECT_FALSE(navigator.GetFileSpec(TSpec{entries[1].fPath}).DoesFileExist());
  // This file exists and can be read, but it is not a folder.
  EXPECT_THROW(navigator.StepDown(Spec(fRoot / "Song.pch")), XFile);
  EXPECT_EQ((fRoot / "Empty").string(), navigator.GetFolderPosition().fDirID);
}

// Root reads every folder: the check then runs as the unprivileged user in
// a child, in a folder tree that user can reach.
TEST_F(WorkspaceNavigatorTest, UnreadableFolderIsAFileError) {
  // Not in the test home, which only its owner may enter; as root, in the
  // system's shared temporary folder, which every user reaches whatever
  // folder TMPDIR names.
  fs::path base;
  if (geteuid() != 0) {
    base = testsupport::MakeTempFolder("quorvex-unreadable");
  } else {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a literal.
    std::string shared = "/tmp/quorvex-unreadable-XXXXXX";
    ASSERT_NE(mkdtemp(shared.data()), nullptr) << "cannot make a folder like " << shared;
    base = shared;
  }
  // mkdtemp gives a folder that just its owner may enter. Without this change the child could not
  // reach "open" at all.
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(base / "open");
  fs::create_directory(base / "locked");
  Touch(base / "locked" / "Secret.pch");
  fs::permissions(base / "open", fs::perms::all);
  // Comes last, since with no permissions left an ordinary owner could no longer create the file
  // inside.
  fs::permissions(base / "locked", fs::perms::none);

  CWorkspaceNavigator navigator;
  // 0: refused with a file error and still in "open"; else what went wrong.
  auto attempt = [&]() -> int {
    try {
      // Has its own result, so a failure to enter the readable folder is not mistaken for the
      // refusal being tested.
      navigator.StepDown(Spec(base / "open"));
    } catch (...) {
      return 4;
    }
    try {
      navigator.StepDown(Spec(base / "locked"));
      // Reached when the locked folder could be entered after all.
      return 1;
    } catch (const XFile&) {
      return navigator.GetWNSpec().fFSSpec == (base / "open").string() ? 0 : 5;
    } catch (...) {
      return 2;
    }
  };
  constexpr int kUnreachable = 6;
  int result = 0;
  if (geteuid() != 0) {
    result = attempt();
  } else {
    // The child works on its own copy of the navigator, and giving up root there leaves the
    // parent's rights as they are.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group is changed first, because after setuid the process would no longer have the
      // right to change it.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      if (access(base.c_str(), X_OK) != 0) _exit(kUnreachable);
      // Unlike exit, _exit skips exit handlers and the flushing of buffers inherited from the test
      // program.
      _exit(attempt());
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit code carries the result of attempt, or 3 or 6 if it never got that far.
    result = WEXITSTATUS(status);
  }
  // Permissions come back before the removal, which has to look inside the folder. Both precede
  // the checks, so a wrong result still leaves nothing behind.
  fs::permissions(base / "locked", fs::perms::owner_all);
  fs::remove_all(base);
  EXPECT_NE(kUnreachable, result) << "the unprivileged user cannot reach " << base;
  EXPECT_EQ(0, result);
}

// The environment of one test, put back afterwards.
class CSetEnvironment {
 public:
  CSetEnvironment(const char* name, const std::string& value) : fName(name) {
    // Copied into a string, because the setenv that follows may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv(name)) fOld = old;
    setenv(name, value.c_str(), 1);
  }
  ~CSetEnvironment() { setenv(fName, fOld.c_str(), 1); }

 private:
  // Holds the pointer and not a copy, so the name must outlive the object; the string literals
  // used here do.
  const char* fName;
  std::string fOld;
};

TEST_F(WorkspaceNavigatorTest, WithoutADesktopFolderHomeTakesItsPlace) {
  {
    // The block limits the change: both variables are put back at its end, before the next block
    // sets them again.
    CSetEnvironment desktop("XDG_DESKTOP_DIR", (fRoot / "no-desktop").string());
    CSetEnvironment home("HOME", fRoot.string());
    CWorkspaceNavigator navigator;
    EXPECT_EQ(fRoot.string(), navigator.MacGetDesktopFolder().fFSSpec);
    const std::vector<SEntry> entries = ListLevel(navigator);
    ASSERT_FALSE(entries.empty());
    // After the volumes come the entries of the home folder, and "notes.txt" sorts last among
    // them.
    EXPECT_EQ("notes.txt", entries.back().fName);
  }
  {
    CSetEnvironment desktop("XDG_DESKTOP_DIR", (fRoot / "no-desktop").string());
    CSetEnvironment home("HOME", (fRoot / "no-home").string());
    // Neither folder exists, so there is no desktop level to start from and the constructor itself
    // throws.
    EXPECT_THROW(CWorkspaceNavigator(), XFile);
  }
}

}  // namespace
