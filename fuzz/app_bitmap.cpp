// The program's own images as it reads them from its resource file: the
// application bitmaps ('RVTB', the module icon strip among them), the knob
// frames ('BBMP'), transparent bitmaps ('BMP ', their mask built from the
// transparent colour) and colour tables ('RCOL'). Data of any content gives
// the image or palette, or the reader's own exception; never a read past
// the data or a write past the bitmap.
//
// Input: a byte choosing the kind, then the resource.

#include <memory>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Graphics/Palette.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Graphics/TransparentBitmap.h"
#include "FuzzTarget.h"

using namespace NSRavlin;

namespace {

constexpr int16_t kResourceID = 264;
const char* const kTypes[] = {"RVTB", "BBMP", "BMP ", "RCOL"};

void ReadBitmap(int16_t memory, const char* type) {
  COpenResourceFile resources(memory);
  std::unique_ptr<CMedia> media(resources.Read(type, kResourceID));
  std::unique_ptr<CBitmap32> bitmap(CBMPUtils::UnpackBMPTo32Bit(media.get()));
  if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int16_t memory = [] {
    const int16_t refNum = MacNewMemoryResFile();
    MacSetApplicationResFile(refNum);
    return refNum;
  }();
  fuzztarget::CTaker taker(data, size);
  const char* type = kTypes[taker.Byte() % 4];
  if (taker.Size() > (1u << 24)) return 0;
  MacSetResource(memory, type, kResourceID, taker.Data(), taker.Size());
  try {
    if (type[0] == 'R' && type[1] == 'C') {
      std::unique_ptr<CPalette> palette(CPalette::LoadRavlinRCOL(kResourceID));
      if (!palette) std::abort();
    } else if (type[0] == 'B' && type[1] == 'M') {
      CTransparentBitmap bitmap(kResourceID);
      if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) std::abort();
    } else {
      ReadBitmap(memory, type);
    }
  } catch (const XBadFormat&) {
  } catch (const XNotFound&) {
    if (taker.Size() != 0) std::abort();  // only an empty resource is a missing one
  }
  return 0;
}
