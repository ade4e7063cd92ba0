#include "portable/clipboard/CursorLoader.h"

#include <QBitmap>
#include <QCursor>
#include <algorithm>
#include <map>

#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "portable/Utility/CursorResourceFormat.h"

namespace CursorLoader {

namespace {

namespace fmt = CursorResourceFormat;

int16_t ReadSigned16(const unsigned char* p) {
  return static_cast<int16_t>((p[0] << 8) | p[1]);
}

}  // namespace

std::unique_ptr<QCursor> MakeCursor(const unsigned char* bytes, size_t size) {
  if (bytes == nullptr || size < fmt::kCursorBytes) return nullptr;
  const QSize square(fmt::kCursorSize, fmt::kCursorSize);
  // Rows are big-endian words, leftmost pixel in the top bit: Qt's
  // most-significant-bit-first monochrome layout.
  const QBitmap image = QBitmap::fromData(square, bytes + fmt::kImageOffset, QImage::Format_Mono);
  const QBitmap mask = QBitmap::fromData(square, bytes + fmt::kMaskOffset, QImage::Format_Mono);
  const int last = fmt::kCursorSize - 1;
  const int hotY = std::clamp<int>(ReadSigned16(bytes + fmt::kHotSpotOffset), 0, last);
  const int hotX = std::clamp<int>(ReadSigned16(bytes + fmt::kHotSpotOffset + 2), 0, last);
  return std::make_unique<QCursor>(image, mask, hotX, hotY);
}

const QCursor* LoadUserCursor(int16_t id) {
  static std::map<int16_t, std::unique_ptr<QCursor>> cache;
  auto found = cache.find(id);
  if (found != cache.end()) return found->second.get();
  std::unique_ptr<QCursor> cursor;
  try {
    NSRavlin::COpenResourceFile resources(NSRavlin::MacGetApplicationResFile());
    if (resources.DoesExist(fmt::kCursorType, id)) {
      std::unique_ptr<NSRavlin::CMedia> media(resources.Read(fmt::kCursorType, id));
      if (media && media->GetSize() >= static_cast<int32_t>(fmt::kCursorBytes)) {
        unsigned char bytes[fmt::kCursorBytes];
        media->ReadRange(0, static_cast<int32_t>(fmt::kCursorBytes), bytes);
        cursor = MakeCursor(bytes, sizeof bytes);
      }
    }
  } catch (...) {
    cursor.reset();  // a missing or broken resource shows no cursor of ours
  }
  // A failure is not kept: the resource file may open later.
  if (!cursor) return nullptr;
  return cache.emplace(id, std::move(cursor)).first->second.get();
}

void InstallIfNone() {
  NSRavlin::CMouse::TUserCursorLoader old = NSRavlin::CMouse::SetUserCursorLoader(&LoadUserCursor);
  if (old != nullptr) NSRavlin::CMouse::SetUserCursorLoader(old);
}

}  // namespace CursorLoader
