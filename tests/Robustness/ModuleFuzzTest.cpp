// Type ids, parameter values and custom data reach modules from sysex
// messages and patch files. Any of them gives a module, a value or the
// patch error for what is missing or out of range; custom data of any
// length is read as far as it goes (missing bytes as 0). Never an
// assertion or a crash.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Modules/ModuleTestSupport.h"
#include "Robustness/FuzzSupport.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/ModuleFactory.h"
#include "support/TraceRecorder.h"

namespace moduletest {
namespace {

SModuleTypeTable WithBuilder(const SModuleTypeTable& table, TModuleBuilder builder) {
  SModuleTypeTable copy = table;
  copy.fBuildModule = builder;
  return copy;
}

const SModuleTypeTable kOscBuilt = WithBuilder(testtypes::kOsc, [](const CBuildModule& d) -> CModule* {
  return new CModuleTestOsc(d, nullptr);
});
const SModuleTypeTable kShBuilt = WithBuilder(testtypes::kSh, [](const CBuildModule& d) -> CModule* {
  return new CModuleTestSh(d, nullptr);
});
const SModuleTypeTable* const kBuilt[] = {&kOscBuilt, &kShBuilt};

class ModuleFuzz : public ModuleTest {};

TEST_F(ModuleFuzz, AnyTypeValueAndCustomDataGivesAModuleAValueOrAnError) {
  const CModuleTypeCatalog catalog(kBuilt);
  const CModuleFactory factory(catalog);
  fuzz::CRandom random(0x40D51E77);
  testsupport::TraceRecorder traces;  // wrong lengths are traced
  for (int i = 0; i < 400; ++i) {
    const unsigned char type = random.OneIn(2) ? (random.OneIn(2) ? 7 : 53) : random.Byte();
    std::unique_ptr<CModule> built;
    try {
      built.reset(factory.CreateModuleFromType(type));
    } catch (const XPOutOfRange& e) {
      EXPECT_FALSE(factory.IsTypeRegistered(type));
      EXPECT_EQ(e.fType, XPOutOfRange::kModuleType);
      continue;
    }
    ASSERT_NE(built, nullptr) << int(type);
    for (int j = 0; j < 20; ++j) {
      if (random.OneIn(2)) {
        CCustomData data;
        const uint32_t length = random.Below(6);
        for (uint32_t k = 0; k < length; ++k) data.WriteCustomUBYTE(random.Byte());
        built->SetCustomData(data);
        if (auto* osc = dynamic_cast<CModuleTestOsc*>(built.get())) {
          EXPECT_LT(osc->fDInfo1.fMode, 2);
          EXPECT_LT(osc->fDInfo2.fMode, 3);
          std::string text;
          osc->fDInfo2.GetText(text);
          EXPECT_FALSE(text.empty());
        }
        continue;
      }
      const unsigned char paramNo = static_cast<unsigned char>(random.Below(9));
      const unsigned char value = random.Byte() & 0x7F;
      const bool exists = paramNo < built->GetParamCount();
      const TParamValue before = exists ? built->GetParam(paramNo) : TParamValue(0);
      try {
        built->SetParam(paramNo, value);
        EXPECT_TRUE(exists && value <= built->GetMaxParam(paramNo));
        EXPECT_EQ(built->GetParam(paramNo), value);
      } catch (const XPDontExist& e) {
        EXPECT_FALSE(exists);
        EXPECT_EQ(e.fType, XPDontExist::kParam);
      } catch (const XPOutOfRange& e) {
        EXPECT_EQ(e.fType, XPOutOfRange::kParamValue);
        EXPECT_EQ(built->GetParam(paramNo), before);
      }
    }
  }
}

}  // namespace
}  // namespace moduletest
