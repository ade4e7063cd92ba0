// The editor's cursors: cable drags (a plug that connects, a plug that
// cannot), module moves (a move cross, a move that cannot or deletes), the
// area splitter, and the clipboard drag's copy and no-drop cursors. Each is
// 16 x 16 with its hot spot where it aims; drawn in black with a white
// outline so it reads on any background.

#include <QPainter>
#include <QPainterPath>

#include "Families.h"
#include "portable/Utility/CursorResourceFormat.h"

namespace imagegen {

namespace {

constexpr int kSize = CursorResourceFormat::kCursorSize;

// Draws `shape` black with a white rim of one pixel (the rim is part of the
// mask, so the cursor stays visible on black).
QImage Outlined(const QPainterPath& shape, qreal width) {
  QImage image(kSize, kSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(shape);
  p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(shape);
  return image;
}

QPainterPath Plug() {
  QPainterPath path;
  path.addRect(QRectF(5.5, 5.5, 5, 5));
  path.moveTo(8, 1);
  path.lineTo(8, 5);
  path.moveTo(8, 11);
  path.lineTo(8, 14);
  return path;
}

QPainterPath Cross(QPainterPath path) {
  path.moveTo(2, 2);
  path.lineTo(13, 13);
  path.moveTo(13, 2);
  path.lineTo(2, 13);
  return path;
}

QPainterPath MoveArrows() {
  QPainterPath path;
  path.moveTo(8, 1);
  path.lineTo(8, 14);
  path.moveTo(1, 8);
  path.lineTo(14, 8);
  for (const QPointF& tip : {QPointF(8, 1), QPointF(8, 14), QPointF(1, 8), QPointF(14, 8)}) {
    const QPointF toward = (QPointF(8, 8) - tip) / 4.0;
    const QPointF side(toward.y(), toward.x());
    path.moveTo(tip + toward * 2 + side * 2);
    path.lineTo(tip);
    path.lineTo(tip + toward * 2 - side * 2);
  }
  return path;
}

QPainterPath Splitter() {
  QPainterPath path;
  path.moveTo(1, 7);
  path.lineTo(14, 7);
  path.moveTo(1, 9);
  path.lineTo(14, 9);
  path.moveTo(8, 1);
  path.lineTo(8, 5);
  path.moveTo(8, 11);
  path.lineTo(8, 14);
  path.moveTo(5, 3);
  path.lineTo(8, 1);
  path.lineTo(11, 3);
  path.moveTo(5, 12);
  path.lineTo(8, 14);
  path.lineTo(11, 12);
  return path;
}

QPainterPath Copy() {
  QPainterPath path;
  path.moveTo(1, 1);
  path.lineTo(1, 10);
  path.lineTo(4, 7);
  path.lineTo(7, 7);
  path.closeSubpath();
  path.moveTo(11, 7);
  path.lineTo(11, 14);
  path.moveTo(8, 11);
  path.lineTo(14, 11);
  return path;
}

QPainterPath NoDrop() {
  QPainterPath path;
  path.addEllipse(QRectF(2, 2, 11, 11));
  path.moveTo(4, 4);
  path.lineTo(11, 11);
  return path;
}

struct SCursorSpec {
  int16_t fID;
  const char* fName;
  QPainterPath (*fShape)();
  int fHotX, fHotY;
};

const SCursorSpec kCursors[] = {
    {128, "connect-invalid", [] { return Cross(Plug()); }, 8, 8},
    {129, "connect", Plug, 8, 8},
    {130, "move-invalid", [] { return Cross(MoveArrows()); }, 8, 8},
    {131, "move", MoveArrows, 8, 8},
    {133, "splitter", Splitter, 8, 8},
    {134, "copy", Copy, 1, 1},
    {135, "no-drop", NoDrop, 8, 8},
};

}  // namespace

void DrawCursors(CImageSet& images) {
  for (const SCursorSpec& spec : kCursors)
    images.AddCursor(spec.fID, spec.fName, Outlined(spec.fShape(), 1), spec.fHotX, spec.fHotY);
}

}  // namespace imagegen
