// The knobs and the slider: knob sheets (mask, plain face, one tinted face
// per morph group) in three sizes, the 64 pointer frames, the arrow strips
// under the knobs, the slider's track and handle, and the indicator strip.
//
// Layouts the painters rely on: knob frame 0 is a mask whose green is
// exactly 255 outside the face and 0 inside, whose blue is 255 on the
// centre cap and 0 elsewhere; pointer frame v is red only left of column 14
// for v < 32 and only on or right of it for v >= 32; arrow strips hold four
// images (hovered, focused, up held, down held) one column apart.

#include <algorithm>
#include <cmath>

#include "Families.h"

namespace imagegen {

namespace {

constexpr int kPointerFrames = 64;
constexpr int kPointerSize = 29;
constexpr QRgb kPanelGrey = 0xFFBFBFBF;

int Clamp(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// Mask, plain face and the faces of morph groups 1 to 4 (red, green,
// blue, yellow), N x N each.
QImage KnobSheet(int n) {
  QImage sheet(6 * n, n, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  const double c = (n - 1) / 2.0, radius = n / 2.0 - 0.5;
  const double tint[5][3] = {{0, 0, 0}, {38, -18, -18}, {-18, 30, -18}, {-18, -12, 40}, {30, 24, -34}};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x - c, y - c);
      sheet.setPixel(x, y, d > radius ? qRgb(0, 255, 0) : d < 1.6 ? qRgb(0, 0, 255) : qRgb(0, 0, 0));
      // A matt cap: light from the top left, a darker skirt at the rim.
      const double light = 0.5 - 0.5 * ((x - c) + (y - c)) / (2 * radius);
      const double skirt = d > radius - 2.0 ? -28.0 : 0.0;
      const double base = 150 + 70 * light + skirt;
      for (int f = 0; f < 5; ++f)
        sheet.setPixel((f + 1) * n + x, y,
                       qRgb(Clamp(base + tint[f][0]), Clamp(base + tint[f][1]), Clamp(base + tint[f][2])));
    }
  return sheet;
}

// The pointer of value v: a soft line from the cap towards the rim, 270
// degrees from lower left to lower right. Red is its strength.
QImage PointerFrames() {
  QImage frames(kPointerFrames * kPointerSize, kPointerSize, QImage::Format_RGB32);
  frames.fill(Qt::black);
  const double centre = 14.0;
  for (int v = 0; v < kPointerFrames; ++v) {
    const double a = (-135.0 + 270.0 * v / (kPointerFrames - 1)) * M_PI / 180.0;
    const double dx = std::sin(a), dy = -std::cos(a);
    for (int y = 0; y < kPointerSize; ++y)
      for (int x = 0; x < kPointerSize; ++x) {
        if ((v < 32) != (x < 14)) continue;
        const double px = x - centre, py = y - centre;
        const double along = px * dx + py * dy;
        if (along < 3.0 || along > 13.5) continue;
        const double across = std::fabs(px * dy - py * dx);
        const double strength = 1.0 - across / 1.6;
        if (strength <= 0) continue;
        const int red = Clamp(255 * strength);
        if (red == 0) continue;
        frames.setPixel(v * kPointerSize + x, y, qRgb(red, red * 3 / 4, red / 2));
      }
  }
  return frames;
}

// A small triangle pointing up or down, centred at (cx, cy).
void Triangle(QImage& image, int cx, int cy, bool up, QRgb ink) {
  for (int row = 0; row < 3; ++row)
    for (int dx = -row; dx <= row; ++dx) {
      const int y = up ? cy - 1 + row : cy + 1 - row;
      if (y >= 0 && y < image.height() && cx + dx >= 0 && cx + dx < image.width())
        image.setPixel(cx + dx, y, ink);
    }
}

// Four w x h arrow pairs one column apart: hovered, focused, up held,
// down held. The down arrow is the left half, the up arrow the right.
QImage ArrowStrip(int w, int h, bool vertical) {
  QImage strip(4 * (w + 1), h, QImage::Format_RGB32);
  strip.fill(kPanelGrey);
  const QRgb quiet = qRgb(96, 96, 96), ink = qRgb(20, 20, 20), held = qRgb(200, 30, 20);
  for (int k = 0; k < 4; ++k) {
    const int left = k * (w + 1);
    const QRgb downInk = k == 3 ? held : k == 0 ? quiet : ink;
    const QRgb upInk = k == 2 ? held : k == 0 ? quiet : ink;
    if (vertical) {  // the slider: up above, down below
      Triangle(strip, left + w / 2, h / 4, true, upInk);
      Triangle(strip, left + w / 2, 3 * h / 4, false, downInk);
    } else {
      Triangle(strip, left + w / 4, h / 2, false, downInk);
      Triangle(strip, left + 3 * w / 4, h / 2, true, upInk);
    }
  }
  return strip;
}

// The slider track: nine 11-column blocks, no group at 0, group g at
// 12(g + 1), its morph range at 12(g + 1) + 48; a groove down the middle.
QImage SliderTrack() {
  QImage track(120, 63, QImage::Format_RGB32);
  track.fill(kPanelGrey);
  const QRgb groups[4] = {qRgb(210, 70, 60), qRgb(60, 170, 70), qRgb(70, 90, 210), qRgb(215, 190, 50)};
  for (int k = 0; k < 9; ++k) {
    const int x = k == 0 ? 0 : (k <= 4 ? 12 * k : 12 * (k - 4) + 48);
    const bool range = k > 4;
    const QRgb groove = k == 0 ? qRgb(60, 60, 60) : range ? groups[k - 5] : qRgb(70, 70, 70);
    for (int y = 1; y < 62; ++y) {
      track.setPixel(x + 4, y, qRgb(120, 120, 120));
      track.setPixel(x + 5, y, groove);
      track.setPixel(x + 6, y, range ? groove : qRgb(235, 235, 235));
    }
  }
  return track;
}

QImage SliderHandle() {
  QImage handle(12, 3, QImage::Format_RGB32);
  handle.fill(qRgb(240, 240, 240));
  for (int x = 0; x < 12; ++x) handle.setPixel(x, 2, qRgb(70, 70, 70));
  for (int x = 1; x < 11; ++x) handle.setPixel(x, 1, qRgb(30, 30, 30));
  return handle;
}

// The indicator strip over a knob, 9 x 6: a lamp, lit or not.
QImage Indicator(bool lit) {
  QImage image(9, 6, QImage::Format_RGB32);
  image.fill(kPanelGrey);
  const QRgb lamp = lit ? qRgb(255, 200, 40) : qRgb(110, 100, 80);
  for (int y = 1; y < 5; ++y)
    for (int x = 2; x < 7; ++x) image.setPixel(x, y, lamp);
  return image;
}

}  // namespace

void DrawKnobImages(CImageSet& images) {
  images.AddBitmap("BBMP", 199, "big-knob", KnobSheet(29));
  images.AddBitmap("BBMP", 200, "pointer-frames", PointerFrames());
  images.AddBitmap("BBMP", 204, "small-knob", KnobSheet(19));
  images.AddBitmap("BBMP", 205, "medium-knob", KnobSheet(21));
  images.AddJpeg(230, "big-knob-arrows", ArrowStrip(29, 8, false));
  images.AddJpeg(231, "medium-knob-arrows", ArrowStrip(23, 8, false));
  images.AddJpeg(233, "small-knob-arrows", ArrowStrip(21, 7, false));
  images.AddJpeg(228, "slider-arrows", ArrowStrip(12, 16, true));
  images.AddJpeg(223, "slider-track", SliderTrack());
  images.AddJpeg(216, "slider-handle", SliderHandle());
  images.AddJpeg(220, "indicator-off", Indicator(false));
  images.AddJpeg(221, "indicator-on", Indicator(true));
}

}  // namespace imagegen
