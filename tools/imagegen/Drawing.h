#pragma once
// Small drawing pieces shared by the families that draw the editor's own
// bitmaps: the ink and panel colours, a filled image and a raised frame.

#include <QColor>
#include <QImage>
#include <QPainter>

namespace imagegen {

inline const QColor kInk(0x20, 0x24, 0x2C);
inline const QColor kPanelGrey(0xBF, 0xBF, 0xBF);

inline QImage Blank(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// A raised frame around the whole image.
inline void Bevel(QPainter& p, int width, int height) {
  p.setPen(Qt::white);
  p.drawLine(0, 0, width - 1, 0);
  p.drawLine(0, 0, 0, height - 1);
  p.setPen(QColor(0x70, 0x70, 0x70));
  p.drawLine(1, height - 1, width - 1, height - 1);
  p.drawLine(width - 1, 1, width - 1, height - 1);
}

}  // namespace imagegen
