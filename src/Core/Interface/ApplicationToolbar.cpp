/*
 * Places a control window along the top of the main screen's desktop area and lets its height
 * change later. After a change the other windows are checked, so that none stays underneath.
 */
#include "Core/Interface/ApplicationToolbar.h"

#include "Core/Foundation/Debug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/QtWindow.h"

namespace NSRavlin {

CApplicationToolbar::CApplicationToolbar(int16_t height) {
  CGlobalRect frame;
  if (CGraphicManager* manager = CGraphicManager::gGraphicMgr) {
    frame = manager->GetScreenInfo(manager->GetMainScreenIndex()).fDesktopArea;
  } else {
    _Assert(__FILE__, __LINE__);  // the application makes it at start
  }
  frame.fBottom = static_cast<int16_t>(frame.fTop + height);
  // The height is set first and the whole frame then moves up: top 25 and height 30 end as 24 to
  // 54.
  frame.Position(frame.fLeft, static_cast<int16_t>(frame.fTop - 1));
  SetPositionRecommendedByClass(&frame);
  SetWindowIsControlWindow();
  if (auto* qt = dynamic_cast<CQtWindow*>(GetNative())) qt->BecomeToolbar();
}

CApplicationToolbar::~CApplicationToolbar() = default;

void CApplicationToolbar::SetHeight(int16_t height) {
  CGlobalRect frame;
  GetFrameRect(&frame);
  // An unchanged height skips the pass over the other windows too.
  if (frame.GetHeight() == height) return;
  frame.fBottom = static_cast<int16_t>(frame.fTop + height);
  Position(&frame);
  for (uint16_t i = 0; i < CountWindows(); ++i) {
    CABCWindow* window = GetEnumWindow(i);
    if (window != this) MacAvoidIllegalWindowPositions(window);
  }
}

}  // namespace NSRavlin
