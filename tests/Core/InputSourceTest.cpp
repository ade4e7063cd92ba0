// The scriptable input source under the live mouse and modifier keys.

#include <gtest/gtest.h>

#include "Core/Interface/InputSource.h"

using namespace NSRavlin;

// MoveBy, Press and the key calls change the script's state at once. CMouse and CModifierKeyStatus
// read that state when asked, so no event loop has to run between a call and its check.
TEST(InputSource, ScriptDrivesMouseButtonAndKeys) {
  CScriptedInput input;
  input.MoveTo(120, -40);
  EXPECT_EQ(120, CMouse::GetState().fX);
  EXPECT_EQ(-40, CMouse::GetState().fY);
  EXPECT_FALSE(CMouse::IsDown());
  input.Press();
  EXPECT_TRUE(CMouse::IsDown());
  EXPECT_TRUE(CMouse::IsStillDown());
  EXPECT_TRUE(CMouse::GetState().fDownFlag);
  // The move is relative: 120 - 20 gives 100 and -40 + 50 gives 10.
  input.MoveBy(-20, 50);
  EXPECT_EQ(100, CMouse::GetState().fX);
  EXPECT_EQ(10, CMouse::GetState().fY);
  input.Release();
  EXPECT_FALSE(CMouse::IsStillDown());

  EXPECT_FALSE(CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown());
  input.HoldShift(true);
  input.HoldAlternate(true);
  EXPECT_TRUE(CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown());
  EXPECT_TRUE(CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown());
  input.HoldAlternate(false);
  EXPECT_FALSE(CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown());
  // SetModifierKeys replaces the whole key state. Shift was held until here and reads as released
  // afterwards, because command has only its one flag set.
  CModifierKeyStatus command;
  command.fMacLeftCommandKey = true;
  input.SetModifierKeys(command);
  EXPECT_TRUE(CModifierKeyStatus::GetCurrentStatus().IsMenuShortcutKeyDown());
  EXPECT_FALSE(CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown());
}

// Construction installs a script and the end of its scope brings back the one before, so scripts
// must end in reverse order of their creation.
TEST(InputSource, NestedScriptsRestoreTheOneBefore) {
  EXPECT_EQ(nullptr, CInputSource::Get());
  {
    CScriptedInput outer;
    outer.MoveTo(1, 1);
    {
      CScriptedInput inner;
      inner.MoveTo(2, 2);
      EXPECT_EQ(&inner, CInputSource::Get());
      EXPECT_EQ(2, CMouse::GetState().fX);
    }
    EXPECT_EQ(&outer, CInputSource::Get());
    EXPECT_EQ(1, CMouse::GetState().fX);
  }
  // Back to the window system; without a window system the mouse is idle.
  EXPECT_EQ(nullptr, CInputSource::Get());
  EXPECT_FALSE(CMouse::IsDown());
}
