/*
 * Defines the shared preferences pointer, null until an implementation is installed.
 */
#include "portable/Port/PortPreferencesABC.h"

CPortPreferencesABC* CPortPreferencesABC::gPreferences = nullptr;

CPortPreferencesABC::~CPortPreferencesABC() = default;
