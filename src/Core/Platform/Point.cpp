/*
 * Converts between CPoint and Qt's QPoint; coordinates beyond 16 bits lose their upper bits.
 */
#include "Core/Foundation/Point.h"

#include <QPoint>

namespace NSRavlin {

CPoint::CPoint(const QPoint& platformPoint)
    : fX(static_cast<int16_t>(platformPoint.x())), fY(static_cast<int16_t>(platformPoint.y())) {}

QPoint CPoint::MacGetPoint() const { return QPoint(fX, fY); }

}  // namespace NSRavlin
