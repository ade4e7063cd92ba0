#pragma once
// The application's own cursors: 'CURS' resources of the resource file,
// made into framework cursors once and kept.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Core/Interface/Cursor.h"

namespace CursorLoader {

// A cursor from the bytes of one 'CURS' resource; null when they are too
// short. Hot spot places outside the 16 x 16 image are pulled to its edge.
std::unique_ptr<NSRavlin::CCursor> MakeCursor(const unsigned char* bytes, size_t size);
// The cursor `id` of the application's resource file, kept after the first
// load; null when it is missing or malformed.
const NSRavlin::CCursor* LoadUserCursor(int16_t id);
// Makes LoadUserCursor the framework's user cursor loader unless another
// loader is already installed.
void InstallIfNone();

}  // namespace CursorLoader
