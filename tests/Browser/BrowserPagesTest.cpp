// The browser's pages against the simulated synthesizer and a temporary
// folder: the flash rows following the flash memory, loading, storing and
// deleting through double clicks and context menus, the failure alert, the
// hard-drive list and its menus, the tree pages, and the window's tabs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Synth/SynthTestSupport.h"
// After the simulated synthesizer: Qt's keyword macros would rename its
// slot lists.
#include "Controls/ControlTestSupport.h"
#include "Core/Interface/QtMenu.h"
#include "Patch/StandInPatchUI.h"
#include "portable/Browser/Browser.h"
#include "portable/Browser/BrowserFlashStoreABC.h"
#include "portable/Browser/FlashDataTree.h"
#include "portable/Browser/FlashListView.h"
#include "portable/Browser/HardDriveTreeView.h"
#include "portable/Browser/HardDriveView.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "support/TempHome.h"
#undef slots

namespace {

namespace fs = std::filesystem;
using NSRavlin::CLocalPoint;
using NSRavlin::CNativeMenu;
using NSRavlin::CNativeMenuManager;
using simsynth::Model;
using synthtest::SynthLink;

// Chooses the first enabled item with the text in the pop-up or its
// sub-menus, the `nth` such item when asked (empty text: nothing).
struct SMenuPick {
  // The chooser replaces the interactive pop-up: its return value counts as the user's choice. The
  // lambda holds this object's address, so a pick must stay where it was created for as long as it
  // is installed.
  explicit SMenuPick(std::string text) : fText(std::move(text)) {
    fPrevious = CNativeMenuManager::SetMenuChooser([this](CNativeMenu* popUp, NSRavlin::CGlobalPoint) -> int32_t {
      // A call without a menu answers "nothing chosen" and is not counted, so fShown counts real
      // pop-ups only.
      if (popUp == nullptr) return 0;
      ++fShown;
      // Cleared on each pop-up, so after several the texts are those of the last one, top level
      // only; sub-menu items are searched but not recorded.
      fTopTexts.clear();
      for (int i = 1; i <= popUp->CountItems(); ++i) fTopTexts.push_back(popUp->GetItem(i).fText);
      return Find(popUp);
    });
  }
  // Puts back the chooser found at construction. Nested picks therefore have to end in reverse
  // order, which block scopes guarantee; the tests use such blocks to limit a pick to one Idle
  // call.
  ~SMenuPick() { CNativeMenuManager::SetMenuChooser(fPrevious); }
  // Searches depth first and returns the choice packed as menu ID in the upper 16 bits and the
  // item's position, counted from 1, in the lower 16. Item 3 of menu 5 gives (5 << 16) | 3 =
  // 327683. The ID has to come from the sub-menu that holds the item, not from the pop-up.
  int32_t Find(CNativeMenu* menu) {
    for (int i = 1; i <= menu->CountItems(); ++i) {
      const CNativeMenu::SItem& item = menu->GetItem(i);
      // An empty text matches no item, not even one whose own text is empty, so the search ends in
      // 0 and the menu counts as dismissed.
      if (!fText.empty() && item.fText == fText) return (int32_t(menu->GetID()) << 16) | i;
      // A hierarchical item carries the ID of its sub-menu in fMark. The comparison with the
      // current menu stops an item that refers to its own menu from recursing without end.
      if (item.fCommandChar == NSRavlin::kHierarchicalMenuChar)
        if (CNativeMenu* sub = CNativeMenuManager::GetMenuHandle(item.fMark); sub != nullptr && sub != menu)
          if (int32_t found = Find(sub)) return found;
    }
    // Zero means not found. The calling level then goes on with its next item, so a text missing
    // from one sub-menu is still looked for in the following ones.
    return 0;
  }
  std::string fText;
  int fShown = 0;
  std::vector<std::string> fTopTexts;
  CNativeMenuManager::TMenuChooser fPrevious;
};

// Keeps the list's own order, so comparing the result with a literal vector also checks the
// sorting.
std::vector<std::string> Texts(const CListView& list) {
  std::vector<std::string> texts;
  for (auto it = list.Begin(); it != list.End(); ++it) texts.push_back((*it)->fText);
  return texts;
}

// Returns the first row with exactly this text. Null means either that there is no such row or
// that the first match is not a TItem; later rows with the same text are not tried.
template <class TItem>
TItem* Row(const CListView& list, const std::string& text) {
  for (auto it = list.Begin(); it != list.End(); ++it)
    if ((*it)->fText == text) return dynamic_cast<TItem*>(*it);
  return nullptr;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class BrowserSynthTest : public ::testing::Test {
 protected:
  // The order matters: the application has to exist before the window, and the link is handed the
  // patch link once the manager has been created. The port stays closed here, so a test without
  // OpenAndSettle runs without a focused slot.
  BrowserSynthTest() {
    ctltest::EnsureApplication();
    testsupport::TestHome();
    fLink = std::make_unique<SynthLink>(Model::kRack);
    fManager = std::make_unique<CPatchManager>();
    fLink->UsePatchLink(CPatchManager::GetSynthPatchLink());
    fWindow = std::make_unique<ctltest::CTestWindow>(300, 400);
  }
  // Tears down from the outside in: the page goes before the window whose root view it was built
  // on, and the patches' views are closed while the patches still exist. Only then are the patches
  // deleted, followed by the manager and the link.
  ~BrowserSynthTest() override {
    fPage.reset();
    fWindow.reset();
    for (CPatch* patch : fManager->GetPatchList()) fApp.CloseView(*patch);
    fManager->DeleteAll();
    fManager.reset();
    fLink.reset();
  }
  // The synthesizer is idle and everything it holds has been fetched.
  bool Settled() {
    // There may be no synthesizer yet, so the null check comes first and the short-circuit
    // protects the calls behind it. The flash data counts as well: while it is dirty, its names
    // are not complete.
    CSynth* synth = fLink->Synth();
    if (synth == nullptr || synth->IsSynthLocked() || !synth->IsSynthNameAvailable() ||
        synth->GetFlashData()->fDirty)
      return false;
    // One slot that is locked, unconnected or holds a dirty patch is enough to keep the whole
    // synthesizer unsettled.
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      if (synth->IsSlotLocked(slot) || !synth->IsPatchConnected(slot) || synth->GetPatch(slot)->IsPatchDirty())
        return false;
    }
    return true;
  }
  // Waits twice: once for the first fetch after opening, and again for whatever giving slot 0 the
  // focus sets off. A failed ASSERT leaves only this helper, not the calling test. Contents the
  // first fetch should find must be put into the simulation before this call.
  void OpenAndSettle() {
    fLink->Open();
    ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 4000));
    CPortManager::gManager->SetFocusedSlot(0, 0);
    ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 4000));
    ASSERT_TRUE(CPortManager::gManager->DoesSlotFocusExist());
  }
  // Built on first use, so tests of other pages never create it. The position gives the list a
  // real height, which the scroll range is measured against.
  CScrollFlashListView& Page() {
    if (!fPage) {
      fPage = std::make_unique<CScrollFlashListView>(fWindow->GetRootView());
      const NSRavlin::CLocalRect rect(0, 0, 200, 300);
      fPage->Position(&rect);
    }
    return *fPage;
  }
  // The editor's passes: set-up, then the synthesizer's turns until it is
  // idle again.
  void Settle() {
    // Runs the link until the command and the re-reading of the flash are done, then rebuilds the
    // rows from the result. The list's own status does not change here; that takes a further Idle.
    ASSERT_TRUE(fLink->RunUntil([&] { return Settled(); }, 4000));
    Page().SetupState();
  }
  // Dereferences the synthesizer without a check, so it may be called only after OpenAndSettle has
  // succeeded.
  CFlashData& Flash() { return *fLink->Synth()->GetFlashData(); }

  standin::CPatchApp fApp;
  std::unique_ptr<SynthLink> fLink;
  std::unique_ptr<CPatchManager> fManager;
  std::unique_ptr<ctltest::CTestWindow> fWindow;
  std::unique_ptr<CScrollFlashListView> fPage;
};

