#pragma once
// What the patch document needs of the layers above it: the patch window
// and area canvases it creates, the application's alerts and update cycle,
// the toolbar's morph knobs. The application installs one object.

#include <cstdint>
#include <string>

#include "portable/Utility/EditorEnums.h"

class CPatch;
class CPatchBackground;
class CPatchViewABC;
class CPnlControl;

class CPatchAppABC {
 public:
  virtual ~CPatchAppABC() = default;

  // The canvas of one area of the patch (kMono or kPoly), owned by the
  // patch.
  virtual CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) = 0;
  // The patch's window, on the frame of `like` when given, else at the
  // default place. Deleted by the framework; it calls
  // CPatch::HandlePatchViewDestruction as it goes.
  virtual CPatchViewABC* CreatePatchView(CPatch& patch, const CPatchViewABC* like) = 0;
  // The framework's update cycle.
  virtual void ForceSetup() = 0;
  // The alert `id` with its text for %s, at once.
  virtual void DoDefaultAlert(int32_t alertID, const std::string& message) = 0;
  // An alert from its script text ("[STOP][title]text[OK]"), at once.
  virtual void DoScriptAlert(const std::string& script) = 0;
  // The alert `id`, at the application's next idle pass.
  virtual void ActivateAlertBox(int32_t alertID) = 0;
  // The toolbar's morph knob of a group 0..3, or null.
  virtual CPnlControl* GetMorphController(unsigned char group) = 0;

  // Preferences: a replaced patch's window serves the new patch; a new
  // synthesizer's patches open their windows.
  virtual bool IsRecycleWindows() const = 0;
  virtual bool IsAutoUpload() const = 0;

  static CPatchAppABC* Get();
  // Not owned; null removes it.
  static void Install(CPatchAppABC* app);
};
