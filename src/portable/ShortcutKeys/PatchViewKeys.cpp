/*
 * Turns key events into commands on the patch view. HandleShortcutKey rewrites the event so that
 * plus and minus go by their label, looks up key, state and modifier in one shared table, and
 * calls the member function found there. The commands fetch their target anew at each key press:
 * the patch, the control of the focused parameter, or the hint views of the poly and mono
 * contexts. Those that need a patch or a focus do nothing without one.
 */
#include "portable/ShortcutKeys/PatchViewKeys.h"

#include "portable/Cables/PatchBackgroundHints.h"
#include "portable/Panel/PanelItem.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchParameterIterator.h"

using K = NSRavlin::CKeySpec;
using V = CPatchViewKeysABC;

// Adds one entry for each combination of key, state and modifier that runs a command. A key
// missing here is not handled, and HandleShortcutKey then returns false.
void CPatchViewKeysABC::InitializeShortcutKeys(TKeys& keys) {
  struct SEntry {
    K::EVirtualKey key;
    K::EState state;
    CKey::EModifier modifier;
    TCommand command;
  };
  // Value and morph keys have both a down and a repeat row, so holding them keeps stepping; the
  // other commands run once per press. Plus and minus change the value when plain and the morph
  // delta with command. The release rows of the hint keys take any modifier, so a hint also comes
  // down when a modifier was pressed while the key was held.
  static const SEntry kTable[] = {
      {K::kEscape, K::kDown, CKey::kNone, &V::KeyAbortDragOperations},
      {K::kNumberPadDelete, K::kDown, CKey::kNone, &V::KeyDeleteSelection},
      {K::kDelete, K::kDown, CKey::kNone, &V::KeyDeleteSelection},
      {K::kBackspace, K::kDown, CKey::kNone, &V::KeyDeleteSelection},
      {K::kC, K::kDown, CKey::kNone, &V::KeyShowMonoPart},
      {K::kP, K::kDown, CKey::kNone, &V::KeyShowPolyPart},
      {K::kMinus, K::kDown, CKey::kCommand, &V::KeyDecMorphDelta},
      {K::kMinus, K::kRepeat, CKey::kCommand, &V::KeyDecMorphDelta},
      {K::kNumberPadMinus, K::kDown, CKey::kCommand, &V::KeyDecMorphDelta},
      {K::kNumberPadMinus, K::kRepeat, CKey::kCommand, &V::KeyDecMorphDelta},
      {K::kPlus, K::kDown, CKey::kCommand, &V::KeyIncMorphDelta},
      {K::kPlus, K::kRepeat, CKey::kCommand, &V::KeyIncMorphDelta},
      {K::kNumberPadPlus, K::kDown, CKey::kCommand, &V::KeyIncMorphDelta},
      {K::kNumberPadPlus, K::kRepeat, CKey::kCommand, &V::KeyIncMorphDelta},
      {K::kArrowUp, K::kDown, CKey::kCommand, &V::KeyNavModuleUp},
      {K::kArrowDown, K::kDown, CKey::kCommand, &V::KeyNavModuleDown},
      {K::kArrowLeft, K::kDown, CKey::kCommand, &V::KeyNavModuleLeft},
      {K::kArrowRight, K::kDown, CKey::kCommand, &V::KeyNavModuleRight},
      {K::kMinus, K::kDown, CKey::kNone, &V::KeyDecParamValue},
      {K::kMinus, K::kRepeat, CKey::kNone, &V::KeyDecParamValue},
      {K::kNumberPadMinus, K::kDown, CKey::kNone, &V::KeyDecParamValue},
      {K::kNumberPadMinus, K::kRepeat, CKey::kNone, &V::KeyDecParamValue},
      {K::kPlus, K::kDown, CKey::kNone, &V::KeyIncParamValue},
      {K::kPlus, K::kRepeat, CKey::kNone, &V::KeyIncParamValue},
      {K::kNumberPadPlus, K::kDown, CKey::kNone, &V::KeyIncParamValue},
      {K::kNumberPadPlus, K::kRepeat, CKey::kNone, &V::KeyIncParamValue},
      {K::kArrowUp, K::kDown, CKey::kNone, &V::KeyNavSectionUp},
      {K::kArrowDown, K::kDown, CKey::kNone, &V::KeyNavSectionDown},
      {K::kArrowLeft, K::kDown, CKey::kNone, &V::KeyNavPrevParam},
      {K::kArrowRight, K::kDown, CKey::kNone, &V::KeyNavNextParam},
      {K::kF5, K::kDown, CKey::kNone, &V::KeyHintViewParamValues},
      {K::kF7, K::kDown, CKey::kNone, &V::KeyHintViewParamMorphGroupes},
      {K::kF8, K::kDown, CKey::kNone, &V::KeyHintViewKnobAssignment},
      {K::kF9, K::kDown, CKey::kNone, &V::KeyHintViewMIDICtrlAssignment},
      {K::kF12, K::kDown, CKey::kNone, &V::KeyHintViewParamCtrlValues},
      {K::kF5, K::kUp, CKey::kAny, &V::KeyBringDownHintViews},
      {K::kF7, K::kUp, CKey::kAny, &V::KeyBringDownHintViews},
      {K::kF8, K::kUp, CKey::kAny, &V::KeyBringDownHintViews},
      {K::kF9, K::kUp, CKey::kAny, &V::KeyBringDownHintViews},
      {K::kF12, K::kUp, CKey::kAny, &V::KeyBringDownHintViews},
      {K::kSpace, K::kDown, CKey::kCommand, &V::KeyShakeCables},
  };
  for (const SEntry& e : kTable) keys.Add(e.key, e.state, e.modifier, e.command);
}

