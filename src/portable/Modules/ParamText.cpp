#include "portable/Modules/ParamText.h"

#include <cmath>

#include "Core/Foundation/Debug.h"
#include "portable/Utility/AssortedUtils.h"

namespace ParamText {

const char kNotes[12][3] = {"A", "Bb", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};

namespace {

const char kPlusMinus[] = "\xB1";  // Mac Roman

const double kLn2 = std::log(2.0);

// 2^y, computed as the synthesizer's own tables were, through e^(y ln 2).
double Pow2(double y) { return std::exp(y * kLn2); }

std::string Int(int32_t value) { return Utils::IntToStr(value); }
std::string Fixed(double value, unsigned char decimals) { return Utils::FloatToStr(value, decimals); }

std::string Milliseconds(double seconds, unsigned char decimals, const char* unit) {
  return Fixed(1000 * seconds, decimals) + unit;
}

// Hz below 1 kHz without decimals, else kHz with two, from 10 kHz with one.
std::string FrequencyText(double hertz) {
  if (hertz < 1000) return Fixed(hertz, 0) + "Hz";
  if (hertz < 10000) return Fixed(hertz / 1000, 2) + "kHz";
  return Fixed(hertz / 1000, 1) + "kHz";
}

// The same with finer steps, for frequencies that reach down to a few Hz.
std::string FineFrequencyText(double hertz) {
  if (hertz < 100) return Fixed(hertz, 2) + "Hz";
  if (hertz < 1000) return Fixed(hertz, 1) + "Hz";
  if (hertz < 10000) return Fixed(hertz / 1000, 3) + "kHz";
  return Fixed(hertz / 1000, 2) + "kHz";
}

// A note's name and octave; `withKey` marks the keyboard's centre note.
std::string NoteText(int32_t note, bool withKey) {
  std::string text = std::string(kNotes[(note + 3) % 12]) + Int(note / 12 - 1);
  if (withKey && note == 64) text += " KEY";
  return text;
}

// The frequency ratio of `semitones` plus `fine` 1/128 semitones.
double Ratio(int32_t semitones, double fine) { return Pow2((fine * 0.0078125 + semitones) / 12); }

// "a:b" when the ratio is a whole number (or its inverse is) and the fine
// step is the one closest to it; false otherwise.
bool WholeRatioText(int32_t semitones, double fine, std::string* text) {
  const double m = Ratio(semitones, fine);
  double d1, d2;
  if (m >= 1) {
    const double whole = std::floor(m + 0.5);
    d1 = whole - m;
    d2 = whole - Ratio(semitones, d1 < 0 ? fine - 1 : fine + 1);
  } else {
    const double whole = std::floor(1 / m + 0.5);
    d1 = whole - 1 / m;
    d2 = whole - 1 / Ratio(semitones, d1 > 0 ? fine - 1 : fine + 1);
  }
  if (!(std::fabs(d1) <= std::fabs(d2) && d1 * d2 <= 0)) return false;
  // Whole numbers as fixed texts without decimals: the same digits as an
  // integer, and no overflow for offsets far outside -64..63.
  const double a = semitones > 0 ? std::floor(m + 0.5) : 1;
  const double b = semitones < 0 ? std::floor(1 / m + 0.5) : 1;
  *text = Fixed(a, 0) + ":" + Fixed(b, 0);
  return true;
}

// The decimal ratio: one more decimal below 10 than from 10 on.
std::string DecimalRatioText(double m, unsigned char decimals) {
  const unsigned char below10 = decimals < 255 ? static_cast<unsigned char>(decimals + 1) : decimals;
  return Fixed(m, m < 10 ? below10 : decimals);
}

}  // namespace

std::string FixedText(unsigned char value, std::initializer_list<const char*> texts) {
  if (value >= texts.size()) {
    _Assert("ParamText", __LINE__);
    value = static_cast<unsigned char>(texts.size() - 1);
  }
  return texts.begin()[value];
}

// --- fixed texts

std::string OnOff(unsigned char value) { return FixedText(value, {"Off", "On"}); }
std::string Mute(unsigned char value) { return FixedText(value, {"Off", "On"}); }
std::string Bypass(unsigned char value) { return FixedText(value, {"Off", "On"}); }
std::string KBTOnOff(unsigned char value) { return value == 0 ? "Off" : "Key"; }
std::string OscWaveSine(unsigned char value) { return value == 0 ? "Off" : "Sine"; }
std::string TrigGate(unsigned char value) { return value == 0 ? "Trig" : "Gate"; }
std::string GoStop(unsigned char value) { return value == 0 ? "Go" : "Stop"; }
std::string Polarity(unsigned char value) { return FixedText(value, {"Bipolar", "Unipolar"}); }
std::string EnvAttackType(unsigned char value) { return FixedText(value, {"Log", "Lin", "Exp"}); }
std::string LFORange(unsigned char value) { return FixedText(value, {"Sub", "Lo", "Hi"}); }
std::string LFOWaveFull(unsigned char value) {
  return FixedText(value, {"Sine", "Tri", "Saw", "SawN", "Sqr", "Sqr"});
}
std::string OscWaveFull(unsigned char value) {
  static const char* const kWaves[] = {"Sine", "Tri", "Saw", "Sqr"};
  return kWaves[value < 3 ? value : 3];
}

// --- whole numbers

std::string Default(unsigned char value) { return Int(value); }
std::string Enum(unsigned char value) { return Int(value + 1); }
std::string Negative(unsigned char value) { return value == 0 ? "0" : Int(-int32_t(value)); }
std::string OffNum(unsigned char value) { return value == 0 ? "Off" : Int(value); }
std::string Phase(unsigned char value) { return Int((int32_t(value) - 64) * 360 / 128); }

std::string UniPol(unsigned char value) {
  if (value == 127) return "64";
  return Int(value / 2) + (value % 2 ? ".5" : "");
}

std::string BiPol(unsigned char value) {
  if (value == 127) return "+64";
  return Sym(value);
}

std::string Sym(unsigned char value) {
  const int32_t offset = int32_t(value) - 64;
  return offset > 0 ? "+" + Int(offset) : Int(offset);
}

std::string BiUniPol(unsigned char value, unsigned char polarity) {
  return polarity != 0 ? UniPol(value) : BiPol(value);
}

std::string PulseWidth(unsigned char value) { return Int(int32_t(value) * 99 / 128 + 1) + "%"; }
std::string Semitone(unsigned char value) { return NoteText(value, false); }
std::string SemitoneKey(unsigned char value) { return NoteText(value, true); }
std::string SemitoneFilter(unsigned char value) { return NoteText(int32_t(value) + 4, true); }

std::string KBT(unsigned char value) {
  if (value == 0) return "Off";
  if (value == 64) return "Key";
  if (value == 127) return "x2";
  return "x" + Fixed(value / 64.0, 2);
}

std::string PlusMinusHalfSteps(unsigned char value) {
  if (value == 0) return "0";
  if (value == 127) return std::string(kPlusMinus) + "64";
  return kPlusMinus + Fixed(value * 0.5, 1);
}

// --- times, frequencies and gains

std::string DelayTime(unsigned char value) {
  const double t = 0.001 * std::pow(1.08, value);
  if (t < 0.01) return Milliseconds(t, 1, "ms");
  if (t < 1) return Milliseconds(t, 0, "ms");
  if (t < 10) return Fixed(t, 1) + "s";
  return Fixed(t, 0) + "s";
}

// The millisecond unit is the single letter "m" here.
std::string EnvelopeTime(unsigned char value) {
  const double t = 0.0005 * std::exp(0.0898189003583 * value) + 0.0002 * value;
  if (t < 0.01) return Milliseconds(t, 1, "m");
  if (t < 1) return Milliseconds(t, 0, "m");
  return Fixed(t, 1) + "s";
}

std::string Slide(unsigned char value) {
  const double t = 0.0053 * std::exp(value / 127.0 * std::log(255.60377358490567));
  return Milliseconds(t, 0, "ms");
}

std::string Smooth(unsigned char value) {
  const double t = 0.0003183098861837907 * std::exp(value / 127.0 * std::log(1000.0));
  return Milliseconds(t, t < 0.001 ? 2 : 1, "ms");
}

std::string FilterCutOff(unsigned char value) { return FrequencyText(440 * Pow2((value - 65) / 12.0)); }
std::string OnePoleFreq(unsigned char value) {
  return FrequencyText(12 * std::exp(value * std::log(1666.0) / 127));
}
std::string EqFreq(unsigned char value) { return FrequencyText(20 * std::exp(value * std::log(800.0) / 127)); }
std::string PhaserFreq(unsigned char value) {
  return FrequencyText(100 * std::exp(value * std::log(160.0) / 127));
}
std::string SampleRate(unsigned char value) { return FineFrequencyText(1760 * Pow2((value - 69) / 12.0)); }

// The note and its twelfth in single precision, as the synthesizer has them.
std::string OscFreq(unsigned char coarse, unsigned char fine) {
  const float note = float(coarse) + float(int32_t(fine) - 64) * 0.0078125f - 69.0f;
  const float octaves = note / 12.0f;
  return FineFrequencyText(440 * Pow2(octaves));
}

std::string DrumMstFreq(unsigned char value) {
  const double note = value / 2 + 16 + (64 * (value % 2) - 64) * 0.0078125;
  const double f = 440 * Pow2((note - 69) / 12);
  return Fixed(f, f < 100 ? 1 : 0) + "Hz";
}

// The top value is lifted to a full +18 dB.
std::string EqGain(unsigned char value) {
  const int32_t w = value == 127 ? 128 : value;
  return Fixed(0.28125 * (w - 64), 1) + "dB";
}

std::string AmpGain(unsigned char value) {
  const double g = value == 127 ? 4.0 : 0.25 * std::exp(value * std::log(16.0) * 0.0078125);
  return "x" + Fixed(g, 2);
}

std::string LFOFreq(unsigned char rate, unsigned char range) {
  if (range > 2) {
    _Assert("ParamText", __LINE__);
    range = 0;  // shown as the sub range: a period in seconds
  }
  double f;
  if (range == 1) {
    f = 0.0159 * Pow2(rate / 12.0);
  } else if (range == 2) {
    f = 0.2555 * Pow2(rate / 12.0);
  } else {
    f = 699.0506666667 / (1 + rate);
  }
  const char* unit = range == 0 ? "s" : "Hz";
  if (f < 0.1) return Fixed(1 / f, 1) + "s";  // a slow rate as its period
  if (f < 10) return Fixed(f, 2) + unit;
  if (f < 100) return Fixed(f, 1) + unit;
  return Fixed(f, 0) + unit;
}

// --- frequency ratios

std::string SlaveMult(int16_t semitones, int16_t fine, unsigned char decimals) {
  std::string text;
  if (WholeRatioText(semitones, fine, &text)) return text;
  return "x" + DecimalRatioText(Ratio(semitones, fine), decimals);
}

std::string SmallSlaveMult(int16_t semitones, int16_t fine, unsigned char decimals) {
  std::string text;
  if (WholeRatioText(semitones, fine, &text)) return text;
  return DecimalRatioText(Ratio(semitones, fine), decimals);
}

std::string LfoRateMult(unsigned char value) { return SlaveMult(int16_t(value - 64), 0, 2); }

// Four fine steps of a quarter semitone to each semitone.
std::string DrumSlvMult(unsigned char value) {
  const int32_t semitones = value / 4;
  const float fine = float(32 * (value % 4));
  std::string text;
  if (WholeRatioText(semitones, fine, &text)) return text;
  const double m = Ratio(semitones, fine);
  return "x" + Fixed(m, m < 10 ? 2 : 1);
}

}  // namespace ParamText
