#include "Core/Format.h"

namespace NSRavlin {

CABCFormat::~CABCFormat() = default;

}  // namespace NSRavlin
