// Images of the module types: the type bitmaps (but the in/out types'),
// and the icons of the bitmap buttons on module panels.
//
// A type's bitmap is the face of its uncoloured panels, drawn over the
// whole inside of the panel frame: 250 x (rows * 15 - 6). Ours is the
// palette family's tint with the legends of the type's items printed on
// it; the glyph of what the type does (a filter curve, a waveform, an
// envelope, steps) is its palette icon.
//
// Button icons are application bitmaps ("RVTB"), drawn dark on white: the
// painters AND them onto the button face, so white leaves the face as it
// is. A radio group's bitmap holds one icon per button, icon i in rows 9i
// to 9i + 8, drawn in rows 1 to 7 of its cell (the face is 8 rows high and
// the pressed button moves one row down). An on/off button's bitmap is one
// icon of at most 7 rows, the height of its face below the painter's row.

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Drawing.h"
#include "Families.h"
#include "PanelLabels.h"
#include "portable/Modules/ModulePalette.h"
#include "portable/Modules/ModuleTypeCatalog.h"

namespace imagegen {

namespace {

// A curve over one stretch, t from 0 to 1, value from 0 (bottom) to 1 (top).
using TCurve = std::function<double(double)>;

constexpr double kPi = 3.14159265358979323846;

double Sine(double t) { return 0.5 + 0.5 * std::sin(2 * kPi * t); }
double Triangle(double t) { return t < 0.25 ? 0.5 + 2 * t : t < 0.75 ? 1.5 - 2 * t : 2 * t - 1.5; }
// Two teeth, so the drop reads as a saw and not as a ramp.
double Saw(double t) { return t < 0.5 ? 2 * t : 2 * t - 1; }
double FallingSaw(double t) { return 1 - Saw(t); }
double Square(double t) { return t < 0.5 ? 1 : 0; }

// Straight segments through (t, value) points given in rising t.
TCurve Segments(std::vector<QPointF> points) {
  return [points = std::move(points)](double t) {
    for (size_t i = 1; i < points.size(); ++i) {
      if (t <= points[i].x()) {
        const QPointF a = points[i - 1], b = points[i];
        return a.y() + (b.y() - a.y()) * (t - a.x()) / (b.x() - a.x());
      }
    }
    return points.back().y();
  };
}

// A rise from 0 to 1 bent by `power`: above 1 slow then fast (exponential),
// below 1 fast then slow (logarithmic).
TCurve Rise(double power) {
  return [power](double t) { return power >= 1 ? std::pow(t, power) : 1 - std::pow(1 - t, 1 / power); };
}

// ---------------------------------------------------------------- type faces

// The palette's families, each with its tint: light and muted, so the
// panel's items stay readable on it.
enum class EFamily { kInOut, kOsc, kLfo, kEnv, kFilter, kMixer, kAudio, kCtrl, kLogic, kSeq };

QColor Tint(EFamily family) {
  switch (family) {
    case EFamily::kInOut: return QColor(0xB8, 0xC4, 0xC8);
    case EFamily::kOsc: return QColor(0xB0, 0xBC, 0xCC);
    case EFamily::kLfo: return QColor(0xB4, 0xC6, 0xB4);
    case EFamily::kEnv: return QColor(0xC6, 0xB8, 0xC4);
    case EFamily::kFilter: return QColor(0xC8, 0xBC, 0xA8);
    case EFamily::kMixer: return QColor(0xC0, 0xC0, 0xB0);
    case EFamily::kAudio: return QColor(0xC8, 0xB4, 0xB0);
    case EFamily::kCtrl: return QColor(0xB0, 0xC4, 0xC0);
    case EFamily::kLogic: return QColor(0xC8, 0xC4, 0xA8);
    case EFamily::kSeq: return QColor(0xBC, 0xB6, 0xCC);
  }
  return kPanelGrey;
}

// A face of `rows` panel rows: the tint alone. The type's curve shows on
// its palette icon; on the face it would run behind the knobs and the
// legends and only make them harder to read.
QImage Face(int rows, const QColor& tint) { return Blank(250, rows * 15 - 6, tint); }

// A filter's response over frequency: flat, then falling by `slope` after
// the corner, with a resonance peak at the corner; mirrored for a high
// pass, both sides falling for a band pass.
enum class EResponse { kLowPass, kHighPass, kBandPass };
TCurve Response(EResponse response, double slope, double resonance) {
  auto lowPass = [=](double t) {
    constexpr double corner = 0.5, level = 0.6;
    const double fall = t > corner ? slope * (t - corner) : 0;
    const double d = (t - corner) / 0.07;
    return level - fall + resonance * std::exp(-d * d);
  };
  if (response == EResponse::kHighPass) return [=](double t) { return lowPass(1 - t); };
  if (response == EResponse::kBandPass) return [=](double t) { return lowPass(0.5 + std::abs(t - 0.5)); };
  return lowPass;
}

double SineBank(double t) {
  const double w = 2 * kPi * t;
  return 0.5 + 0.3 * std::sin(w) + 0.15 * std::sin(2 * w) + 0.1 * std::sin(3 * w);
}
double FrequencyModulated(double t) { return 0.5 + 0.5 * std::sin(2 * kPi * (2 * t) + 2 * std::sin(2 * kPi * t)); }

// A triangle of two cycles: at icon size one cycle reads as a sine.
double DoubleTriangle(double t) { return Triangle(std::fmod(2 * t, 1.0)); }
double DoubleSine(double t) { return Sine(std::fmod(2 * t, 1.0)); }

// Held levels, one per equal stretch.
TCurve Steps(std::vector<double> levels) {
  return [levels = std::move(levels)](double t) {
    return levels[std::min(levels.size() - 1, size_t(t * double(levels.size())))];
  };
}
// `n` rising steps: notes, quantized values.
TCurve Stairs(int n) {
  return [n](double t) { return std::min(double(n - 1), std::floor(t * n)) / (n - 1); };
}
TCurve SquareCycles(int cycles) {
  return [cycles](double t) { return Square(std::fmod(t * cycles, 1.0)); };
}
// A bump of `width` at `at`.
double Bell(double t, double at, double width) {
  const double d = (t - at) / width;
  return std::exp(-d * d);
}
// `n` pass bands side by side.
TCurve Bands(int n) {
  return [n](double t) { return 0.25 + 0.6 * std::pow(std::abs(std::sin(kPi * n * t)), 3); };
}

double Noise(double t) {
  const double w = 2 * kPi * t;
  return 0.5 + 0.16 * (std::sin(7 * w) + std::sin(13 * w + 1) + std::sin(23 * w + 2) + std::sin(37 * w + 4));
}
double DecayingSine(double t) { return 0.5 + 0.5 * std::exp(-4 * t) * std::sin(2 * kPi * 4 * t); }
double Clipped(double t) { return std::clamp(0.5 + 0.8 * std::sin(2 * kPi * t), 0.15, 0.85); }
double Overdriven(double t) { return 0.5 + 0.45 * std::tanh(2.5 * std::sin(2 * kPi * t)); }
double Folded(double t) { return 0.5 + 0.5 * std::sin(2.2 * std::sin(2 * kPi * t)); }
double SteppedSine(double t) { return std::round(Sine(t) * 5) / 5; }
double HalfWave(double t) { return 0.5 + 0.5 * std::max(0.0, std::sin(2 * kPi * 2 * t)); }
double RingModulated(double t) { return 0.5 + 0.5 * std::sin(2 * kPi * t) * std::sin(2 * kPi * 7 * t); }
double Chorus(double t) { return 0.5 + 0.25 * (std::sin(2 * kPi * 2 * t) + std::sin(2 * kPi * 2.4 * t + 1)); }
double Notches(double t) { return 0.75 - 0.55 * std::pow(std::abs(std::cos(kPi * 3 * t)), 12); }
double Echoes(double t) {
  return 0.1 + 0.8 * Bell(t, 0.1, 0.03) + 0.55 * Bell(t, 0.4, 0.03) + 0.3 * Bell(t, 0.7, 0.03);
}
double Formants(double t) { return 0.2 + 0.6 * Bell(t, 0.3, 0.08) + 0.45 * Bell(t, 0.65, 0.1); }
double Peak(double t) { return 0.3 + 0.5 * Bell(t, 0.5, 0.12); }
double Shelf(double t) { return 0.3 + 0.4 / (1 + std::exp(-(t - 0.5) * 14)); }
double Follower(double t) { return 0.1 + 0.7 * std::sin(kPi * t) + 0.05 * std::sin(2 * kPi * 12 * t); }
double Smoothed(double t) { return t < 0.3 ? 0.2 : 0.8 - 0.6 * std::exp(-(t - 0.3) * 10); }
double Flat(double) { return 0.6; }
double Flat15(double) { return 0.15; }
double Flat85(double) { return 0.85; }

const TCurve kAdsr = Segments({{0, 0}, {0.2, 1}, {0.4, 0.6}, {0.75, 0.6}, {1, 0}});
const TCurve kAd = Segments({{0, 0}, {0.25, 1}, {1, 0}});
const TCurve kAhd = Segments({{0, 0}, {0.2, 1}, {0.5, 1}, {1, 0}});
const TCurve kMultiStage = Segments({{0, 0}, {0.15, 0.8}, {0.3, 0.5}, {0.45, 1}, {0.7, 0.4}, {1, 0}});
const TCurve kStep = Segments({{0, 0.2}, {0.5, 0.2}, {0.5, 0.8}, {1, 0.8}});
const TCurve kGlide = Segments({{0, 0.2}, {0.3, 0.2}, {0.7, 0.8}, {1, 0.8}});
const TCurve kPulse = Segments({{0, 0}, {0.3, 0}, {0.3, 1}, {0.7, 1}, {0.7, 0}, {1, 0}});
const TCurve kLatePulse = Segments({{0, 0}, {0.5, 0}, {0.5, 1}, {0.85, 1}, {0.85, 0}, {1, 0}});
const TCurve kInvertedPulse = Segments({{0, 1}, {0.3, 1}, {0.3, 0}, {0.7, 0}, {0.7, 1}, {1, 1}});
const TCurve kRandom = Steps({0.3, 0.8, 0.1, 0.6, 0.95, 0.4, 0.7, 0.2});
const TCurve kPattern = Steps({0.2, 0.6, 0.4, 0.9, 0.2, 0.7, 0.5, 1});
const TCurve kGates = Steps({1, 0, 1, 1, 0, 1, 0, 0});
const TCurve kKnee = Segments({{0, 0}, {0.5, 0.65}, {1, 0.8}});
const TCurve kExpansion = Segments({{0, 0}, {0.4, 0.1}, {1, 1}});
const TCurve kBreakpoints = Segments({{0, 0.2}, {0.5, 0.45}, {1, 0.9}});

struct STypeFace {
  int16_t fID;  // the type's bitmap
  const char* fName;
  int fRows;  // the type's panel height
  EFamily fFamily;
  TCurve fGlyph;
};

// One face per type bitmap, at the type's panel height (its table in
// src/portable/Modules; the resource test holds the two together). The
// in/out types' faces 416 to 418 and 509 are the panel images family's.
const STypeFace kTypeFaces[] = {
    {400, "filter-d", 5, EFamily::kFilter, Response(EResponse::kLowPass, 1.5, 0.25)},
    {401, "filter-c", 4, EFamily::kFilter, Response(EResponse::kLowPass, 1.5, 0)},
    {402, "filter-e", 6, EFamily::kFilter, Response(EResponse::kBandPass, 3, 0.2)},
    {403, "filter-a", 2, EFamily::kFilter, Response(EResponse::kLowPass, 0.8, 0)},
    {404, "filter-b", 2, EFamily::kFilter, Response(EResponse::kHighPass, 0.8, 0)},
    {405, "filter-f", 6, EFamily::kFilter, Response(EResponse::kLowPass, 3, 0.35)},
    {406, "osc-a", 6, EFamily::kOsc, Saw},
    {407, "osc-b", 6, EFamily::kOsc, Square},
    {408, "osc-c", 4, EFamily::kOsc, Sine},
    {409, "osc-slave-b", 3, EFamily::kOsc, Sine},
    {410, "osc-slave-c", 3, EFamily::kOsc, Triangle},
    {411, "osc-slave-d", 3, EFamily::kOsc, Square},
    {412, "osc-slave-e", 3, EFamily::kOsc, FallingSaw},
    {413, "osc-slave-a", 4, EFamily::kOsc, Saw},
    {414, "osc-sine-bank", 10, EFamily::kOsc, SineBank},
    {415, "osc-slave-fm", 3, EFamily::kOsc, FrequencyModulated},
    {419, "pan", 3, EFamily::kMixer, Segments({{0, 0.8}, {1, 0.2}})},
    {420, "pulse", 2, EFamily::kLogic, kPulse},
    {421, "phaser", 7, EFamily::kAudio, Notches},
    {422, "ring-mod", 3, EFamily::kAudio, RingModulated},
    {423, "amplifier", 2, EFamily::kMixer, Rise(2.5)},
    {424, "note-vel-scale", 4, EFamily::kCtrl, kBreakpoints},
    {425, "audio-in", 2, EFamily::kInOut, Sine},
    {426, "inv-lev-shift", 2, EFamily::kAudio, kStep},
    {427, "clk-div", 2, EFamily::kLogic, SquareCycles(2)},
    {428, "clk-div-fix", 2, EFamily::kLogic, SquareCycles(2)},
    {429, "clk-gen", 3, EFamily::kLfo, SquareCycles(3)},
    {430, "compare-ab", 2, EFamily::kLogic, kStep},
    {431, "compare-lev", 2, EFamily::kLogic, kStep},
    {432, "compressor", 7, EFamily::kAudio, kKnee},
    {433, "constant", 2, EFamily::kCtrl, Flat},
    {434, "control-mixer", 2, EFamily::kCtrl, Rise(1)},
    {435, "delay", 3, EFamily::kAudio, Echoes},
    {436, "diode", 2, EFamily::kAudio, HalfWave},
    {437, "clip", 3, EFamily::kAudio, Clipped},
    {438, "overdrive", 3, EFamily::kAudio, Overdriven},
    {439, "drum-synth", 9, EFamily::kOsc, DecayingSine},
    {440, "ahd-env", 5, EFamily::kEnv, kAhd},
    {441, "multi-env", 7, EFamily::kEnv, kMultiStage},
    {442, "adsr-env", 5, EFamily::kEnv, kAdsr},
    {443, "ad-env", 3, EFamily::kEnv, kAd},
    {444, "env-follower", 3, EFamily::kEnv, Follower},
    {445, "mod-env", 6, EFamily::kEnv, kAdsr},
    {446, "eq-mid", 4, EFamily::kFilter, Peak},
    {447, "eq-shelving", 4, EFamily::kFilter, Shelf},
    {448, "event-seq", 5, EFamily::kSeq, kGates},
    {449, "expander", 7, EFamily::kAudio, kExpansion},
    {450, "fade-1-to-2", 2, EFamily::kMixer, Rise(1)},
    {451, "fade-2-to-1", 2, EFamily::kMixer, Segments({{0, 1}, {1, 0}})},
    {452, "filter-bank", 7, EFamily::kFilter, Bands(6)},
    {453, "vocal-filter", 5, EFamily::kFilter, Formants},
    {454, "pos-edge-delay", 2, EFamily::kLogic, kLatePulse},
    {455, "logic-inv", 2, EFamily::kLogic, kInvertedPulse},
    {456, "neg-edge-delay", 2, EFamily::kLogic, kLatePulse},
    {457, "partial-gen", 2, EFamily::kCtrl, Stairs(4)},
    {458, "switch-1-4", 3, EFamily::kMixer, kStep},
    {459, "switch-4-1", 3, EFamily::kMixer, kStep},
    {460, "lfo-a", 5, EFamily::kLfo, Sine},
    {461, "lfo-b", 5, EFamily::kLfo, Triangle},
    {462, "lfo-c", 4, EFamily::kLfo, Saw},
    {463, "lfo-slave-b", 2, EFamily::kLfo, Sine},
    {464, "lfo-slave-c", 2, EFamily::kLfo, Triangle},
    {465, "lfo-slave-d", 2, EFamily::kLfo, Square},
    {466, "lfo-slave-e", 2, EFamily::kLfo, FallingSaw},
    {467, "lfo-slave-a", 4, EFamily::kLfo, Saw},
    {468, "logic-proc", 2, EFamily::kLogic, kPulse},
    {469, "pattern-gen", 4, EFamily::kLfo, kPattern},
    {470, "level-add", 2, EFamily::kMixer, Segments({{0, 0.2}, {1, 0.7}})},
    {471, "level-mult", 2, EFamily::kMixer, Rise(1)},
    {472, "keyboard", 2, EFamily::kInOut, Stairs(5)},
    {473, "keyboard-patch", 3, EFamily::kInOut, Stairs(5)},
    {474, "midi-global", 2, EFamily::kInOut, Stairs(3)},
    {475, "mixer-8", 4, EFamily::kMixer, Rise(1)},
    {476, "mixer-3", 2, EFamily::kMixer, Rise(1)},
    {477, "x-fade", 3, EFamily::kMixer, Segments({{0, 0.2}, {1, 0.8}})},
    {479, "master-osc", 3, EFamily::kOsc, Saw},
    {480, "noise", 2, EFamily::kOsc, Noise},
    {481, "formant-osc", 4, EFamily::kOsc, SineBank},
    {482, "note-detect", 2, EFamily::kInOut, kPulse},
    {483, "note-quant", 2, EFamily::kCtrl, Stairs(5)},
    {484, "on-off", 2, EFamily::kMixer, kStep},
    {485, "quantizer", 2, EFamily::kAudio, SteppedSine},
    {486, "clk-rnd-gen", 2, EFamily::kLfo, kRandom},
    {487, "rnd-step-gen", 2, EFamily::kLfo, kRandom},
    {488, "rnd-puls-gen", 2, EFamily::kLfo, kGates},
    {489, "random-gen", 2, EFamily::kLfo, kRandom},
    {490, "digitizer", 3, EFamily::kAudio, SteppedSine},
    {491, "note-scaler", 2, EFamily::kCtrl, Rise(1)},
    {492, "key-quant", 4, EFamily::kCtrl, Stairs(6)},
    {493, "note-seq-a", 7, EFamily::kSeq, kPattern},
    {494, "note-seq-b", 9, EFamily::kSeq, kPattern},
    {495, "ctrl-seq", 7, EFamily::kSeq, kPattern},
    {496, "sample-hold", 2, EFamily::kAudio, kRandom},
    {497, "portamento-a", 2, EFamily::kCtrl, kGlide},
    {498, "portamento-b", 2, EFamily::kCtrl, kGlide},
    {499, "smooth", 2, EFamily::kCtrl, Smoothed},
    {500, "keyb-split", 3, EFamily::kInOut, kStep},
    {501, "perc-osc", 4, EFamily::kOsc, DecayingSine},
    {502, "spectral-osc", 5, EFamily::kOsc, SineBank},
    {503, "logic-delay", 2, EFamily::kLogic, kLatePulse},
    {504, "st-chorus", 3, EFamily::kAudio, Chorus},
    {505, "gain-control", 2, EFamily::kMixer, Rise(1)},
    {506, "shaper", 2, EFamily::kAudio, Rise(3)},
    {507, "vocoder", 8, EFamily::kFilter, Bands(8)},
    {508, "wave-wrap", 3, EFamily::kAudio, Folded},
};

// No type names 478; a plain face of the smallest panel keeps the range
// of type bitmaps whole.
constexpr int16_t kSpareFaceID = 478;
constexpr int kSpareFaceRows = 2;

// ---------------------------------------------------------------- button icons

const QRgb kIconInk = qRgb(0, 0, 0);
constexpr int kIconCellRows = 9;
constexpr int kIconRows = 7;

// Where column x of `box` lies on a curve's stretch, and the row of a
// curve's value there.
double TimeAt(const QRect& box, int x) { return box.width() > 1 ? double(x) / (box.width() - 1) : 0; }
int RowOf(const QRect& box, double value) {
  return box.top() + int(std::lround((1 - std::clamp(value, 0.0, 1.0)) * (box.height() - 1)));
}

// One pixel per column across `box`, joined by vertical runs so steep
// stretches (a saw's drop, a square's edge) have no gaps.
void Plot(QImage& image, const QRect& box, const TCurve& curve) {
  int last = -1;
  for (int x = 0; x < box.width(); ++x) {
    const int y = RowOf(box, curve(TimeAt(box, x)));
    if (last < 0) last = y;
    const int from = y > last ? last + 1 : y, to = y < last ? last - 1 : y;
    for (int yy = std::min(from, to); yy <= std::max(from, to); ++yy) image.setPixel(box.left() + x, yy, kIconInk);
    last = y;
  }
}

// Pixel art: '#' is ink, anything else leaves the white.
void Pixels(QImage& image, const QRect& box, const std::vector<const char*>& rows) {
  int y = box.top();
  for (const char* row : rows) {
    for (int x = 0; row[x] != 0 && x < box.width(); ++x)
      if (row[x] == '#') image.setPixel(box.left() + x, y, kIconInk);
    ++y;
  }
}

using TIconDraw = void (*)(QImage& image, int index, const QRect& box);

void OscWaves(QImage& image, int index, const QRect& box) {
  static const TCurve kWaves[] = {Sine, Triangle, Saw, Square};
  Plot(image, box, kWaves[index]);
}

void LfoWaves(QImage& image, int index, const QRect& box) {
  static const TCurve kWaves[] = {Sine, Triangle, Saw, FallingSaw, Square};
  Plot(image, box, kWaves[index]);
}

// Bipolar (around a dotted zero line), unipolar with curved segments,
// unipolar with straight ones.
void EnvelopePolarity(QImage& image, int index, const QRect& box) {
  if (index == 0) {
    for (int x = box.left(); x <= box.right(); x += 2) image.setPixel(x, box.center().y(), kIconInk);
    Plot(image, box, Segments({{0, 0.5}, {0.25, 1}, {0.5, 0}, {0.75, 0.7}, {1, 0.5}}));
  } else if (index == 1) {
    Plot(image, box, [](double t) {
      if (t < 0.3) return std::pow(t / 0.3, 2.0);
      if (t < 0.7) return 0.5 + 0.5 * std::exp(-(t - 0.3) * 12);
      return 0.5 * std::exp(-(t - 0.7) * 14);
    });
  } else {
    Plot(image, box, Segments({{0, 0}, {0.3, 1}, {0.55, 0.5}, {0.8, 0.5}, {1, 0}}));
  }
}

// The attack's bend: logarithmic, linear, exponential.
void AttackShapes(QImage& image, int index, const QRect& box) {
  static const double kPowers[] = {1 / 2.5, 1, 2.5};
  Plot(image, box, Rise(kPowers[index]));
}

// Transfer curves from strongly logarithmic to strongly exponential.
void ShaperCurves(QImage& image, int index, const QRect& box) {
  static const double kPowers[] = {1 / 3.0, 1 / 1.8, 1, 1.8, 3};
  Plot(image, box, Rise(kPowers[index]));
}

// No rectifier, half-wave, full-wave, around the zero line in the middle.
void Rectifiers(QImage& image, int index, const QRect& box) {
  static const TCurve kShapes[] = {
      Sine,
      [](double t) { return 0.5 + 0.5 * std::max(0.0, std::sin(2 * kPi * t)); },
      [](double t) { return 0.5 + 0.5 * std::abs(std::sin(2 * kPi * t)); },
  };
  Plot(image, box, kShapes[index]);
}

// No shift (a level line), shift down, shift up.
void LevelShifts(QImage& image, int index, const QRect& box) {
  switch (index) {
    case 0:
      Pixels(image, box, {"", "", "#.......#", "#########", "#.......#"});
      break;
    case 1:
      Pixels(image, box, {"....#....", "....#....", "....#....", "....#....", "..#.#.#..", "...###...", "....#...."});
      break;
    default:
      Pixels(image, box, {"....#....", "...###...", "..#.#.#..", "....#....", "....#....", "....#....", "....#...."});
  }
}

void Invert(QImage& image, int, const QRect& box) {
  // An envelope upside down: from the top down to the floor, up to the
  // sustain level and back to the top.
  Plot(image, box, Segments({{0, 1}, {0.25, 0}, {0.45, 0.45}, {0.75, 0.45}, {1, 1}}));
}

void Voice(QImage& image, int, const QRect& box) {
  Pixels(image, box,
         {".#########.", "#.........#", "#..#####..#", "#.........#", ".#########.", "..##.......", "..#........"});
}

void LevelShiftUp(QImage& image, int, const QRect& box) {
  Pixels(image, box, {"....#....", "...###...", "..#.#.#..", "....#....", "....#....", ".........", "#########"});
}

void Loop(QImage& image, int, const QRect& box) {
  Pixels(image, box,
         {".....#.....", ".########..", "#....#...#.", "#........#.", "#........#.", "#........#.", ".########.."});
}

void Record(QImage& image, int, const QRect& box) {
  Pixels(image, box, {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."});
}

void Stop(QImage& image, int, const QRect& box) {
  Pixels(image, box, {"", "######", "######", "######", "######", "######", "######"});
}

// kRadio: `fCount` icons stacked in 9-row cells; kCheck: one icon.
enum class EIconLayout { kRadio, kCheck };

struct SButtonIcons {
  int16_t fID;
  const char* fName;
  EIconLayout fLayout;
  int fCount;
  int fWidth;
  TIconDraw fDraw;
};

const SButtonIcons kButtonIcons[] = {
    {301, "osc-waveforms", EIconLayout::kRadio, 4, 15, OscWaves},
    {302, "lfo-waveforms", EIconLayout::kRadio, 5, 11, LfoWaves},
    {303, "envelope-polarity", EIconLayout::kRadio, 3, 15, EnvelopePolarity},
    {304, "attack-shapes", EIconLayout::kRadio, 3, 15, AttackShapes},
    {305, "invert", EIconLayout::kCheck, 1, 13, Invert},
    {306, "voice", EIconLayout::kCheck, 1, 11, Voice},
    {307, "level-shift-up", EIconLayout::kCheck, 1, 9, LevelShiftUp},
    {308, "level-shifts", EIconLayout::kRadio, 3, 9, LevelShifts},
    {309, "rectifiers", EIconLayout::kRadio, 3, 11, Rectifiers},
    {310, "shaper-curves", EIconLayout::kRadio, 5, 9, ShaperCurves},
    {311, "loop", EIconLayout::kCheck, 1, 11, Loop},
    {312, "record", EIconLayout::kCheck, 1, 7, Record},
    {313, "stop", EIconLayout::kCheck, 1, 6, Stop},
};

QImage ButtonIcons(const SButtonIcons& spec) {
  const bool radio = spec.fLayout == EIconLayout::kRadio;
  QImage image = Blank(spec.fWidth, radio ? kIconCellRows * spec.fCount : kIconRows, Qt::white);
  for (int i = 0; i < spec.fCount; ++i)
    spec.fDraw(image, i, QRect(0, radio ? kIconCellRows * i + 1 : 0, spec.fWidth, kIconRows));
  return image;
}

// ---------------------------------------------------------------- palette icons

// 264: the palette's icon strip, 16 x 15 icons on a grid of ten columns,
// type t at column t % 10 and row t / 10. A type's icon is what it does in
// its category's colour: the curve of its kind (a waveform, an envelope, a
// filter slope ...) or a small drawing (its jacks, its signal flow, a
// keyboard). Within a tab no two icons are alike, also seen a little out
// of focus: slaves wear the master's wave beside a slave jack, and types
// of one kind of curve get figures of their own.
constexpr int kIconColumns = 10, kIconWidth = 16, kIconHeight = 15, kIconTypes = 128;

QColor CategoryColour(size_t category) {
  static const QColor kColours[] = {
      QColor(0x9C, 0xB4, 0xC4), QColor(0x86, 0xA8, 0xE4), QColor(0x8C, 0xCC, 0x8C), QColor(0xD8, 0x9C, 0xD4),
      QColor(0xEC, 0xB4, 0x74), QColor(0xD8, 0xD0, 0x84), QColor(0xE4, 0x90, 0x84), QColor(0x84, 0xCC, 0xC4),
      QColor(0xF0, 0xDC, 0x64), QColor(0xAC, 0x9C, 0xE4)};
  return category < std::size(kColours) ? kColours[category] : kPanelGrey;
}

// A jack with a cable: the sign of a type whose face has no curve.
void JackSign(QImage& image, const QRect& box) {
  const int cx = box.center().x(), cy = box.center().y();
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x)
      if (x * x + y * y <= 5 && x * x + y * y >= 2) image.setPixel(cx + x - 2, cy + y, kIconInk);
  for (int x = cx + 1; x <= box.right(); ++x) image.setPixel(x, cy, kIconInk);
}

const STypeFace* FaceOf(uint32_t bitmapID) {
  for (const STypeFace& face : kTypeFaces)
    if (uint32_t(face.fID) == bitmapID) return &face;
  return nullptr;
}

using TIconArt = std::function<void(QImage& icon, const QRect& box)>;

TIconArt Art(std::vector<const char*> rows) {
  return [rows = std::move(rows)](QImage& icon, const QRect& box) { Pixels(icon, box, rows); };
}

TIconArt Curve(TCurve curve) {
  return [curve = std::move(curve)](QImage& icon, const QRect& box) { Plot(icon, box, curve); };
}

// Curves one above the other, each in its share of the rows.
TIconArt Stacked(std::vector<TCurve> curves) {
  return [curves = std::move(curves)](QImage& icon, const QRect& box) {
    const int n = int(curves.size()), rows = (box.height() - (n - 1)) / n;
    for (int i = 0; i < n; ++i)
      Plot(icon, QRect(box.left(), box.top() + i * (rows + 1), box.width(), rows), curves[size_t(i)]);
  };
}

// Curves drawn over each other.
TIconArt Overlaid(std::vector<TCurve> curves) {
  return [curves = std::move(curves)](QImage& icon, const QRect& box) {
    for (const TCurve& curve : curves) Plot(icon, box, curve);
  };
}

// A slave: its wave over the whole box, a filled jack in the top left
// corner.
TIconArt Slave(TCurve wave) {
  return [wave = std::move(wave)](QImage& icon, const QRect& box) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) icon.setPixel(box.left() + x, box.top() + y, kIconInk);
    Plot(icon, QRect(box.left() + 2, box.top() + 2, box.width() - 2, box.height() - 2), wave);
  };
}

// Thin bars of the given heights: partials, a spectrum, step values.
TIconArt Bars(std::vector<double> heights) {
  return [heights = std::move(heights)](QImage& icon, const QRect& box) {
    for (size_t i = 0; i < heights.size(); ++i) {
      const int x = box.left() + int(i) * 2,
                top = box.bottom() - int(std::lround(heights[i] * (box.height() - 1)));
      for (int y = top; y <= box.bottom(); ++y) icon.setPixel(x, y, kIconInk);
    }
  };
}

TIconArt Keyboard() {
  return Art({"##########", "#.##.##..#", "#.##.##..#", "#.##.##..#", "#..#..#..#", "#..#..#..#",
              "#..#..#..#", "#..#..#..#", "##########"});
}

// Three lines into one: a mixer of three inputs.
TIconArt ThreeIntoOne() {
  return Art({"##........", "..##......", "....##....", "##....####", "....##....", "..##......",
              "##........"});
}

// Gates of one pulse, between columns of a ten-column box.
TCurve Gate(double from, double to) {
  return Segments({{0, 0}, {from, 0}, {from, 1}, {to, 1}, {to, 0}, {1, 0}});
}

// A curve drawn in every other column: a reference beside a solid one.
TIconArt Dotted(TCurve curve) {
  return [curve = std::move(curve)](QImage& icon, const QRect& box) {
    for (int x = 0; x < box.width(); x += 2)
      icon.setPixel(box.left() + x, RowOf(box, curve(TimeAt(box, x))), kIconInk);
  };
}

// Drawings one over the other.
TIconArt Both(TIconArt first, TIconArt second) {
  return [first = std::move(first), second = std::move(second)](QImage& icon, const QRect& box) {
    first(icon, box);
    second(icon, box);
  };
}

// One drawing in the rows from `top`, `rows` high.
TIconArt InRows(int top, int rows, TIconArt draw) {
  return [=, draw = std::move(draw)](QImage& icon, const QRect& box) {
    draw(icon, QRect(box.left(), box.top() + top, box.width(), rows));
  };
}

// Samples of a wave: a stem from the zero line to the wave's value in
// every other column.
TIconArt Samples(TCurve wave) {
  return [wave = std::move(wave)](QImage& icon, const QRect& box) {
    const int zero = box.top() + box.height() / 2;
    for (int x = 0; x < box.width(); x += 2) {
      const int y = RowOf(box, wave(TimeAt(box, x)));
      for (int yy = std::min(y, zero); yy <= std::max(y, zero); ++yy)
        icon.setPixel(box.left() + x, yy, kIconInk);
    }
  };
}

struct SPaletteArt {
  unsigned char fType;
  TIconArt fDraw;
};

// The types whose face curve would not tell them from another of their
// tab, or that have no curve.
const SPaletteArt kPaletteArt[] = {
    // In/Out: keyboards, the MIDI socket, jacks by number.
    {1, Keyboard()},
    {63, Art({"...####...", "....##....", "....##....", "", "##########", "#.##.##..#", "#.##.##..#", "#..#..#..#",
              "##########"})},
    {65, Art({"...####...", ".##....##.", "#..#..#..#", "#........#", "#.#....#.#", "#........#", ".##.##.##.",
              "...####..."})},
    {5, Art({"", "", "...####...", "...#..#...", "...#..#...", "...####..."})},
    {4, Art({"", "", "####..####", "#..#..#..#", "#..#..#..#", "####..####"})},
    {3, Art({"", ".###..###.", ".#.#..#.#.", ".###..###.", "", ".###..###.", ".#.#..#.#.", ".###..###."})},
    // Osc: the master feeds slaves; slaves wear their wave beside a jack.
    {97, Art({".....#####", "....#.....", "####......", "####.#####", "####......", "....#.....", ".....#####"})},
    {96, Curve(Formants)},
    // The sine bank adds sines of several pitches; the spectral oscillator
    // tilts a row of partials.
    {106, Stacked({Sine, DoubleSine})},
    {107, Both(Bars({1, 0.8, 0.6, 0.45, 0.3}), Curve(Segments({{0, 1}, {1, 0.15}})))},
    {14, Slave(Saw)},
    {10, Slave(Sine)},
    {11, Slave(DoubleTriangle)},
    {12, Slave(Square)},
    {13, Slave([](double t) { return 1 - t; })},
    {85, Slave(FrequencyModulated)},
    {58, Curve([](double t) { return 0.5 + 0.5 * std::exp(-2 * t) * std::sin(2 * kPi * 2 * t); })},
    // LFO: slaves as the oscillators'; random sources of their own steps.
    {80, Slave(Saw)},
    {27, Slave(Sine)},
    {25, Curve(DoubleTriangle)},
    {28, Slave(DoubleTriangle)},
    {29, Slave(Square)},
    {30, Slave([](double t) { return 1 - t; })},
    {33, Curve(Steps({0.2, 0.9, 0.5, 0.05}))},
    // Random steps come from a die; the pattern generator repeats its steps.
    {34, Art({"###...###", "###...###", "###...###", "...###...", "...###...", "...###...", "###...###",
              "###...###", "###...###"})},
    {99, Stacked({Steps({0.1, 0.9, 0.5}), Steps({0.1, 0.9, 0.5})})},
    {68, Curve(SquareCycles(2))},
    {35, Curve(Segments({{0, 0}, {0.1, 0}, {0.1, 1}, {0.25, 1}, {0.25, 0}, {0.45, 0}, {0.45, 1}, {0.52, 1},
                         {0.52, 0}, {0.7, 0}, {0.7, 1}, {0.9, 1}, {0.9, 0}, {1, 0}}))},
    {110, Curve([](double t) { return 0.5 + 0.3 * std::sin(2 * kPi * 1.3 * t) + 0.2 * std::sin(2 * kPi * 3.7 * t + 1); })},
    // Env: the AD and AHD envelopes decay in a curve.
    {84, Curve([](double t) { return t < 0.1 ? t / 0.1 : std::exp(-(t - 0.1) * 5); })},
    {46, Curve([](double t) { return t < 0.1 ? t / 0.1 : t < 0.5 ? 1.0 : std::exp(-(t - 0.5) * 8); })},
    // The envelope with modulation wears the wave that moves it; the
    // multistage envelope climbs and falls through held levels.
    {23, Both(InRows(0, 3, Curve(DoubleSine)), InRows(4, 5, Curve(kAdsr)))},
    {52, Curve(Steps({0.15, 0.45, 0.75, 1, 0.15}))},
    // The follower's line rides on the peaks of the dotted signal.
    {71, Both(Curve([](double t) { return 0.1 + 0.85 * std::sin(kPi * t); }),
              Dotted([](double t) { return 0.1 + 0.85 * std::sin(kPi * t) * (0.5 + 0.5 * std::sin(2 * kPi * 4 * t)); }))},
    // Filter: multimode filters draw their low and high pass together.
    {50, Overlaid({Response(EResponse::kLowPass, 1.5, 0), Response(EResponse::kHighPass, 1.5, 0)})},
    {49, Stacked({Response(EResponse::kLowPass, 1.5, 0.3), Response(EResponse::kHighPass, 1.5, 0.3)})},
    // Equalisers keep the flat line: the parametric one lifts or cuts a
    // band of it, the shelving one raises both ends. The filter bank's
    // bands, the vocal filter's two formants, the vocoder's band levels.
    {103, Both(Curve([](double t) { return 0.5 + 0.5 * Bell(t, 0.5, 0.16); }),
               Dotted([](double t) { return 0.5 - 0.5 * Bell(t, 0.5, 0.16); }))},
    {32, Curve(Bands(3))},
    {45, Curve([](double t) {
       return 0.05 + 0.9 * Bell(t, 0.25, 0.08) + 0.6 * Bell(t, 0.65, 0.08);
     })},
    {108, Bars({0.5, 0.9, 0.4, 1, 0.6})},
    {104, Curve([](double t) {
       return 0.15 + 0.7 / (1 + std::exp((t - 0.25) * 25)) + 0.7 / (1 + std::exp(-(t - 0.75) * 25));
     })},
    // Mixer: the signal flow; the mixers as faders and a sum, the faders
    // with a cap on their single line.
    {19, Art({".#..#..#..", ".#..#.###.", "###.#..#..", ".#..#..#..", ".#.###.#..", ".#..#..#..", ".#..#..#..",
              ".#..#..#..", ".#..#..#.."})},
    {40, Art({"..#######", "..#......", "...#.....", "....#....", ".....#...", "....#....", "...#.....",
              "..#......", "..#######"})},
    {44, Art({"#.........", "###.......", "#..##.....", "#....##...", "#......###", "#....##...", "#..##.....",
              "###.......", "#........."})},
    {18, Art({"", "##......##", "..##..##..", "....##....", "..##..##..", "##......##"})},
    {113, Art({"", "......####", "..#..#....", "#####.....", "..#..#....", "......####"})},
    {114, Art({"", "####......", "....#..#..", ".....#####", "....#..#..", "####......"})},
    {111, Art({"#.......#", ".#.....#.", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#..",
               ".#.....#.", "#.......#"})},
    {112, Art({"....#....", "....#....", "....#....", "....#....", "#########", "....#....", "....#....",
               "....#....", "....#...."})},
    {76, Art({"", "", "........#.", "......##..", "....##....", "###.#..###"})},
    {79, Art({"#.........", ".#........", "#.#.......", "...#......", "#...######", "..........", "#........."})},
    {88, Art({".........#", "........#.", ".......#.#", "......#...", "######...#", "..........", ".........#"})},
    // Audio: the clip cuts the wave at its dotted limits, the overdrive
    // rounds it into a square, the wrapper folds it, the quantizer holds levels,
    // the digitizer keeps samples, sample and hold keeps steps; the ring
    // modulator multiplies; the compressor bends its curve flat above the
    // knee, the expander steep below it; the shaper bends both ends.
    {61, Both(Curve(Clipped), Both(Dotted(Flat15), Dotted(Flat85)))},
    {62, Curve([](double t) { return 0.5 + 0.5 * std::tanh(6 * std::sin(2 * kPi * 1.5 * t)); })},
    {74, Curve([](double t) { return 0.5 + 0.5 * std::sin(2.8 * std::sin(2 * kPi * t)); })},
    {54, Curve(SteppedSine)},
    {118, Samples(Sine)},
    {53, Both(Dotted(Sine), Curve(Steps({0.5, 0.95, 0.5, 0.05})))},
    {117, Art({"", "...###...", "..#...#..", ".#.#.#.#.", ".#..#..#.", ".#.#.#.#.", "..#...#..", "...###..."})},
    {21, Curve(Segments({{0, 0}, {0.35, 0.8}, {1, 1}}))},
    {105, Curve(Segments({{0, 0}, {0.65, 0.2}, {1, 1}}))},
    {83, Curve([](double t) { return 0.5 + 0.5 * std::tanh(5 * (t - 0.5)) / std::tanh(2.5); })},
    // Ctrl: glides, scales and partials drawn apart.
    {16, Curve(Segments({{0, 0.2}, {0.15, 0.2}, {0.4, 0.9}, {0.6, 0.9}, {0.85, 0.2}, {1, 0.2}}))},
    {39, Stacked({Steps({0.1, 0.9, 0.3, 1, 0.2}), [](double t) { return 0.5 + 0.4 * std::sin(2 * kPi * t); }})},
    {115, Curve(Segments({{0, 0.9}, {0.5, 0.2}, {1, 0.9}}))},
    // The note scaler spreads notes around a centre; the quantizer steps.
    {72, Overlaid({Segments({{0, 0.5}, {1, 1}}), Segments({{0, 0.5}, {1, 0.5}}), Segments({{0, 0.5}, {1, 0}})})},
    {66, ThreeIntoOne()},
    {98, Keyboard()},
    {22, Bars({1, 0.5, 0.33, 0.25, 0.2})},
    // Logic: a pulse of a measured length; a rise or a fall held back (the
    // arrow); the whole gate held back, below the dotted one that came in.
    {38, Art({"", "...####...", "...#..#...", "...#..#...", "...#..#...", "####..####", "", "...#..#...",
              "...####..."})},
    {36, Art({".....#####", ".....#....", ".....#....", "..#..#....", "####.#....", "..#..#....", ".....#....",
              ".....#....", "######...."})},
    {64, Art({"######....", ".....#....", ".....#....", "..#..#....", "####.#....", "..#..#....", ".....#....",
              ".....#....", ".....#####"})},
    {37, Both(InRows(0, 4, Dotted(Gate(0.05, 0.45))), InRows(5, 4, Curve(Gate(0.5, 0.9))))},
    {73, Art({"####......", "#...##....", "#.....#...", "#......#..", "#......###", "#......#..", "#.....#...",
              "#...##....", "####......"})},
    {59, [](QImage& icon, const QRect& box) {
       for (int x = box.left(); x <= box.right(); x += 2) icon.setPixel(x, box.center().y(), kIconInk);
       Plot(icon, box, Sine);
     }},
    {89, Art({"#.........", ".##.......", "...##.....", ".....##...", ".......###", ".....##...", "...##.....",
              ".##.......", "#........."})},
    // The clock divider: a fast clock over a slow one; the fixed one counts
    // down in three rows of ticks, each half as fast as the one above.
    {69, Stacked({SquareCycles(3), SquareCycles(1)})},
    {77, Art({"#.#.#.#.#.", "#.#.#.#.#.", "", "", "#...#...#.", "#...#...#.", "", "", "#.......#."})},
    // Seq: events as blocks in two lanes, levels as bars, notes as a
    // stepped line, notes as dashes on a roll.
    {17, Art({"", "##.##...##", "##.##...##", "", "", "...##.##..", "...##.##..", "", ""})},
    {91, Bars({0.3, 0.8, 0.5, 1, 0.2})},
    {15, Curve(Steps({0.2, 0.7, 0.45, 0.95, 0.2}))},
    {90, Art({"......###.", "", "..###.....", "", "........##", "", "###.......", "", "....###..."})},
};

QImage TypeIcon(const SModuleTypeTable& type, size_t category) {
  QImage icon = Blank(kIconWidth, kIconHeight, kPanelGrey);
  const QColor colour = CategoryColour(category);
  for (int y = 1; y < kIconHeight - 1; ++y)
    for (int x = 1; x < kIconWidth - 1; ++x) {
      const bool edge = x == 1 || y == 1 || x == kIconWidth - 2 || y == kIconHeight - 2;
      const bool corner = (x == 1 || x == kIconWidth - 2) && (y == 1 || y == kIconHeight - 2);
      if (!corner) icon.setPixel(x, y, edge ? kIconInk : colour.rgb());
    }
  const QRect box(3, 3, 10, 9);
  for (const SPaletteArt& art : kPaletteArt)
    if (art.fType == type.fType) {
      art.fDraw(icon, box);
      return icon;
    }
  const STypeFace* face = FaceOf(type.fBitmapID);
  if (face != nullptr && face->fGlyph)
    Plot(icon, box, face->fGlyph);
  else
    JackSign(icon, box);
  return icon;
}

QImage ModuleIconStrip() {
  constexpr int rows = (kIconTypes + kIconColumns - 1) / kIconColumns;
  QImage strip = Blank(kIconColumns * kIconWidth, rows * kIconHeight, kPanelGrey);
  QPainter painter(&strip);
  for (size_t c = 0; c < ModulePalette::kCategories.size(); ++c)
    for (unsigned char id : ModulePalette::kCategories[c].fPlaces)
      for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes)
        if (id != ModulePalette::kGap && id < kIconTypes && type != nullptr && type->fType == id)
          painter.drawImage((id % kIconColumns) * kIconWidth, (id / kIconColumns) * kIconHeight,
                            TypeIcon(*type, c));
  return strip;
}

}  // namespace

void DrawModuleImages(CImageSet& images) {
  images.AddBitmap("RVTB", 264, "module-icons", ModuleIconStrip());
  for (const STypeFace& face : kTypeFaces) {
    QImage image = Face(face.fRows, Tint(face.fFamily));
    PrintPanelLabels(image, uint32_t(face.fID));
    images.AddJpeg(face.fID, std::string("face-") + face.fName, image);
  }
  images.AddJpeg(kSpareFaceID, "face-spare", Face(kSpareFaceRows, kPanelGrey));
  for (const SButtonIcons& icons : kButtonIcons)
    images.AddBitmap("RVTB", icons.fID, icons.fName, ButtonIcons(icons));
}

}  // namespace imagegen