const CPatchViewKeysABC::TKeys& CPatchViewKeysABC::GetKeys() {
  // Built on the first call and kept. The entries are member pointers that name no object, so one
  // table serves every view.
  static const TKeys keys = [] {
    TKeys table;
    InitializeShortcutKeys(table);
    return table;
  }();
  return keys;
}

namespace {

// The value keys of the main block go by what their label says, not by
// where they sit: the key that types "-" lowers, the one that types "+"
// or "=" raises, on every layout. A shift that was needed to type the
// label is no modifier. Another character on one of those keys (the "/"
// beside the period on some layouts) runs nothing.
K ByLabel(const K& key) {
  // Relies on the key codes of the main block lying below kNumberPadEqual. Number pad keys fail
  // this test and pass through unchanged to their own rows, as does a key that carries no
  // character.
  const bool mainBlock = key.IsPrinting() && key.fVirtualKey < K::kNumberPadEqual;
  if (!mainBlock || key.fASCII == 0) return key;
  K labelled = key;
  if (key.fASCII == '-' || key.fASCII == '+' || key.fASCII == '=') {
    labelled.fVirtualKey = key.fASCII == '-' ? K::kMinus : K::kPlus;
    // Only the shift flags are cleared. A plus typed with shift thus matches the plain kPlus row
    // and raises the value; if command is held too, that flag stays and the morph row is chosen.
    labelled.fModifiers.fMacLeftShiftKey = labelled.fModifiers.fMacRightShiftKey = false;
  } else if (key.fVirtualKey == K::kMinus || key.fVirtualKey == K::kPlus) {
    // No table row uses kUnknownKey, so the lookup fails. Without this, a key with the code kMinus
    // that types "/" would lower the value.
    labelled.fVirtualKey = K::kUnknownKey;
  }
  return labelled;
}

}  // namespace

// True means a row matched and its command was called, even if that command found no patch or
// focus to work on. A null key or one without a row gives false.
bool CPatchViewKeysABC::HandleShortcutKey(const NSRavlin::CKeySpec* key) {
  if (key == nullptr) return false;
  // The lookup uses a relabelled copy; the caller's event is left as it came.
  const K labelled = ByLabel(*key);
  TCommand command = nullptr;
  if (!GetKeys().GetMethod(&labelled, command)) return false;
  (this->*command)();
  return true;
}

// ---------------------------------------------------------------- commands

CPnlControl* CPatchViewKeysABC::FocusedControl() const {
  CPatch* patch = GetPatch();
  if (!patch || !patch->HasFocusedParam()) return nullptr;
  CPatchParameterIterator it(patch, patch->GetFocus());
  return *it;
}

// Shared body of the eight navigation keys, which differ only in the iterator step they pass in.
// The walk starts from the focused parameter, so without a focus the keys do nothing.
void CPatchViewKeysABC::Navigate(void (CPatchParameterIterator::*step)()) {
  CPatch* patch = GetPatch();
  if (!patch || !patch->HasFocusedParam()) return;
  CPatchParameterIterator it(patch, patch->GetFocus());
  (it.*step)();
  // A step that runs off the end leaves the focus where it was.
  if (!it.IsAtEnd()) patch->InternalSetFocus(it.GetParamSpec());
}

