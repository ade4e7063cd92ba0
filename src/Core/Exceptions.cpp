/*
 * Leaves a trace line whenever an XBase is default-constructed.
 */
#include "Core/Exceptions.h"

#include "Core/Debug.h"

namespace NSRavlin {

XBase::XBase() { _Trace("***Exception thrown"); }

}  // namespace NSRavlin