TEST_F(BrowserSynthTest, WithoutFocusThePageIsEmptyAndIgnoresContextClicks) {
  // The port was never opened, so no slot has the focus. The context click must leave the status
  // at kNothing, with no menu left waiting for the next Idle.
  CFlashListView& list = Page().GetList();
  Page().SetupState();
  EXPECT_EQ(0u, list.GetItemCount());
  EXPECT_EQ(0, Page().GetScrollState().GetEnd());
  list.BkgDoContextMenuAction(CLocalPoint(5, 5));
  EXPECT_EQ(CFlashListView::kNothing, list.GetActionStatus());
}

TEST_F(BrowserSynthTest, RowsFollowTheFlashNames) {
  // Indices count from 0 and row texts from 1, so banks[2][11] appears as "3-12". It is set before
  // opening so that the first fetch already reads it.
  fLink->fSim.State().banks[2][11] = {true, "Strings", {}};
  OpenAndSettle();
  Page().SetupState();
  const std::vector<std::string> texts = Texts(Page().GetList());
  EXPECT_EQ("Bank 1", texts.front());
  EXPECT_TRUE(Contains(texts, "3-12 : Strings"));
  EXPECT_TRUE(Contains(texts, "Bank 9"));
  // The rows must not fit on the page, otherwise this comparison would say nothing about the
  // scroll range.
  EXPECT_GT(Page().GetScrollState().GetEnd(), Page().GetList().GetListHeight());
}

