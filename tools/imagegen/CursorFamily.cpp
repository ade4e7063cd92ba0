// The editor's cursors: cable drags (a plug that connects, a plug that
// cannot), module moves (a move cross, a move that cannot or deletes), the
// area splitter, and the clipboard drag's copy and no-drop cursors. Each is
// 16 x 16 with its hot spot where it aims; drawn in black with a white
// outline so it reads on any background.

#include <QPainter>
#include <QPainterPath>
#include <vector>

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

// A cursor shape as polylines of (x, y) points.
using TStrokes = std::vector<std::vector<QPointF>>;

const TStrokes kPlug = {{{5.5, 5.5}, {10.5, 5.5}, {10.5, 10.5}, {5.5, 10.5}, {5.5, 5.5}},
                        {{8, 1}, {8, 5}},
                        {{8, 11}, {8, 14}}};
const TStrokes kCross = {{{2, 2}, {13, 13}}, {{13, 2}, {2, 13}}};
const TStrokes kMoveArrows = {{{8, 1}, {8, 14}},         {{1, 8}, {14, 8}},         {{6, 3}, {8, 1}, {10, 3}},
                              {{6, 12}, {8, 14}, {10, 12}}, {{3, 6}, {1, 8}, {3, 10}}, {{12, 6}, {14, 8}, {12, 10}}};
const TStrokes kSplitter = {{{1, 7}, {14, 7}},         {{1, 9}, {14, 9}},          {{8, 1}, {8, 5}},
                            {{8, 11}, {8, 14}},        {{5, 3}, {8, 1}, {11, 3}}, {{5, 12}, {8, 14}, {11, 12}}};
const TStrokes kCopy = {{{1, 1}, {1, 10}, {4, 7}, {7, 7}, {1, 1}}, {{11, 7}, {11, 14}}, {{8, 11}, {14, 11}}};
const TStrokes kNoDropBar = {{{4, 4}, {11, 11}}};

struct SCursorSpec {
  int16_t fID;
  const char* fName;
  std::vector<const TStrokes*> fParts;
  bool fRing;  // a circle around the centre
  int fHotX, fHotY;
};

const SCursorSpec kCursors[] = {
    {128, "connect-invalid", {&kPlug, &kCross}, false, 8, 8},
    {129, "connect", {&kPlug}, false, 8, 8},
    {130, "move-invalid", {&kMoveArrows, &kCross}, false, 8, 8},
    {131, "move", {&kMoveArrows}, false, 8, 8},
    {133, "splitter", {&kSplitter}, false, 8, 8},
    {134, "copy", {&kCopy}, false, 1, 1},
    {135, "no-drop", {&kNoDropBar}, true, 8, 8},
};

QPainterPath Shape(const SCursorSpec& spec) {
  QPainterPath path;
  for (const TStrokes* part : spec.fParts) {
    for (const std::vector<QPointF>& line : *part) {
      path.moveTo(line.front());
      for (size_t i = 1; i < line.size(); ++i) path.lineTo(line[i]);
    }
  }
  if (spec.fRing) path.addEllipse(QRectF(2, 2, 11, 11));
  return path;
}

}  // namespace

void DrawCursors(CImageSet& images) {
  for (const SCursorSpec& spec : kCursors)
    images.AddCursor(spec.fID, spec.fName, Outlined(Shape(spec), 1), spec.fHotX, spec.fHotY);
}

}  // namespace imagegen
