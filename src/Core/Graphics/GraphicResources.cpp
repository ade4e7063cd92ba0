/*
 * Opens the application's resource file object for one read and hands the resulting stream to the
 * caller.
 */
#include "Core/Graphics/GraphicResources.h"

#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"

namespace NSRavlin {

CMedia* ReadGraphicResource(const char* type, int16_t id) {
  COpenResourceFile file(MacGetApplicationResFile());
  return file.Read(type, id);
}

}  // namespace NSRavlin