TEST_F(BrowserSynthTest, DoubleClickLoadsTheProgramIntoTheFocusedSlot) {
  fLink->fSim.State().banks[0][4] = {true, "Lead", {}};
  // The place's name and the name inside its patch are separate fields. The first makes the row
  // text; the second travels with the patch and shows below that the slot really received it.
  fLink->fSim.State().banks[0][4].patch.name = "Lead";
  OpenAndSettle();
  Page().SetupState();
  CFLViewItem* row = Row<CFLViewItem>(Page().GetList(), "1-5 : Lead");
  ASSERT_NE(row, nullptr);
  Page().GetList().ItemSecondClickedAction(row);
  // The double click sets the action at once, before the link runs. That makes the immediate
  // kNoAction check after the bank header's click meaningful: a load started there would already
  // be visible.
  EXPECT_EQ(CFlashData::kLoad, Flash().fCurrentAction);
  ASSERT_TRUE(fLink->RunUntil([&] { return Flash().fCurrentAction == CFlashData::kNoAction; }, 4000));
  EXPECT_EQ("Lead", fLink->fSim.State().slots[0].patch.name);
  // A bank header loads nothing.
  Page().GetList().ItemSecondClickedAction(Row<CFLViewItem>(Page().GetList(), "Bank 1"));
  EXPECT_EQ(CFlashData::kNoAction, Flash().fCurrentAction);
}

TEST_F(BrowserSynthTest, BankMenuStoresTheSlotIntoTheChosenPlace) {
  OpenAndSettle();
  // Changed only in the simulation, after the fetch has finished. "Pad" can reach the flash only
  // if the store takes what the synthesizer's slot holds at that moment.
  fLink->fSim.State().slots[0].patch.name = "Pad";
  Page().SetupState();
  CFlashListView& list = Page().GetList();
  // The click only records the request; Idle shows the menu and sends the command, and a later
  // Idle collects the result. The status runs from kDoContextMenu through kWaitForResult back to
  // kNothing.
  list.ItemDoContextMenuAction(Row<CFLViewItem>(list, "Bank 3"), CLocalPoint(10, 10));
  EXPECT_EQ(CFlashListView::kDoContextMenu, list.GetActionStatus());
  {
    // In the menu of "Bank 3" this is the fifth place, so the store has to land in banks[2][4] and
    // come back as the row "3-5 : Pad". The item sits in a sub-menu, as the single top-level text
    // below shows.
    SMenuPick pick("5  Unused Patch");
    list.Idle();
    EXPECT_EQ(1, pick.fShown);
    EXPECT_EQ(std::vector<std::string>{"Save Slot A To"}, pick.fTopTexts);
  }
  EXPECT_EQ(CFlashListView::kWaitForResult, list.GetActionStatus());
  // A second context click waits for the command.
  list.BkgDoContextMenuAction(CLocalPoint(5, 5));
  EXPECT_EQ(CFlashListView::kWaitForResult, list.GetActionStatus());
  Settle();
  list.Idle();
  EXPECT_EQ(CFlashListView::kNothing, list.GetActionStatus());
  EXPECT_TRUE(fLink->fSim.State().banks[2][4].used);
  // If the row is not there yet, the comma expression rebuilds the rows and yields false, so the
  // next turn looks at fresh texts. Without the rebuild the list would keep its old rows until the
  // timeout.
  ASSERT_TRUE(fLink->RunUntil([&] { return Contains(Texts(list), "3-5 : Pad") || (Page().SetupState(), false); }, 4000));
  EXPECT_TRUE(fApp.fAlerts.empty());
}

