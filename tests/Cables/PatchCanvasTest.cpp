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

// Drives the canvas through the calls that change a patch area and compares its module list, sub
// views, cable drawers and patch load before and after. CanvasApp makes real canvases for the
// patch the fixture creates, so each test reaches one through Poly(). Refused calls throw, and the
// tests read the area again to see that nothing was added. The two menu tests at the end need no
// patch: they decode item ids and count the entries of a menu built without ports.
class CanvasApp : public standin::CPatchApp {
 public:
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new CPatchCanvas(&patch, context);
  }
};

using cabletest::TypeWith;

// Takes the first entry of the catalog that is not null, for tests to which the kind of module
// does not matter. The result is 0 for a catalog without entries, so callers can check for that.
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
    // Needs the factory and the manager published above, because creating the patch already builds
    // its areas. The new patch is the last in the manager's list.
    fManager.CreateEmptyLocalPatch();
    fPatch = fManager.GetPatchList().back();
  }
  // Views are closed before the patches they show are deleted, and both globals stay set until the
  // deletion is done.
  void TearDown() override {
    for (CPatch* patch : fManager.GetPatchList()) fApp.CloseView(*patch);
    fManager.DeleteAll();
    CPatchManager::gManager = nullptr;
    CModuleFactory::gFactory = nullptr;
  }
  // The cast holds because CanvasApp::CreatePatchArea makes nothing but CPatchCanvas objects.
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
  // No module has id 9, so this fails on the id; the next call names module 1, which exists, and
  // fails on column 128, one past the last.
  EXPECT_THROW(Poly().PrfMoveModule(9, 0, 0), XPDontExist);
  EXPECT_THROW(Poly().PrfMoveModule(1, 128, 0), XPOutOfRange);
}

// What a new module call did: added it, or which error it raised.
enum class ENewModule { kAdded, kTooMany, kIDTaken, kPosition, kColor, kType };

// Turns the exception of a refused module into a value that a table can hold, and checks that its
// detail code fits its class. The colour comes as a plain number so that values outside the enum
// can be tried. Other exceptions pass through and fail the test.
ENewModule NewModule(CPatchCanvas& area, unsigned char type, unsigned char id, unsigned char column,
                     unsigned char row, unsigned char color) {
  try {
    area.PrfNewModule(type, id, column, row, static_cast<EModuleColor>(color), kABCodeForceB2A);
    return ENewModule::kAdded;
  } catch (const XPToMany& e) {
    EXPECT_EQ(e.fType, XPToMany::kModules);
    return ENewModule::kTooMany;
  } catch (const XPDoubleAssignment& e) {
    EXPECT_EQ(e.fType, XPDoubleAssignment::kModuleID);
    return ENewModule::kIDTaken;
  } catch (const XPOutOfRange& e) {
    if (e.fType == XPOutOfRange::kModulePosition) return ENewModule::kPosition;
    if (e.fType == XPOutOfRange::kModuleColor) return ENewModule::kColor;
    EXPECT_EQ(e.fType, XPOutOfRange::kModuleType);
    return ENewModule::kType;
  }
}

// Starts at 1 because 0 is the answer for a factory that knows all the types.
unsigned char UnregisteredType(const CModuleFactory& factory) {
  for (unsigned type = 1; type < 256; ++type)
    if (!factory.IsTypeRegistered(static_cast<unsigned char>(type)))
      return static_cast<unsigned char>(type);
  return 0;
}

