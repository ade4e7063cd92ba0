#include "portable/Modules/ModulePalette.h"

namespace ModulePalette {
namespace {

constexpr unsigned char _ = kGap;

// Midi, Midib, Midic, _, Audio, Polyin, _, Out1, Out2, Out4, _, Notedet, Split
constexpr unsigned char kInOut[] = {1, 63, 65, _, 2, 127, _, 5, 4, 3, _, 67, 100};
// Mstosc, Osc, Oscb, Oscc, Tiltosc, Noisosc, _, Osch, Oscd, Osce, Oscf, Oscg,
// Oscj, Oscop, _, Noisea, _, Tfilter, Drum
constexpr unsigned char kOsc[] = {97, 7,  8,   9,  107, 96, _, 14, 10, 11,
                                  12, 13, 106, 85, _,   31, _, 95, 58};
// Lfoa, Lfob, Lfoc, _, Lfoh, Lfod, Lfoe, Lfof, Lfog, _, Clkgen, _, Randoma,
// Randomb, Randomd, Randomc, Looprnd
constexpr unsigned char kLfo[] = {24, 25, 26, _, 80, 27, 28, 29, 30, _, 68, _, 33, 34, 110, 35, 99};
// Envc, Envd, Envmod, Envahd, Envbi, _, Envfol2
constexpr unsigned char kEnv[] = {20, 84, 23, 46, 52, _, 71};
// Filterf, Filterg, Filterb, _, Filtera, Filterc, Filterh, _, Formflt,
// Vocoder, FilterBank, _, Eqpeak, Eqshelv
constexpr unsigned char kFilter[] = {86, 87, 50, _, 49, 51, 92, _, 45, 108, 32, _, 103, 104};
// Mixl, Mixbig, _, Vca, _, Mixs, Pan, _, Fade1t2, Fade2t1, Lvlmult, Lvladd, _,
// Onoff, _, Knobmux, Knobdemux, _, Amp
constexpr unsigned char kMixer[] = {19,  40,  _, 44, _, 18, 47, _, 113, 114,
                                    111, 112, _, 76, _, 79, 88, _, 81};
// Dista, Distb, Wraper, _, Quant, Delay, Sh, Diod, Unison, Allpass, _, Balun,
// _, Veldyn, _, Compres, Expand, Am, Resamp
constexpr unsigned char kAudio[] = {61, 62, 74, _,  54, 78, 53,  82,  94, 102,
                                    _,  57, _,  83, _,  21, 105, 117, 118};
// Const, _, Smooth, Slide, Slide2, _, Scale3, Noteq, Scaleqnt, Harmqnt, _,
// Ctrlmix, AmpProc
constexpr unsigned char kCtrl[] = {43, _, 39, 48, 16, _, 72, 75, 98, 22, _, 66, 115};
// Gatedly, Gateneg, Pulse, Trigdly, _, Gateinv, _, Logic, _, Compare,
// Compare2, _, Clkdiv, Clkdivf
constexpr unsigned char kLogic[] = {36, 64, 38, 37, _, 70, _, 73, _, 59, 89, _, 69, 77};
// Eventb, _, Seqd, _, Seqb, Seqc
constexpr unsigned char kSeq[] = {17, _, 91, _, 15, 90};

constexpr SCategory kPalette[] = {
    {"In/Out", kInOut}, {"Osc", kOsc},     {"LFO", kLfo},   {"Env", kEnv},     {"Filter", kFilter},
    {"Mixer", kMixer},  {"Audio", kAudio}, {"Ctrl", kCtrl}, {"Logic", kLogic}, {"Seq", kSeq},
};

}  // namespace

const std::span<const SCategory> kCategories = kPalette;

}  // namespace ModulePalette