TEST_F(BrowserSynthTest, ProgramMenuDeletesExactlyThatPlace) {
  // Two neighbours, banks[1][7] and banks[1][8], shown as "2-8" and "2-9". An index that is off by
  // one would delete the wrong one and fail both checks below.
  fLink->fSim.State().banks[1][7] = {true, "Old", {}};
  fLink->fSim.State().banks[1][8] = {true, "Keep", {}};
  OpenAndSettle();
  Page().SetupState();
  CFlashListView& list = Page().GetList();
  list.ItemDoContextMenuAction(Row<CFLViewItem>(list, "2-8 : Old"), CLocalPoint(10, 10));
  {
    SMenuPick pick("Delete");
    list.Idle();
    // On a program row the place is already known, so the save item names it directly instead of
    // opening a choice of places, and "Delete" joins it.
    EXPECT_EQ((std::vector<std::string>{"Save Slot A To 2-8 : Old", "Delete"}), pick.fTopTexts);
  }
  Settle();
  list.Idle();
  EXPECT_FALSE(fLink->fSim.State().banks[1][7].used);
  EXPECT_TRUE(fLink->fSim.State().banks[1][8].used);
  Page().SetupState();
  EXPECT_FALSE(Contains(Texts(list), "2-8 : Old"));
  EXPECT_TRUE(Contains(Texts(list), "2-9 : Keep"));
}

TEST_F(BrowserSynthTest, DismissedMenuSendsNothing) {
  OpenAndSettle();
  Page().SetupState();
  CFlashListView& list = Page().GetList();
  list.BkgDoContextMenuAction(CLocalPoint(5, 290));
  {
    // The empty text makes the chooser return 0. The count of 1 proves that the menu did appear,
    // so the unchanged flash action is due to the dismissal and not to a missing menu.
    SMenuPick pick("");
    list.Idle();
    EXPECT_EQ(1, pick.fShown);
  }
  EXPECT_EQ(CFlashListView::kNothing, list.GetActionStatus());
  EXPECT_EQ(CFlashData::kNoAction, Flash().fCurrentAction);
}

TEST_F(BrowserSynthTest, RefusedStoreShowsOneFlashProblemAlert) {
  OpenAndSettle();
  // Switched on after opening, so the fetch runs normally and only the store is refused.
  fLink->fSim.State().memoryProtect = true;
  Page().SetupState();
  CFlashListView& list = Page().GetList();
  list.BkgDoContextMenuAction(CLocalPoint(5, 290));
  {
    // The background menu is searched depth first, so this finds place 1 in the first bank that
    // offers it as unused. Here that is banks[0][0], which must still be empty at the end.
    SMenuPick pick("1  Unused Patch");
    list.Idle();
  }
  Settle();
  list.Idle();
  // The second Idle checks that the failure is reported once and not again on each pass.
  list.Idle();
  ASSERT_EQ(1u, fApp.fAlerts.size());
  // With start position 0, rfind returns 0 only if the text begins with this prefix. The wording
  // of the message after it is left open.
  EXPECT_EQ(0u, fApp.fAlerts[0].rfind("[WARN][Flash Problem]", 0));
  EXPECT_FALSE(fLink->fSim.State().banks[0][0].used);
}

