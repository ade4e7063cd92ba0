/*
 * Keeps the installed store in one file-local pointer, null until Install sets it and never
 * deleted here.
 */
#include "portable/Browser/BrowserFlashStoreABC.h"

namespace {
CBrowserFlashStoreABC* gStore = nullptr;
}

CBrowserFlashStoreABC::~CBrowserFlashStoreABC() = default;

CBrowserFlashStoreABC* CBrowserFlashStoreABC::Get() { return gStore; }

void CBrowserFlashStoreABC::Install(CBrowserFlashStoreABC* store) { gStore = store; }
