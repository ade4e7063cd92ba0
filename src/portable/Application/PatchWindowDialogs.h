#pragma once
// The dialogs a patch window opens, filled in for it by the application:
// patch settings, slot choice, store in the synthesizer, the name dialog
// and the not-saved alert. Each runs modally and is deleted by the
// framework when it closes.

#include "portable/Cables/PatchCanvasServices.h"

class CPatchWindowDialogs : public CPatchWindowDialogsABC {
 public:
  void RunPatchSettings(CPatchView& window) override;
  bool RunSlotDialog(CPatchView& window, const std::string& flashName, SSlotChoice& choice) override;
  void RunSaveInSynth(CPatchView& window, const std::string& flashName, unsigned char port,
                      unsigned char slot) override;
  bool RunNameDialog(CPatchView& window, const std::string& title, std::string& name, std::size_t maxLength,
                     TPixel point) override;
  ESaveAnswer RunSaveAlert(const std::string& name, bool allowSaveNone) override;
  // The patch window's own key table is joined to the window itself.
};
