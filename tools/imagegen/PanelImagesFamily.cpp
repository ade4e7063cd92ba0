// Module panels: the frame edges, connectors, LEDs, the level-meter sheet
// and the faces of module types.
//
// Connectors hold two 13 x 13 frames side by side (unplugged, plugged).
// The meter sheet holds 5-pixel strips at rows 12 (unlit) and 18 (lit) for
// the 100-pixel meters, and 24 and 30 for the clip meter (92 pixels of
// level, a gap, a 7-pixel lamp at x 93). A face is 250 x (rows * 15 - 6),
// drawn on uncoloured panels; module types add theirs to kPanelFaces.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Families.h"
#include "PanelLabels.h"

namespace imagegen {

namespace {

constexpr QRgb kPanelGrey = 0xFFBFBFBF;

struct SPanelFace {
  int16_t fBitmapID;
  int fRows;
  const char* fName;
  QRgb fTint;
};

// Module types that wear a face of their own list it here.
const std::vector<SPanelFace> kPanelFaces = {
    {416, 3, "1 output", 0xFFB8C4C8},
    {417, 3, "2 outputs", 0xFFB8C4C8},
    {418, 3, "4 outputs", 0xFFB8C4C8},
    {509, 2, "PolyAreaIn", 0xFFC8C0B0},
};

void Fill(QImage& image, int x, int y, int w, int h, QRgb colour) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) image.setPixel(xx, yy, colour);
}

// One 3-pixel edge: light outside, mid, dark inside (or the reverse for
// the lower and right edges).
QImage Edge(int w, int h, bool horizontal, bool lit) {
  QImage edge(w, h, QImage::Format_RGB32);
  const QRgb shades[3] = {lit ? qRgb(240, 240, 240) : qRgb(70, 70, 70), qRgb(205, 205, 205),
                          lit ? qRgb(225, 225, 225) : qRgb(140, 140, 140)};
  for (int i = 0; i < 3; ++i) {
    const int k = lit ? i : 2 - i;
    if (horizontal) Fill(edge, 0, i, w, 1, shades[k]);
    else Fill(edge, i, 0, 1, h, shades[k]);
  }
  return edge;
}

// A socket in the kind's colour: inputs a round ring, outputs a square
// rim with cut corners; plugged, a dark jack fills it. Around it lies the
// plain panel grey, which the connector leaves out when it is drawn (the
// image's bottom-left pixel is its key), so the panel's face shows there.
QImage Connector(QRgb colour, bool output) {
  QImage image(26, 13, QImage::Format_RGB32);
  image.fill(kPanelGrey);
  for (int frame = 0; frame < 2; ++frame)
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) {
        const int dx = std::abs(x - 6), dy = std::abs(y - 6);
        const double d = std::hypot(dx, dy);
        const bool outside = output ? dx + dy >= 11 : d > 6.4;
        if (outside) continue;
        const bool rim = output ? std::max(dx, dy) >= 5 : d >= 4.6;
        const bool hole = d < 3.2;
        QRgb pixel = colour;
        if (!rim && hole)
          pixel = frame == 0 ? qRgb(25, 25, 25) : colour;
        else if (!rim)
          pixel = frame == 0 ? qRgb(160, 160, 160) : qRgb(50, 50, 50);
        image.setPixel(frame * 13 + x, y, pixel);
      }
  return image;
}

QImage Led(QRgb colour) {
  QImage led(7, 7, QImage::Format_RGB32);
  led.fill(kPanelGrey);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const double d = std::hypot(x - 3.0, y - 3.0);
      if (d > 3.4) continue;
      const double glow = d < 1.2 ? 1.25 : 1.0;
      led.setPixel(x, y, d > 2.6 ? qRgb(60, 60, 60)
                                 : qRgb(std::min(255, int(qRed(colour) * glow)), std::min(255, int(qGreen(colour) * glow)),
                                        std::min(255, int(qBlue(colour) * glow))));
    }
  return led;
}

// Segmented strips: a dark gap every fourth column.
void Strip(QImage& sheet, int row, int from, int to, QRgb lowColour, QRgb highColour) {
  for (int x = from; x < to; ++x) {
    const double t = double(x - from) / std::max(1, to - from - 1);
    const QRgb c = qRgb(int(qRed(lowColour) + t * (qRed(highColour) - qRed(lowColour))),
                        int(qGreen(lowColour) + t * (qGreen(highColour) - qGreen(lowColour))),
                        int(qBlue(lowColour) + t * (qBlue(highColour) - qBlue(lowColour))));
    Fill(sheet, x, row, 1, 5, x % 4 == 3 ? qRgb(40, 40, 40) : c);
  }
}

QImage MeterSheet() {
  QImage sheet(100, 35, QImage::Format_RGB32);
  sheet.fill(kPanelGrey);
  const QRgb off = qRgb(55, 60, 55), green = qRgb(40, 210, 60), amber = qRgb(240, 200, 40);
  // The toolbar's load meter reads the same sheet: empty strip at row 0,
  // full strip at row 6.
  Strip(sheet, 0, 0, 100, off, off);
  Strip(sheet, 6, 0, 100, green, amber);
  Strip(sheet, 12, 0, 100, off, off);
  Strip(sheet, 18, 0, 100, green, amber);
  Strip(sheet, 24, 0, 92, off, off);
  Strip(sheet, 30, 0, 92, green, amber);
  Fill(sheet, 93, 24, 7, 5, qRgb(80, 30, 30));
  Fill(sheet, 93, 30, 7, 5, qRgb(235, 30, 25));
  return sheet;
}

QImage Face(const SPanelFace& face) {
  QImage image(250, face.fRows * 15 - 6, QImage::Format_RGB32);
  image.fill(face.fTint);
  return image;
}

}  // namespace

void DrawPanelImages(CImageSet& images) {
  images.AddJpeg(255, "panel-left", Edge(3, 144, false, true));
  images.AddJpeg(256, "panel-right", Edge(3, 144, false, false));
  images.AddJpeg(257, "panel-top", Edge(256, 3, true, true));
  images.AddJpeg(258, "panel-bottom", Edge(256, 3, true, false));
  const QRgb audio = qRgb(210, 40, 35), control = qRgb(40, 80, 210), logic = qRgb(230, 190, 30),
             slave = qRgb(120, 120, 130);
  images.AddJpeg(208, "audio-out", Connector(audio, true));
  images.AddJpeg(209, "audio-in", Connector(audio, false));
  images.AddJpeg(219, "control-out", Connector(control, true));
  images.AddJpeg(225, "control-in", Connector(control, false));
  images.AddJpeg(218, "logic-out", Connector(logic, true));
  images.AddJpeg(224, "logic-in", Connector(logic, false));
  images.AddJpeg(226, "slave-out", Connector(slave, true));
  images.AddJpeg(227, "slave-in", Connector(slave, false));
  images.AddJpeg(212, "led-green", Led(qRgb(50, 230, 70)));
  images.AddJpeg(213, "led-red-off", Led(qRgb(90, 40, 40)));
  images.AddJpeg(214, "led-red", Led(qRgb(240, 40, 30)));
  images.AddJpeg(217, "led-off", Led(qRgb(60, 80, 60)));
  images.AddJpeg(272, "led-yellow", Led(qRgb(245, 210, 40)));
  images.AddJpeg(265, "meter-sheet", MeterSheet());
  for (const SPanelFace& face : kPanelFaces) {
    QImage image = Face(face);
    PrintPanelLabels(image, uint32_t(face.fBitmapID));
    images.AddJpeg(face.fBitmapID, face.fName, image);
  }
}

}  // namespace imagegen
