// The module factory: the palette's categories, places and gaps with test
// types at their real places, the whole placement table with a type behind
// every place, queries on types and parameters that do not exist, the
// parameter layout it installs, and registration that fails part-way.

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>

#include "Modules/TestModuleTypes.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModulePalette.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

using namespace testtypes;

namespace {

// Gaps are counted too: the ten numbers add up to 141, which is 109 types and 32 gaps.
const unsigned char kPlaces[] = {13, 19, 17, 7, 14, 19, 19, 13, 14, 6};
const char* const kNames[] = {"In/Out", "Osc",   "LFO",  "Env",   "Filter",
                              "Mixer",  "Audio", "Ctrl", "Logic", "Seq"};

// Runs the call and accepts only an XPOutOfRange for a module type with an undefined dump. An
// exception of another class is not caught here and fails the test by leaving it.
template <typename Call>
void ExpectOutOfRangeType(Call&& call, const std::string& what) {
  try {
    call();
    ADD_FAILURE() << what << ": no error";
  } catch (const XPOutOfRange& e) {
    EXPECT_EQ(e.fType, XPOutOfRange::kModuleType) << what;
    EXPECT_EQ(e.fDump, XPatchError::kUndefinedDump) << what;
  }
}

class ModuleFactory : public ::testing::Test {
 protected:
  // The catalog stands before the factory because members are built in this order and the
  // factory's constructor needs a finished catalog. They are destroyed in reverse, so the catalog
  // also outlives the factory.
  CModuleTypeCatalog fCatalog{kTables};
  CModuleFactory fFactory{fCatalog};
};

TEST_F(ModuleFactory, CategoriesCountTheirPlacesWithGaps) {
  ASSERT_EQ(fFactory.GetNumberOfCategorys(), 10);
  for (unsigned char c = 0; c < 10; ++c) {
    EXPECT_EQ(fFactory.GetCategoryName(c), kNames[c]);
    EXPECT_EQ(fFactory.GetCategoryItemCount(c), kPlaces[c]) << kNames[c];
  }
}

TEST_F(ModuleFactory, PlacesGiveTheirTypeAndGapsNothing) {
  // Unlikely start values show that a refused query leaves all three outputs as they were, rather
  // than clearing them.
  uint16_t type = 999;
  uint32_t icon = 77;
  std::string hint = "unchanged";
  EXPECT_FALSE(fFactory.GetModuleByIndex(0, 3, type, icon, hint));  // a gap
  EXPECT_EQ(type, 999);
  EXPECT_EQ(icon, 77u);
  EXPECT_EQ(hint, "unchanged");
  // Place 0 of category 0 belongs to type 1, but the catalog knows only 2, 7 and 53. Such a place
  // still counts in the category and answers like a gap.
  EXPECT_FALSE(fFactory.GetModuleByIndex(0, 0, type, icon, hint));  // a type not in the catalog

  ASSERT_TRUE(fFactory.GetModuleByIndex(0, 4, type, icon, hint));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(icon, 0u);
  EXPECT_EQ(hint, "Audio in (12%)");
  ASSERT_TRUE(fFactory.GetModuleByIndex(1, 1, type, icon, hint));
  EXPECT_EQ(type, 7);
  ASSERT_TRUE(fFactory.GetModuleByIndex(6, 6, type, icon, hint));
  EXPECT_EQ(type, 53);

  // The way back: the descriptor knows the category and place under which GetModuleByIndex found
  // it.
  const CBuildModule* osc = fFactory.GetModuleBuilder(7);
  EXPECT_EQ(osc->GetCategoryIndex(), 1);
  EXPECT_EQ(osc->GetToolbarIndex(), 1);
}

TEST_F(ModuleFactory, PlacesOutsideThePaletteAreReported) {
  testsupport::AssertionRecorder recorder;
  uint16_t type = 0;
  uint32_t icon = 0;
  std::string hint;
  // Category 0 has 13 places, so 13 is the first index outside; with ten categories, 10 is the
  // first category outside. Each query answers false, an empty name or 0 and does not throw,
  // unlike the queries by type.
  EXPECT_FALSE(fFactory.GetModuleByIndex(0, 13, type, icon, hint));
  EXPECT_FALSE(fFactory.GetModuleByIndex(10, 0, type, icon, hint));
  EXPECT_EQ(fFactory.GetCategoryName(10), "");
  EXPECT_EQ(fFactory.GetCategoryItemCount(255), 0);
  EXPECT_FALSE(recorder.None());
}

TEST_F(ModuleFactory, AnswersForRegisteredTypes) {
  EXPECT_TRUE(fFactory.IsTypeRegistered(7));
  EXPECT_EQ(fFactory.GetParamCount(7), 6);
  EXPECT_EQ(fFactory.GetParamCount(53), 0);
  // The maximum is the highest value allowed, not the number of values: 3 stands for the four
  // values 0 to 3.
  EXPECT_EQ(fFactory.GetMaxParamValue(7, kWaveform), 3);
  EXPECT_EQ(fFactory.GetMaxParamValue(7, kPolarity), 1);
  EXPECT_EQ(fFactory.GetMaxParamValue(2, 0), 1);
  for (unsigned char type : {2, 7, 53}) {
    EXPECT_EQ(fFactory.GetInputCount(type), 15);
    EXPECT_EQ(fFactory.GetOutputCount(type), 15);
  }
}

TEST_F(ModuleFactory, UnregisteredTypesGiveErrors) {
  testsupport::TraceRecorder trace;
  // Types 1 and 127 have a place in the palette but no descriptor in this catalog, 6 and 0 are not
  // registered even with every type present, and 128 and 255 lie above the types with a place. The
  // loop uses unsigned so that the messages print numbers and not characters.
  for (unsigned type : {0u, 6u, 1u, 127u, 128u, 255u}) {
    const unsigned char t = static_cast<unsigned char>(type);
    const std::string what = "type " + std::to_string(type);
    EXPECT_FALSE(fFactory.IsTypeRegistered(t)) << what;
    ExpectOutOfRangeType([&] { fFactory.CreateModuleFromType(t); }, what + " create");
    ExpectOutOfRangeType([&] { fFactory.GetModuleBuilder(t); }, what + " builder");
    ExpectOutOfRangeType([&] { fFactory.GetParamCount(t); }, what + " count");
    ExpectOutOfRangeType([&] { fFactory.GetMaxParamValue(t, 0); }, what + " max");
    ExpectOutOfRangeType([&] { fFactory.GetInputCount(t); }, what + " inputs");
    ExpectOutOfRangeType([&] { fFactory.GetOutputCount(t); }, what + " outputs");
  }
  ASSERT_FALSE(trace.Lines().empty());
  // The first line comes from creating type 0, which also shows that asking IsTypeRegistered
  // before it leaves no trace.
  EXPECT_EQ(trace.Lines()[0], "CMoleculeFactory::CreateModuleFromType() unregistred Type:0");
}

TEST_F(ModuleFactory, ParameterBeyondTheCountDoesNotExist) {
  // The types exist here, so the error is about the parameter. Type 7 has six parameters, which
  // makes 6 the first missing one; type 53 has none, so even 0 is missing.
  for (auto [type, paramNo] : {std::pair{7, 6}, std::pair{53, 0}, std::pair{2, 255}}) {
    try {
      fFactory.GetMaxParamValue(static_cast<unsigned char>(type),
                                static_cast<unsigned char>(paramNo));
      ADD_FAILURE() << type << " " << paramNo;
    } catch (const XPDontExist& e) {
      EXPECT_EQ(e.fType, XPDontExist::kParam);
    }
  }
}

TEST_F(ModuleFactory, ATypeWithoutPanelBuildsNoModuleAndSaysSo) {
  // The test types have no panels: creating one is refused like an unknown type.
  ExpectOutOfRangeType([&] { fFactory.CreateModuleFromType(7); }, "type 7");
}

TEST_F(ModuleFactory, IsTheInstalledParameterLayoutWhileItExists) {
  EXPECT_EQ(CModuleParamLayoutInterface::gLayout, &fFactory);
  {
    // The newer factory takes over the global pointer and its destructor puts the earlier one
    // back. Factories therefore have to end in the reverse order of their creation.
    CModuleFactory inner(fCatalog);
    EXPECT_EQ(CModuleParamLayoutInterface::gLayout, &inner);
  }
  EXPECT_EQ(CModuleParamLayoutInterface::gLayout, &fFactory);
}

TEST(ModuleFactoryPalette, EveryPlaceHoldsItsTypeOnceAndMorphIsNeverRegistered) {
  const CEveryTypeCatalog catalog;
  const CModuleFactory factory(catalog);
  int registered = 0;
  for (unsigned type = 0; type < 256; ++type) {
    // The bool adds 1 for each registered type. The loop runs over all 256 values, so a type
    // registered outside the expected range would raise the sum above 109.
    registered += factory.IsTypeRegistered(static_cast<unsigned char>(type));
  }
  EXPECT_EQ(registered, 109);
  EXPECT_FALSE(factory.IsTypeRegistered(6));
  EXPECT_FALSE(factory.IsTypeRegistered(0));

  int places = 0;
  int gaps = 0;
  std::set<uint16_t> seen;
  for (unsigned char c = 0; c < factory.GetNumberOfCategorys(); ++c) {
    for (unsigned char i = 0; i < factory.GetCategoryItemCount(c); ++i) {
      ++places;
      uint16_t type = 0;
      uint32_t icon = 0;
      std::string hint;
      if (!factory.GetModuleByIndex(c, i, type, icon, hint)) {
        ++gaps;
        continue;
      }
      // The insertion reports false for a type already in the set, so a type that stands at two
      // places is noticed.
      EXPECT_TRUE(seen.insert(type).second) << "type " << type << " twice";
      const CBuildModule* descriptor = factory.GetModuleBuilder(static_cast<unsigned char>(type));
      EXPECT_EQ(descriptor->GetCategoryIndex(), c);
      EXPECT_EQ(descriptor->GetToolbarIndex(), i);
    }
  }
  EXPECT_EQ(places, 141);
  EXPECT_EQ(gaps, 32);

  struct SPlace {
    unsigned char fCategory, fIndex;
    uint16_t fType;
  };
  // The first and last place of every category.
  const SPlace ends[] = {
      {0, 0, 1},  {0, 12, 100}, {1, 0, 97},   {1, 18, 58}, {2, 0, 24},  {2, 16, 99}, {3, 0, 20},
      {3, 6, 71}, {4, 0, 86},   {4, 13, 104}, {5, 0, 19},  {5, 18, 81}, {6, 0, 61},  {6, 18, 118},
      {7, 0, 43}, {7, 12, 115}, {8, 0, 36},   {8, 13, 77}, {9, 0, 17},  {9, 5, 90},  {0, 5, 127}};
  // The last index is the count less one, for example 18 in category 1 with its 19 places. The
  // final row, type 127 at place 5 of category 0, is an inner place.
  for (const SPlace& place : ends) {
    uint16_t type = 0;
    uint32_t icon = 0;
    std::string hint;
    EXPECT_TRUE(factory.GetModuleByIndex(place.fCategory, place.fIndex, type, icon, hint));
    EXPECT_EQ(type, place.fType) << int(place.fCategory) << "," << int(place.fIndex);
  }
}

TEST(ModuleFactoryPalette, TheEditorsOwnTypesTakeTheirPlaces) {
  // Every type the editor has so far registers complete, at its place; once
  // all 109 exist, every place but the gaps holds one.
  testsupport::AssertionRecorder recorder;
  const CModuleFactory factory;
  EXPECT_TRUE(recorder.None());
  unsigned tables = 0;
  // Types still to come are null entries in the list and are skipped, so the count covers the
  // tables that exist.
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes) {
    if (table == nullptr) continue;
    ++tables;
    EXPECT_TRUE(factory.IsTypeRegistered(table->fType)) << int(table->fType);
  }
  unsigned registered = 0;
  for (unsigned type = 0; type < 128; ++type) {
    registered += factory.IsTypeRegistered(static_cast<unsigned char>(type));
  }
  // Equal numbers rule out both a registered type without a table and two tables that share a
  // type.
  EXPECT_EQ(registered, tables);
  if (tables == 109) {
    unsigned gaps = 0;
    for (const ModulePalette::SCategory& category : ModulePalette::kCategories) {
      for (unsigned char type : category.fPlaces) gaps += type == ModulePalette::kGap;
    }
    EXPECT_EQ(gaps, 32u);
  }
}

