#pragma once
// The raster's points and rectangles to and from Qt's: the same pixels.

#include <QPoint>
#include <QRect>

#include "Core/Graphics/PixelGeometry.h"

namespace NSRavlin {

inline QPoint ToQPoint(CPixelPoint p) { return QPoint(p.fX, p.fY); }
inline CPixelPoint ToPixelPoint(const QPoint& p) { return CPixelPoint(p.x(), p.y()); }
inline QRect ToQRect(const CPixelRect& r) { return QRect(r.Left(), r.Top(), r.Width(), r.Height()); }
inline CPixelRect ToPixelRect(const QRect& r) { return CPixelRect(r.x(), r.y(), r.width(), r.height()); }

}  // namespace NSRavlin
