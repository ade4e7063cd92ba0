// Icons of the browser's flash page: 1000 a program stored in flash (a
// patch sheet with two jacks and a cable), 1001 a bank (a box of cards).
// Each is drawn in both icon kinds from the same shapes: in colour, and in
// black and white for screens without colour.

#include <QPainter>
#include <QPainterPath>

#include "Families.h"
#include "IconFamily.h"

namespace imagegen {

namespace {

// The colours one kind draws with, by role.
struct SIconInk {
  QColor fOutline;
  QColor fPaper;
  QColor fBody;
  QColor fLabel;
  QColor fJackA;
  QColor fJackB;
  QColor fCable;
  bool fAntialias;
};

const SIconInk kColourInk{QColor(0x2A, 0x2E, 0x38), QColor(0xFA, 0xF3, 0xD2), QColor(0x3C, 0x6E, 0xB4),
                          QColor(0xE8, 0xEE, 0xF6), QColor(0xD8, 0x3A, 0x2E), QColor(0x2E, 0x7D, 0xD8),
                          QColor(0xD8, 0x3A, 0x2E), true};
// Without colour the jacks stay open rings, so the cable between them reads.
const SIconInk kBlackAndWhiteInk{Qt::black, Qt::white, Qt::white, Qt::white,
                                 Qt::white, Qt::white, Qt::black, false};

// A patch sheet with a folded corner, two jacks and the cable between them.
void DrawProgram(QPainter& p, const SIconInk& ink) {
  DrawFoldedSheet(p, ink.fOutline, ink.fPaper, 1.5, 14.5);
  QPainterPath cable;
  cable.moveTo(5.5, 7.5);
  cable.cubicTo(5.5, 13.5, 10.5, 6.5, 10.5, 11.5);
  p.setPen(QPen(ink.fCable, 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(cable);
  p.setPen(QPen(ink.fOutline, 1));
  p.setBrush(ink.fJackA);
  p.drawEllipse(QRectF(3.5, 5.5, 4, 4));
  p.setBrush(ink.fJackB);
  p.drawEllipse(QRectF(8.5, 9.5, 4, 4));
}

// A box with three cards standing in it and a label on its front.
void DrawBank(QPainter& p, const SIconInk& ink) {
  p.setPen(QPen(ink.fOutline, 1));
  p.setBrush(ink.fPaper);
  for (int card = 0; card < 3; ++card) p.drawRect(QRectF(2.5 + 3 * card, 1.5 + card, 6, 8));
  p.setBrush(ink.fBody);
  p.drawRect(QRectF(0.5, 6.5, 15, 8));
  p.setBrush(ink.fLabel);
  p.drawRect(QRectF(5.5, 9.5, 5, 2));
}

const TIconSpec<SIconInk> kFlashIcons[] = {
    {1000, "flash-program", DrawProgram},
    {1001, "flash-bank", DrawBank},
};

}  // namespace

void DrawFlashIcons(CImageSet& images) { AddIcons(images, kFlashIcons, kColourInk, kBlackAndWhiteInk); }

}  // namespace imagegen