// A catalog that counts the descriptors alive and fails at one type.
class CFailingCatalog : public CModuleTypeCatalogABC {
 public:
  // Counts itself in the constructor and destructor, so the test can see whether the factory
  // deletes the descriptors it was given.
  class CCounted : public CModuleTypeDescriptor {
   public:
    explicit CCounted(const SModuleTypeTable& table) : CModuleTypeDescriptor(table) { ++gAlive; }
    ~CCounted() override { --gAlive; }
  };
  explicit CFailingCatalog(unsigned char failAt) : fFailAt(failAt) {}
  // The caller owns the descriptor returned; null says that the catalog has no such type. The
  // failing type throws before anything is created, so the count of living descriptors stays
  // right.
  CBuildModule* MakeDescriptor(unsigned char type) const override {
    if (type == fFailAt) throw std::bad_alloc();
    for (const SModuleTypeTable* table : kTables) {
      if (table->fType == type) return new CCounted(*table);
    }
    return nullptr;
  }
  // Shared by all catalogs of this class, so each block of the test has to bring it back to 0
  // before the next one starts.
  static inline int gAlive = 0;

 private:
  unsigned char fFailAt;
};

TEST(ModuleFactoryRegistration, AFailureFreesWhatWasRegisteredAndPassesOn) {
  const CModuleParamLayoutInterface* before = CModuleParamLayoutInterface::gLayout;
  {
    // Type 2 and 7 are registered before the failure at Drum (58).
    const CFailingCatalog catalog(58);
    // A constructor that throws gets no destructor call, so the factory itself has to delete what
    // it registered up to then. The global layout must also be the earlier one again, or it would
    // point to a factory that never came to exist.
    EXPECT_THROW(CModuleFactory factory(catalog), std::bad_alloc);
    EXPECT_EQ(CFailingCatalog::gAlive, 0);
  }
  EXPECT_EQ(CModuleParamLayoutInterface::gLayout, before);
  {
    const CFailingCatalog catalog(200);  // never fails
    {
      const CModuleFactory factory(catalog);
      EXPECT_EQ(CFailingCatalog::gAlive, 3);
    }
    EXPECT_EQ(CFailingCatalog::gAlive, 0);
  }
}