TEST_F(BrowserSynthTest, FlashTreeHoldsOnlyBanksWithProgramsAndLoadsOnDoubleClick) {
  fLink->fSim.State().banks[3][0] = {true, "Bell", {}};
  fLink->fSim.State().banks[3][0].patch.name = "Bell";
  OpenAndSettle();
  CScrollFlashDataTreeView page(fWindow->GetRootView());
  page.GetTree().SetupState();
  auto it = page.GetTree().Begin();
  ASSERT_NE(it, page.GetTree().End());
  auto* bank = dynamic_cast<CFlashDataTVItem*>(*it);
  ASSERT_NE(bank, nullptr);
  // The first node is already bank index 3: the empty banks before it have no node. A program
  // number of -1 marks a node that stands for a bank.
  EXPECT_EQ(3, bank->fBank);
  EXPECT_EQ(-1, bank->fProg);
  // Built by hand and never inserted into the tree, so the program node need not be looked up
  // first. The action has to work from the bank and program numbers it carries.
  CFlashDataTVItem program(3, 0);
  page.GetTree().ItemSecondClickedAction(&program);
  ASSERT_TRUE(fLink->RunUntil([&] { return Flash().fCurrentAction == CFlashData::kNoAction; }, 4000));
  EXPECT_EQ("Bell", fLink->fSim.State().slots[0].patch.name);
}

// ------------------------------------------------------------ hard drive

class CRecordingStore : public CBrowserFlashStoreABC {
 public:
  // Makes itself the store in use, and the destructor withdraws it so that no pointer to a dead
  // object stays behind. Use one at a time: the end of either of two would clear the installation.
  CRecordingStore() { Install(this); }
  ~CRecordingStore() override { Install(nullptr); }
  bool IsTransferRunning(TPortNumber) const override { return fRunning; }
  EDumpResult GetDumpResult(TPortNumber) const override { return fResult; }
  void ResetDumpResult(TPortNumber) override { fResult = kNoResult; }
  // Nothing is sent. The call notes its arguments and reports a running transfer until the test
  // clears fRunning and sets fResult. The log still belongs to the caller and must live until the
  // test has written to it.
  void SendPatchFileToFlash(TPortNumber port, const NSRavlin::CFileSpec& file, const CFlashEntry& place,
                            NSRavlin::CStringList* log) override {
    fPort = port;
    fFile = file.MacGetPath();
    fPlace = place;
    fLog = log;
    fRunning = true;
  }
  bool fRunning = false;
  EDumpResult fResult = kNoResult;
  // Starts at -1 because 0 is a valid port; a value of 0 afterwards proves that the call was made.
  int fPort = -1;
  std::string fFile;
  CFlashEntry fPlace;
  NSRavlin::CStringList* fLog = nullptr;
};

class HardDriveTest : public BrowserSynthTest {
 protected:
  // The base fixture is already complete, so its manager can make a genuine patch file. DeleteAll
  // afterwards lets the tests count patches from zero. The other files exercise the filter: a
  // foreign extension, and a hidden name with the right one.
  HardDriveTest() {
    fs::create_directory(fDir / "Sub");
    std::ofstream(fDir / "notes.txt") << "x";
    std::ofstream(fDir / ".hidden.pch") << "x";
    CPatch* patch = fManager->CreateEmptyPatch(false);
    patch->ClearAllDirtyFlags();
    PatchFileOperations::SaveToFile(*patch, NSRavlin::CFileSpec::MacFromPath((fDir / "Bass.pch").string()));
    fManager->DeleteAll();
  }
  // The page, showing the temporary folder.
  CScrollHardDriveView& Disk() {
    // Stepping down only moves the navigator; the rescan fills the rows. EXPECT is used because
    // ASSERT needs a function that returns void.
    if (!fDisk) {
      fDisk = std::make_unique<CScrollHardDriveView>(fWindow->GetRootView());
      const NSRavlin::CLocalRect rect(0, 0, 200, 300);
      fDisk->Position(&rect);
      EXPECT_TRUE(fDisk->GetList().GetNavigator().StepDown({fDir.Path().string()}));
      fDisk->Rescan();
    }
    return *fDisk;
  }
  // Runs before the base destructor, so the disk page is gone before the window that holds its
  // root view.
  ~HardDriveTest() override { fDisk.reset(); }

  testsupport::TempDir fDir;
  std::unique_ptr<CScrollHardDriveView> fDisk;
};

