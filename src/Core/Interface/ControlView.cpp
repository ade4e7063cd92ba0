/*
 * Forwards a control's call for an update to the application's cycle.
 */
#include "Core/Interface/ControlView.h"

#include "Core/Interface/ABCApplication.h"

namespace NSRavlin {

void CControlView::ForceSetup() { CABCApplication::ForceSetup(); }

}  // namespace NSRavlin
