#pragma once
// What the dialogs need of the editor's application object: the deferred
// alert (shown from the application's next idle pass, so that a dialog
// that fails can close first), the program's version and the picture of
// the about box. The application installs itself; tests install a
// recording stand-in. With none installed, alerts are shown at once and
// the version is the framework application's.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"
#include "Core/Foundation/Version.h"

class CDialogsApplicationABC {
 public:
  virtual ~CDialogsApplicationABC();

  // Records the alert as the pending one, replacing any pending alert.
  virtual void ActivateAlertBox(int32_t alertID) = 0;
  virtual NSRavlin::CRavlinFileVersion GetVersion() const = 0;
  virtual NSRavlin::TBitmapID GetAboutBitmap() const = 0;

  static constexpr uint32_t kAboutBitmapID = 317;

  // The installed application, else a fallback over the framework's.
  static CDialogsApplicationABC& Get();
  // Not owned; null returns to the fallback.
  static void Install(CDialogsApplicationABC* application);
};