void CPatchViewKeysABC::KeyAbortDragOperations() {
  if (CPatch* patch = GetPatch()) patch->AbortUserActions();
}
void CPatchViewKeysABC::KeyDeleteSelection() {
  if (CPatch* patch = GetPatch()) patch->InternalDeleteSelection();
}
void CPatchViewKeysABC::KeyShowMonoPart() { VirtualPushShowMono(); }
void CPatchViewKeysABC::KeyShowPolyPart() { VirtualPushShowPoly(); }
// This and the next three commands act on the focused control, not on the selection. A held key
// calls them again through its repeat row, and the control is looked up anew each time.
void CPatchViewKeysABC::KeyDecMorphDelta() {
  if (CPnlControl* control = FocusedControl()) control->ReqDecMorphDelta();
}
void CPatchViewKeysABC::KeyIncMorphDelta() {
  if (CPnlControl* control = FocusedControl()) control->ReqIncMorphDelta();
}
void CPatchViewKeysABC::KeyDecParamValue() {
  if (CPnlControl* control = FocusedControl()) control->ReqDecParamValue();
}
void CPatchViewKeysABC::KeyIncParamValue() {
  if (CPnlControl* control = FocusedControl()) control->ReqIncParamValue();
}
// Command with an arrow moves by module; the plain arrows further down move by section or
// parameter.
void CPatchViewKeysABC::KeyNavModuleUp() { Navigate(&CPatchParameterIterator::NavModuleUp); }
void CPatchViewKeysABC::KeyNavModuleDown() { Navigate(&CPatchParameterIterator::NavModuleDown); }
void CPatchViewKeysABC::KeyNavModuleLeft() { Navigate(&CPatchParameterIterator::NavModuleLeft); }
void CPatchViewKeysABC::KeyNavModuleRight() { Navigate(&CPatchParameterIterator::NavModuleRight); }
void CPatchViewKeysABC::KeyNavSectionUp() { Navigate(&CPatchParameterIterator::NavSectionUp); }
void CPatchViewKeysABC::KeyNavSectionDown() { Navigate(&CPatchParameterIterator::NavSectionDown); }
void CPatchViewKeysABC::KeyNavPrevParam() { Navigate(&CPatchParameterIterator::NavPrevParam); }
void CPatchViewKeysABC::KeyNavNextParam() { Navigate(&CPatchParameterIterator::NavNextParam); }

// The hint commands differ only in the method they pass to DelegateHint. Each is run when its
// function key goes down and is undone by KeyBringDownHintViews when the key comes up.
void CPatchViewKeysABC::KeyHintViewParamValues() {
  DelegateHint(&CPatchBackgroundHints::HintViewParamValues);
}
void CPatchViewKeysABC::KeyHintViewParamCtrlValues() {
  DelegateHint(&CPatchBackgroundHints::HintViewParamControllerValue);
}
void CPatchViewKeysABC::KeyHintViewParamMorphValues() {
  DelegateHint(&CPatchBackgroundHints::HintViewParamMorphValues);
}
void CPatchViewKeysABC::KeyHintViewParamMorphGroupes() {
  DelegateHint(&CPatchBackgroundHints::HintViewParamMorphGroupes);
}
void CPatchViewKeysABC::KeyHintViewKnobAssignment() {
  DelegateHint(&CPatchBackgroundHints::HintViewKnobAssignment);
}
void CPatchViewKeysABC::KeyHintViewMIDICtrlAssignment() {
  DelegateHint(&CPatchBackgroundHints::HintViewMIDICtrlAssignment);
}
// All five hint keys share this on release. It is not told which key came up, so with two of them
// held, releasing either one calls it.
void CPatchViewKeysABC::KeyBringDownHintViews() {
  DelegateHint(&CPatchBackgroundHints::BringDownHintViews);
}
void CPatchViewKeysABC::KeyShakeCables() {
  if (CPatch* patch = GetPatch()) patch->ShakeCables();
}

// Calls the method on the hints of both contexts, skipping one that has none.
void CPatchViewKeysABC::DelegateHint(THintMethod method) {
  for (EContext context : {kPoly, kMono})
    if (CPatchBackgroundHints* hints = GetHints(context)) (hints->*method)();
  // Runs once, after both contexts have been changed, and also when neither had hints.
  ForceSetup();
}
