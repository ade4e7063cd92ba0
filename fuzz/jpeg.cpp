// JPEG data of any content, decoded at each depth the program draws in: a
// bitmap of that depth within the decoder's limits, or XBadFormat; never a
// read past the data, a write past the bitmap or an allocation the data
// cannot justify.
//
// Input: the depth (8, 16 or 32, by the first byte), then the image.

#include <memory>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Graphics/Palette.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<CRGBColor> colours(236, CRGBColor(0x2000, 0x8000, 0xC000));
  static const CPalette palette(colours.data());
  fuzztarget::CTaker taker(data, size);
  static const uint8_t kDepths[] = {8, 16, 32};
  const uint8_t depth = kDepths[taker.Byte() % 3];
  if (taker.Size() == 0 || taker.Size() > (1u << 24)) return 0;
  fuzztarget::Bytes bytes(taker.Data(), taker.Data() + taker.Size());
  CMemoryMedia media(int32_t(bytes.size()), bytes.data());
  CBitmapDest dest(depth, depth == 8 ? &palette : nullptr);
  try {
    std::unique_ptr<CABCBitmap> bitmap(CBitmapUtils::UnpackJPEG(&dest, &media));
    const int maxWidth = depth == 16 ? CBitmapUtils::kMax16BitDecodeWidth : CBitmapUtils::kMaxDecodeWidth;
    if (!bitmap || bitmap->GetBitDepth() != depth || bitmap->GetWidth() <= 0 || bitmap->GetWidth() > maxWidth ||
        bitmap->GetHeight() <= 0)
      std::abort();
  } catch (const XBadFormat&) {
  }
  return 0;
}
