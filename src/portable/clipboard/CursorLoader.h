#pragma once
// The application's own cursors: 'CURS' resources of the resource file,
// made into platform cursors once and kept.

#include <cstddef>
#include <cstdint>
#include <memory>

class QCursor;

namespace CursorLoader {

// A cursor from the bytes of one 'CURS' resource; null when they are too
// short. Hot spot places outside the 16 x 16 image are pulled to its edge.
std::unique_ptr<QCursor> MakeCursor(const unsigned char* bytes, size_t size);
// The cursor `id` of the application's resource file, kept after the first
// load; null when it is missing or malformed.
const QCursor* LoadUserCursor(int16_t id);
// Makes LoadUserCursor the framework's user cursor loader unless another
// loader is already installed.
void InstallIfNone();

}  // namespace CursorLoader
