// The module replacement table: its groups, candidates in group order, and
// the pop-up menu of candidates with its item ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Interface/PortMenu.h"
#include "Toolbar/ToolbarTestSupport.h"
#include "portable/Replace/ModuleReplaceMenu.h"
#include "portable/Replace/ReplaceDataBase.h"
#include "support/AssertionRecorder.h"

namespace {

using namespace NSRavlin;
using Types = std::vector<unsigned char>;

// The table is a single global object, and a second Create asserts, so each test builds it afresh
// and takes it down again. The tests derived from this fixture therefore never create or destroy
// it themselves.
class ReplaceDataBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { CReplaceDataBase::Create(); }
  void TearDown() override { CReplaceDataBase::Destroy(); }
  // Starts from a new empty array on every call, because asking for candidates of a grouped type
  // with a filled array asserts.
  static Types Candidates(unsigned char type) {
    Types out;
    CReplaceDataBase::Get()->GetReplaceCandidates(type, &out);
    return out;
  }
};

TEST_F(ReplaceDataBaseTest, CandidatesInGroupOrder) {
  // A type's candidates are its group without itself, in the group's own order: 92 sits in {51,
  // 92, 49}, which leaves {51, 49}. The second row holds types that belong to no group and get an
  // empty list.
  struct Case {
    unsigned char type;
    Types candidates;
  } const cases[] = {
      {40, {19}}, {19, {40}}, {51, {92, 49}}, {92, {51, 49}}, {49, {51, 92}},
      {0, {}},    {1, {}},    {50, {}},       {127, {}},      {255, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Candidates(c.type), c.candidates) << int(c.type);
}

TEST_F(ReplaceDataBaseTest, GroupsOfPairs) {
  CReplaceDataBase* table = CReplaceDataBase::Get();
  ASSERT_EQ(table->CountGroups(), 2u);
  CModuleGroup* mixers = table->GetGroupAt(0);
  CModuleGroup* filters = table->GetGroupAt(1);
  EXPECT_EQ(mixers->GetModules(), (Types{40, 19}));
  EXPECT_EQ(filters->GetModules(), (Types{51, 92, 49}));
  // A pair has a group only when both types are in the same one. 40 and 51 are each grouped, but
  // apart, so they give null, while 92 paired with itself still finds its group.
  struct Case {
    unsigned char a, b;
    CModuleGroup* group;
  } const cases[] = {
      {51, 49, filters}, {49, 51, filters}, {92, 92, filters}, {40, 19, mixers},
      {40, 51, nullptr}, {19, 92, nullptr}, {1, 2, nullptr},   {51, 3, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(table->GetGroup(c.a, c.b), c.group) << int(c.a) << ", " << int(c.b);
  EXPECT_EQ(table->FindGroup(92), filters);
  EXPECT_EQ(table->FindGroup(7), nullptr);
}

// Candidates go only into an empty array; a type in no group leaves the
// array as it was.
TEST_F(ReplaceDataBaseTest, CandidatesIntoAFilledArrayAssert) {
  // The 7 only makes the array non-empty. Type 3 has no group, so the filled array passes without
  // an assertion; type 40 has one and asserts.
  Types out{7};
  {
    testsupport::AssertionRecorder none;
    CReplaceDataBase::Get()->GetReplaceCandidates(3, &out);
    EXPECT_TRUE(none.None());
    EXPECT_EQ(out, Types{7});
  }
  testsupport::AssertionRecorder asserts;
  CReplaceDataBase::Get()->GetReplaceCandidates(40, &out);
  EXPECT_EQ(asserts.Count(), 1);
}

// A plain TEST without the fixture, since it has to begin with no table in existence.
TEST(ReplaceDataBaseLifeTest, CreatedOnceUsedOnlyWhileItExists) {
  {
    testsupport::AssertionRecorder asserts;
    EXPECT_EQ(CReplaceDataBase::Get(), nullptr);
    EXPECT_EQ(asserts.Count(), 1);
  }
  CReplaceDataBase::Create();
  CReplaceDataBase* first = CReplaceDataBase::Get();
  {
    testsupport::AssertionRecorder asserts;
    // The repeated Create must keep the first table and not fill it again: same pointer, still two
    // groups.
    CReplaceDataBase::Create();
    EXPECT_EQ(asserts.Count(), 1);
    EXPECT_EQ(CReplaceDataBase::Get(), first);
    EXPECT_EQ(first->CountGroups(), 2u);
  }
  CReplaceDataBase::Destroy();
  testsupport::AssertionRecorder asserts;
  EXPECT_EQ(CReplaceDataBase::Get(), nullptr);
}

class ModuleReplaceMenuTest : public ReplaceDataBaseTest {
 protected:
  CModuleFactory factory{toolbartest::PaletteTypes().Catalog()};
  // The type must be one the factory knows, as the builder is used without a null check.
  static std::string Hint(const CModuleFactory& f, unsigned char type) {
    std::string text;
    f.GetModuleBuilder(type)->GetToolbarHintText(text);
    return text;
  }
};

// One item per candidate, in candidate order, named by the type's toolbar
// hint and carrying the module kind with the type.
TEST_F(ModuleReplaceMenuTest, ItemsNameTheCandidates) {
  // The menu is given only a type, so the factory is supplied through this global pointer. It is
  // cleared at the end because the factory is a member and dies with the fixture.
  CModuleFactory::gFactory = &factory;
  struct Case {
    unsigned char type;
    Types items;
  } const cases[] = {{92, {51, 49}}, {40, {19}}, {49, {51, 92}}, {3, {}}};
  // Type 3 has no candidates, yet still gets a menu, one with zero items.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    CModuleReplaceMenu menu(c.type);
    ASSERT_NE(menu.GetMenu(), nullptr);
    ASSERT_EQ(menu.GetMenu()->CountItems(), c.items.size());
    for (uint16_t i = 0; i < c.items.size(); ++i) {
      CMenuItemInfo info;
      menu.GetMenu()->GetItemInfo(i, &info);
      EXPECT_EQ(info.fCommandID, CModuleReplaceMenu::kModuleIndex | c.items[i]);
      EXPECT_EQ(std::string(info.fName), Hint(factory, c.items[i]).substr(0, 64));
      EXPECT_TRUE(CModuleReplaceMenu::IsItemModule(info.fCommandID));
      EXPECT_EQ(CModuleReplaceMenu::GetModuleType(info.fCommandID), c.items[i]);
    }
  }
  CModuleFactory::gFactory = nullptr;
}

TEST(ModuleReplaceMenuIdTest, DecodesItemIds) {
  using M = CModuleReplaceMenu;
  // The upper half of an id is its kind, 1 for a module and 2 for a slot. In a slot id the next
  // byte is the port and the lowest the slot, so 0x00020102 is port 1, slot 2. Port 255 marks a
  // local slot.
  struct Case {
    uint32_t id;
    bool module, slot, local;
    int port, slotNo;
  } const cases[] = {
      {0x00020102, false, true, false, 1, 2},
      {0x00020300, false, true, false, 3, 0},
      {0x0002FF01, false, true, true, 255, 1},
  };
  testsupport::AssertionRecorder none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(M::IsItemModule(c.id), c.module);
    EXPECT_EQ(M::IsItemSlot(c.id), c.slot);
    EXPECT_EQ(M::IsItemLocalSlot(c.id), c.local);
    EXPECT_EQ(M::GetItemPortNumber(c.id), c.port);
    EXPECT_EQ(M::GetItemSlotNumber(c.id), c.slotNo);
  }
  EXPECT_TRUE(none.None());
  EXPECT_EQ(M::GetModuleType(0x00010033), 0x33);
  // Kind 3 has the bits of both 1 and 2, so the kind must be compared whole; a test of single bits
  // would accept this id.
  EXPECT_FALSE(M::IsItemModule(0x00030033));
  EXPECT_FALSE(M::IsItemSlot(0x00030033));

  // Each decoder asserts on an id of the wrong kind: one slot id read as a module, then one module
  // id read three ways as a slot.
  testsupport::AssertionRecorder asserts;
  M::GetModuleType(0x00020102);
  M::GetItemSlotNumber(0x00010033);
  M::GetItemPortNumber(0x00010033);
  M::IsItemLocalSlot(0x00010033);
  EXPECT_EQ(asserts.Count(), 4);
}

}  // namespace