// Each check of a new module, in the order they are made: a call that breaks
// several rules raises the first one's error, and a refused module changes
// nothing.
TEST_F(PatchCanvasTest, NewModuleChecksComeInOrderAndChangeNothingWhenRefused) {
  const unsigned char type = AnyType(), unknown = UnregisteredType(fFactory);
  ASSERT_NE(unknown, 0);
  Poly().PrfNewModule(type, 1, 0, 0, kModuleColorNone, kABCodeNormal);
  // Rows that break several rules fix the order of the checks. Id 1 with column 128 and colour 5
  // reports the taken id, column 255 with colour 5 reports the position, and an unknown type with
  // colour 5 reports the colour. The type comes last. The first row is accepted, so the later ones
  // run with modules 1 and 2 in place.
  struct {
    unsigned char fType, fID, fColumn, fRow, fColor;
    ENewModule fResult;
  } cases[] = {
      {type, 2, 127, 127, 4, ENewModule::kAdded},  {type, 1, 5, 5, 0, ENewModule::kIDTaken},
      {type, 1, 128, 0, 5, ENewModule::kIDTaken},  {type, 3, 128, 0, 0, ENewModule::kPosition},
      {type, 3, 0, 128, 0, ENewModule::kPosition}, {type, 3, 255, 0, 5, ENewModule::kPosition},
      {type, 3, 0, 0, 5, ENewModule::kColor},      {type, 3, 0, 0, 7, ENewModule::kColor},
      {type, 3, 0, 0, 255, ENewModule::kColor},    {unknown, 3, 0, 0, 5, ENewModule::kColor},
      {unknown, 3, 0, 0, 0, ENewModule::kType},
  };
  for (const auto& each : cases) {
    const size_t modules = Poly().GetModuleList().size();
    const uint16_t load = fPatch->GetPatchLoad().GetModuleCount();
    const int views = Poly().CountSubViews();
    testsupport::AssertionRecorder assertions;
    const ENewModule result =
        NewModule(Poly(), each.fType, each.fID, each.fColumn, each.fRow, each.fColor);
    // Widened to int because a stream prints an unsigned char as a character, not as a number.
    const int id = each.fID, column = each.fColumn, row = each.fRow, color = each.fColor;
    EXPECT_EQ(result, each.fResult) << id << " at " << column << "," << row << " colour " << color;
    // The colour error has no text of its own: making it reports that.
    EXPECT_EQ(assertions.Count(), result == ENewModule::kColor ? 1 : 0) << id << " colour " << color;
    const size_t added = result == ENewModule::kAdded ? 1 : 0;
    EXPECT_EQ(Poly().GetModuleList().size(), modules + added) << id;
    EXPECT_EQ(fPatch->GetPatchLoad().GetModuleCount(), load + added) << id;
    EXPECT_EQ(Poly().CountSubViews(), views + int(added)) << id;
  }
  // The accepted module is the last in the list and carries what it was given.
  CPatchModuleABC* added = Poly().GetModuleList().back();
  EXPECT_EQ(added->fID, 2);
  // Columns are 256 wide and rows 15 high, so position 127,127 lies at 32,512 and 1,905.
  EXPECT_EQ(added->GetAbsXCoord(), 127 * 256);
  EXPECT_EQ(added->GetAbsYCoord(), 127 * 15);
  EXPECT_EQ(added->fContext, kPoly);
  EXPECT_EQ(added->fColor, kModuleColorYellow);
  EXPECT_EQ(added->fCodeState, kABCodeForceB2A);
  EXPECT_EQ(Poly().GetModuleList().GetModule(1)->fColor, kModuleColorNone);
}

TEST_F(PatchCanvasTest, AFullAreaRefusesEvenAFreeID) {
  const unsigned char type = AnyType();
  // Ids 1 to 127 fill the area to its limit. The id also serves as the column, which stays in
  // range because 127 is the last one allowed.
  for (unsigned char id = 1; id <= 127; ++id)
    ASSERT_EQ(NewModule(Poly(), type, id, id, 0, 0), ENewModule::kAdded) << int(id);
  // 0 and 128 are free ids; a taken id and a bad colour come later.
  for (unsigned char id : {0, 128, 1})
    EXPECT_EQ(NewModule(Poly(), type, id, 0, 0, 5), ENewModule::kTooMany) << int(id);
  EXPECT_EQ(Poly().GetModuleList().size(), 127u);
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
  // Starts at 0 so that a lookup that leaves it alone fails the next check. Column 3 begins at 3 *
  // 256 = 768, and the connector lies inside the module, so its centre cannot be left of that.
  TPixel end{0, 0};
  Poly().GetModuleList().GetConnectorAbsCenter(CConnector(2, 0, false), end);
  EXPECT_GE(end.x, 3 * 256);
  Poly().PrfCableDelete(cable);
  EXPECT_TRUE(Poly().GetCableRenderer().GetCables().empty());
}

TEST(PatchBkgContextMenu, ItemIdsDecode) {
  struct Case {
    // The part above the low 16 bits gives the kind: 1 for a module, 2 for a slot. In 0x10007 the
    // rest is module type 7. In 0x20203 the two low bytes are port 2 and slot 3, and a port byte
    // of 0xFF, as in 0x2FF00, means local.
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
  // The menu takes its categories from this global. It points at a local object here, so it has to
  // be cleared before the test returns.
  CModuleFactory::gFactory = &factory;
  CPatchBkgContextMenu menu(false, 4, 4);
  EXPECT_EQ(menu.fMainMenu->CountItems(), factory.GetNumberOfCategorys());
  EXPECT_EQ(menu.fSubMenuList.size(), factory.GetNumberOfCategorys());
  CModuleFactory::gFactory = nullptr;
}

}  // namespace
