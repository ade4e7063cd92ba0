// Rectangles to and from the platform's rectangles and points.

#include <QPoint>
#include <QRect>

#include "Core/Foundation/Rect.h"

namespace NSRavlin {

namespace {

int16_t Wrap16(int value) { return static_cast<int16_t>(value); }

}  // namespace

CRect::CRect(const QRect& platformRect)
    : fLeft(Wrap16(platformRect.x())),
      fTop(Wrap16(platformRect.y())),
      fRight(Wrap16(platformRect.x() + platformRect.width())),
      fBottom(Wrap16(platformRect.y() + platformRect.height())) {}

CRect::CRect(const QPoint& upperLeft, const QPoint& lowerRight)
    : fLeft(Wrap16(upperLeft.x())),
      fTop(Wrap16(upperLeft.y())),
      fRight(Wrap16(lowerRight.x())),
      fBottom(Wrap16(lowerRight.y())) {}

QRect CRect::MacGetRect() const {
  // Widths are taken at full precision so that a rectangle spanning the
  // whole 16-bit plane keeps its pixels; Qt would turn an inverted size
  // around when normalising, so it becomes zero instead.
  int width = fRight - fLeft;
  int height = fBottom - fTop;
  return QRect(fLeft, fTop, width > 0 ? width : 0, height > 0 ? height : 0);
}

QPoint CRect::MacGetUpperLeft() const { return QPoint(fLeft, fTop); }

QPoint CRect::MacGetLowerRight() const { return QPoint(fRight, fBottom); }

}  // namespace NSRavlin
