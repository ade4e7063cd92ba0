#pragma once
// The keyboard floater: an on-screen piano of all 128 notes that plays the
// focused synthesizer slot through the synth model's virtual keyboard. Four
// buttons shift the visible part; Drone keeps the clicked note sounding,
// Repeat switches the last note on and off every second.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/View.h"
#include "Core/Interface/WindowToggler.h"
#include "portable/Application/ToolWindowPrefs.h"
#include "portable/File/PrefManager.h"

class CTextPushButton;
class CTextCheckButton;

// The keyboard picture, with a marker on the sounding note.
class CKeyboardBmp : public NSRavlin::CView {
 public:
  static constexpr uint32_t kBitmapID = 274;
  static constexpr int16_t kWidth = 676;
  static constexpr int16_t kHeight = 32;
  static constexpr unsigned char kNoNote = 128;

  explicit CKeyboardBmp(NSRavlin::CGroupView* parent);
  ~CKeyboardBmp() override;

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  // The pending press (a note) or release (128), once.
  bool GetRequestedChange(unsigned char& note);
  // The note under a window point; 128 where there is none.
  unsigned char GetNoteAt(int16_t x, int16_t y) const;

  unsigned char fDrawnNote = kNoNote;
  unsigned char fNote = kNoNote;

 private:
  NSRavlin::TBitmapID fBitmapID;
  unsigned char fRequestedNote = kNoNote;
  bool fChanged = false;
};

class CKeyboardFloater : public NSRavlin::CFloaterWindow,
                         public TToolWindowPrefs<&CPrefManager::SPreferenceData::fKeyboardFloaterOpen,
                                                 &CPrefManager::SPreferenceData::fKeyboardFloaterPosition> {
 public:
  static constexpr uint32_t kRepeatMS = 1000;

  CKeyboardFloater();
  ~CKeyboardFloater() override;

  void HandleChangeRequests() override;
  void SetupState() override;
  void Idle() override;
  void GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) override;
  void PositionSubViews() override;

  static NSRavlin::CGlobalRect GetDefaultPosition();
  static NSRavlin::CGlobalRect DefaultPositionOn(const NSRavlin::CGlobalRect& screen);

  void SetShift(int16_t shift);
  void SetMode(EKnobFloaterMode mode);
  void StartNote(unsigned char note);
  void StopNote();
  // Switches off a note still sounding (a drone, a repeat, a key held);
  // the floater does this as it closes.
  void ReleaseHeldNote();
  // Whether a synthesizer still has a note-off of the keyboard to send.
  static bool HasPendingNoteOff();
  bool IsNoteOn() const;
  unsigned char GetActiveNote() const;

  int16_t GetShift() const { return fShift; }
  EKnobFloaterMode GetMode() const { return fMode; }
  unsigned char GetLastNote() const { return fLastNote; }
  CKeyboardBmp& GetKeyboard() { return fKeyboard; }
  CTextPushButton& GetShiftButton(int index) const { return *fShiftButtons[index]; }
  CTextCheckButton& GetDroneButton() const { return *fDroneButton; }
  CTextCheckButton& GetRepeatButton() const { return *fRepeatButton; }

 private:
  CKeyboardBmp fKeyboard;
  int16_t fShift = 0;
  EKnobFloaterMode fMode = kKFNormal;
  // "<<", "<", ">", ">>".
  CTextPushButton* fShiftButtons[4] = {};
  CTextCheckButton* fDroneButton = nullptr;
  CTextCheckButton* fRepeatButton = nullptr;
  uint32_t fLastNoteStart = 0;
  unsigned char fLastNote = 60;
};

using CKeyboardFloaterToggler = NSRavlin::CWindowToggler<CKeyboardFloater>;