TEST_F(HardDriveTest, ListsFoldersAndPatchFilesUnlessAllAreShown) {
  EXPECT_EQ((std::vector<std::string>{"Bass.pch", "Sub"}), Texts(Disk().GetList()));
  // The click is only a request; HandleChangeRequests applies it to the footer, and SetupState
  // then brings the rows into line.
  Disk().GetFooter().GetCheckBox().RequestChange();
  Disk().GetFooter().HandleChangeRequests();
  EXPECT_TRUE(Disk().GetFooter().GetShowAll());
  Disk().SetupState();
  // The order fits a plain comparison of character codes, with "B" (66) before "S" (83) before "n"
  // (110), and folders get no group of their own. ".hidden.pch" stays out even when everything is
  // shown.
  EXPECT_EQ((std::vector<std::string>{"Bass.pch", "Sub", "notes.txt"}), Texts(Disk().GetList()));
  // One request per click.
  bool all = false;
  // The request was used up above, so the answer is false, yet the argument still receives the
  // box's current state.
  EXPECT_FALSE(Disk().GetFooter().GetRequestedChange(all));
  EXPECT_TRUE(all);
}

TEST_F(HardDriveTest, DoubleClickStepsIntoAFolderAndUpGoesBack) {
  CHardDriveView& list = Disk().GetList();
  list.ItemSecondClickedAction(Row<CHDViewItem>(list, "Sub"));
  EXPECT_EQ(2u, list.GetItemCount());  // the step waits for the request pass
  Disk().HandleChangeRequests();
  EXPECT_EQ(0u, list.GetItemCount());
  Disk().GoUp();
  EXPECT_EQ((std::vector<std::string>{"Bass.pch", "Sub"}), Texts(list));
}

// A folder that cannot be read (gone meanwhile, or not readable) is
// reported in the file-error alert, and the page stays on the last level it
// could read.
TEST_F(HardDriveTest, AFolderThatCannotBeReadIsReportedAndThePageStaysPut) {
  CHardDriveView& list = Disk().GetList();
  const std::vector<std::string> top{"Bass.pch", "Sub"};
  // The navigator's position is checked besides the rows, because a failed step could leave the
  // old rows on show while the position had already moved.
  auto at = [&] { return list.GetNavigator().GetFolderPosition().fDirID; };
  auto lastAlert = [&] { return fApp.fAlerts.empty() ? std::string() : fApp.fAlerts.back(); };

  // Double click on a folder deleted since the level was listed.
  fs::remove(fDir / "Sub");
  list.ItemSecondClickedAction(Row<CHDViewItem>(list, "Sub"));
  EXPECT_NO_THROW(Disk().HandleChangeRequests());
  ASSERT_EQ(1u, fApp.fAlerts.size());
  EXPECT_EQ("[STOP][File Error]The folder \"Sub\" is no longer there.[OK]", lastAlert());
  EXPECT_EQ(top, Texts(list)) << "the rows of the level still shown";
  EXPECT_EQ(fDir.Path().string(), at());

  // Up into a parent that has gone, then a rescan of a level that has gone.
  fs::create_directories(fDir / "A" / "B");
  std::ofstream(fDir / "A" / "B" / "Lead.pch") << "x";
  // Needed before the click, since "A" was created after the last listing and has no row yet.
  Disk().Rescan();
  list.ItemSecondClickedAction(Row<CHDViewItem>(list, "A"));
  Disk().HandleChangeRequests();
  list.ItemSecondClickedAction(Row<CHDViewItem>(list, "B"));
  Disk().HandleChangeRequests();
  const std::vector<std::string> inB{"Lead.pch"};
  ASSERT_EQ(inB, Texts(list));
  fs::remove_all(fDir / "A");
  // Later counts are relative to this one, so each failing step must add exactly one alert.
  const size_t alerts = fApp.fAlerts.size();
  EXPECT_NO_THROW(Disk().GoUp());
  ASSERT_EQ(alerts + 1, fApp.fAlerts.size());
  EXPECT_EQ("[STOP][File Error]The folder \"A\" is no longer there.[OK]", lastAlert());
  EXPECT_EQ(inB, Texts(list));
  EXPECT_EQ((fDir / "A" / "B").string(), at());
  // This time the shown level itself is read again, not its parent. It has gone too, and the old
  // rows must survive that as well.
  EXPECT_NO_THROW(Disk().Rescan());
  ASSERT_EQ(alerts + 2, fApp.fAlerts.size());
  EXPECT_EQ(inB, Texts(list));

  // A parent without read permission (root reads it anyway).
  if (geteuid() == 0) return;
  fs::create_directories(fDir / "C" / "D");
  std::ofstream(fDir / "C" / "D" / "Pad.pch") << "x";
  // Jumps straight to the inner folder by its full path, without a row click for each level; the
  // rescan then lists it.
  ASSERT_TRUE(list.GetNavigator().StepDown({(fDir / "C" / "D").string()}));
  Disk().Rescan();
  const std::vector<std::string> inD{"Pad.pch"};
  ASSERT_EQ(inD, Texts(list));
  fs::permissions(fDir / "C", fs::perms::none);
  EXPECT_NO_THROW(Disk().GoUp());
  // Access is given back before the first ASSERT, which could end the test early and leave a
  // locked folder in the temporary directory.
  fs::permissions(fDir / "C", fs::perms::owner_all);
  ASSERT_EQ(alerts + 3, fApp.fAlerts.size());
  EXPECT_EQ("[STOP][File Error]The folder \"C\" cannot be read: access is not permitted.[OK]", lastAlert());
  EXPECT_EQ(inD, Texts(list));
  EXPECT_EQ((fDir / "C" / "D").string(), at());
}

