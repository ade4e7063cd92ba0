#pragma once
// What a module panel asks of the patch area it lies on: the patch's
// selection, the module drag, sending a user edit and the name dialog.
// The patch window fills it in above the panel toolkit.

#include <string>

#include "portable/Utility/Pixel.h"

class CBubble;
class CPanel;

class CPanelAreaInterface {
 public:
  virtual void AddToSelection(CPanel* panel) = 0;
  virtual void RemoveFromSelection(CPanel* panel) = 0;
  virtual void ClearSelection() = 0;
  // Moves or copies the selection when the mouse is dragged; (x, y) in
  // absolute area coordinates.
  virtual void TriggCopyDragSelection(CPanel* panel, short x, short y) = 0;
  virtual void InternalDeleteSelection() = 0;
  // Sends the bubble with ordinary sending and applies it to the patch.
  virtual void UserBubbleOutput(CBubble& bubble) = 0;
  virtual bool HasPatchView() = 0;
  // The name dialog at a screen position; true when confirmed.
  virtual bool OpenPanelNameDlg(std::string& name, TPixel position) = 0;

 protected:
  ~CPanelAreaInterface() = default;
};
