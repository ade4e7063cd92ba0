#pragma once
// Panel items: views at fixed pixel places on a module panel. CPnlControl
// binds an item to one parameter of its container and holds the two input
// engines the controls share: click-drag (travel from the grab point) and
// up/down with auto-repeat. Only one gesture runs in the whole program, so
// its state lives in class statics.

#include <cstdint>
#include <string>

#include "Core/Interface/View.h"
#include "portable/Panel/ContainerInterfaces.h"
#include "portable/Panel/SuperViewCast.h"
#include "portable/Utility/Pixel.h"

class CPanelItem : public NSRavlin::CGroupView {
 public:
  // (x, y) is the item's top-left corner from the panel's top-left corner.
  CPanelItem(NSRavlin::CGroupView* parent, int x, int y);
  ~CPanelItem() override;

  void Click(const NSRavlin::CClickSpec& click) override;

  // Both answer whether the click was taken.
  virtual bool OnClick(short x, short y);
  virtual bool OnSecondClick(short x, short y);
  // Ends the item's mouse capture when it holds it.
  virtual void ReleaseAllDragOperations();

  void GetItemCenter(TPixel& center) const;
};

class CPnlControl : public CPanelItem {
 public:
  enum ELockMode : uint8_t { kNoLock = 0, kValue = 1, kMorph = 2 };
  enum EUpDownDirection : uint8_t { kNoUpDown = 0, kUp = 1, kDown = 2 };
  enum EClickDragDirection : uint8_t { kHorizontal = 0, kVertical = 1 };

  static constexpr int32_t kLongTimeout = 400;
  static constexpr int32_t kShortTimeout = 70;

  // Registers with the container as its next control.
  CPnlControl(NSRavlin::CGroupView* parent, int x, int y);
  ~CPnlControl() override;

  void MouseEntered() override;
  void MouseExited() override;
  void SetMouseCursor() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void ReleaseAllDragOperations() override;

  virtual void SetMaxVal(TParamValue maxVal) { fMaxVal = maxVal; }
  virtual void GraphicResponceOnInc() {}
  virtual void GraphicResponceOnDec() {}
  virtual void Enable(bool enable) { fIsEnabled = enable; }

  CControlContainerInterface* GetContainer() const;
  CParamSpec GetParamSpec() const;
  void GetParamName(std::string& name) const;
  void GetModuleName(std::string& name) const;

  void ReqIncParamValue();
  void ReqDecParamValue();
  void ReqIncMorphDelta();
  void ReqDecMorphDelta();

  // The click-drag engine.
  void ClickDragOnClickHandler(short x, short y);
  void ClickDragOnSecondClickHandler(short x, short y);
  void ClickDragIdleHandler(EClickDragDirection direction);
  void ClickDragReleaseHandler();

  // The up/down engine.
  void UpDownOnClickHandler(EUpDownDirection direction);
  void UpDownOnSecondClickHandler(EUpDownDirection direction);
  void UpDownIdleHandler();
  void UpDownReleaseHandler();
  void UpDownExecute(EUpDownDirection direction, ELockMode lock);

  TParamValue fVal = 0;
  TParamValue fMaxVal = 0;
  bool fIsEnabled = true;

  static TPixel gGrabPos;
  static TParamValue gReqValue;
  static signed char gReqMrpDelta;
  static ELockMode gLockMode;
  static EUpDownDirection gUpDownDirection;
  static int32_t gUpDownNextStep;

 protected:
  // Takes the capture and chooses what the gesture changes; false when the
  // capture failed.
  bool BeginGesture(bool morphOnly);
  // The morph delta `delta` kept so that value + delta stays in 0..max.
  signed char ClampDelta(int delta) const;

 private:
  TSuperViewCast<CControlContainerInterface> fContainer;
};

// Clock times of the signed 32-bit ms clock, compared by difference so the
// wrap does not matter.
inline bool IsTimeAfter(int32_t now, int32_t then) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then)) > 0;
}
inline int32_t TimePlus(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}
