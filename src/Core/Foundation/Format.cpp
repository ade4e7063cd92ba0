/*
 * Gives the abstract record base its virtual destructor, defined out of line.
 */
#include "Core/Foundation/Format.h"

namespace NSRavlin {

CABCFormat::~CABCFormat() = default;

}  // namespace NSRavlin
