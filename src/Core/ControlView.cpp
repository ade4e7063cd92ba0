/*
 * Passes a control view's forced setup on to the application class.
 */
#include "Core/ControlView.h"

#include "Core/ABCApplication.h"

namespace NSRavlin {

void CControlView::ForceSetup() { CABCApplication::ForceSetup(); }

}  // namespace NSRavlin
