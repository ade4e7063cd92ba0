// The small images the program reads from its resources: cursors ('CURS')
// and list icons ('cicn' in colour, 'ICON' in black and white). Data of any
// content gives the image its fixed format holds, or nothing when its size
// is wrong; never a read past the data. The cursor's hot spot stays on the
// cursor.
//
// Input: a byte choosing the kind, then the resource.

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>

#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Platform/QtCursor.h"
#include "Core/Platform/QtIcon.h"
#include "FuzzTarget.h"
#include "portable/Utility/CursorResourceFormat.h"
#include "portable/Utility/IconResourceFormat.h"
#include "portable/Utility/ResourceIcon.h"
#include "portable/clipboard/CursorLoader.h"

using namespace NSRavlin;

namespace {

constexpr int16_t kResourceID = 300;

void ReadCursor(const uint8_t* data, size_t size) {
  // A copy of exactly the data's size: a read past it is caught.
  const fuzztarget::Bytes bytes(data, data + size);
  const std::unique_ptr<CCursor> cursor = CursorLoader::MakeCursor(bytes.data(), bytes.size());
  if (size < CursorResourceFormat::kCursorBytes) {
    if (cursor) std::abort();
    return;
  }
  if (!cursor) std::abort();
  const QPoint hot = cursor->MacGetCursor().fCursor.hotSpot();
  const int last = CursorResourceFormat::kCursorSize - 1;
  if (hot.x() < 0 || hot.y() < 0 || hot.x() > last || hot.y() > last) std::abort();
}

void ReadIcon(int16_t memory, const char* type, size_t expected, const uint8_t* data, size_t size) {
  MacSetResource(memory, "cicn", kResourceID, nullptr, 0);
  MacSetResource(memory, "ICON", kResourceID, nullptr, 0);
  MacSetResource(memory, type, kResourceID, data, size);
  const QImage image = MacGetImage(CResourceIcon::LoadIcon(kResourceID));
  const bool right = size == expected;
  if (image.isNull() == right) std::abort();
  if (right && (image.width() != IconResourceFormat::kIconSize || image.height() != IconResourceFormat::kIconSize))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int16_t memory = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_icon_resource";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    const int16_t refNum = MacNewMemoryResFile();
    MacSetApplicationResFile(refNum);
    return refNum;
  }();
  fuzztarget::CTaker taker(data, size);
  switch (taker.Byte() % 3) {
    case 0: ReadCursor(taker.Data(), taker.Size()); break;
    case 1:
      ReadIcon(memory, IconResourceFormat::kColorIconType, IconResourceFormat::kColorIconBytes, taker.Data(),
               taker.Size());
      break;
    default:
      ReadIcon(memory, IconResourceFormat::kBlackAndWhiteIconType, IconResourceFormat::kBlackAndWhiteIconBytes,
               taker.Data(), taker.Size());
      break;
  }
  return 0;
}
