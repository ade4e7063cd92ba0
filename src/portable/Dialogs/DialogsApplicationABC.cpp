/*
 * Keeps the pointer through which the dialogs reach the application object, and supplies a
 * fallback that forwards to the framework while the pointer is null.
 */
#include "portable/Dialogs/DialogsApplicationABC.h"

#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortAlert.h"

using namespace NSRavlin;

namespace {

class CFrameworkDialogsApplication : public CDialogsApplicationABC {
 public:
  void ActivateAlertBox(int32_t alertID) override {
    // An ID of 0 stands for no alert, so nothing is shown.
    if (alertID != 0) CAlertBox::DoDefaultAlert(alertID);
  }
  CRavlinFileVersion GetVersion() const override { return CApplication::Get()->GetVersion(); }
  TBitmapID GetAboutBitmap() const override { return TBitmapID(kAboutBitmapID); }
};

CDialogsApplicationABC* gInstalled = nullptr;

}  // namespace

CDialogsApplicationABC::~CDialogsApplicationABC() = default;

CDialogsApplicationABC& CDialogsApplicationABC::Get() {
  static CFrameworkDialogsApplication fallback;
  return gInstalled != nullptr ? *gInstalled : fallback;
}

// An installed object must be replaced or reset to null before it is destroyed, or Get would
// return a dangling reference.
void CDialogsApplicationABC::Install(CDialogsApplicationABC* application) { gInstalled = application; }
