/*
 * Builds cursors from the application's resource file and supplies them to the mouse code through
 * a loader callback. A request is answered from a cache by id, or the resource is read, checked
 * for size and decoded. Failures of all kinds end as null.
 */
#include "portable/clipboard/CursorLoader.h"

#include <algorithm>
#include <map>

#include "Core/Interface/Cursor.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "portable/Utility/CursorResourceFormat.h"

namespace CursorLoader {

namespace {

namespace fmt = CursorResourceFormat;
using NSRavlin::CCursor;

// MakeCursor hands over bare pointers without sizes, so both sides must agree on the cursor's
// dimensions.
static_assert(fmt::kCursorSize == CCursor::kSize);

// High byte first, with sign: 0xFF 0xFE gives -2.
int16_t ReadSigned16(const unsigned char* p) {
  return static_cast<int16_t>((p[0] << 8) | p[1]);
}

}  // namespace

std::unique_ptr<CCursor> MakeCursor(const unsigned char* bytes, size_t size) {
  if (bytes == nullptr || size < fmt::kCursorBytes) return nullptr;
  const int last = fmt::kCursorSize - 1;
  // The vertical coordinate is stored first. Clamping keeps the hot spot inside the image, so -2
  // becomes 0.
  const auto hotY =
      static_cast<int16_t>(std::clamp<int>(ReadSigned16(bytes + fmt::kHotSpotOffset), 0, last));
  const auto hotX =
      static_cast<int16_t>(std::clamp<int>(ReadSigned16(bytes + fmt::kHotSpotOffset + 2), 0, last));
  return std::make_unique<CCursor>(bytes + fmt::kImageOffset, bytes + fmt::kMaskOffset, hotX, hotY);
}

const CCursor* LoadUserCursor(int16_t id) {
  static std::map<int16_t, std::unique_ptr<CCursor>> cache;
  auto found = cache.find(id);
  if (found != cache.end()) return found->second.get();
  std::unique_ptr<CCursor> cursor;
  try {
    NSRavlin::COpenResourceFile resources(NSRavlin::MacGetApplicationResFile());
    if (resources.DoesExist(fmt::kCursorType, id)) {
      std::unique_ptr<NSRavlin::CMedia> media(resources.Read(fmt::kCursorType, id));
      if (media && media->GetSize() >= static_cast<int32_t>(fmt::kCursorBytes)) {
        unsigned char bytes[fmt::kCursorBytes];
        // A longer resource is accepted, but only its first kCursorBytes are read.
        media->ReadRange(0, static_cast<int32_t>(fmt::kCursorBytes), bytes);
        cursor = MakeCursor(bytes, sizeof bytes);
      }
    }
  } catch (...) {
    cursor.reset();  // a missing or broken resource shows no cursor of ours
  }
  // A failure is not kept: the resource file may open later.
  if (!cursor) return nullptr;
  // The cache owns the cursor and never drops an entry, so the returned pointer stays valid while
  // the cache exists.
  return cache.emplace(id, std::move(cursor)).first->second.get();
}

void InstallIfNone() {
  // Setting a loader returns the former one, so ours goes in first and is replaced again if there
  // was one.
  NSRavlin::CMouse::TUserCursorLoader old = NSRavlin::CMouse::SetUserCursorLoader(&LoadUserCursor);
  if (old != nullptr) NSRavlin::CMouse::SetUserCursorLoader(old);
}

}  // namespace CursorLoader
