// The editor's cursors: cable drags (a plug that connects, a plug that
// cannot), module moves (a move cross, a move that cannot or deletes), the
// area splitter, the clipboard drag's copy and no-drop cursors, and the
// note graph's zoom in and zoom out (a lens with a plus or a minus). Each is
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
// The lens's handle, and the signs inside a lens centred on (6, 6).
const TStrokes kLensHandle = {{{10, 10}, {14, 14}}};
const TStrokes kMinus = {{{4, 6}, {8, 6}}};
const TStrokes kPlus = {{{4, 6}, {8, 6}}, {{6, 4}, {6, 8}}};

struct SCursorSpec {
  int16_t fID;
  const char* fName;
  std::vector<const TStrokes*> fParts;
  enum ERing : unsigned char { kNoRing, kCentreRing, kLens };
  ERing fRing;
  int fHotX, fHotY;
};

const SCursorSpec kCursors[] = {
    {128, "connect-invalid", {&kPlug, &kCross}, SCursorSpec::kNoRing, 8, 8},
    {129, "connect", {&kPlug}, SCursorSpec::kNoRing, 8, 8},
    {130, "move-invalid", {&kMoveArrows, &kCross}, SCursorSpec::kNoRing, 8, 8},
    {131, "move", {&kMoveArrows}, SCursorSpec::kNoRing, 8, 8},
    {132, "zoom-in", {&kLensHandle, &kPlus}, SCursorSpec::kLens, 6, 6},
    {133, "splitter", {&kSplitter}, SCursorSpec::kNoRing, 8, 8},
    {134, "copy", {&kCopy}, SCursorSpec::kNoRing, 1, 1},
    {135, "no-drop", {&kNoDropBar}, SCursorSpec::kCentreRing, 8, 8},
    {138, "zoom-out", {&kLensHandle, &kMinus}, SCursorSpec::kLens, 6, 6},
};

QPainterPath Shape(const SCursorSpec& spec) {
  QPainterPath path;
  for (const TStrokes* part : spec.fParts) {
    for (const std::vector<QPointF>& line : *part) {
      path.moveTo(line.front());
      for (size_t i = 1; i < line.size(); ++i) path.lineTo(line[i]);
    }
  }
  if (spec.fRing == SCursorSpec::kCentreRing) path.addEllipse(QRectF(2, 2, 11, 11));
  if (spec.fRing == SCursorSpec::kLens) path.addEllipse(QRectF(1, 1, 10, 10));
  return path;
}

}  // namespace

void DrawCursors(CImageSet& images) {
  for (const SCursorSpec& spec : kCursors)
    images.AddCursor(spec.fID, spec.fName, Outlined(Shape(spec), 1), spec.fHotX, spec.fHotY);
}

}  // namespace imagegen
