#pragma once
// The base of every view backed by one platform control: it owns the
// control, keeps it placed over the view, pushes the view's value and
// enabled state into it in the update pass, turns a click into tracking of
// the control, forwards the tracking callbacks to the view while the mouse
// is held, and moves the keyboard focus into the control.
//
// Every control of the framework follows one request protocol: it never
// calls its owner and never changes its own shown state on user input. A
// user action becomes a one-shot request that exists only during the update
// passes it runs; the owner reads it in HandleChangeRequests and answers in
// SetupState, and the control shows the answer in UpdateGraphics.
//
// While a control is tracked, its callback repaints every window and drives
// the application's idle pass. Windows marked for closing and deferred
// alerts must wait until the tracking ends (IsAnyControlTracked), since the
// control being tracked, its view or its window could be among them.
//
// Main thread only.

#include <cstdint>

#include "Core/Interface/ControlView.h"
#include "Core/Graphics/FontSpec.h"
#include "Core/Interface/QtControl.h"
#include "Core/Graphics/QtSuperPort.h"

namespace NSRavlin {

class CABCWindow;
class CDialogItemInfo;
class CNativeControlView;

// The drawing state for one control operation: the control's window is the
// current port, with the view's background as back colour.
class CMacControlState {
 public:
  explicit CMacControlState(const CNativeControlView* view);
  ~CMacControlState();
  CMacControlState(const CMacControlState&) = delete;
  CMacControlState& operator=(const CMacControlState&) = delete;

 private:
  CMacSuperPort fPreviousPort;
  CMacGrafPortState fGrafPortState;
  bool fHaveStateFlag = false;
};

class CNativeControlView : public CControlView {
 public:
  explicit CNativeControlView(CGroupView* parent);
  CNativeControlView(CGroupView* parent, const CDialogItemInfo* item);
  ~CNativeControlView() override;

  // --- CView slots
  void Click(const CClickSpec& click) override;
  void Draw() override;
  void* GetNative() const override { return fNative; }
  void FWSetFocusToThisView() override;
  void FWSetNoFocus() override;

  // --- slots added here
  virtual bool IsBusyWithUser() const { return fMacBusyWithUserFlag; }
  // Every tick of tracking, with the part under the mouse.
  virtual void MacActionCallback(int16_t part);
  // Once after tracking, with the part it ended in (0: released outside).
  virtual void MacControlClicked(int16_t part);

  ControlRef GetNativeControl() const { return fNative; }
  void SetNative(ControlRef control) { fNative = control; }

  // --- platform operations on any control
  // Throws std::bad_alloc when memory is short, XBase when the control
  // cannot be made.
  static ControlRef MacCreateNative(CABCWindow* window, int16_t procID, const char* title,
                                    CLocalRect rect, int16_t value, int16_t minimum,
                                    int16_t maximum, void* reference);
  static void MacDeleteNativeControl(ControlRef control);
  // XBase when the control does not know the tag.
  static int32_t MacGetData(ControlRef control, void* buffer, int32_t bufferSize, uint32_t tag);
  static int32_t MacGetDataSize(ControlRef control, uint32_t tag);
  static void MacSetData(ControlRef control, const void* data, int32_t size, uint32_t tag);
  static void MacPositionControlFast(ControlRef control, CLocalRect rect);
  static CLocalRect MacGetControlRect(ControlRef control);
  static CABCWindow* MacGetMotherWindow(ControlRef control);

  // --- member operations
  void PositionNative(CLocalRect rect);
  void MacPositionControlProper(CLocalRect rect);
  void StartBlockingUpdateGraphics() { ++fBlockUpdateGraphicsCount; }
  void EndBlockingUpdateGraphics() { --fBlockUpdateGraphicsCount; }
  bool IsUpdateGraphicsBlocked() const { return fBlockUpdateGraphicsCount >= 1; }
  int16_t GetBlockUpdateGraphicsCount() const { return fBlockUpdateGraphicsCount; }
  // Pushes the value (unless blocked) and the enabled state to the control.
  void MacUpdateGraphics(int16_t value);
  void MacSetFontSpec(CFontSpec font);
  void MacSetControlTitle(const char* title);  // up to 255 characters
  void MacGetControlTitle(char* out) const;     // 256 bytes
  bool IsMacEnabled() const { return fMacEnabledFlag; }

  // The tracking callback the platform calls for controls with live
  // feedback.
  static void MacActionProcCallback(ControlRef control, int16_t part);

  // True while any control is being tracked: the idle pass must not delete
  // windows marked for closing nor show deferred alerts then.
  static bool IsAnyControlTracked() { return gTrackingDepth > 0; }

  // The application's rate-limited idle pass, driven on every tick of
  // tracking. The application installs it; answers the one replaced.
  using TIdleDriver = void (*)();
  static TIdleDriver SetTrackingIdleDriver(TIdleDriver driver);

 protected:
  bool fMacEnabledFlag = true;

 private:
  ControlRef fNative = nullptr;
  int16_t fBlockUpdateGraphicsCount = 0;
  bool fMacBusyWithUserFlag = false;

  static int gTrackingDepth;
};

}  // namespace NSRavlin
