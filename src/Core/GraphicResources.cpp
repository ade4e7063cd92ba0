/*
 * Looks up one resource by type and id in the application's resource file.
 */
#include "Core/GraphicResources.h"

#include "Core/OpenResourceFile.h"
#include "Core/PosixResourceFile.h"

namespace NSRavlin {

CMedia* ReadGraphicResource(const char* type, int16_t id) {
  COpenResourceFile file(MacGetApplicationResFile());
  return file.Read(type, id);
}

}  // namespace NSRavlin
