// Parameter display texts: every formatter's exact texts at the values where
// scale, decimals or wording change, values past a formatter's last text
// (reported, then shown as the last), and any 8-bit value without failure.

#include "portable/Modules/ParamText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/AssertionRecorder.h"

namespace {

using TFormat = std::string (*)(unsigned char);

// Rows are filled by position: name, formatter, value, text. kCases and the test of values past
// the last text share this type, so a reordered or added field affects both tables.
struct SCase {
  // Used only in the failure message. Nothing checks it against fFormat, so a copied row needs
  // both changed.
  const char* fName;
  TFormat fFormat;
  // Spans 0 to 255, wider than many formatters' own range, which lets a row hold a value such as
  // 200 or 255. It is cast to int when streamed, because an unsigned char would print as a
  // character.
  unsigned char fValue;
  // The whole text must match byte for byte. The plus-minus sign is expected as the single byte
  // 0xB1, not as a two-byte UTF-8 sequence. Those literals are written in two pieces because a hex
  // escape takes every hex digit after it: "\xB10.5" would read B10 as one number.
  const char* fText;
};

// Outside an AssertionRecorder any assertion fails the test: none of these
// values is past a bound.
const SCase kCases[] = {
    // fixed texts
    {"OnOff", ParamText::OnOff, 0, "Off"},
    {"OnOff", ParamText::OnOff, 1, "On"},
    {"Mute", ParamText::Mute, 0, "Off"},
    {"Mute", ParamText::Mute, 1, "On"},
    {"Bypass", ParamText::Bypass, 0, "Off"},
    {"Bypass", ParamText::Bypass, 1, "On"},
    {"KBTOnOff", ParamText::KBTOnOff, 0, "Off"},
    {"KBTOnOff", ParamText::KBTOnOff, 1, "Key"},
    {"KBTOnOff", ParamText::KBTOnOff, 255, "Key"},
    {"OscWaveSine", ParamText::OscWaveSine, 0, "Off"},
    {"OscWaveSine", ParamText::OscWaveSine, 9, "Sine"},
    {"TrigGate", ParamText::TrigGate, 0, "Trig"},
    {"TrigGate", ParamText::TrigGate, 1, "Gate"},
    {"GoStop", ParamText::GoStop, 0, "Go"},
    {"GoStop", ParamText::GoStop, 127, "Stop"},
    {"Polarity", ParamText::Polarity, 0, "Bipolar"},
    {"Polarity", ParamText::Polarity, 1, "Unipolar"},
    {"EnvAttackType", ParamText::EnvAttackType, 0, "Log"},
    {"EnvAttackType", ParamText::EnvAttackType, 1, "Lin"},
    {"EnvAttackType", ParamText::EnvAttackType, 2, "Exp"},
    {"LFORange", ParamText::LFORange, 0, "Sub"},
    {"LFORange", ParamText::LFORange, 1, "Lo"},
    {"LFORange", ParamText::LFORange, 2, "Hi"},
    {"LFOWaveFull", ParamText::LFOWaveFull, 0, "Sine"},
    {"LFOWaveFull", ParamText::LFOWaveFull, 1, "Tri"},
    {"LFOWaveFull", ParamText::LFOWaveFull, 2, "Saw"},
    {"LFOWaveFull", ParamText::LFOWaveFull, 3, "SawN"},
    {"LFOWaveFull", ParamText::LFOWaveFull, 4, "Sqr"},
    {"LFOWaveFull", ParamText::LFOWaveFull, 5, "Sqr"},
    {"OscWaveFull", ParamText::OscWaveFull, 0, "Sine"},
    {"OscWaveFull", ParamText::OscWaveFull, 1, "Tri"},
    {"OscWaveFull", ParamText::OscWaveFull, 2, "Saw"},
    {"OscWaveFull", ParamText::OscWaveFull, 3, "Sqr"},
    {"OscWaveFull", ParamText::OscWaveFull, 4, "Sqr"},
    {"OscWaveFull", ParamText::OscWaveFull, 5, "Sqr"},
    {"OscWaveFull", ParamText::OscWaveFull, 200, "Sqr"},  // no bound: Sqr for every other value

    // whole numbers
    {"Default", ParamText::Default, 0, "0"},
    {"Default", ParamText::Default, 127, "127"},
    {"Enum", ParamText::Enum, 0, "1"},
    {"Enum", ParamText::Enum, 255, "256"},
    {"Negative", ParamText::Negative, 0, "0"},
    {"Negative", ParamText::Negative, 5, "-5"},
    {"OffNum", ParamText::OffNum, 0, "Off"},
    {"OffNum", ParamText::OffNum, 12, "12"},
    {"Phase", ParamText::Phase, 0, "-180"},
    {"Phase", ParamText::Phase, 1, "-177"},  // truncated toward zero
    {"Phase", ParamText::Phase, 64, "0"},
    {"Phase", ParamText::Phase, 127, "177"},
    {"UniPol", ParamText::UniPol, 0, "0"},
    {"UniPol", ParamText::UniPol, 1, "0.5"},
    {"UniPol", ParamText::UniPol, 126, "63"},
    {"UniPol", ParamText::UniPol, 127, "64"},
    {"BiPol", ParamText::BiPol, 0, "-64"},
    {"BiPol", ParamText::BiPol, 64, "0"},
    {"BiPol", ParamText::BiPol, 65, "+1"},
    {"BiPol", ParamText::BiPol, 126, "+62"},
    {"BiPol", ParamText::BiPol, 127, "+64"},
    {"Sym", ParamText::Sym, 0, "-64"},
    {"Sym", ParamText::Sym, 64, "0"},
    {"Sym", ParamText::Sym, 65, "+1"},
    {"Sym", ParamText::Sym, 127, "+63"},
    {"PulseWidth", ParamText::PulseWidth, 0, "1%"},
    {"PulseWidth", ParamText::PulseWidth, 1, "1%"},
    {"PulseWidth", ParamText::PulseWidth, 64, "50%"},
    {"PulseWidth", ParamText::PulseWidth, 127, "99%"},
    {"Semitone", ParamText::Semitone, 0, "C-1"},
    {"Semitone", ParamText::Semitone, 11, "B-1"},
    {"Semitone", ParamText::Semitone, 12, "C0"},
    {"Semitone", ParamText::Semitone, 60, "C4"},
    {"Semitone", ParamText::Semitone, 64, "E4"},
    {"Semitone", ParamText::Semitone, 127, "G9"},
    {"SemitoneKey", ParamText::SemitoneKey, 63, "D#4"},
    {"SemitoneKey", ParamText::SemitoneKey, 64, "E4 KEY"},
    {"SemitoneFilter", ParamText::SemitoneFilter, 0, "E-1"},
    {"SemitoneFilter", ParamText::SemitoneFilter, 60, "E4 KEY"},
    {"SemitoneFilter", ParamText::SemitoneFilter, 64, "G#4"},
    {"SemitoneFilter", ParamText::SemitoneFilter, 127, "B9"},
    {"KBT", ParamText::KBT, 0, "Off"},
    {"KBT", ParamText::KBT, 1, "x0.02"},
    {"KBT", ParamText::KBT, 32, "x0.50"},
    {"KBT", ParamText::KBT, 64, "Key"},
    {"KBT", ParamText::KBT, 127, "x2"},
    {"PlusMinusHalfSteps", ParamText::PlusMinusHalfSteps, 0, "0"},
    {"PlusMinusHalfSteps", ParamText::PlusMinusHalfSteps, 1, "\xB1" "0.5"},
    {"PlusMinusHalfSteps", ParamText::PlusMinusHalfSteps, 126, "\xB1" "63.0"},
    {"PlusMinusHalfSteps", ParamText::PlusMinusHalfSteps, 127, "\xB1" "64"},

    // times, frequencies and gains
    {"DelayTime", ParamText::DelayTime, 0, "1.0ms"},
    {"DelayTime", ParamText::DelayTime, 29, "9.3ms"},
    {"DelayTime", ParamText::DelayTime, 30, "10ms"},
    {"DelayTime", ParamText::DelayTime, 89, "943ms"},
    {"DelayTime", ParamText::DelayTime, 90, "1.0s"},
    {"DelayTime", ParamText::DelayTime, 119, "9.5s"},
    {"DelayTime", ParamText::DelayTime, 120, "10s"},
    {"DelayTime", ParamText::DelayTime, 127, "18s"},
    {"EnvelopeTime", ParamText::EnvelopeTime, 0, "0.5m"},
    {"EnvelopeTime", ParamText::EnvelopeTime, 10, "3.2m"},
    {"EnvelopeTime", ParamText::EnvelopeTime, 64, "170m"},
    {"EnvelopeTime", ParamText::EnvelopeTime, 96, "2.8s"},
    {"EnvelopeTime", ParamText::EnvelopeTime, 127, "45.0s"},
    {"Slide", ParamText::Slide, 0, "5ms"},
    {"Slide", ParamText::Slide, 127, "1355ms"},
    {"Smooth", ParamText::Smooth, 0, "0.32ms"},
    {"Smooth", ParamText::Smooth, 127, "318.3ms"},
    {"FilterCutOff", ParamText::FilterCutOff, 0, "10Hz"},
    {"FilterCutOff", ParamText::FilterCutOff, 65, "440Hz"},
    {"FilterCutOff", ParamText::FilterCutOff, 84, "1.32kHz"},
    {"FilterCutOff", ParamText::FilterCutOff, 120, "10.5kHz"},
    {"FilterCutOff", ParamText::FilterCutOff, 127, "15.8kHz"},
    {"OnePoleFreq", ParamText::OnePoleFreq, 0, "12Hz"},
    {"OnePoleFreq", ParamText::OnePoleFreq, 127, "20.0kHz"},
    {"EqFreq", ParamText::EqFreq, 0, "20Hz"},
    {"EqFreq", ParamText::EqFreq, 127, "16.0kHz"},
    {"PhaserFreq", ParamText::PhaserFreq, 0, "100Hz"},
    {"PhaserFreq", ParamText::PhaserFreq, 127, "16.0kHz"},
    {"SampleRate", ParamText::SampleRate, 0, "32.70Hz"},
    {"SampleRate", ParamText::SampleRate, 64, "1.319kHz"},
    {"SampleRate", ParamText::SampleRate, 127, "50.18kHz"},
    {"DrumMstFreq", ParamText::DrumMstFreq, 0, "20.0Hz"},
    {"DrumMstFreq", ParamText::DrumMstFreq, 63, "123Hz"},
    {"DrumMstFreq", ParamText::DrumMstFreq, 127, "784Hz"},
    {"EqGain", ParamText::EqGain, 0, "-18.0dB"},
    {"EqGain", ParamText::EqGain, 64, "0.0dB"},
    {"EqGain", ParamText::EqGain, 126, "17.4dB"},
    {"EqGain", ParamText::EqGain, 127, "18.0dB"},  // the top value is lifted to a full +18 dB
    {"AmpGain", ParamText::AmpGain, 0, "x0.25"},
    {"AmpGain", ParamText::AmpGain, 64, "x1.00"},
    {"AmpGain", ParamText::AmpGain, 96, "x2.00"},
    {"AmpGain", ParamText::AmpGain, 127, "x4.00"},

    // frequency ratios
    {"LfoRateMult", ParamText::LfoRateMult, 4, "1:32"},
    {"LfoRateMult", ParamText::LfoRateMult, 64, "1:1"},
    {"LfoRateMult", ParamText::LfoRateMult, 71, "x1.498"},
    {"LfoRateMult", ParamText::LfoRateMult, 76, "2:1"},
    {"LfoRateMult", ParamText::LfoRateMult, 127, "x38.05"},
    {"DrumSlvMult", ParamText::DrumSlvMult, 0, "1:1"},
    {"DrumSlvMult", ParamText::DrumSlvMult, 1, "x1.01"},
    {"DrumSlvMult", ParamText::DrumSlvMult, 48, "2:1"},
    {"DrumSlvMult", ParamText::DrumSlvMult, 96, "4:1"},
    {"DrumSlvMult", ParamText::DrumSlvMult, 127, "x6.26"},
};

// Rows sit on both sides of each change. Phase 1 is (1 - 64) * 180 / 64 = -177.19, shown as -177.
// Semitone 60 gives 60 / 12 - 1 = 4 and remainder 0, so C4; SemitoneFilter reads four semitones
// higher, so the same 60 is E4. BiPol and Sym agree at 65 but differ at the top: BiPol lifts 127
// to +64, while Sym keeps 127 - 64 = +63.
TEST(ParamText, SingleValueTexts) {
  // The formatter returns a std::string, so comparing it with a const char* compares contents, not
  // addresses. EXPECT_EQ does not stop the test, so one run lists every wrong row.
  for (const SCase& c : kCases) EXPECT_EQ(c.fFormat(c.fValue), c.fText) << c.fName << " " << int(c.fValue);
}

// The role of the second value differs by formatter. In OscFreq it is a fine offset centred on 64:
// 69 with 64 is exactly 440 Hz, and 0 with 0 lies half a semitone below 8.18 Hz, which is 7.94 Hz.
// In LFOFreq it picks the range, and in BiUniPol zero means signed and any other tested value, 1
// or 7, means unsigned.
TEST(ParamText, TwoValueTexts) {
  const struct {
    const char* fName;
    // SCase cannot hold these rows, since its pointer type takes a single argument.
    std::string (*fFormat)(unsigned char, unsigned char);
    // Passed in this order. For LFOFreq in range 1 the first values 31 and 32 straddle the change
    // of unit: a period of 10.5 s is still shown in seconds, but the next step is just under 10 s
    // and appears as 0.10 Hz.
    unsigned char fFirst, fSecond;
    const char* fText;
  } cases[] = {
      {"OscFreq", ParamText::OscFreq, 69, 64, "440.0Hz"},
      {"OscFreq", ParamText::OscFreq, 0, 0, "7.94Hz"},
      {"OscFreq", ParamText::OscFreq, 127, 127, "12.91kHz"},
      {"LFOFreq", ParamText::LFOFreq, 0, 0, "699s"},
      {"LFOFreq", ParamText::LFOFreq, 127, 0, "5.46s"},
      {"LFOFreq", ParamText::LFOFreq, 0, 1, "62.9s"},  // a slow rate as its period
      {"LFOFreq", ParamText::LFOFreq, 31, 1, "10.5s"},
      {"LFOFreq", ParamText::LFOFreq, 32, 1, "0.10Hz"},
      {"LFOFreq", ParamText::LFOFreq, 127, 1, "24.4Hz"},
      {"LFOFreq", ParamText::LFOFreq, 0, 2, "0.26Hz"},
      {"LFOFreq", ParamText::LFOFreq, 127, 2, "392Hz"},
      {"BiUniPol", ParamText::BiUniPol, 127, 0, "+64"},
      {"BiUniPol", ParamText::BiUniPol, 0, 0, "-64"},
      {"BiUniPol", ParamText::BiUniPol, 127, 1, "64"},
      {"BiUniPol", ParamText::BiUniPol, 1, 7, "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.fFormat(c.fFirst, c.fSecond), c.fText) << c.fName << " " << int(c.fFirst) << ", " << int(c.fSecond);
}

// Nineteen semitones are 2^(19/12) = 2.997, which already rounds to 3.00, so the digits alone
// cannot show whether the ratio is whole. The rows expect 3:1 at fine step 3 only and x3.00 at its
// neighbours 2 and 4, so a tolerance that is too wide or too narrow fails. Octaves need no fine
// offset: 12 is 2:1 and -12 is 1:2.
TEST(ParamText, RatiosAreWholeOnlyAtTheClosestFineStep) {
  const struct {
    const char* fName;
    std::string (*fFormat)(int16_t, int16_t, unsigned char);
    // Signed offsets around zero, unlike the 0 to 127 values in the tables above; a negative one
    // turns the ratio round, as in 1:2.
    int16_t fSemitones, fFine;
    // Not the literal number of decimals: below 10 the text has one more than this. A 1 gives
    // x3.00 and a 3 gives 1.4983, while 63 semitones, 2^(63/12) = 38.05, drops back to one decimal
    // as x38.1.
    unsigned char fDecimals;
    const char* fText;
  } cases[] = {
      {"SlaveMult", ParamText::SlaveMult, 0, 0, 1, "1:1"},
      {"SlaveMult", ParamText::SlaveMult, 12, 0, 1, "2:1"},
      {"SlaveMult", ParamText::SlaveMult, -12, 0, 1, "1:2"},
      {"SlaveMult", ParamText::SlaveMult, 19, 0, 1, "x3.00"},
      {"SlaveMult", ParamText::SlaveMult, 19, 1, 1, "x3.00"},
      {"SlaveMult", ParamText::SlaveMult, 19, 2, 1, "x3.00"},
      {"SlaveMult", ParamText::SlaveMult, 19, 3, 1, "3:1"},
      {"SlaveMult", ParamText::SlaveMult, 19, 4, 1, "x3.00"},
      {"SlaveMult", ParamText::SlaveMult, 63, 0, 1, "x38.1"},  // one decimal fewer from 10 on
      {"SmallSlaveMult", ParamText::SmallSlaveMult, 0, 0, 3, "1:1"},
      {"SmallSlaveMult", ParamText::SmallSlaveMult, 12, 0, 3, "2:1"},
      {"SmallSlaveMult", ParamText::SmallSlaveMult, -12, 0, 3, "1:2"},
      {"SmallSlaveMult", ParamText::SmallSlaveMult, 7, 0, 3, "1.4983"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.fFormat(c.fSemitones, c.fFine, c.fDecimals), c.fText)
        << c.fName << " " << c.fSemitones << ", " << c.fFine << ", " << int(c.fDecimals);
}

// The table starts at A, whereas the octaves in the Semitone texts start at C. A note value modulo
// 12 is therefore not an index into it: value 0 is a C, which stands at index 3.
TEST(ParamText, NoteNames) {
  // Spelling is part of the check: index 1 is the flat Bb, while the other four black keys are
  // sharps.
  const char* const names[] = {"A", "Bb", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
  for (int i = 0; i < 12; ++i) EXPECT_STREQ(ParamText::kNotes[i], names[i]);
}

// Each expected text equals the one kCases gives for the formatter's last valid value:
// EnvAttackType 2 is Exp, so 3 must be Exp too. Formatters that accept any non-zero value, such as
// KBTOnOff with 255, have no place here because they report nothing.
TEST(ParamText, ValuesPastTheLastTextAreReportedAndShownAsIt) {
  const SCase cases[] = {
      {"OnOff", ParamText::OnOff, 2, "On"},
      {"Mute", ParamText::Mute, 255, "On"},
      {"Bypass", ParamText::Bypass, 127, "On"},
      {"Polarity", ParamText::Polarity, 2, "Unipolar"},
      {"EnvAttackType", ParamText::EnvAttackType, 3, "Exp"},
      {"LFORange", ParamText::LFORange, 3, "Hi"},
      {"LFOWaveFull", ParamText::LFOWaveFull, 6, "Sqr"},
      {"LFOWaveFull", ParamText::LFOWaveFull, 255, "Sqr"},
  };
  for (const SCase& c : cases) {
    // Created anew for each row, so the count below belongs to that row alone. It must exist
    // before the formatter is called, since an assertion raised without a recorder fails the test.
    testsupport::AssertionRecorder recorder;
    EXPECT_EQ(c.fFormat(c.fValue), c.fText) << c.fName << " " << int(c.fValue);
    // Exactly one report: zero would mean the value was replaced silently, two that it was
    // reported twice.
    EXPECT_EQ(recorder.Count(), 1) << c.fName << " " << int(c.fValue);
    // The count alone would also be met by an unrelated assertion, so the report must mention
    // ParamText as well.
    EXPECT_TRUE(recorder.Contains("ParamText")) << c.fName;
  }
  // A range past Hi is shown as the sub range: a period in seconds.
  testsupport::AssertionRecorder recorder;
  // The same text as LFOFreq(0, 0) in TwoValueTexts; the next line likewise matches LFOFreq(127,
  // 0), so the first value still counts after the range is replaced.
  EXPECT_EQ(ParamText::LFOFreq(0, 3), "699s");
  EXPECT_EQ(ParamText::LFOFreq(127, 255), "5.46s");
  // Both calls share one recorder, so this is one report per call.
  EXPECT_EQ(recorder.Count(), 2);
}

// Every formatter gives a text for every 8-bit value, whatever its
// parameter's range; ratios also for offsets far outside -64..63.
TEST(ParamText, AnyValueGivesAText) {
  // Kept by hand: a new one-value formatter is swept only once it is added here.
  const TFormat all[] = {
      ParamText::OnOff,        ParamText::Mute,          ParamText::Bypass,        ParamText::KBTOnOff,
      ParamText::OscWaveSine,  ParamText::TrigGate,      ParamText::GoStop,        ParamText::Polarity,
      ParamText::EnvAttackType, ParamText::LFORange,     ParamText::LFOWaveFull,   ParamText::OscWaveFull,
      ParamText::Default,      ParamText::Enum,          ParamText::Negative,      ParamText::OffNum,
      ParamText::Phase,        ParamText::UniPol,        ParamText::BiPol,         ParamText::Sym,
      ParamText::PulseWidth,   ParamText::Semitone,      ParamText::SemitoneKey,   ParamText::SemitoneFilter,
      ParamText::KBT,          ParamText::PlusMinusHalfSteps, ParamText::DelayTime, ParamText::EnvelopeTime,
      ParamText::Slide,        ParamText::Smooth,        ParamText::FilterCutOff,  ParamText::OnePoleFreq,
      ParamText::EqFreq,       ParamText::PhaserFreq,    ParamText::SampleRate,    ParamText::DrumMstFreq,
      ParamText::EqGain,       ParamText::AmpGain,       ParamText::LfoRateMult,   ParamText::DrumSlvMult,
  };
  // Lives until the end of the test and so covers all the loops. Many swept values are past a
  // bound and raise assertions, which would otherwise fail the test; their number is not checked
  // here.
  testsupport::AssertionRecorder recorder;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
  for (const TFormat format : all)
    for (int v = 0; v < 256; ++v) EXPECT_FALSE(format(static_cast<unsigned char>(v)).empty()) << v;
  // A step of 5 still hits both ends, as 255 is 51 * 5, and gives 52 * 52 = 2704 pairs.
  for (int a = 0; a < 256; a += 5)
    for (int b = 0; b < 256; b += 5) {
      EXPECT_FALSE(ParamText::OscFreq(static_cast<unsigned char>(a), static_cast<unsigned char>(b)).empty());
      // Of the sampled second values only 0 is a valid range, so the other calls go through the
      // replacement of an unknown range. Ranges 1 and 2 are covered by TwoValueTexts.
      EXPECT_FALSE(ParamText::LFOFreq(static_cast<unsigned char>(a), static_cast<unsigned char>(b)).empty());
      EXPECT_FALSE(ParamText::BiUniPol(static_cast<unsigned char>(a), static_cast<unsigned char>(b)).empty());
    }
  // -65 and 64 are the first offsets outside -64..63. 384 semitones are 32 octaves, a ratio of
  // 2^32, one more than an unsigned 32-bit integer holds. SHRT_MAX is about 2730 octaves, beyond
  // the range of a double, and SHRT_MIN as far the other way, towards zero. The casts give the
  // list one element type, int16_t.
  for (int16_t c : {int16_t(SHRT_MIN), int16_t(-1000), int16_t(-65), int16_t(64), int16_t(384), int16_t(SHRT_MAX)})
    for (int16_t f : {int16_t(SHRT_MIN), int16_t(-1), int16_t(0), int16_t(SHRT_MAX)}) {
      EXPECT_FALSE(ParamText::SlaveMult(c, f, 2).empty()) << c << ", " << f;
      // 255 is the largest decimals value the parameter can carry, far more digits than any real
      // text needs; the call must still return something.
      EXPECT_FALSE(ParamText::SmallSlaveMult(c, f, 255).empty()) << c << ", " << f;
    }
}

}  // namespace
