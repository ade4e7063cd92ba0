#pragma once
// The concrete window kinds besides floaters (Core/FloaterWindow.h):
// framed document windows, modal dialogs with their modal loop, modeless
// dialogs, frameless windows, the splash screen, and the icon view that
// shows the standard alert icons in dialogs.
//
// Every kind's constructor makes its platform window invisible, reads the
// dialog layout when given a resource id (which sets the title and centres
// the window on the main screen) and enters the window list last.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CApplication;
class CDialogItemInfo;
class CPalette;
class CPushButtonView;
class CStaticBitmapView;

class CDocumentWindow : public CABCWindow {
 public:
  enum EStyle : uint8_t {
    kFixedSizeDocument = 0,
    kFixedSizeContextHelpDocument = 1,
    kFreeSizeableDocument = 2,     // size box and zoom box
    kNonFreeSizeableDocument = 3,  // size box
    kMacFloat = 4                  // floats above the documents
  };

  CDocumentWindow(EStyle style, const char* title);
  CDocumentWindow(EStyle style, int16_t resourceID);

  EStyle GetStyle() const { return fStyle; }
  void MarkAsAutoDelete(bool autoDelete) { fAutoDelete = autoDelete; }
  bool IsAutoDelete() const { return fAutoDelete; }
  bool WantsCloseMenu() const override { return true; }

  // Marks every auto-delete document window for closing (each must agree).
  static void CloseAllAutoDeleteDocumentWindows();
  static void MarkAllAsNotAutoDeleteDocumentWindows();

 private:
  EStyle fStyle;
  bool fAutoDelete = false;
};

// The window as a document window, or null.
bool WindowToDocumentWindow(CABCWindow* window, CDocumentWindow** documentWindow);

class CModalDialog : public CABCWindow {
 public:
  enum EStyle : uint8_t { kNoContextHelp = 0, kContextHelp = 1, kNonMovable = 2 };

  // The owner is asserted, not kept.
  CModalDialog(CABCWindow* owner, EStyle style, const char* title);
  CModalDialog(CABCWindow* owner, EStyle style, int16_t resourceID);
  CModalDialog(CApplication* owner, EStyle style, const char* title);
  CModalDialog(CApplication* owner, EStyle style, int16_t resourceID);

  // Return and keypad Enter press the default button, Escape the cancel
  // button; every key then goes on as in any window.
  void HandleKeyDownUp(const CKeySpec* key) override;
  bool WantsToBeOnWindowsMenu() const override { return false; }

  // What a quit request from outside does to the dialog, active or not:
  // the cancel button acts as if pressed, unless it is disabled itself; a
  // dialog without one closes as it is.
  void Cancel();

  // Moves the default look to the button (null: no default button).
  void SetDefaultItem(CPushButtonView* button);
  void SetCancelItem(CPushButtonView* button) { fCancelButton = button; }
  CPushButtonView* GetDefaultItem() const { return fDefaultButton; }
  CPushButtonView* GetCancelItem() const { return fCancelButton; }

  // The modal loop: the menu bar is disabled and the event loop turns
  // until the dialog has been deleted (it closes itself with TryClosing;
  // the deferred close deletes it). The caller makes and primes the dialog
  // and never deletes it; results are read from where the dialog wrote
  // them. A quit request from outside cancels the dialog (Cancel), the
  // innermost of nested dialogs first, again and again until it has gone,
  // and waits for the main loop.
  static void DoModalDialog(CModalDialog* dialog);

 private:
  void Create(EStyle style, const char* title, int16_t resourceID);
  void PressButton(CPushButtonView* button);

  CPushButtonView* fDefaultButton = nullptr;
  CPushButtonView* fCancelButton = nullptr;
};

class CModelessDialog : public CABCWindow {
 public:
  enum EStyle : uint8_t { kTitledDialog = 0, kTitledContextHelpDialog = 1, kResizeableTitledDialog = 2 };

  CModelessDialog(EStyle style, const char* title);
  CModelessDialog(EStyle style, int16_t resourceID);

  EStyle GetStyle() const { return fStyle; }
  bool WantsCloseMenu() const override { return true; }

 private:
  void Create(const char* title, int16_t resourceID);

  EStyle fStyle;
};

// A window without frame or title bar.
class CNoFrameWindow : public CABCWindow {
 public:
  CNoFrameWindow();
  explicit CNoFrameWindow(int16_t resourceID);
};

// A picture centred on the main screen while the program starts. Its owner
// makes it, opens it, and deletes it directly when start-up is done; the
// deletion waits until the picture has shown for the minimum time.
class CSplashScreen : public CABCWindow {
 public:
  CSplashScreen(TBitmapID bitmapID, int32_t minimumTicks, CPalette* palette);
  ~CSplashScreen() override;

  // Shows the picture at once, without waiting for the event loop.
  void Open();
  void Close();
  void PositionSubViews() override;
  bool WantsToBeOnWindowsMenu() const override { return false; }

  TBitmapID GetBitmapID() const { return fBitmapID; }

 private:
  int32_t fOpenTick;
  int32_t fStayForMinimumTicks;
  CStaticBitmapView* fBitmapView = nullptr;
  TBitmapID fBitmapID;
};

// The standard alert icons in dialogs.
class CIconView : public CView {
 public:
  enum EIcon : uint8_t { kStopIcon = 10, kNoteIcon = 11, kWarnIcon = 12, kNoIcon = 13 };

  CIconView(CGroupView* parent, const CDialogItemInfo* item);

  // Does not invalidate: set it before the dialog is primed.
  void SetIcon(EIcon icon) { fIcon = icon; }
  EIcon GetIcon() const { return fIcon; }
  void Draw() override;

 private:
  EIcon fIcon = kNoIcon;
};

}  // namespace NSRavlin
