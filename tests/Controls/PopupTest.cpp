// The pop-up button: a connected menu, the value convention (index + 1),
// what a choice requests and what the owner's answer shows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Controls/ControlTestSupport.h"
#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PortMenu.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace ctltest;

namespace {

// Tests the pop-up button against an owner that keeps the chosen index in model. A click opens a
// scripted menu, and a new choice becomes a request that the owner reads, records and, if accept
// is set, stores in model. The setup pass then writes model back into the button, so a refused
// choice disappears again. The menu is connected by each test, since some need the button without
// one, and the button is destroyed before its owner and the menu.
class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    for (const char* name : {"Port 1", "Port 2", "Port 3", "Port 4", "Port 5"}) menu.AppendItem(name, 0u);
    popup = std::make_unique<CPopupButtonView>(owner.get());
    const CLocalRect rect(10, 10, 160, 31);
    popup->Position(&rect);
    owner->fOnChangeRequests = [this] {
      int16_t index = 0;
      if (popup->GetRequestedSelection(&index)) {
        requests.push_back(index);
        // Reading a request uses it up, so a second read in the same pass must find nothing.
        EXPECT_FALSE(popup->GetRequestedSelection(&index));
        if (accept) model = index;
      }
    };
    owner->fOnSetupState = [this] {
      // Setup passes may run before a test has connected a menu, and an index has no meaning until
      // then.
      if (popup->GetConnectedMenu() != nullptr) popup->SetSelectedIndex(model);
    };
  }
  void TearDown() override {
    popup.reset();
    owner.reset();
  }
  CTestWindow window;
  std::unique_ptr<COwnerView> owner = std::make_unique<COwnerView>(window.GetRootView());
  CMenu menu;
  std::unique_ptr<CPopupButtonView> popup;
  std::vector<int16_t> requests;
  int16_t model = 1;
  bool accept = true;
};

TEST_F(PopupTest, ConnectingResetsTheSelectionUntilTheNextPass) {
  popup->ConnectMenu(&menu);
  EXPECT_EQ(-1, popup->GetSelectedIndex());
  // The native value is the index plus 1, so no selection, -1, becomes 0, and model 2 becomes 3
  // after the setup pass.
  EXPECT_EQ(0, popup->GetNativeControl()->GetValue());
  EXPECT_EQ(5, popup->CountItems());
  model = 2;
  CABCApplication::ForceSetup();
  EXPECT_EQ(3, popup->GetNativeControl()->GetValue());
}

TEST_F(PopupTest, ChoiceRequestsOnceAndTheOwnerDecides) {
  popup->ConnectMenu(&menu);
  CABCApplication::ForceSetup();
  {
    CScriptedPopup choice(4);
    popup->Click(ClickAt(50, 20));
    EXPECT_EQ(5u, CScriptedPopup::Offered().size());
    EXPECT_EQ("Port 2", CScriptedPopup::Offered()[1]);
    // The open menu marks the item the owner has selected, index 1, not the one about to be
    // chosen.
    EXPECT_EQ(1, CScriptedPopup::Current());
  }
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(4, requests[0]);
  EXPECT_EQ(666, popup->GetRequestedIndexField());
  // The click alone leads to the owner's answer and the new value; the test forces no further
  // setup pass.
  EXPECT_EQ(5, popup->GetNativeControl()->GetValue());
}

TEST_F(PopupTest, RefusedChoiceKeepsShowingTheSelection) {
  accept = false;
  popup->ConnectMenu(&menu);
  CABCApplication::ForceSetup();
  CScriptedPopup choice(4);
  popup->Click(ClickAt(50, 20));
  ASSERT_EQ(1u, requests.size());
  // The choice 4 would show as 5, but model is still 1, so the control goes back to 2.
  EXPECT_EQ(2, popup->GetNativeControl()->GetValue());
}

TEST_F(PopupTest, ChoosingTheSelectedItemOrCancellingRequestsNothing) {
  popup->ConnectMenu(&menu);
  CABCApplication::ForceSetup();
  // Cleared after connecting and setup so that only the two clicks count.
  owner->fChangePasses = 0;
  {
    CScriptedPopup choice(1);
    popup->Click(ClickAt(50, 20));
  }
  {
    CScriptedPopup choice(-1);
    popup->Click(ClickAt(50, 20));
  }
  EXPECT_TRUE(requests.empty());
  // Only the passes that follow every tracked click.
  EXPECT_EQ(2, owner->fChangePasses);
}

TEST_F(PopupTest, EmptyPopupIgnoresClicks) {
  CScriptedPopup choice(0);
  owner->fChangePasses = 0;
  popup->Click(ClickAt(50, 20));
  // Unlike a cancelled choice, a click on a button with nothing to offer starts no tracking and so
  // no change pass. This holds without a menu and with an empty one.
  EXPECT_EQ(0, owner->fChangePasses);
  CMenu empty;
  popup->ConnectMenu(&empty);
  popup->Click(ClickAt(50, 20));
  EXPECT_EQ(0, owner->fChangePasses);
  EXPECT_TRUE(popup->IsEmpty());
  EXPECT_EQ(kMacDummyMenu, popup->GetNativeControl()->GetMenuID());
  int16_t index = 0;
  EXPECT_FALSE(popup->GetRequestedSelection(&index));
}

TEST_F(PopupTest, WideningRebuildsMovingDoesNot) {
  popup->ConnectMenu(&menu);
  // Moving must keep the very same native control, so the pointers are compared. After the
  // widening only bounds and maximum are checked.
  ControlRef before = popup->GetNativeControl();
  popup->PositionXY(20, 40);
  EXPECT_EQ(before, popup->GetNativeControl());
  // The view is 21 high but its native control only 20, so the bottom edge is 60 and not 61.
  EXPECT_TRUE(RectIs(popup->GetNativeControl()->GetBounds(), 20, 40, 170, 60));
  popup->SetSize(180, 21);
  EXPECT_TRUE(RectIs(popup->GetNativeControl()->GetBounds(), 20, 40, 200, 60));
  EXPECT_EQ(5, popup->GetNativeControl()->GetMaximum());
}

TEST_F(PopupTest, MenuChangedRebuildsWithTheNewItems) {
  popup->ConnectMenu(&menu);
  CABCApplication::ForceSetup();
  menu.AppendItem("Port 6", 0u);
  popup->MenuChanged();
  // A rebuild drops the selection just as connecting does, until the next setup pass restores it
  // from model.
  EXPECT_EQ(-1, popup->GetSelectedIndex());
  EXPECT_EQ(6u, popup->GetNativeControl()->GetPopupItems().size());
}

TEST_F(PopupTest, ItemOfWrongHeightIsReported) {
  const CDialogItemInfo item(CLocalRect(10, 50, 160, 70), CDialogItemInfo::kUserItem, 1, true, "", -1);
  CPopupButtonView fromItem(owner.get(), &item);
  // An item 20 high gives a view of 21 around a native control of 20. The second item is 22 high
  // and causes exactly one assertion.
  EXPECT_TRUE(RectIs(fromItem.GetRect(), 10, 50, 160, 71));
  EXPECT_TRUE(RectIs(fromItem.GetNativeControl()->GetBounds(), 10, 50, 160, 70));
  const CDialogItemInfo tall(CLocalRect(10, 80, 160, 102), CDialogItemInfo::kUserItem, 2, true, "", -1);
  testsupport::AssertionRecorder rec;
  CPopupButtonView wrong(owner.get(), &tall);
  EXPECT_EQ(1, rec.Count());
}

}  // namespace
