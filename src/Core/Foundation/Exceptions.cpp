/*
 * Construction stores the class-name pointer uncopied and writes the name to the trace.
 */
#include "Core/Foundation/Exceptions.h"

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

XBase::XBase(const char* kind) : fKind(kind) { _Trace("***Exception thrown: %s", kind); }

}  // namespace NSRavlin