// A catalog answering with faulty descriptors.
class CFaultyCatalog : public CModuleTypeCatalogABC {
 public:
  CBuildModule* MakeDescriptor(unsigned char type) const override {
    // The descriptor of kOsc says type 7 while the factory asked for 2, so it must not be entered
    // under either number.
    if (type == 2) return new CModuleTypeDescriptor(kOsc);  // another type
    if (type == 7) return new CModuleTypeDescriptor(fNoDynMem);
    return nullptr;
  }
  // Works on a copy, so that kOsc keeps its load for the other tests. Its type is the right one
  // and only fDynMem is 0, which is enough for the factory to refuse it.
  SModuleTypeTable fNoDynMem = [] {
    SModuleTypeTable table = kOsc;
    table.fLoad.fDynMem = 0;
    return table;
  }();
};

TEST(ModuleFactoryRegistration, FaultyDescriptorsAreReportedAndLeaveTheirPlaceEmpty) {
  const CFaultyCatalog catalog;
  testsupport::AssertionRecorder recorder;
  const CModuleFactory factory(catalog);
  // One report for each faulty descriptor; a null answer for the other types is normal and reports
  // nothing. The item counts below stay 13 and 19, because they count places and not registered
  // types.
  EXPECT_EQ(recorder.Count(), 2);
  EXPECT_FALSE(factory.IsTypeRegistered(2));
  EXPECT_FALSE(factory.IsTypeRegistered(7));
  EXPECT_EQ(factory.GetCategoryItemCount(0), 13);
  EXPECT_EQ(factory.GetCategoryItemCount(1), 19);
}

TEST(ModuleFactoryRegistration, ATakenTypeIdIsReportedAndTheFirstStays) {
  const CModuleTypeCatalog catalog(kTables);
  CModuleFactory factory(catalog);
  // Created after the factory, so that it counts just the second registration.
  testsupport::AssertionRecorder recorder;
  factory.RegisterModuleBuilder(new CModuleTypeDescriptor(kOsc));  // 7 is taken
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(factory.GetModuleBuilder(7)->GetToolbarIndex(), 1);
  // Empties the factory while the object lives on; queries still work afterwards and find no type.
  factory.Dispose();
  EXPECT_FALSE(factory.IsTypeRegistered(7));
}

}  // namespace
