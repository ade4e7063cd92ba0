#pragma once
// What the icon families share: a table of icons, each drawn by one
// function with the inks of one kind, and adding every icon of the table
// in both kinds (colour, black and white). An ink says with fAntialias
// whether its edges are smoothed.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>

#include "ImageSet.h"
#include "portable/Utility/IconResourceFormat.h"

namespace imagegen {

template <class TInk>
struct TIconSpec {
  int16_t fID;
  const char* fName;
  void (*fDraw)(QPainter&, const TInk&);
};

template <class TInk>
QImage DrawIcon(const TIconSpec<TInk>& spec, const TInk& ink) {
  constexpr int size = IconResourceFormat::kIconSize;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, ink.fAntialias);
  spec.fDraw(painter, ink);
  return image;
}

// A sheet of paper from `top` to `bottom` with its top-right corner folded
// down; the brush is left empty.
inline void DrawFoldedSheet(QPainter& p, const QColor& outline, const QColor& paper, qreal top, qreal bottom) {
  QPainterPath sheet;
  sheet.moveTo(2.5, top);
  sheet.lineTo(9.5, top);
  sheet.lineTo(13.5, top + 4);
  sheet.lineTo(13.5, bottom);
  sheet.lineTo(2.5, bottom);
  sheet.closeSubpath();
  p.setPen(QPen(outline, 1));
  p.setBrush(paper);
  p.drawPath(sheet);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(9.5, top), QPointF(9.5, top + 4), QPointF(13.5, top + 4)}));
}

template <class TInk, size_t N>
void AddIcons(CImageSet& images, const TIconSpec<TInk> (&specs)[N], const TInk& colour, const TInk& blackAndWhite) {
  for (const TIconSpec<TInk>& spec : specs) {
    images.AddIcon(EIconKind::kColour, spec.fID, spec.fName, DrawIcon(spec, colour));
    images.AddIcon(EIconKind::kBlackAndWhite, spec.fID, spec.fName, DrawIcon(spec, blackAndWhite));
  }
}

}  // namespace imagegen
