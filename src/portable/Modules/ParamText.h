#pragma once
// The display texts of module parameters: what the value hints and the info
// read-outs show for a 7-bit parameter value. Units follow the number with
// no space; texts are Mac Roman bytes ("±" is 0xB1).
//
// Pure functions: they read only their arguments and the note-name table.
// Formatters with a fixed set of texts report a value past their last text
// as a failed assertion and then give the text for other values; every
// other formatter takes any value.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace ParamText {

// Note names, index 0 = A.
extern const char kNotes[12][3];

// The text of a value from a list of fixed texts. A value past the list's
// last entry is reported, then shown as that last entry.
std::string FixedText(unsigned char value, std::initializer_list<const char*> texts);

// --- fixed texts
std::string OnOff(unsigned char value);
std::string Mute(unsigned char value);
std::string Bypass(unsigned char value);
std::string KBTOnOff(unsigned char value);
std::string OscWaveSine(unsigned char value);
std::string TrigGate(unsigned char value);
std::string GoStop(unsigned char value);
std::string Polarity(unsigned char value);
std::string EnvAttackType(unsigned char value);
std::string LFORange(unsigned char value);
std::string LFOWaveFull(unsigned char value);
std::string OscWaveFull(unsigned char value);

// --- whole numbers
std::string Default(unsigned char value);
std::string Enum(unsigned char value);  // counted from 1
std::string Negative(unsigned char value);
std::string OffNum(unsigned char value);
std::string Phase(unsigned char value);  // degrees, -180 .. 177
std::string UniPol(unsigned char value);  // 0 .. 64 in half steps
std::string BiPol(unsigned char value);   // -64 .. +64
std::string Sym(unsigned char value);     // -64 .. +63
// UniPol when `polarity` is not 0, else BiPol.
std::string BiUniPol(unsigned char value, unsigned char polarity);
std::string PulseWidth(unsigned char value);
std::string Semitone(unsigned char value);        // 60 is C4
std::string SemitoneKey(unsigned char value);     // 64 is the keyboard's centre
std::string SemitoneFilter(unsigned char value);  // a filter frequency as a note
std::string KBT(unsigned char value);
std::string PlusMinusHalfSteps(unsigned char value);

// --- times, frequencies and gains with their units
std::string DelayTime(unsigned char value);
std::string EnvelopeTime(unsigned char value);
std::string Slide(unsigned char value);
std::string Smooth(unsigned char value);
std::string FilterCutOff(unsigned char value);
std::string OnePoleFreq(unsigned char value);
std::string EqFreq(unsigned char value);
std::string PhaserFreq(unsigned char value);
std::string SampleRate(unsigned char value);
std::string OscFreq(unsigned char coarse, unsigned char fine);
std::string DrumMstFreq(unsigned char value);
std::string EqGain(unsigned char value);
std::string AmpGain(unsigned char value);
// A rate in one of three ranges (0 Sub, shown as a period; 1 Lo; 2 Hi).
std::string LFOFreq(unsigned char rate, unsigned char range);

// --- frequency ratios of a semitone offset and a fine offset in 1/128
// semitone: a whole ratio "a:b" when the fine step is the one closest to
// it, else the decimal ratio.
std::string SlaveMult(int16_t semitones, int16_t fine, unsigned char decimals);
std::string SmallSlaveMult(int16_t semitones, int16_t fine, unsigned char decimals);
std::string LfoRateMult(unsigned char value);
std::string DrumSlvMult(unsigned char value);

}  // namespace ParamText
