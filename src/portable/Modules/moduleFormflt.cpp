// Vocal filter: formants of three vowels, with a navigator gliding
// between them.

#include <iterator>

#include "Core/Foundation/Debug.h"
#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

// Turns a vowel number into its name and declares the tables of a filter with three vowel choices.
// The three vowel parameters share this one text function, and the panel shows their names through
// Deps<0>, Deps<1> and Deps<2>. Those numbers index the parameter table, as do the entries of the
// edit order, so a row put in front of the vowels shifts them all.
std::string CBModuleFormflt::ParamTextVovel(unsigned char value) {
  // The position in this list is the parameter's value: 0 is A and 8 is OE, the highest value the
  // vowel rows allow. A tenth name needs those rows raised to 9.
  static const char* const kVowels[] = {"A", "E", "I", "O", "U", "Y", "AA", "AE", "OE"};
  // The limit comes from the array itself, so nine names admit 0 to 8; without the check a 9 would
  // read past the end.
  if (value >= std::size(kVowels)) {
    _Assert("moduleFormflt", 62);
    return "?";
  }
  return kVowels[value];
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kFormfltParams[] = {
    {"Vowel 1", 8, 0, BindText(CBModuleFormflt::ParamTextVovel), kNotMorphable},
    {"Vowel 2", 8, 1, BindText(CBModuleFormflt::ParamTextVovel), kNotMorphable},
    {"Vowel 3", 8, 2, BindText(CBModuleFormflt::ParamTextVovel), kNotMorphable},
    {"Level", 127, 100},
    {"Navigator", 127, 64},
    {"Nav. MA", 127, 0},
    {"Frequency", 127, 64, BindText(ParamText::BiPol)},
    {"Freq MA", 127, 0},
    {"Resonance", 127, 64, BindText(ParamText::BiPol)},
};
// "Level" first.
const unsigned char kFormfltEditOrder[] = {3, 0, 1, 2, 4, 5, 6, 7, 8};
const SPanelItemRow kFormfltItems[] = {
    {kUpDownButton, 117, 19, "fCVowel"},
    {kUpDownButton, 159, 13, "fCVowel1"},
    {kUpDownButton, 201, 19, "fCVowel2"},
    {kSmallKnob, 174, 51, "fCLevel"},
    {kBigKnob, 134, 39, "fCNavigator"},
    {kSmallKnob, 109, 48, "fCNavMA"},
    {kIndicatorKnob, 57, 17, "fCFrequency"},
    {kSmallKnob, 59, 48, "fCFreqMA"},
    {kIndicatorKnob, 5, 33, "fCResonance"},
    {kAudioInHole, 200, 56, "fIInp0"},
    {kControlInHole, 91, 51, "fIInp1"},
    {kControlInHole, 41, 51, "fIInp2"},
    {kAudioOutHole, 238, 56, "fOOut0"},
    {.fClass = kDefaultText, .fX = 88, .fY = 22, .fMember = "fDInfo0", .fWidth = 28, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 130, .fY = 16, .fMember = "fDInfo1", .fWidth = 28, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 172, .fY = 22, .fMember = "fDInfo2", .fWidth = 28, .fDeps = Deps<2>},
};
}  // namespace

const SModuleTypeTable kFormfltType = {
    .fType = 45,
    .fBitmapID = 453,
    .fHintText = "Vocal filter",
    .fDefName = "VocalFilter",
    .fPanelHight = 5,
    .fLoad = {43, 67, 1, 0, 12, 8, 44, 14, 22, 68, 55},
    .fParams = kFormfltParams,
    .fEditOrder = kFormfltEditOrder,
    .fItems = kFormfltItems,
};
