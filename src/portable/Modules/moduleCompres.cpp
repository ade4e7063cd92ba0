// Compressor: gain reduction above a threshold, with a side chain, a
// limiter, a transfer graph and a gain-reduction meter. Its twin, the
// expander, shares its panel, its Blink and its time and ratio texts.

#include <cmath>

#include "Core/Foundation/Debug.h"
#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/PanelMeter.h"
#include "portable/Utility/AssortedUtils.h"

namespace {
// Turns the compressor's parameter values into texts, shows its blink value on a meter and an LED,
// and ties both to a type record. The panel rows come from a template shared with the expander,
// filled in here with the compressor's graph and meter, and BlinkDynamics finds its two items by
// fixed indexes into those rows.
std::string Decibels(int32_t value) { return Utils::IntToStr(value) + "dB"; }
}  // namespace

// The time doubles every 12 steps from 0.5 ms: 12 reads 1.00m and 127 reads 767m. Decimals drop
// from two to none as it grows.
std::string CDynamicsTexts::ParTextAtk(unsigned char value) {
  if (value == 0) return "Fast";
  const double a = 0.5 * std::exp2(value / 12.0);
  return Utils::FloatToStr(a, a >= 100 ? 0 : (a >= 10 ? 1 : 2)) + "m";
}

// The time doubles every 20 steps from 0.125 s: 0 reads 125m and 60 reads 1.00s, where the unit
// changes.
std::string CDynamicsTexts::ParTextRls(unsigned char value) {
  const double r = 0.125 * std::exp2(value / 20.0);
  if (r >= 10) return Utils::FloatToStr(r, 1) + "s";
  if (r >= 1) return Utils::FloatToStr(r, 2) + "s";
  return Utils::FloatToStr(1000 * r, 0) + "m";
}

// The ratio comes from the graph's own conversion, so text and curve agree.
std::string CDynamicsTexts::ParTextRatio(unsigned char value) {
  return Utils::FloatToStr(CPnlCompressorGraph::RatioConvert(value), value < 35 ? 1 : 0) + ":1";
}

// The top value, 42, switches the threshold off; below it 18 reads -12dB.
std::string CBModuleCompres::ParTextComp(unsigned char value) {
  return value == 42 ? "Off" : Decibels(int32_t(value) - 30);
}

std::string CBModuleCompres::ParTextLevel(unsigned char value) { return Decibels(int32_t(value) - 30); }

// Here 24 is off and 12 reads 0dB.
std::string CBModuleCompres::ParTextLim(unsigned char value) {
  return value == 24 ? "Off" : Decibels(int32_t(value) - 12);
}

void BlinkDynamics(CTableModule& module, uint16_t value) {
  auto* meter = dynamic_cast<CPnlVUMeterABC*>(module.GetItem(kDynamicsMeterItem));
  auto* led = dynamic_cast<CPnlLed*>(module.GetItem(kDynamicsLedItem));
  if (meter == nullptr || led == nullptr) {
    _Assert("moduleCompres", __LINE__);
    return;
  }
  // The low six bits are scaled by 13, giving 0 to 819, and bit 6 picks the LED colour. A value of
  // 74 sets the meter to 130 and the colour to 1.
  meter->SetValue(static_cast<short>((value & 63) * 13));
  led->SetColor(static_cast<ELedColor>((value & 64) >> 6));
  led->Invalidate(true);
}

namespace {
using enum EPanelItemClass;
const SModuleParamRow kCompresParams[] = {
    {"Attack", 127, 0, BindText(CBModuleCompres::ParTextAtk), kNotMorphable},
    {"Release", 127, 20, BindText(CBModuleCompres::ParTextRls), kNotMorphable},
    {"Threshold", 42, 18, BindText(CBModuleCompres::ParTextComp), kNotMorphable},
    {"Ratio", 66, 20, BindText(CBModuleCompres::ParTextCpr), kNotMorphable},
    {"Ref Level", 42, 30, BindText(CBModuleCompres::ParTextLevel), kNotMorphable},
    {"Limiter", 24, 12, BindText(CBModuleCompres::ParTextLim), kNotMorphable},
    {"SC Active", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"SC Monitor", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"Bypass", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
};
const unsigned char kCompresEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// This is a named array because a string literal cannot be a template argument.
constexpr char kCompresTrace[] = "Compress";
using CModuleCompres = TModuleDynamics<kCompressorGraph, kCompMeter, kCompresTrace>;
}  // namespace

const SModuleTypeTable kCompresType = {
    .fType = 21,
    .fBitmapID = 432,
    .fHintText = "Compressor",
    .fDefName = "Compressor",
    .fPanelHight = 7,
    .fLoad = {65, 0, 2, 0, 8, 8, 66, 0, 0, 0, 55},
    .fParams = kCompresParams,
    .fEditOrder = kCompresEditOrder,
    .fItems = kDynamicsItems<kCompressorGraph, kCompMeter>,
    .fBuildModule = BuildPanel<CModuleCompres>,
};
