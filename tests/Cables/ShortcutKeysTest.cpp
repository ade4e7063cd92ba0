// The patch window's key table: which command each key runs with which
// modifiers, and the commands' effect on a stand-in window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable/ShortcutKeys/PatchViewKeys.h"
#include "support/AssertionRecorder.h"

using NSRavlin::CKeySpec;

namespace {

// Answers null for the patch and the hints, so the commands run here with nothing behind them.
// What reaches the window is logged as strings in fCalls, and their order is part of what
// KeysRunTheWindowsCommands compares.
class StandInWindow : public CPatchViewKeysABC {
 public:
  CPatch* GetPatch() const override { return nullptr; }
  CPatchBackgroundHints* GetHints(EContext context) override {
    fCalls.push_back(context == kPoly ? "hints poly" : "hints mono");
    return nullptr;
  }
  void VirtualPushShowMono() override { fCalls.push_back("mono"); }
  void VirtualPushShowPoly() override { fCalls.push_back("poly"); }
  void ForceSetup() override { fCalls.push_back("setup"); }
  std::vector<std::string> fCalls;
};

CKeySpec Key(CKeySpec::EVirtualKey key, CKeySpec::EState state, bool shift = false, bool alt = false) {
  CKeySpec spec;
  spec.fVirtualKey = key;
  spec.fState = state;
  spec.fModifiers.fMacLeftShiftKey = shift;
  spec.fModifiers.fMacAlternateKey = alt;
  return spec;
}

// The null start matters: a key without an entry then reads as nullptr in the case table, even if
// GetMethod leaves its output untouched.
CPatchViewKeysABC::TCommand Lookup(const CKeySpec& key) {
  CPatchViewKeysABC::TCommand command = nullptr;
  CPatchViewKeysABC::GetKeys().GetMethod(&key, command);
  return command;
}

using V = CPatchViewKeysABC;

// A fixed count, so adding or removing a table entry means changing this number too. An entry that
// Add refuses would also show up here as a lower size.
TEST(ShortcutKeysTest, TableHoldsEveryEntry) { EXPECT_EQ(V::GetKeys().size(), 41u); }

// Shift and alt are tried apart and together. For plus, alt alone picks the morph command, shift
// alone finds nothing, and both together find the same command as no modifier. The F8 and F12
// key-up entries match whatever modifiers are held.
TEST(ShortcutKeysTest, ModifiersChooseTheCommand) {
  struct SCase {
    CKeySpec key;
    V::TCommand expected;
  } cases[] = {
      {Key(CKeySpec::kPlus, CKeySpec::kDown), &V::KeyIncParamValue},
      {Key(CKeySpec::kPlus, CKeySpec::kRepeat, false, true), &V::KeyIncMorphDelta},
      {Key(CKeySpec::kPlus, CKeySpec::kDown, true, true), &V::KeyIncParamValue},  // both: none
      {Key(CKeySpec::kPlus, CKeySpec::kDown, true, false), nullptr},            // shift: no entry
      {Key(CKeySpec::kNumberPadMinus, CKeySpec::kDown, false, true), &V::KeyDecMorphDelta},
      {Key(CKeySpec::kArrowUp, CKeySpec::kDown, false, true), &V::KeyNavModuleUp},
      {Key(CKeySpec::kArrowUp, CKeySpec::kDown), &V::KeyNavSectionUp},
      {Key(CKeySpec::kArrowLeft, CKeySpec::kRepeat), nullptr},
      {Key(CKeySpec::kF8, CKeySpec::kDown), &V::KeyHintViewKnobAssignment},
      {Key(CKeySpec::kF8, CKeySpec::kUp, true, false), &V::KeyBringDownHintViews},  // any
      {Key(CKeySpec::kF12, CKeySpec::kUp, true, true), &V::KeyBringDownHintViews},
      {Key(CKeySpec::kSpace, CKeySpec::kDown, false, true), &V::KeyShakeCables},
      {Key(CKeySpec::kBackspace, CKeySpec::kDown), &V::KeyDeleteSelection},
      {Key(CKeySpec::kEscape, CKeySpec::kDown), &V::KeyAbortDragOperations},
      {Key(CKeySpec::kA, CKeySpec::kDown), nullptr},
  };
  for (const SCase& c : cases)
    EXPECT_TRUE(Lookup(c.key) == c.expected) << int(c.key.fVirtualKey) << " " << int(c.key.fState);
}

// Four entries go in, one stays, and the three refusals raise three assertions in total. The
// recorder must exist before the first Add to count them all.
TEST(ShortcutKeysTest, BadOrDoubleEntriesAreRefused) {
  testsupport::AssertionRecorder asserts;
  V::TKeys keys;
  keys.Add(CKeySpec::kUnknownKey, CKeySpec::kDown, CKey::kNone, &V::KeyShakeCables);
  keys.Add(CKeySpec::kA, CKeySpec::kDown, CKey::kAlt, &V::KeyShakeCables);
  keys.Add(CKeySpec::kA, CKeySpec::kDown, CKey::kNone, &V::KeyShakeCables);
  keys.Add(CKeySpec::kA, CKeySpec::kDown, CKey::kNone, &V::KeyDeleteSelection);
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_EQ(asserts.Count(), 3);
}

TEST(ShortcutKeysTest, KeysRunTheWindowsCommands) {
  StandInWindow window;
  const CKeySpec c = Key(CKeySpec::kC, CKeySpec::kDown);
  const CKeySpec p = Key(CKeySpec::kP, CKeySpec::kDown);
  // F5 alone accounts for the last three strings in the expected list, and it has to go on to the
  // set-up although both GetHints calls return null.
  const CKeySpec f5 = Key(CKeySpec::kF5, CKeySpec::kDown);
  const CKeySpec other = Key(CKeySpec::kQ, CKeySpec::kDown);
  EXPECT_TRUE(window.HandleShortcutKey(&c));
  EXPECT_TRUE(window.HandleShortcutKey(&p));
  EXPECT_TRUE(window.HandleShortcutKey(&f5));  // voice area, common area, set-up
  // A key without an entry is reported as unhandled and leaves no trace in fCalls.
  EXPECT_FALSE(window.HandleShortcutKey(&other));
  // Without a patch the patch commands do nothing.
  const CKeySpec del = Key(CKeySpec::kDelete, CKeySpec::kDown);
  // Still counts as handled: the return value tells that an entry was found, not that the command
  // had an effect.
  EXPECT_TRUE(window.HandleShortcutKey(&del));
  EXPECT_EQ(window.fCalls,
            (std::vector<std::string>{"mono", "poly", "hints poly", "hints mono", "setup"}));
}

}  // namespace
