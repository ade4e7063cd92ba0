// Envelope follower: the level of an audio input as a control signal.

#include <cmath>

#include "portable/Modules/EnvTypes.h"
#include "portable/Utility/AssortedUtils.h"

namespace {
// Milliseconds with fewer decimals the longer they are.
std::string Millis(double ms, unsigned char decimals) { return Utils::FloatToStr(ms, decimals) + "m"; }
}  // namespace

// Zero is a word of its own; above it the time doubles every 12 steps from a base of 0.5 ms. So 12
// gives 1 ms, 24 gives 2 ms, and the top value 127 about 767 ms.
std::string CBModuleEnvfol2::ParamTextAttack(unsigned char value) {
  if (value == 0) return "Fast";
  const double ms = 0.5 * std::pow(2.0, value / 12.0);
  // The limits are tested on the unrounded time: 51 gives about 9.51 ms with two decimals, 52
  // about 10.1 with one, and from 92, about 102 ms, there are none.
  return Millis(ms, ms < 10 ? 2 : ms < 100 ? 1 : 0);
}

// Works in seconds and doubles every 20 steps from 0.04 s, so the default 20 gives 0.08 s, or 80
// ms, and 127 about 3.26 s.
std::string CBModuleEnvfol2::ParamTextRelease(unsigned char value) {
  if (value == 0) return "Fast";
  const double s = 0.04 * std::pow(2.0, value / 20.0);
  // Millis expects milliseconds, hence the factor 1000. Value 92 still lands here at about 970 ms,
  // while 93 passes one second and is written in seconds.
  if (s < 1) return Millis(1000 * s, s < 0.1 ? 1 : 0);
  return Utils::FloatToStr(s, 2) + "s";
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kEnvfol2Params[] = {
    {"Attack", 127, 0, BindText(CBModuleEnvfol2::ParamTextAttack)},
    {"Release", 127, 20, BindText(CBModuleEnvfol2::ParamTextRelease)},
};
const unsigned char kEnvfol2EditOrder[] = {0, 1};
const SPanelItemRow kEnvfol2Items[] = {
    {kMediumKnob, 107, 19, "fCAttack"},
    {kMediumKnob, 162, 19, "fCRelease"},
    {kAudioInHole, 200, 27, "fIInp0"},
    {kControlOutHole, 238, 27, "fOOut0"},
    {.fClass = kDefaultText, .fX = 99, .fY = 3, .fMember = "fDInfo0", .fWidth = 38, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 154, .fY = 3, .fMember = "fDInfo1", .fWidth = 38, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kEnvfol2Type = {
    .fType = 71,
    .fBitmapID = 444,
    .fHintText = "Envelope Follower",
    .fDefName = "EnvFollower",
    .fPanelHight = 3,
    .fLoad = {18, 0, 1, 0, 3, 2, 18, 0, 0, 0, 27},
    .fParams = kEnvfol2Params,
    .fEditOrder = kEnvfol2EditOrder,
    .fItems = kEnvfol2Items,
};
