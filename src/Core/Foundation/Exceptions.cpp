#include "Core/Foundation/Exceptions.h"

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

XBase::XBase() { _Trace("***Exception thrown"); }

}  // namespace NSRavlin
