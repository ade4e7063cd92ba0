// The patch canvas without a window: modules and cables applied to the area
// and its drawers, the errors that leave the area unchanged, and the
// background menu's item ids.
#include <gtest/gtest.h>

#include <memory>

#include "Core/Interface/PortMenu.h"
#include "Cables/ModuleTypeWith.h"
#include "Patch/StandInPatchUI.h"
#include "portable/Cables/PatchBkgContextMenu.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Patch/PatchManager.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

namespace {

class CanvasApp : public standin::CPatchApp {
 public:
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new CPatchCanvas(&patch, context);
  }
};

using cabletest::TypeWith;

unsigned char AnyType() {
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes)
    if (table != nullptr) return table->fType;
  return 0;
}

class PatchCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
    CModuleFactory::gFactory = &fFactory;
    CPatchManager::gManager = &fManager;
    fManager.CreateEmptyLocalPatch();
    fPatch = fManager.GetPatchList().back();
  }
  void TearDown() override {
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
    CPatchManager::gManager = nullptr;
    CModuleFactory::gFactory = nullptr;
  }
  CPatchCanvas& Poly() { return static_cast<CPatchCanvas&>(*fPatch->GetBkg(kPoly)); }

  CanvasApp fApp;
  CModuleFactory fFactory;
  CPatchManager fManager;
  CPatch* fPatch = nullptr;
};

TEST_F(PatchCanvasTest, NewModulesBecomePanelsOfTheCanvas) {
  const unsigned char type = AnyType();
  ASSERT_NE(type, 0);
  CPatchModuleABC* module = Poly().PrfNewModule(type, 3, 127, 127, kModuleColorNone, kABCodeNormal);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(Poly().IsSubView(dynamic_cast<NSRavlin::CView*>(module)));
  Poly().PrfDeleteModule(3);
  EXPECT_EQ(Poly().CountSubViews(), 0);
  EXPECT_TRUE(Poly().GetModuleList().empty());
}

TEST_F(PatchCanvasTest, BadNewModulesLeaveTheAreaAsItWas) {
  const unsigned char type = AnyType();
  Poly().PrfNewModule(type, 1, 0, 0, kModuleColorNone, kABCodeNormal);
  EXPECT_THROW(Poly().PrfNewModule(type, 1, 1, 1, kModuleColorNone, kABCodeNormal), XPDoubleAssignment);
  EXPECT_THROW(Poly().PrfNewModule(type, 2, 128, 0, kModuleColorNone, kABCodeNormal), XPOutOfRange);
  EXPECT_THROW(Poly().PrfNewModule(type, 2, 0, 128, kModuleColorNone, kABCodeNormal), XPOutOfRange);
  EXPECT_EQ(Poly().GetModuleList().size(), 1u);
  EXPECT_EQ(Poly().CountSubViews(), 1);
  EXPECT_THROW(Poly().PrfMoveModule(9, 0, 0), XPDontExist);
  EXPECT_THROW(Poly().PrfMoveModule(1, 128, 0), XPOutOfRange);
}

TEST_F(PatchCanvasTest, CablesGetOneDrawerEachAndMoveWithTheirModule) {
  const unsigned char out = TypeWith(fFactory, true), in = TypeWith(fFactory, false);
  ASSERT_NE(out, 0);
  ASSERT_NE(in, 0);
  Poly().PrfNewModule(out, 1, 0, 0, kModuleColorNone, kABCodeNormal);
  Poly().PrfNewModule(in, 2, 1, 4, kModuleColorNone, kABCodeNormal);
  const CCableSegmentSpec cable(CConnector(1, 0, true), CConnector(2, 0, false), kCableColorAudio);
  Poly().PrfCableConnect(cable);
  ASSERT_EQ(Poly().GetCableRenderer().GetCables().size(), 1u);
  Poly().PrfMoveModule(2, 3, 10);
  ASSERT_EQ(Poly().GetCableRenderer().GetCables().size(), 1u);
  TPixel end{0, 0};
  Poly().GetModuleList().GetConnectorAbsCenter(CConnector(2, 0, false), end);
  EXPECT_GE(end.x, 3 * 256);
  Poly().PrfCableDelete(cable);
  EXPECT_TRUE(Poly().GetCableRenderer().GetCables().empty());
}

TEST(PatchBkgContextMenu, ItemIdsDecode) {
  struct Case {
    uint32_t id;
    bool module, slot, local;
  } cases[] = {{0x10007, true, false, false},
               {0x20203, false, true, false},
               {0x2FF00, false, true, true},
               {0x30000, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CPatchBkgContextMenu::IsItemModule(c.id), c.module) << std::hex << c.id;
    EXPECT_EQ(CPatchBkgContextMenu::IsItemSlot(c.id), c.slot) << std::hex << c.id;
    EXPECT_EQ(CPatchBkgContextMenu::IsItemLocalSlot(c.id), c.local) << std::hex << c.id;
  }
  EXPECT_EQ(CPatchBkgContextMenu::GetModuleType(0x10007), 7);
  EXPECT_EQ(CPatchBkgContextMenu::GetItemPortNumber(0x20203), 2);
  EXPECT_EQ(CPatchBkgContextMenu::GetItemSlotNumber(0x20203), 3);
}

TEST(PatchBkgContextMenu, WithoutPortsOnlyTheCategoriesAndNoDivider) {
  CModuleFactory factory;
  CModuleFactory::gFactory = &factory;
  CPatchBkgContextMenu menu(false, 4, 4);
  EXPECT_EQ(menu.fMainMenu->CountItems(), factory.GetNumberOfCategorys());
  EXPECT_EQ(menu.fSubMenuList.size(), factory.GetNumberOfCategorys());
  CModuleFactory::gFactory = nullptr;
}

}  // namespace
