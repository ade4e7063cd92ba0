// Icons of the browser's hard-drive rows: 1002 a volume (a drive with its
// light), 1003 a folder, 1004 a patch file (a sheet with a jack and a
// cable), 1005 any other file (a plain sheet with lines of text). Each is
// drawn in colour and in black and white from the same shapes.

#include <QPainter>
#include <QPainterPath>

#include "Families.h"
#include "IconFamily.h"

namespace imagegen {

namespace {

struct SFileInk {
  QColor fOutline;
  QColor fPaper;
  QColor fFolder;
  QColor fDrive;
  QColor fLight;
  QColor fCable;
  bool fAntialias;
};

const SFileInk kColourInk{QColor(0x2A, 0x2E, 0x38), QColor(0xFB, 0xFB, 0xF6), QColor(0xE9, 0xB9, 0x4C),
                          QColor(0x9A, 0xA4, 0xB2), QColor(0x3C, 0xC8, 0x5A), QColor(0xD8, 0x3A, 0x2E),
                          true};
const SFileInk kBlackAndWhiteInk{Qt::black, Qt::white, Qt::white, Qt::white, Qt::black, Qt::black, false};

void DrawVolume(QPainter& p, const SFileInk& ink) {
  p.setPen(QPen(ink.fOutline, 1));
  p.setBrush(ink.fDrive);
  p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 1.5, 1.5);
  p.drawLine(QPointF(2.5, 10.5), QPointF(9.5, 10.5));
  p.setBrush(ink.fLight);
  p.drawRect(QRectF(11.5, 9.5, 2, 2));
}

void DrawFolder(QPainter& p, const SFileInk& ink) {
  QPainterPath folder;
  folder.moveTo(0.5, 3.5);
  folder.lineTo(5.5, 3.5);
  folder.lineTo(7.5, 5.5);
  folder.lineTo(15.5, 5.5);
  folder.lineTo(15.5, 13.5);
  folder.lineTo(0.5, 13.5);
  folder.closeSubpath();
  p.setPen(QPen(ink.fOutline, 1));
  p.setBrush(ink.fFolder);
  p.drawPath(folder);
  p.drawLine(QPointF(0.5, 6.5), QPointF(15.5, 6.5));
}

void DrawPatchFile(QPainter& p, const SFileInk& ink) {
  DrawFoldedSheet(p, ink.fOutline, ink.fPaper, 0.5, 15.5);
  QPainterPath cable;
  cable.moveTo(6.0, 8.0);
  cable.cubicTo(6.0, 14.0, 10.5, 7.0, 10.5, 12.5);
  p.setPen(QPen(ink.fCable, 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(cable);
  p.setPen(QPen(ink.fOutline, 1));
  p.setBrush(ink.fPaper);
  p.drawEllipse(QRectF(4.5, 6.5, 3, 3));
}

void DrawOtherFile(QPainter& p, const SFileInk& ink) {
  DrawFoldedSheet(p, ink.fOutline, ink.fPaper, 0.5, 15.5);
  p.setPen(QPen(ink.fOutline, 1));
  for (int line = 0; line < 4; ++line) p.drawLine(QPointF(4.5, 6.5 + 2 * line), QPointF(11.5, 6.5 + 2 * line));
}

const TIconSpec<SFileInk> kFileIcons[] = {
    {1002, "disk-volume", DrawVolume},
    {1003, "disk-folder", DrawFolder},
    {1004, "disk-patch-file", DrawPatchFile},
    {1005, "disk-other-file", DrawOtherFile},
};

}  // namespace

void DrawFileIcons(CImageSet& images) { AddIcons(images, kFileIcons, kColourInk, kBlackAndWhiteInk); }

}  // namespace imagegen
