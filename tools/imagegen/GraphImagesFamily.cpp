// The images the curve graphs and their small controls draw: the note
// graph's scroll bar (271: 11 wide, a track of rows 0..71 and the 11 x 11
// thumb at rows 72..82) and the attack-decay envelope's trigger arrow
// (315: 3 x 11, pointing up).

#include "Families.h"

namespace imagegen {

namespace {

constexpr QRgb kPanelGrey = 0xFFBFBFBF;

QImage ScrollBar() {
  QImage image(11, 83, QImage::Format_RGB32);
  image.fill(kPanelGrey);
  // The track: a sunken groove down the middle.
  for (int y = 0; y < 72; ++y) {
    image.setPixel(3, y, qRgb(120, 120, 120));
    for (int x = 4; x <= 6; ++x) image.setPixel(x, y, qRgb(90, 90, 95));
    image.setPixel(7, y, qRgb(230, 230, 230));
  }
  // The thumb: a raised square with a grip line.
  for (int y = 72; y < 83; ++y)
    for (int x = 0; x < 11; ++x) {
      QRgb c = qRgb(200, 200, 205);
      if (y == 72 || x == 0) c = qRgb(245, 245, 245);
      else if (y == 82 || x == 10) c = qRgb(95, 95, 100);
      else if (y == 77 && x >= 3 && x <= 7) c = qRgb(110, 110, 115);
      image.setPixel(x, y, c);
    }
  return image;
}

QImage TriggerArrow() {
  QImage image(3, 11, QImage::Format_RGB32);
  image.fill(kPanelGrey);
  const QRgb ink = qRgb(30, 30, 30);
  image.setPixel(1, 0, ink);
  for (int x = 0; x < 3; ++x) image.setPixel(x, 1, ink);
  for (int y = 2; y < 11; ++y) image.setPixel(1, y, ink);
  return image;
}

}  // namespace

void DrawGraphImages(CImageSet& images) {
  images.AddJpeg(271, "note-scroll-bar", ScrollBar());
  images.AddJpeg(315, "trigger-arrow", TriggerArrow());
}

}  // namespace imagegen
