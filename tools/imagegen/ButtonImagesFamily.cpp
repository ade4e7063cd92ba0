// The buttons: the frame sheet of the small buttons (50-pixel sections,
// one without a morph group, then two per group), the ends of the big
// button, the two steppers and the splitter icons of the patch window.
//
// Stepper strips: a 36-pixel section per look (0 plain, 36 focused,
// 72 + 36g morph group g), each with three 11-pixel images 12 apart: at
// rest, the first half (up or left) held, the second held.

#include <algorithm>

#include "Families.h"

namespace imagegen {

namespace {

QRgb Tinted(int level, const int tint[3]) {
  return qRgb(std::clamp(level + tint[0], 0, 255), std::clamp(level + tint[1], 0, 255),
              std::clamp(level + tint[2], 0, 255));
}

void Fill(QImage& image, int x, int y, int w, int h, QRgb colour) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) image.setPixel(xx, yy, colour);
}

// Bevel pieces per section: raised left and right edges, pressed left and
// right, then raised top and bottom, pressed top and bottom strips.
QImage FrameSheet() {
  QImage sheet(450, 17, QImage::Format_RGB32);
  sheet.fill(qRgb(191, 191, 191));
  const int tints[5][3] = {{0, 0, 0}, {40, -20, -20}, {-20, 30, -20}, {-20, -20, 40}, {30, 25, -30}};
  for (int s = 0; s < 450; s += 50) {
    const int* t = tints[s == 0 ? 0 : 1 + (s - 50) / 100];
    Fill(sheet, s + 0, 0, 2, 15, Tinted(245, t));
    Fill(sheet, s + 3, 0, 3, 15, Tinted(95, t));
    Fill(sheet, s + 7, 0, 3, 15, Tinted(75, t));
    Fill(sheet, s + 11, 0, 2, 15, Tinted(230, t));
    Fill(sheet, s + 14, 0, 36, 3, Tinted(235, t));
    Fill(sheet, s + 14, 4, 36, 4, Tinted(105, t));
    Fill(sheet, s + 14, 9, 36, 4, Tinted(85, t));
    Fill(sheet, s + 14, 14, 36, 3, Tinted(225, t));
  }
  return sheet;
}

// The big button's ends: pressed right (0), raised left (3), raised
// right (6), pressed left (9), each 2 x 21.
QImage BigButtonEnds() {
  QImage ends(11, 21, QImage::Format_RGB32);
  ends.fill(qRgb(191, 191, 191));
  Fill(ends, 0, 0, 2, 21, qRgb(235, 235, 235));
  Fill(ends, 3, 0, 2, 21, qRgb(250, 250, 250));
  Fill(ends, 6, 0, 2, 21, qRgb(80, 80, 80));
  Fill(ends, 9, 0, 2, 21, qRgb(60, 60, 60));
  return ends;
}

// One stepper image: two halves with an arrow each; `held` 0 none, 1 the
// first half (up or left), 2 the second.
void Stepper(QImage& sheet, int x0, int y0, bool vertical, int held, QRgb face) {
  const int w = vertical ? 11 : 21, h = vertical ? 21 : 11;
  const QRgb light = qRgb(245, 245, 245), dark = qRgb(70, 70, 70), ink = qRgb(20, 20, 20);
  for (int half = 0; half < 2; ++half) {
    const int hx = vertical ? x0 : x0 + half * 11, hy = vertical ? y0 + half * 10 : y0;
    const int hw = vertical ? w : (half == 0 ? 11 : 10), hh = vertical ? (half == 0 ? 10 : 11) : h;
    const bool pressed = held == half + 1;
    Fill(sheet, hx, hy, hw, hh, pressed ? qRgb(qRed(face) - 40, qGreen(face) - 40, qBlue(face) - 40) : face);
    for (int i = 0; i < hw; ++i) {
      sheet.setPixel(hx + i, hy, pressed ? dark : light);
      sheet.setPixel(hx + i, hy + hh - 1, pressed ? light : dark);
    }
    for (int i = 0; i < hh; ++i) {
      sheet.setPixel(hx, hy + i, pressed ? dark : light);
      sheet.setPixel(hx + hw - 1, hy + i, pressed ? light : dark);
    }
    const int cx = hx + hw / 2, cy = hy + hh / 2;
    for (int row = 0; row < 3; ++row)
      for (int d = -row; d <= row; ++d) {
        if (vertical) sheet.setPixel(cx + d, half == 0 ? cy - 1 + row : cy + 1 - row, ink);
        else sheet.setPixel(half == 0 ? cx + 1 - row : cx - 1 + row, cy + d, ink);
      }
  }
}

QImage StepperStrip(bool vertical) {
  QImage sheet(vertical ? 21 : 216, vertical ? 216 : 21, QImage::Format_RGB32);
  sheet.fill(qRgb(191, 191, 191));
  const QRgb faces[6] = {qRgb(170, 170, 170), qRgb(196, 246, 237), qRgb(186, 121, 121),
                         qRgb(132, 178, 132), qRgb(131, 132, 180), qRgb(188, 178, 126)};
  for (int section = 0; section < 6; ++section)
    for (int state = 0; state < 3; ++state) {
      const int at = 36 * section + 12 * state;
      // Offset 12 holds the first half (up, or left), 24 the second.
      const int held = state;
      if (vertical) Stepper(sheet, 0, at, false, held, faces[section]);
      else Stepper(sheet, at, 0, true, held, faces[section]);
    }
  return sheet;
}

// 9 x 9 splitter icons on the button face.
QImage Splitter(int kind) {
  QImage icon(9, 9, QImage::Format_RGB32);
  icon.fill(qRgb(192, 192, 192));
  const QRgb ink = qRgb(30, 30, 30);
  auto arrow = [&](int dir, int ox, int oy) {  // 0 up, 1 down, 2 left, 3 right
    for (int row = 0; row < 3; ++row)
      for (int d = -row; d <= row; ++d) {
        const int x = dir < 2 ? ox + d : (dir == 2 ? ox + row : ox - row);
        const int y = dir < 2 ? (dir == 0 ? oy + row : oy - row) : oy + d;
        if (x >= 0 && x < 9 && y >= 0 && y < 9) icon.setPixel(x, y, ink);
      }
  };
  switch (kind) {
    case 0: arrow(0, 4, 2); break;
    case 1: arrow(1, 4, 6); break;
    case 2: arrow(2, 2, 4); break;
    case 3: arrow(3, 6, 4); break;
    case 4: arrow(2, 0, 4); arrow(3, 8, 4); break;
    default: arrow(0, 4, 0); arrow(1, 4, 8); break;
  }
  return icon;
}

}  // namespace

void DrawButtonImages(CImageSet& images) {
  images.AddJpeg(229, "button-frame", FrameSheet());
  images.AddJpeg(232, "big-button-ends", BigButtonEnds());
  images.AddJpeg(249, "up-down-stepper", StepperStrip(false));
  images.AddJpeg(267, "left-right-stepper", StepperStrip(true));
  const char* const names[6] = {"split-up", "split-down", "split-left", "split-right", "restore-lr", "restore-ud"};
  for (int i = 0; i < 6; ++i) images.AddBitmap("RVTB", static_cast<int16_t>(188 + i), names[i], Splitter(i));
}

}  // namespace imagegen
