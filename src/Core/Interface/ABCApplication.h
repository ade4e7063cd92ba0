#pragma once
// What windows and views need of the application object.
//
// The application object (CApplication) derives from this class; its
// constructor registers it as the current application and its destructor
// takes it away again. Windows and views reach it only through these
// operations, so that they can be built and tested without an application:
// with none registered, the update cycle still runs over all windows, idle
// boosts are not counted, menus and keys go nowhere, and a close-all is
// not refused.

#include <cstdint>

namespace NSRavlin {

class CMenuBar;
class CKeySpec;

class CABCApplication {
 public:
  CABCApplication();
  virtual ~CABCApplication();
  CABCApplication(const CABCApplication&) = delete;
  CABCApplication& operator=(const CABCApplication&) = delete;

  // The registered application, or null when there is none.
  static CABCApplication* GetCurrent();

  // The update cycle: every window's HandleChangeRequests, then every
  // window's SetupState, then every window's UpdateGraphics, all windows in
  // list order. The window count is taken once.
  static void ForceSetup();

  // Idle boosts while a view holds a capture; nothing without application.
  static void BoostIdle();
  static void UnboostIdle();

  // The end of the command and key chain: focus view, super views, window,
  // application.
  virtual void SetupMenus(CMenuBar* menuBar) = 0;
  virtual void HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) = 0;
  virtual void HandleKeyDownUp(const CKeySpec* key) = 0;

  // False cancels a close-all (the user kept an unsaved document open).
  virtual bool SaveAllPriorToCloseAll() = 0;

  // Command id of the Close item; 0 when there is none.
  virtual uint32_t GetCloseMenuCommandID() const = 0;

  virtual void StartBoostIdle() = 0;
  virtual void StopBoostIdle() = 0;
};

}  // namespace NSRavlin
