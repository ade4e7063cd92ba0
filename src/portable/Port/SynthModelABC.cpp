/*
 * Defines the virtual destructor through which the port deletes its model.
 */
#include "portable/Port/SynthModelABC.h"

CSynthModelABC::~CSynthModelABC() = default;
