/*
 * Keeps one global pointer to the current client, null until set; replacing it deletes nothing.
 */
#include "Core/Graphics/GraphicsClient.h"

namespace NSRavlin {

namespace {
CGraphicsClient* gCurrentClient = nullptr;
}

CGraphicsClient* CGraphicsClient::GetCurrent() { return gCurrentClient; }
void CGraphicsClient::SetCurrent(CGraphicsClient* client) { gCurrentClient = client; }

}  // namespace NSRavlin
