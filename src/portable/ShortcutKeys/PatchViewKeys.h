#pragma once
// The patch window's keys: one table shared by every patch window, built
// at program start, and the commands it names. The patch window derives
// from this class and fills in what the commands need of it; a key with no
// entry goes on to the framework.

#include "portable/ShortcutKeys/ShortcutKeys.h"
#include "portable/Utility/EditorEnums.h"

class CPatch;
class CPatchBackgroundHints;
class CPatchParameterIterator;
class CPnlControl;

class CPatchViewKeysABC {
 public:
  using TCommand = void (CPatchViewKeysABC::*)();
  using TKeys = CShortcutKeys<CPatchViewKeysABC, TCommand>;
  using THintMethod = void (CPatchBackgroundHints::*)();

  virtual ~CPatchViewKeysABC() = default;

  // Runs the key's command; false when the table has none. The keys that
  // type "-", "+" and "=" count by their label, wherever they sit.
  bool HandleShortcutKey(const NSRavlin::CKeySpec* key);

  static void InitializeShortcutKeys(TKeys& keys);
  static const TKeys& GetKeys();

  // ---- what the commands need of the window
  virtual CPatch* GetPatch() const = 0;
  // The hint operations of the voice-area and the common-area canvas.
  virtual CPatchBackgroundHints* GetHints(EContext context) = 0;
  // The splitter's buttons; pressing again restores.
  virtual void VirtualPushShowMono() = 0;
  virtual void VirtualPushShowPoly() = 0;
  virtual void ForceSetup() = 0;

  // ---- the commands
  void KeyAbortDragOperations();
  void KeyDeleteSelection();
  void KeyShowMonoPart();
  void KeyShowPolyPart();
  void KeyDecMorphDelta();
  void KeyIncMorphDelta();
  void KeyNavModuleUp();
  void KeyNavModuleDown();
  void KeyNavModuleLeft();
  void KeyNavModuleRight();
  void KeyDecParamValue();
  void KeyIncParamValue();
  void KeyNavSectionUp();
  void KeyNavSectionDown();
  void KeyNavPrevParam();
  void KeyNavNextParam();
  void KeyHintViewParamValues();
  void KeyHintViewParamCtrlValues();
  void KeyHintViewParamMorphValues();
  void KeyHintViewParamMorphGroupes();
  void KeyHintViewKnobAssignment();
  void KeyHintViewMIDICtrlAssignment();
  void KeyBringDownHintViews();
  void KeyShakeCables();

  // Runs the overlay on the voice-area canvas, then the common-area one,
  // then forces a set-up pass.
  void DelegateHint(THintMethod method);

 private:
  CPnlControl* FocusedControl() const;
  void Navigate(void (CPatchParameterIterator::*step)());
};
