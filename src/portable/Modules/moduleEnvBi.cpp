// Multistage envelope: four levels joined by five times, with a sustain
// at a chosen level; bipolar or unipolar, with linear or curved stages.

#include "Core/Foundation/Debug.h"
#include "portable/Modules/EnvTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
// Both text functions below hand this name to _Assert with __LINE__, so a failed range check can
// be traced to its spot.
constexpr const char* kFile = "moduleEnvBi";
}

// Maps the stored number straight to a level name: 0 names no level and reads "--", 3 reads "L3".
// The range 0 to 4 has to agree with the maximum of the "Sus place" row in kEnvbiParams; raise one
// and the other must follow.
std::string CBModuleEnvbi::ParamTextPlace(unsigned char value) {
  // If _Assert returns, the switch still runs, and a value above 4 falls to the default branch and
  // reads "L4".
  if (value > 4) _Assert(kFile, __LINE__);
  switch (value) {
    case 0: return "--";
    case 1: return "L1";
    case 2: return "L2";
    case 3: return "L3";
    default: return "L4";
  }
}

// The three names follow the stored values 0, 1 and 2, and the "Pol/Wave" row allows 2 as its
// maximum. Its default of 2 takes the default branch and reads "Uni/Lin", as would a larger value
// if _Assert returned.
std::string CBModuleEnvbi::ParamTextPolWave(unsigned char value) {
  if (value > 2) _Assert(kFile, __LINE__);
  switch (value) {
    case 0: return "Bipolar";
    case 1: return "Uni/Exp";
    default: return "Uni/Lin";
  }
}

namespace {
using enum EPanelItemClass;
// Position of the "Pol/Wave" row in kEnvbiParams, counted from 0: four levels, five times, "Sus
// place" at 9, then this one. The level rows hand it to BiUniPol, so a row inserted before
// "Pol/Wave" means changing this number too.
constexpr unsigned char kPolWave = 10;
// A level reads bipolar or unipolar as "Pol/Wave" says; its value stays.
const SModuleParamRow kEnvbiParams[] = {
    {"Level 1", 127, 127, BindText(ParamText::BiUniPol, kPolWave)},
    {"Level 2", 127, 45, BindText(ParamText::BiUniPol, kPolWave)},
    {"Level 3", 127, 64, BindText(ParamText::BiUniPol, kPolWave)},
    {"Level 4", 127, 0, BindText(ParamText::BiUniPol, kPolWave)},
    {"Time 1", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Time 2", 127, 30, BindText(ParamText::EnvelopeTime)},
    {"Time 3", 127, 30, BindText(ParamText::EnvelopeTime)},
    {"Time 4", 127, 30, BindText(ParamText::EnvelopeTime)},
    {"Time 5", 127, 0, BindText(ParamText::EnvelopeTime)},
    {"Sus place", 4, 3, BindText(CBModuleEnvbi::ParamTextPlace)},
    {"Pol/Wave", 2, 2, BindText(CBModuleEnvbi::ParamTextPolWave), kNotMorphable},
};
// "Pol/Wave" before "Sus place".
const unsigned char kEnvbiEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9};
// Displays refer to parameters by their index in kEnvbiParams. DepRun<0, 11> is a start and a
// count, covering 0 to 10, so the graph follows every parameter. The texts fDInfo1 to fDInfo9 show
// indices 0 to 8, each one less than its own number; the LED takes fDInfo10, which is why "Sus
// place", index 9, is shown by fDInfo11.
const SPanelItemRow kEnvbiItems[] = {
    {kMediumKnob, 34, 37, "fCLevel1"},
    {kMediumKnob, 69, 37, "fCLevel2"},
    {kMediumKnob, 104, 37, "fCLevel3"},
    {kMediumKnob, 139, 37, "fCLevel4"},
    {kMediumKnob, 34, 77, "fCTime1"},
    {kMediumKnob, 69, 77, "fCTime2"},
    {kMediumKnob, 104, 77, "fCTime3"},
    {kMediumKnob, 139, 77, "fCTime4"},
    {kMediumKnob, 174, 77, "fCTime5"},
    {kUpDownButton, 216, 42, "fCSusplace"},
    {kHorizontalBitmapRadioButton, 96, 3, "fCPolWave", 22, "", 3, 303},
    {kLogicInHole, 6, 32, "fIInp0"},
    {kAudioInHole, 200, 88, "fIInp1"},
    {kControlInHole, 6, 80, "fIInp2"},
    {kControlOutHole, 238, 66, "fOOut0"},
    {kAudioOutHole, 238, 86, "fOOut1"},
    {.fClass = kMultiEnvGraph, .fX = 169, .fY = 3, .fMember = "fDInfo0", .fDeps = DepRun<0, 11>},
    {.fClass = kDefaultText, .fX = 24, .fY = 21, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 59, .fY = 21, .fMember = "fDInfo2", .fWidth = 35, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 94, .fY = 21, .fMember = "fDInfo3", .fWidth = 35, .fDeps = Deps<2>},
    {.fClass = kDefaultText, .fX = 129, .fY = 21, .fMember = "fDInfo4", .fWidth = 35, .fDeps = Deps<3>},
    {.fClass = kDefaultText, .fX = 24, .fY = 62, .fMember = "fDInfo5", .fWidth = 35, .fDeps = Deps<4>},
    {.fClass = kDefaultText, .fX = 59, .fY = 62, .fMember = "fDInfo6", .fWidth = 35, .fDeps = Deps<5>},
    {.fClass = kDefaultText, .fX = 94, .fY = 62, .fMember = "fDInfo7", .fWidth = 35, .fDeps = Deps<6>},
    {.fClass = kDefaultText, .fX = 129, .fY = 62, .fMember = "fDInfo8", .fWidth = 35, .fDeps = Deps<7>},
    {.fClass = kDefaultText, .fX = 164, .fY = 62, .fMember = "fDInfo9", .fWidth = 35, .fDeps = Deps<8>},
    {.fClass = kGreenLed, .fX = 9, .fY = 46, .fMember = "fDInfo10", .fLed = kModuleLed},
    {.fClass = kDefaultText, .fX = 196, .fY = 44, .fMember = "fDInfo11", .fWidth = 19, .fDeps = Deps<9>},
};
}  // namespace

// Designated initialisers must keep the order in which SModuleTypeTable declares its fields, so a
// new field goes in at its declared place, not at the end.
const SModuleTypeTable kEnvbiType = {
    .fType = 52,
    .fBitmapID = 441,
    .fHintText = "Multistage Envelope",
    .fDefName = "Multi-Env",
    .fPanelHight = 7,
    .fLoad = {4, 45, 2, 0, 1, 0, 5, 36, 6, 46, 63},
    .fParams = kEnvbiParams,
    .fEditOrder = kEnvbiEditOrder,
    .fItems = kEnvbiItems,
};
