#include "portable/Utility/CanvasEx.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Debug.h"
#include "Core/Graphics/QtGrafPort.h"
#include "portable/Utility/ABCIcon.h"

using NSRavlin::CBitmap32;
using NSRavlin::CFontSpec;
using NSRavlin::CGrafPort;
using NSRavlin::CLocalRect;
using NSRavlin::CRGBColor;

namespace {

constexpr int16_t kLeftTextInset = 2;
constexpr char kAbbreviation[] = "..";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWhite(const NSRavlin::RGBColor& c) {
  return c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
}

}  // namespace

CCanvasEx::CCanvasEx(NSRavlin::CCanvasToWindowLink* link) : CCanvas(link) {}

CCanvasEx::~CCanvasEx() = default;

void CCanvasEx::DrawAndBitmap(int16_t x, int16_t y, NSRavlin::TBitmapID bitmapID, int16_t srcX,
                              int16_t srcY, int16_t width, int16_t height) {
  const NSRavlin::CABCBitmap* bitmap = GetCachedBitmap(bitmapID);
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CGrafPort* port = Prepare(CRGBColor::kBlack);
  if (port == nullptr) return;
  // With black in front and white behind, the OR copy is a plain AND.
  if (!IsWhite(port->GetBackColor())) _Assert(__FILE__, __LINE__);
  if (width <= 0 || height <= 0) return;
  CGrafPort::CopyBits(bitmap->MacGetPixMapHandle(), port, QRect(srcX, srcY, width, height),
                      QRect(x, y, width, height), NSRavlin::kSrcOr, nullptr);
}

void CCanvasEx::DrawIcon(const CLocalRect& rect, const CABCIcon& icon, bool selected) {
  const QIcon& platformIcon = icon.GetIcon();
  const int width = rect.GetWidth(), height = rect.GetHeight();
  if (platformIcon.isNull() || width <= 0 || height <= 0) return;
  const QPixmap pixmap =
      platformIcon.pixmap(QSize(width, height), 1.0, selected ? QIcon::Selected : QIcon::Normal);
  if (pixmap.isNull()) return;
  // The icon keeps its proportions, centred in the rectangle.
  const QSize size = pixmap.size().scaled(width, height, Qt::KeepAspectRatio);
  CLocalRect place(0, 0, static_cast<int16_t>(size.width()), static_cast<int16_t>(size.height()));
  place.Center(&rect);
  DrawImage(place, pixmap.toImage());
}

std::string CCanvasEx::AbbreviateText(const std::string& text, int16_t room, const CFontSpec& font) {
  return AbbreviateText(text, room,
                        [&](const std::string& s) { return GetTextWidth(s.c_str(), font); });
}

std::string CCanvasEx::AbbreviateText(const std::string& text, int16_t room, const TMeasure& width) {
  if (width(text) < room) return text;
  std::string copy = text;
  size_t insertAt = copy.size();
  if (copy.size() >= 3) {
    for (size_t i = copy.size() - 3; i < copy.size(); ++i) {
      if (IsDigit(copy[i])) {
        insertAt = i;
        break;
      }
    }
  }
  copy.insert(insertAt, kAbbreviation);
  while (copy.size() >= 2 && width(copy) > room) {
    const size_t lastDot = copy.rfind('.');
    if (lastDot == std::string::npos || lastDot < 2) break;
    copy.erase(lastDot - 2, 1);
  }
  return copy;
}

void CCanvasEx::DrawLeftAbbreviatedText(const CLocalRect& rect, const std::string& text,
                                        const CFontSpec& font, const CRGBColor&) {
  const std::string shown =
      AbbreviateText(text, static_cast<int16_t>(rect.GetWidth() - kLeftTextInset), font);
  DrawTextAtLeftMiddle(&rect, shown.c_str(), font, CRGBColor::kBlack);
}

void CCanvasEx::DrawCentredAbbreviatedText(const CLocalRect& rect, const std::string& text,
                                           const CFontSpec& font, const CRGBColor&) {
  const std::string shown = AbbreviateText(text, rect.GetWidth(), font);
  DrawCentredText(&rect, shown.c_str(), font, CRGBColor::kBlack);
}

void CCanvasEx::DrawImage(const CLocalRect& rect, const QImage& image) {
  const int width = rect.GetWidth(), height = rect.GetHeight();
  CGrafPort* port = Prepare(CRGBColor::kBlack);
  if (port == nullptr || image.isNull() || width <= 0 || height <= 0) return;
  // What lies below, the image laid over it, and the result drawn back
  // through the canvas's clip.
  CBitmap32 below(static_cast<int16_t>(width), static_cast<int16_t>(height));
  CGrafPort::CopyBits(port, below.MacGetPixMapHandle(), rect.MacGetRect(), QRect(0, 0, width, height),
                      NSRavlin::kSrcCopy, nullptr);
  QImage composed = below.MacGetPixMapHandle()->ToImage();
  {
    QPainter painter(&composed);
    painter.drawImage(QRect(0, 0, width, height), image);
  }
  below.CopyFromImage(composed);
  DrawBitmap(rect.fLeft, rect.fTop, &below);
}
