// The editor's own bitmaps: the patch canvas tile, the module icon strip,
// the keyboard picture, the splash picture, the toolbar's cable toggles and
// load strip, the knob floater's LEDs and legend, the browser's buttons and
// the images of module items. Sizes and frame layouts are what the drawing
// code copies from; the look is our own and drawn without text, so no font
// is needed.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "Drawing.h"
#include "Families.h"

namespace imagegen {

namespace {

// One colour per cable colour, in cable-colour order (audio, control,
// logic, master-slave, user 1, user 2, no signal).
struct SCableToggle {
  int16_t fID;
  const char* fName;
  QColor fColour;
};
const SCableToggle kCableToggles[] = {
    {244, "cable-audio", QColor(0xD8, 0x30, 0x2A)},  {240, "cable-control", QColor(0x2E, 0x6E, 0xD8)},
    {245, "cable-logic", QColor(0xE8, 0xC8, 0x20)},  {242, "cable-master", QColor(0x90, 0x90, 0x90)},
    {243, "cable-user1", QColor(0x30, 0xA8, 0x50)},  {268, "cable-user2", QColor(0xA0, 0x40, 0xC0)},
    {269, "cable-nosignal", QColor(0xFF, 0xFF, 0xFF)},
};
constexpr int kCableToggleSize = 15;
// The one toolbar image id of the range that no cable colour uses.
constexpr int16_t kToolbarSpareID = 241;

// Seven-segment digits, 4 x 7 pixels each, so numbers need no font.
void Digit(QPainter& p, int x, int y, int digit) {
  static const std::array<uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const uint8_t s = kSegments[size_t(digit % 10)];
  const QLine lines[7] = {QLine(x, y, x + 3, y),         QLine(x + 3, y, x + 3, y + 3),
                          QLine(x + 3, y + 3, x + 3, y + 6), QLine(x, y + 6, x + 3, y + 6),
                          QLine(x, y + 3, x, y + 6),         QLine(x, y, x, y + 3),
                          QLine(x, y + 3, x + 3, y + 3)};
  for (int i = 0; i < 7; ++i)
    if (s & (1 << i)) p.drawLine(lines[i]);
}

void Number(QPainter& p, int x, int y, int number) {
  if (number >= 10) {
    Digit(p, x, y, number / 10);
    x += 5;
  }
  Digit(p, x, y, number % 10);
}

// 254: the patch canvas background, tiled without seams: 256 x 126, one
// module column wide and a whole number of 15-pixel rows high plus margin.
QImage CanvasTile() {
  constexpr int width = 256, height = 126;
  QImage image = Blank(width, height, QColor(0x5A, 0x62, 0x70));
  QPainter p(&image);
  p.setPen(QColor(0x62, 0x6A, 0x78));
  for (int y = 0; y < height; y += 6) p.drawLine(0, y, width - 1, y);
  p.setPen(QColor(0x52, 0x5A, 0x68));
  for (int x = 0; x < width; x += 8) p.drawLine(x, 0, x, height - 1);
  return image;
}

// 274: the keyboard, 75 white keys of 9 pixels (notes 0..127), 676 x 32;
// octave o begins at x = 63 o, black keys in the upper part.
QImage Keyboard() {
  constexpr int whiteKeys = 75, keyWidth = 9, width = whiteKeys * keyWidth + 1, height = 32;
  QImage image = Blank(width, height, Qt::white);
  QPainter p(&image);
  p.setPen(kInk);
  p.drawRect(0, 0, width - 1, height - 1);
  for (int k = 1; k < whiteKeys; ++k) p.drawLine(k * keyWidth, 0, k * keyWidth, height - 1);
  // Black keys sit over the boundaries after C, D, F, G and A.
  static const int kBlackAfter[] = {0, 1, 3, 4, 5};
  for (int octave = 0; octave * 7 < whiteKeys; ++octave) {
    for (int after : kBlackAfter) {
      const int white = octave * 7 + after;
      if (white + 1 >= whiteKeys) continue;
      const int cx = (white + 1) * keyWidth;
      p.fillRect(cx - 3, 0, 6, 19, kInk);
    }
  }
  return image;
}

// 317: the splash and about picture, 312 x 227.
QImage Splash() {
  constexpr int width = 312, height = 227;
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(0x1C, 0x24, 0x40));
  sky.setColorAt(1, QColor(0x3A, 0x5A, 0x90));
  p.fillRect(image.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  // Three module panels joined by cables.
  const QRectF panels[] = {QRectF(30, 60, 70, 40), QRectF(130, 120, 70, 40), QRectF(220, 50, 70, 40)};
  p.setPen(QPen(kInk, 1));
  for (const QRectF& r : panels) {
    p.setBrush(kPanelGrey);
    p.drawRect(r);
  }
  const QColor cables[] = {QColor(0xD8, 0x30, 0x2A), QColor(0x2E, 0x6E, 0xD8)};
  for (int i = 0; i < 2; ++i) {
    QPainterPath cable;
    const QPointF from = panels[i].bottomRight() - QPointF(8, 8), to = panels[i + 1].topLeft() + QPointF(8, 8);
    cable.moveTo(from);
    cable.cubicTo(from + QPointF(0, 50), to + QPointF(0, 50), to);
    p.setPen(QPen(cables[i], 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
  }
  return image;
}

QImage CableToggle(const QColor& colour) {
  QImage image = Blank(kCableToggleSize, kCableToggleSize, kPanelGrey);
  QPainter p(&image);
  Bevel(p, kCableToggleSize, kCableToggleSize);
  p.fillRect(3, 6, 9, 3, colour);
  p.setPen(kInk);
  p.drawRect(3, 6, 8, 2);
  return image;
}

// 314: a small meter mark before the load strips.
QImage LoadMark() {
  QImage image = Blank(8, 8, kPanelGrey);
  QPainter p(&image);
  p.fillRect(1, 5, 2, 2, kInk);
  p.fillRect(3, 3, 2, 4, kInk);
  p.fillRect(5, 1, 2, 6, kInk);
  return image;
}

// 316: three controller icons of 32 x 24 at x = 0, 33, 66 (top row), then
// knob numbers of 11 x 11: 1..9 at (11 (n - 1), 25), 10..18 at
// (11 (n - 10), 36).
QImage KnobLegend() {
  constexpr int width = 99, height = 47;
  QImage image = Blank(width, height, kPanelGrey);
  QPainter p(&image);
  for (int i = 0; i < 3; ++i) {
    const int x = 33 * i;
    p.fillRect(x, 0, 32, 24, QColor(0x70, 0x78, 0x88));
    p.setPen(kInk);
    p.drawRect(x, 0, 31, 23);
    p.setPen(Qt::white);
    if (i == 0) {  // a wheel
      p.drawRect(x + 12, 3, 7, 17);
    } else if (i == 1) {  // a pedal
      p.drawLine(x + 6, 18, x + 26, 8);
      p.drawLine(x + 6, 19, x + 26, 19);
    } else {  // a knob
      p.drawEllipse(x + 9, 5, 14, 14);
      p.drawLine(x + 16, 12, x + 16, 5);
    }
  }
  p.setPen(kInk);
  for (int n = 1; n <= 18; ++n) {
    const int x = n <= 9 ? 11 * (n - 1) : 11 * (n - 10);
    const int y = n <= 9 ? 25 : 36;
    p.drawRect(x, y, 10, 10);
    Number(p, n >= 10 ? x + 1 : x + 4, y + 2, n);
  }
  return image;
}

// 318 and 319: the browser's up and rescan buttons, 16 x 15.
QImage BrowserButton(bool up) {
  QImage image = Blank(16, 15, kPanelGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Bevel(p, 16, 15);
  p.setPen(QPen(kInk, 1.5));
  if (up) {
    p.drawLine(QPointF(8, 3), QPointF(8, 12));
    p.drawLine(QPointF(8, 3), QPointF(4, 7));
    p.drawLine(QPointF(8, 3), QPointF(12, 7));
  } else {
    p.drawArc(QRectF(3.5, 3, 9, 9), 60 * 16, 280 * 16);
    p.drawLine(QPointF(12, 3), QPointF(12, 6));
    p.drawLine(QPointF(12, 6), QPointF(9, 6));
  }
  return image;
}

// 307..313: images of module items. Buttons with n states are n frames of
// `frameWidth` x 15 side by side. The panels' bitmap buttons read their
// icons as application bitmaps of the same ids (module images family).
struct SItemImage {
  int16_t fID;
  const char* fName;
  int fFrames;
  int fFrameWidth;
};
const SItemImage kItemImages[] = {
    {307, "item-levelshift", 2, 21},  {308, "item-shift", 3, 21}, {309, "item-diode", 3, 21},
    {310, "item-curve", 5, 21},       {311, "item-loop", 2, 25},  {312, "item-record", 2, 21},
    {313, "item-stop", 2, 21},
};
constexpr int kItemHeight = 15;

QImage ItemImage(const SItemImage& spec) {
  QImage image = Blank(spec.fFrames * spec.fFrameWidth, kItemHeight, kPanelGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int f = 0; f < spec.fFrames; ++f) {
    const int x = f * spec.fFrameWidth;
    p.setPen(kInk);
    p.drawRect(x, 0, spec.fFrameWidth - 1, kItemHeight - 1);
    QPainterPath glyph;
    const double mid = x + spec.fFrameWidth / 2.0;
    glyph.moveTo(mid - 6, 11);
    glyph.cubicTo(mid - 2, 11 - 2 * f, mid + 2, 3 + f, mid + 6, 3);
    p.setPen(QPen(f == 0 && spec.fFrames == 2 ? QColor(0x60, 0x60, 0x60) : kInk, 1.2));
    p.drawPath(glyph);
  }
  return image;
}

}  // namespace

void DrawAppBitmaps(CImageSet& images) {
  images.AddJpeg(254, "canvas-tile", CanvasTile());
  images.AddJpeg(274, "keyboard", Keyboard());
  images.AddJpeg(317, "splash", Splash());
  for (const SCableToggle& toggle : kCableToggles) images.AddJpeg(toggle.fID, toggle.fName, CableToggle(toggle.fColour));
  images.AddJpeg(kToolbarSpareID, "cable-all", CableToggle(kInk));
  images.AddJpeg(314, "load-mark", LoadMark());
  images.AddJpeg(316, "knob-legend", KnobLegend());
  // The browser's buttons are drawn as application bitmaps; the JPEG twin
  // serves a reader going through the bitmap cache.
  for (bool up : {true, false}) {
    const int16_t id = up ? 318 : 319;
    const char* name = up ? "browser-up" : "browser-rescan";
    images.AddJpeg(id, name, BrowserButton(up));
    images.AddBitmap("RVTB", id, name, BrowserButton(up));
  }
  for (const SItemImage& item : kItemImages) images.AddJpeg(item.fID, item.fName, ItemImage(item));
}

}  // namespace imagegen
