// Icons over Qt: the picture is a Qt image; drawn as an icon it goes
// through a Qt icon, which scales it and gives the selected look. Either
// way it is laid over the canvas's pixels with Qt's painter and the result
// drawn back through the canvas's clip.
#include "Core/Platform/QtIcon.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"

namespace NSRavlin {

struct CIcon::CMacIcon {
  QImage fImage;
  mutable QIcon fIcon;  // made of the picture when first asked for
};

CIcon::CIcon(int16_t width, int16_t height, const uint32_t* pixels) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return;
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::copy(pixels + y * width, pixels + (y + 1) * width, row);
  }
  fMacIcon = std::make_shared<const CMacIcon>(CMacIcon{std::move(image), QIcon()});
}

QImage MacGetImage(const CIcon& icon) {
  const CIcon::CMacIcon* platform = icon.MacGetIcon();
  return platform != nullptr ? platform->fImage : QImage();
}

QIcon MacGetPlatformIcon(const CIcon& icon) {
  const CIcon::CMacIcon* platform = icon.MacGetIcon();
  if (platform == nullptr) return QIcon();
  if (platform->fIcon.isNull()) platform->fIcon = QIcon(QPixmap::fromImage(platform->fImage));
  return platform->fIcon;
}

namespace {

// What lies below `rect` on the prepared port, `image` laid over it scaled
// to the rectangle, and the result drawn back through the canvas's clip.
void LayOver(CABCCanvas& canvas, CGrafPort* port, const CLocalRect& rect, const QImage& image) {
  const int width = rect.GetWidth(), height = rect.GetHeight();
  if (port == nullptr || image.isNull() || width <= 0 || height <= 0) return;
  CBitmap32 below(static_cast<int16_t>(width), static_cast<int16_t>(height));
  CGrafPort::CopyBits(port, below.MacGetPixMapHandle(), CPixelRect::FromRect(rect),
                      CPixelRect(0, 0, width, height), kSrcCopy, nullptr);
  QImage composed = below.MacGetPixMapHandle()->ToImage();
  {
    QPainter painter(&composed);
    painter.drawImage(QRect(0, 0, width, height), image);
  }
  below.CopyFromImage(composed);
  canvas.DrawBitmap(rect.fLeft, rect.fTop, &below);
}

}  // namespace

void CABCCanvas::DrawImage(const CLocalRect& rect, const CIcon& icon) {
  LayOver(*this, Prepare(CRGBColor::kBlack), rect, MacGetImage(icon));
}

void CABCCanvas::DrawIcon(const CLocalRect& rect, const CIcon& icon, bool selected) {
  const QIcon platformIcon = MacGetPlatformIcon(icon);
  const int width = rect.GetWidth(), height = rect.GetHeight();
  if (platformIcon.isNull() || width <= 0 || height <= 0) return;
  const QPixmap pixmap =
      platformIcon.pixmap(QSize(width, height), 1.0, selected ? QIcon::Selected : QIcon::Normal);
  if (pixmap.isNull()) return;
  // The icon keeps its proportions, centred in the rectangle.
  const QSize size = pixmap.size().scaled(width, height, Qt::KeepAspectRatio);
  CLocalRect place(0, 0, static_cast<int16_t>(size.width()), static_cast<int16_t>(size.height()));
  place.Center(&rect);
  LayOver(*this, Prepare(CRGBColor::kBlack), place, pixmap.toImage());
}

}  // namespace NSRavlin
