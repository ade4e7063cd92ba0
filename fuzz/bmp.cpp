// BMP data of any content, as the program reads its images and icons: a
// bitmap of the sizes the data holds, or XBadFormat; never a read past the
// data or a write past the bitmap. (Icons are read by this reader too and
// then only converted; the conversion's 8-bit port builds a whole inverse
// colour table first, a tenth of a second here, so it stays out.)
//
// Input: where the image starts in its stream (0 to 15), then the stream.

#include <memory>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzztarget::CTaker taker(data, size);
  const int32_t start = taker.Byte() % 16;
  if (taker.Size() <= size_t(start) || taker.Size() > (1u << 24)) return 0;
  fuzztarget::Bytes bytes(taker.Data(), taker.Data() + taker.Size());
  CMemoryMedia media(int32_t(bytes.size()), bytes.data());
  media.SetPos(start);
  try {
    std::unique_ptr<CBitmap32> bitmap(CBMPUtils::UnpackBMPTo32Bit(&media));
    if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) std::abort();
    // Every row came out of the data: 3 bytes a pixel at the least.
    if (int64_t(bitmap->GetWidth()) * 3 * bitmap->GetHeight() > int64_t(bytes.size())) std::abort();
  } catch (const XBadFormat&) {
  }
  return 0;
}