TEST_F(HardDriveTest, DoubleClickOpensALocalPatchWithoutFocus) {
  CHardDriveView& list = Disk().GetList();
  // With no focused slot to load into, the file becomes a local patch with its own view. The
  // counts of 1 rely on the fixture having emptied the manager.
  list.ItemSecondClickedAction(Row<CHDViewItem>(list, "Bass.pch"));
  EXPECT_EQ(1u, fManager->GetNumberOfPatches());
  EXPECT_EQ(1u, fManager->GetNumberOfPatchesWithView());
}

TEST_F(HardDriveTest, DoubleClickOpensTheFileIntoTheFocusedSlot) {
  OpenAndSettle();
  // Kept only to compare addresses: opening the file replaces the slot's patch object, so this
  // pointer must not be dereferenced after the double click.
  CPatch* before = fLink->Synth()->GetPatch(0);
  CHardDriveView& list = Disk().GetList();
  list.ItemSecondClickedAction(Row<CHDViewItem>(list, "Bass.pch"));
  EXPECT_NE(before, fLink->Synth()->GetPatch(0));
}

TEST_F(HardDriveTest, MenuOffersLocalOnlyWithoutActivePorts) {
  CHardDriveView& list = Disk().GetList();
  list.ItemDoContextMenuAction(Row<CHDViewItem>(list, "Sub"), CLocalPoint(5, 5));
  // A folder row offers no menu, so no request is recorded; the following click on the file starts
  // from a clean status.
  EXPECT_EQ(CHardDriveView::kNothing, list.GetActionStatus());
  list.ItemDoContextMenuAction(Row<CHDViewItem>(list, "Bass.pch"), CLocalPoint(5, 5));
  SMenuPick pick("Local");
  list.Idle();
  EXPECT_EQ(std::vector<std::string>{"Local"}, pick.fTopTexts);
  EXPECT_EQ(1u, fManager->GetNumberOfPatches());
}

TEST_F(HardDriveTest, SaveInSynthStartsTheTransferAndReportsItsFailure) {
  OpenAndSettle();
  CRecordingStore store;
  CHardDriveView& list = Disk().GetList();
  list.ItemDoContextMenuAction(Row<CHDViewItem>(list, "Bass.pch"), CLocalPoint(5, 5));
  {
    SMenuPick pick("10  Unused Patch");
    // The first bank's tenth program: bank 0, place 9 of port 0.
    list.Idle();
    ASSERT_EQ(3u, pick.fTopTexts.size());
    EXPECT_EQ("Save In Synth", pick.fTopTexts[2]);
  }
  EXPECT_EQ(CHardDriveView::kWaitForResult, list.GetActionStatus());
  EXPECT_EQ(0, store.fPort);
  EXPECT_EQ(CFlashEntry(0, 9), store.fPlace);
  EXPECT_EQ((fDir / "Bass.pch").string(), store.fFile);
  // A click during the transfer must neither open a second menu nor lose the pending result; with
  // fRunning still set, Idle leaves the status as it is.
  list.ItemDoContextMenuAction(Row<CHDViewItem>(list, "Bass.pch"), CLocalPoint(5, 5));
  list.Idle();
  EXPECT_EQ(CHardDriveView::kWaitForResult, list.GetActionStatus());
  // Plays the end of a failed transfer: text in the log, running flag off, then the error result.
  // The next Idle reads all three, and the log text becomes the body of the alert.
  store.fLog->AddString("Memory full");
  store.fRunning = false;
  store.fResult = CBrowserFlashStoreABC::kDumpError;
  list.Idle();
  EXPECT_EQ(CHardDriveView::kNothing, list.GetActionStatus());
  ASSERT_EQ(1u, fApp.fAlerts.size());
  EXPECT_EQ("[WARN][Flash Problem]Memory full[OK]", fApp.fAlerts[0]);
}

