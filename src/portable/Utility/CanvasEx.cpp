#include "portable/Utility/CanvasEx.h"

#include <QRect>

#include "Core/Bitmap.h"
#include "Core/Debug.h"
#include "Core/GraphicManager.h"

using namespace NSRavlin;

void CCanvasEx::DrawAndBitmap(int16_t x, int16_t y, TBitmapID id, int16_t srcX, int16_t srcY,
                              int16_t width, int16_t height) {
  const CABCBitmap* bitmap = GetCachedBitmap(id);
  CCanvasAttributeProxy* proxy = GetProxy();
  if (bitmap == nullptr || proxy == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (width <= 0 || height <= 0) return;
  // Black foreground and white background, as the OR mode needs.
  proxy->MacLatchForeColor(CRGBColor::kBlack);
  MacMakeCurrent(proxy->MacGetSuperPort());
  CGrafPort* target = proxy->MacGetPort();
  const CGrafPort* source = bitmap->MacGetPixMapHandle();
  if (target == nullptr || source == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CGrafPort::CopyBits(source, target, QRect(srcX, srcY, width, height), QRect(x, y, width, height),
                      kSrcOr, nullptr);
}
