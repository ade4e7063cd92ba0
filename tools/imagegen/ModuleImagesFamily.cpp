// Images of the module types: the type bitmaps of the filter and
// oscillator types, and the icons of the bitmap buttons on module panels.
//
// A type's bitmap is the face of its uncoloured panels, drawn over the
// whole inside of the panel frame: 250 x (rows * 15 - 6). Ours is the
// family's tint with the family's glyph (a filter curve, a waveform)
// pressed lightly into it, so the items on top stay readable.
//
// Button icons are application bitmaps ("RVTB"), drawn dark on white: the
// painters AND them onto the button face, so white leaves the face as it
// is. A radio group's bitmap holds one icon per button, icon i in rows 9i
// to 9i + 8, drawn in rows 1 to 7 of its cell (the face is 8 rows high and
// the pressed button moves one row down). An on/off button's bitmap is one
// icon of at most 7 rows, the height of its face below the painter's row.

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Drawing.h"
#include "Families.h"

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

const QColor kFilterTint(0xC8, 0xBC, 0xA8);
const QColor kOscTint(0xB0, 0xBC, 0xCC);

// A face of `rows` panel rows with `curve` drawn large in a darker tint.
QImage Face(int rows, const QColor& tint, const TCurve& curve) {
  const int width = 250, height = rows * 15 - 6;
  QImage image = Blank(width, height, tint);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(tint.darker(112), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QRectF box(width * 0.3, height * 0.25, width * 0.4, height * 0.5);
  QPainterPath path;
  constexpr int samples = 200;
  for (int i = 0; i <= samples; ++i) {
    const double t = double(i) / samples;
    const QPointF at(box.left() + t * box.width(), box.bottom() - std::clamp(curve(t), 0.0, 1.0) * box.height());
    if (i == 0) path.moveTo(at);
    else path.lineTo(at);
  }
  p.drawPath(path);
  return image;
}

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

struct STypeFace {
  int16_t fID;
  const char* fName;
  int fRows;  // the type's panel height
  bool fFilter;
  TCurve fGlyph;
};

// The in/out types' faces are the panel images family's.
const STypeFace kTypeFaces[] = {
    {400, "filter-d", 5, true, Response(EResponse::kLowPass, 1.5, 0.25)},
    {401, "filter-c", 4, true, Response(EResponse::kLowPass, 1.5, 0)},
    {402, "filter-e", 6, true, Response(EResponse::kBandPass, 3, 0.2)},
    {403, "filter-a", 2, true, Response(EResponse::kLowPass, 0.8, 0)},
    {404, "filter-b", 2, true, Response(EResponse::kHighPass, 0.8, 0)},
    {405, "filter-f", 6, true, Response(EResponse::kLowPass, 3, 0.35)},
    {406, "osc-a", 6, false, Saw},
    {407, "osc-b", 6, false, Square},
    {408, "osc-c", 4, false, Sine},
    {409, "osc-slave-b", 3, false, Sine},
    {410, "osc-slave-c", 3, false, Triangle},
    {411, "osc-slave-d", 3, false, Square},
    {412, "osc-slave-e", 3, false, FallingSaw},
    {413, "osc-slave-a", 4, false, Saw},
    {414, "osc-sine-bank", 10, false, SineBank},
    {415, "osc-slave-fm", 3, false, FrequencyModulated},
};

// ---------------------------------------------------------------- button icons

const QRgb kIconInk = qRgb(0, 0, 0);
constexpr int kIconCellRows = 9;
constexpr int kIconRows = 7;

// One pixel per column across `box`, joined by vertical runs so steep
// stretches (a saw's drop, a square's edge) have no gaps.
void Plot(QImage& image, const QRect& box, const TCurve& curve) {
  int last = -1;
  for (int x = 0; x < box.width(); ++x) {
    const double t = box.width() > 1 ? double(x) / (box.width() - 1) : 0;
    const int y = box.top() + int(std::lround((1 - std::clamp(curve(t), 0.0, 1.0)) * (box.height() - 1)));
    if (last < 0) last = y;
    const int from = y > last ? last + 1 : y, to = y < last ? last - 1 : y;
    for (int yy = std::min(from, to); yy <= std::max(from, to); ++yy) image.setPixel(box.left() + x, yy, kIconInk);
    last = y;
  }
}

// Pixel art: '#' is ink, anything else leaves the white.
void Pixels(QImage& image, const QRect& box, std::initializer_list<const char*> rows) {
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

}  // namespace

void DrawModuleImages(CImageSet& images) {
  for (const STypeFace& face : kTypeFaces)
    images.AddJpeg(face.fID, std::string("face-") + face.fName,
                   Face(face.fRows, face.fFilter ? kFilterTint : kOscTint, face.fGlyph));
  for (const SButtonIcons& icons : kButtonIcons)
    images.AddBitmap("RVTB", icons.fID, icons.fName, ButtonIcons(icons));
}

}  // namespace imagegen
