#pragma once
// Where the live mouse and modifier keys come from. CMouse::GetState,
// IsDown and IsStillDown and CModifierKeyStatus::GetCurrentStatus read the
// installed source; with none they read the window system. Tests install a
// CScriptedInput (and a clock source of CTimer), so drags, auto-repeat and
// modifier gestures run by script without a person and without waiting.
//
// Main thread only.

#include <cstdint>

#include "Core/Interface/PortUserio.h"

namespace NSRavlin {

class CInputSource {
 public:
  CInputSource() = default;
  virtual ~CInputSource() = default;
  CInputSource(const CInputSource&) = delete;
  CInputSource& operator=(const CInputSource&) = delete;

  // The mouse in screen coordinates, with its button.
  virtual CMouse::CGlobalState GetMouse() const = 0;
  virtual CModifierKeyStatus GetModifierKeys() const = 0;

  // The installed source, null for the window system.
  static CInputSource* Get();
  // Installs `source` (null: the window system) and answers the one before.
  static CInputSource* Set(CInputSource* source);
};

// A mouse and keyboard moved by a script. It is the input source while it
// lives and puts back the one before when it goes; scripts nest, the last
// made goes first.
class CScriptedInput : public CInputSource {
 public:
  CScriptedInput();
  ~CScriptedInput() override;

  CMouse::CGlobalState GetMouse() const override { return fMouse; }
  CModifierKeyStatus GetModifierKeys() const override { return fModifiers; }

  void MoveTo(int16_t x, int16_t y);
  void MoveBy(int16_t dx, int16_t dy);
  void Press() { fMouse.fDownFlag = true; }
  void Release() { fMouse.fDownFlag = false; }
  void SetModifierKeys(const CModifierKeyStatus& modifiers) { fModifiers = modifiers; }
  // The left-hand shift key; the alternate (drag-copy) key.
  void HoldShift(bool down) { fModifiers.fMacLeftShiftKey = down; }
  void HoldAlternate(bool down) { fModifiers.fMacAlternateKey = down; }

 private:
  CInputSource* fPrevious = nullptr;
  CMouse::CGlobalState fMouse;
  CModifierKeyStatus fModifiers;
};

}  // namespace NSRavlin
