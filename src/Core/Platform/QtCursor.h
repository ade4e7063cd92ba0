#pragma once
// The platform half of cursors: a Qt cursor.

#include <QCursor>

#include "Core/Interface/Cursor.h"

namespace NSRavlin {

struct CCursor::CMacCursor {
  QCursor fCursor;
};

}  // namespace NSRavlin
