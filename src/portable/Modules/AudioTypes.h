#pragma once
// The tables of the audio module types (shapers, delays, modulators and the
// compressor and expander); each type's own file defines its table and its
// own display texts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/Foundation/Debug.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/TableModule.h"

extern const SModuleTypeTable kDistaType;
extern const SModuleTypeTable kDistbType;
extern const SModuleTypeTable kWraperType;
extern const SModuleTypeTable kQuantType;
extern const SModuleTypeTable kDelayType;
extern const SModuleTypeTable kShType;
extern const SModuleTypeTable kDiodType;
extern const SModuleTypeTable kUnisonType;
extern const SModuleTypeTable kAllpassType;
extern const SModuleTypeTable kBalunType;
extern const SModuleTypeTable kVeldynType;
extern const SModuleTypeTable kCompresType;
extern const SModuleTypeTable kExpandType;
extern const SModuleTypeTable kAmType;
extern const SModuleTypeTable kResampType;

using CBModuleDista = TBModule<kDistaType>;
using CBModuleDistb = TBModule<kDistbType>;
using CBModuleWraper = TBModule<kWraperType>;
using CBModuleSh = TBModule<kShType>;
using CBModuleUnison = TBModule<kUnisonType>;
using CBModuleResamp = TBModule<kResampType>;

class CBModuleQuant : public TBModule<kQuantType> {
 public:
  static std::string ParamTextBits(unsigned char value);
};

class CBModuleDelay : public TBModule<kDelayType> {
 public:
  static std::string ParamTextPos(unsigned char value);
};

class CBModuleDiod : public TBModule<kDiodType> {
 public:
  static std::string ParamTextSelector(unsigned char value);
};

class CBModuleAllpass : public TBModule<kAllpassType> {
 public:
  static std::string ParamTextRate(unsigned char value);
};

class CBModuleBalun : public TBModule<kBalunType> {
 public:
  static std::string ParamTypeShift(unsigned char value);
  static std::string ParamTypeInvert(unsigned char value);
};

class CBModuleVeldyn : public TBModule<kVeldynType> {
 public:
  static std::string ParamTextCurve(unsigned char value);
};

class CBModuleAm : public TBModule<kAmType> {
 public:
  static std::string ParamTextDepth(unsigned char value);
};

// --- the compressor and expander: twins with one panel and one Blink

// The texts both show.
class CDynamicsTexts {
 public:
  static std::string ParTextAtk(unsigned char value);  // "Fast", then 0.53m .. 767m
  static std::string ParTextRls(unsigned char value);  // 125m .. 10.2s
  static std::string ParTextRatio(unsigned char value);  // 1.0:1 .. 80:1
};

class CBModuleCompres : public TBModule<kCompresType>, public CDynamicsTexts {
 public:
  static std::string ParTextCpr(unsigned char value) { return ParTextRatio(value); }
  static std::string ParTextComp(unsigned char value);   // threshold
  static std::string ParTextLevel(unsigned char value);  // reference level
  static std::string ParTextLim(unsigned char value);    // limiter
};

class CBModuleExpand : public TBModule<kExpandType>, public CDynamicsTexts {
 public:
  static std::string ParTextXpr(unsigned char value) { return ParTextRatio(value); }
  static std::string ParTextExp(unsigned char value);   // threshold and gate
  static std::string ParTextHold(unsigned char value);  // gate hold
};

// The panel both build, with their own graph and meter.
template <EPanelItemClass Graph, EPanelItemClass Meter>
inline constexpr SPanelItemRow kDynamicsItems[] = {
    {EPanelItemClass::kMediumKnob, 9, 78, "fCAttack"},
    {EPanelItemClass::kMediumKnob, 48, 78, "fCRelease"},
    {EPanelItemClass::kMediumKnob, 86, 78, "fCThreshold"},
    {EPanelItemClass::kMediumKnob, 121, 78, "fCRatio"},
    {EPanelItemClass::kMediumKnob, 157, 78, "fCParam4"},
    {EPanelItemClass::kMediumKnob, 196, 76, "fCParam5"},
    {EPanelItemClass::kCheckButton, 32, 33, "fCSCActive", 27, "Act"},
    {EPanelItemClass::kCheckButton, 66, 33, "fCSCMonitor", 27, "Mon"},
    {EPanelItemClass::kCheckButton, 237, 36, "fCBypass", 15, "B"},
    {EPanelItemClass::kAudioInHole, 4, 16, "fIInp0"},
    {EPanelItemClass::kAudioInHole, 4, 33, "fIInp1"},
    {EPanelItemClass::kAudioInHole, 33, 15, "fIInp2"},
    {EPanelItemClass::kAudioOutHole, 238, 69, "fOOut0"},
    {EPanelItemClass::kAudioOutHole, 239, 86, "fOOut1"},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 2, .fY = 61, .fMember = "fDInfo0", .fWidth = 38, .fDeps = Deps<0>},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 42, .fY = 61, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<1>},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 79, .fY = 61, .fMember = "fDInfo2", .fWidth = 37, .fDeps = Deps<2>},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 118, .fY = 61, .fMember = "fDInfo3", .fWidth = 30, .fDeps = Deps<3>},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 150, .fY = 61, .fMember = "fDInfo4", .fWidth = 37, .fDeps = Deps<4>},
    {.fClass = EPanelItemClass::kDefaultText, .fX = 192, .fY = 61, .fMember = "fDInfo5", .fWidth = 37, .fDeps = Deps<5>},
    {.fClass = Graph, .fX = 97, .fY = 2, .fMember = "fDGraph", .fDeps = Deps<0, 1, 2, 3, 4, 5, 6, 7, 8>},
    {.fClass = Meter, .fX = 150, .fY = 14, .fMember = "fDMeter"},
    {.fClass = EPanelItemClass::kGreenLed, .fX = 217, .fY = 35, .fMember = "fDLed"},
};
// Where Blink finds the meter and the LED in that panel.
inline constexpr size_t kDynamicsMeterItem = 21;
inline constexpr size_t kDynamicsLedItem = 22;

// A dynamics module's LED value: bits 0..5 the gain reduction (the meter
// shows 13 times it), bit 6 the LED; higher bits are not used.
void BlinkDynamics(CTableModule& module, uint16_t value);

// The panel class of a dynamics type; `kName` starts its blink trace line.
template <EPanelItemClass Graph, EPanelItemClass Meter, const char* kName>
class TModuleDynamics : public CTableModule {
 public:
  explicit TModuleDynamics(const CBuildModule& builder) : CTableModule(builder, kDynamicsItems<Graph, Meter>) {}
  void Blink(uint16_t value) override {
    _Trace("%s blink %d", kName, value);
    BlinkDynamics(*this, value);
  }
};
