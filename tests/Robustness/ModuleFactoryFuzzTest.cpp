// Module type ids and parameter numbers come from sysex messages and patch
// files. Any of them, asked of the factory, gives an answer or the patch
// error for a missing type or parameter, never an assertion or a crash;
// parameter dumps of any content, sized by the factory, read or stop with
// the message layer's documented errors.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "Message/MoleculeTestSupport.h"
#include "Modules/TestModuleTypes.h"
#include "Robustness/FuzzSupport.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/ModuleFactory.h"

using fuzz::Bytes;

namespace {

// Runs `call` outside any assertion recorder, so an assertion fails the
// test; a missing type or parameter is the only error allowed.
template <typename Call>
void AnswersOrRefuses(const std::string& what, bool registered, bool paramExists, Call&& call) {
  try {
    call();
    EXPECT_TRUE(registered && paramExists) << what << ": answered";
  } catch (const XPOutOfRange& e) {
    EXPECT_FALSE(registered) << what;
    EXPECT_EQ(e.fType, XPOutOfRange::kModuleType) << what;
  } catch (const XPDontExist& e) {
    EXPECT_TRUE(registered && !paramExists) << what;
    EXPECT_EQ(e.fType, XPDontExist::kParam) << what;
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
  }
}

TEST(ModuleFactoryFuzz, AnyTypeIdAndParameterGivesAnAnswerOrAnError) {
  const testtypes::CEveryTypeCatalog every(5);
  const CModuleTypeCatalog tests(testtypes::kTables);
  const CModuleFactory withAll(every);
  const CModuleFactory withTests(tests);
  fuzz::CRandom random(0x7E5F0C7A);
  for (const CModuleFactory* factory : {&withAll, &withTests}) {
    for (int i = 0; i < 5000; ++i) {
      const unsigned char type =
          random.OneIn(4) ? random.Pick(std::vector<unsigned char>{0, 6, 7, 53, 127, 128, 255})
                          : random.Byte();
      const unsigned char paramNo =
          random.OneIn(2) ? random.Byte() : static_cast<unsigned char>(random.Below(8));
      const std::string what = "type " + std::to_string(type) + " param " + std::to_string(paramNo);
      const bool registered = factory->IsTypeRegistered(type);
      const bool exists = registered && paramNo < factory->GetParamCount(type);
      switch (random.Below(6)) {
        case 0:
          AnswersOrRefuses(what, registered, true, [&] { factory->GetModuleBuilder(type); });
          break;
        case 1:
          AnswersOrRefuses(what, registered, true, [&] { factory->GetParamCount(type); });
          break;
        case 2:
          AnswersOrRefuses(what, registered, exists,
                           [&] { factory->GetMaxParamValue(type, paramNo); });
          break;
        case 3:
          AnswersOrRefuses(what, registered, true, [&] { factory->GetInputCount(type); });
          break;
        case 4:
          AnswersOrRefuses(what, registered, true, [&] { factory->GetOutputCount(type); });
          break;
        default:
          // No type has a panel yet: every creation is refused as a missing type.
          AnswersOrRefuses(what, false, true, [&] { factory->CreateModuleFromType(type); });
          break;
      }
    }
  }
}

TEST(ModuleFactoryFuzz, ParameterDumpsSizedByTheFactoryReadOrStop) {
  const testtypes::CEveryTypeCatalog every(4);
  const CModuleFactory factory(every);
  ASSERT_EQ(CModuleParamLayoutInterface::gLayout, &factory);
  fuzz::CRandom random(0xD0A1F00D);
  int read = 0;
  int stopped = 0;
  for (int i = 0; i < 4000; ++i) {
    Bytes body = random.RandomBytes(1 + random.Below(40));
    body[0] = CMModuleParamDump::kId;
    const std::string what = "body " + std::to_string(i);
    CMModuleParamDump dump;
    try {
      testsupport::AssertionRecorder recorder;  // damaged values are reported
      moltest::ReadInto(dump, body);
      ++read;
      moltest::Write(dump);  // what was read can be written again
    } catch (const XMStreamOverflow&) {
      ++stopped;
    } catch (const XMMalformedMolecule&) {
      ++stopped;
    } catch (const std::exception& e) {
      ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
    }
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(stopped, 0);
}

}  // namespace