TEST_F(HardDriveTest, TreeOpensFoldersInPlace) {
  CScrollHardDriveTreeView page(fWindow->GetRootView());
  CHardDriveTreeView& tree = page.GetTree();
  tree.Erase();
  fs::create_directory(fDir / "Sub" / "Inner");
  // The tree's navigator starts at the desktop level: show the folder
  // through a row of its own.
  auto* folder = new CHardDriveTVItem(true, {fDir.Path().string()});
  CTreeView::TIterator row = tree.InsertNode(folder, "dir", CABCIcon());
  // Opening an empty node is what reads the folder and inserts its children; until then the row
  // has none.
  tree.EmptyExpanderClickedAction(row);
  std::vector<std::string> kinds;
  for (auto it = tree.Begin(); it != tree.End(); ++it) {
    auto* item = dynamic_cast<CHardDriveTVItem*>(*it);
    // The slash marks folders, so "Sub/" is found only if the node is flagged as a folder as well
    // as named correctly.
    kinds.push_back(fs::path(item->fWNSpec.fFSSpec).filename().string() + (item->fIsFolder ? "/" : ""));
  }
  EXPECT_TRUE(Contains(kinds, "Sub/"));
  EXPECT_TRUE(Contains(kinds, "Bass.pch"));
  EXPECT_FALSE(Contains(kinds, "notes.txt"));
  // A folder row opens nothing as a patch.
  tree.ItemSecondClickedAction(folder);
  EXPECT_EQ(0u, fManager->GetNumberOfPatches());
}

// ------------------------------------------------------------ the window

TEST(BrowserWindowTest, TabsSwitchPagesAndUpActsOnTheDiskPageOnly) {
  ctltest::EnsureApplication();
  testsupport::TestHome();
  ctltest::CTestApplication application;
  CBrowser browser;
  char title[256] = {};
  browser.GetTitle(title);
  EXPECT_STREQ("Browser", title) << "the window has its title";
  CBrowserPages& pages = browser.GetPages();
  EXPECT_EQ(&pages.GetHardDrivePage(), pages.GetSelectedSubView());
  int16_t tab = 0;
  EXPECT_FALSE(browser.GetBar().GetRequestedTabChange(&tab));
  // The switch takes three steps: the bar holds the request, HandleChangeRequests turns it into
  // the current tab, and UpdateGraphics exchanges the visible sub-view. The two checks below look
  // at the last two separately.
  browser.GetBar().GetTabView().RequestValue(1);
  browser.HandleChangeRequests();
  EXPECT_EQ(1, pages.GetTab());
  pages.UpdateGraphics();
  EXPECT_EQ(&pages.GetFlashPage(), pages.GetSelectedSubView());
  int16_t minW = 0, minH = 0, maxW = 0, maxH = 0;
  browser.GetMinMaxSize(&minW, &minH, &maxW, &maxH);
  // Comparing the limits as one vector makes a failure print all four values together.
  EXPECT_EQ((std::vector<int>{121, 130, 1000, 3000}), (std::vector<int>{minW, minH, maxW, maxH}));
  EXPECT_FALSE(browser.WantsToBeOnWindowsMenu());
  const NSRavlin::CGlobalRect standard = CBrowser::GetDefaultPosition();
  EXPECT_EQ(5, standard.fLeft);
  EXPECT_EQ(122, standard.fTop);
  EXPECT_EQ(180, standard.fRight);
}

}  // namespace
