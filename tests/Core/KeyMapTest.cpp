// Keys from Qt: physical positions by X11 key code, keys by Qt's names
// (keypad included), the characters typed (the key's own with Ctrl), and
// key event records read back as key descriptions.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "Core/Platform/QtKeyMap.h"
#include "ShellTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using K = CKeySpec;

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

struct SCodeCase {
  uint32_t fCode;
  K::EVirtualKey fKey;
};

class X11Codes : public ::testing::TestWithParam<SCodeCase> {};

// Only the key code goes in, with no layout and no text, so the result names a place on the
// keyboard.
TEST_P(X11Codes, ByPosition) { EXPECT_EQ(VirtualKeyFromX11KeyCode(GetParam().fCode), GetParam().fKey); }

// X11 key codes are the Linux input codes plus 8, so Escape, code 1 there, is 9 here, and the key
// right of Tab is 24. Zero, 255 and 1000 are codes without a key; 1000 also lies beyond one byte,
// so a lookup must check its range.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, X11Codes,
    ::testing::Values(SCodeCase{9, K::kEscape}, SCodeCase{10, K::k1}, SCodeCase{19, K::k0},
                      SCodeCase{20, K::kPlus}, SCodeCase{21, K::kSnuff1}, SCodeCase{24, K::kQ},
                      SCodeCase{33, K::kP}, SCodeCase{34, K::kSnuff3}, SCodeCase{38, K::kA},
                      SCodeCase{46, K::kL}, SCodeCase{47, K::kSnuff5}, SCodeCase{49, K::kParagraph},
                      SCodeCase{51, K::kSnuff7}, SCodeCase{52, K::kZ}, SCodeCase{58, K::kM},
                      SCodeCase{61, K::kMinus}, SCodeCase{94, K::kLessThan}, SCodeCase{65, K::kSpace},
                      SCodeCase{36, K::kReturn}, SCodeCase{104, K::kNumberPadEnter},
                      SCodeCase{84, K::kNumberPad5}, SCodeCase{91, K::kNumberPadComma},
                      SCodeCase{67, K::kF1}, SCodeCase{96, K::kF12}, SCodeCase{193, K::kF15},
                      SCodeCase{113, K::kArrowLeft}, SCodeCase{119, K::kDelete},
                      SCodeCase{108, K::kAltGraphics}, SCodeCase{0, K::kUnknownKey},
                      SCodeCase{255, K::kUnknownKey}, SCodeCase{1000, K::kUnknownKey}));

struct SQtCase {
  int fQtKey;
  bool fKeypad;
  K::EVirtualKey fKey;
};

// These cases have no key code to go by, only Qt's key and whether it came from the keypad.
class QtKeys : public ::testing::TestWithParam<SQtCase> {};

TEST_P(QtKeys, ByName) {
  const SQtCase& c = GetParam();
  // The keypad flag alone separates keys that share a Qt name: Key_5 gives k5 without it and
  // kNumberPad5 with it.
  EXPECT_EQ(VirtualKeyFromQtKey(c.fQtKey, c.fKeypad ? Qt::KeypadModifier : Qt::NoModifier), c.fKey);
}

// Qt reports Shift+Tab as Key_Backtab, which has to come out as the same physical Tab key. F35
// shows that a Qt key with no counterpart gives kUnknownKey, not a neighbouring value.
INSTANTIATE_TEST_SUITE_P(
    Names, QtKeys,
    ::testing::Values(SQtCase{Qt::Key_A, false, K::kA}, SQtCase{Qt::Key_Z, false, K::kZ},
                      SQtCase{Qt::Key_Q, false, K::kQ}, SQtCase{Qt::Key_5, false, K::k5},
                      SQtCase{Qt::Key_5, true, K::kNumberPad5}, SQtCase{Qt::Key_Enter, true, K::kNumberPadEnter},
                      SQtCase{Qt::Key_Return, false, K::kReturn}, SQtCase{Qt::Key_Tab, false, K::kTab},
                      SQtCase{Qt::Key_Backtab, false, K::kTab}, SQtCase{Qt::Key_F15, false, K::kF15},
                      SQtCase{Qt::Key_Period, false, K::kPeriod}, SQtCase{Qt::Key_Plus, true, K::kNumberPadPlus},
                      SQtCase{Qt::Key_Escape, false, K::kEscape}, SQtCase{Qt::Key_Up, false, K::kArrowUp},
                      SQtCase{Qt::Key_F35, false, K::kUnknownKey}));

// fText is UTF-8 as Qt would deliver it, while fCharacter is a single Mac Roman byte. Codes above
// 0x7F therefore need the cast to char in the cases.
struct SCharacterCase {
  int fQtKey;
  const char* fText;
  Qt::KeyboardModifiers fModifiers;
  char fCharacter;
};

class Characters : public ::testing::TestWithParam<SCharacterCase> {};

TEST_P(Characters, Typed) {
  const SCharacterCase& c = GetParam();
  EXPECT_EQ(CharacterFromQtKey(c.fQtKey, QString::fromUtf8(c.fText), c.fModifiers), c.fCharacter);
}

// Ctrl+O arrives as the control code 0x0F, which is 'O' (79) minus 64, so the text is useless
// there and the character comes from the key. Return and Enter both bring "\r" and are told apart
// by key: 0x0D and 0x03. Left has no text at all and still yields 0x1C. A result of 0 means that
// no character was typed.
INSTANTIATE_TEST_SUITE_P(
    Keys, Characters,
    ::testing::Values(SCharacterCase{Qt::Key_Q, "q", Qt::NoModifier, 'q'},
                      SCharacterCase{Qt::Key_Q, "Q", Qt::ShiftModifier, 'Q'},
                      // Ctrl is the command key: the key's own character.
                      SCharacterCase{Qt::Key_O, "\x0f", Qt::ControlModifier, 'o'},
                      SCharacterCase{Qt::Key_Period, "", Qt::ControlModifier, '.'},
                      SCharacterCase{Qt::Key_Return, "\r", Qt::NoModifier, 0x0D},
                      SCharacterCase{Qt::Key_Enter, "\r", Qt::KeypadModifier, 0x03},
                      SCharacterCase{Qt::Key_Escape, "\x1b", Qt::NoModifier, 0x1B},
                      SCharacterCase{Qt::Key_Left, "", Qt::NoModifier, 0x1C},
                      SCharacterCase{Qt::Key_Backspace, "\b", Qt::NoModifier, 0x08},
                      // Text outside ASCII in Mac Roman; none where it has no code.
                      SCharacterCase{Qt::Key_Adiaeresis, "\xc3\xa4", Qt::NoModifier, static_cast<char>(0x8A)},
                      SCharacterCase{Qt::Key_unknown, "\xe2\x82\xac", Qt::NoModifier, static_cast<char>(0xDB)},
                      SCharacterCase{Qt::Key_unknown, "\xe4\xb8\xad", Qt::NoModifier, 0},
                      SCharacterCase{Qt::Key_Shift, "", Qt::ShiftModifier, 0}));

TEST(KeyRecords, AQtKeyBecomesARecordAndARecordAKeyDescription) {
  // Ctrl makes the key's own character count instead of the text, and Shift makes that character
  // upper case: the text is "q", the record holds 'Q'.
  const EventRecord record =
      MakeKeyEventRecord(kKeyDown, Qt::Key_Q, QStringLiteral("q"), Qt::ControlModifier | Qt::ShiftModifier, 0);
  // The low 16 bits carry the virtual key in the upper byte and the character in the lower one.
  // The mask leaves out what the message may hold above them.
  EXPECT_EQ(record.message & 0xFFFF, (static_cast<uint32_t>(K::kQ) << 8) | 'Q');
  // Qt's Control becomes the Mac command bit. The comparison is exact, so a stray additional
  // modifier bit would fail too.
  EXPECT_EQ(record.modifiers, CModifierKeyStatus::kMacCommandKeyBit | CModifierKeyStatus::kMacShiftKeyBit);
  // The way back: the description is built from the record alone, so whatever the record does not
  // carry is lost.
  const CKeySpec key = MacKeySpecFromEvent(&record);
  EXPECT_EQ(key.fVirtualKey, K::kQ);
  EXPECT_EQ(key.fASCII, 'Q');
  EXPECT_EQ(key.fState, K::kDown);
  EXPECT_TRUE(key.fModifiers.IsMenuShortcutKeyDown());
  EXPECT_TRUE(key.fModifiers.IsShiftKeyDown());
  EXPECT_FALSE(key.fModifiers.IsDragCopyKeyDown());
}

TEST(KeyRecords, StatesAndUnknownCodes) {
  EventRecord record;
  // The same message serves for both states, since only the record's what field decides between
  // repeat and up.
  record.message = (static_cast<uint32_t>(K::kQ) << 8) | 'q';
  record.what = kAutoKey;
  EXPECT_EQ(MacKeySpecFromEvent(&record).fState, K::kRepeat);
  record.what = kKeyUp;
  EXPECT_EQ(MacKeySpecFromEvent(&record).fState, K::kUp);
  // The upper byte 0xF0 is no known key. The lower byte 0x71 is still a 'q', so the key must be
  // judged by its code and not by its character.
  record.message = 0xF071;
  EXPECT_EQ(MacKeySpecFromEvent(&record).fVirtualKey, K::kUnknownKey);
  // The recorder has to exist before the faulty call. It catches the one assertion, and the call
  // returns normally.
  testsupport::AssertionRecorder rec;
  record.what = kMouseDown;  // not a key event
  MacKeySpecFromEvent(&record);
  EXPECT_EQ(rec.Count(), 1);
}

TEST(KeyRecords, QtEventsThatAreNoKeyEventsHere) {
  EventRecord record;
  // A modifier pressed alone yields no record. It shows up only in the modifiers of other keys.
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_FALSE(KeyEventRecordFromQt(&shift, false, false, &record));
  // While a key is held, Qt can deliver repeated releases as well as repeated presses. Only the
  // press becomes a record, as kAutoKey; a key up for each repeat would look as if the key had
  // been let go.
  QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
  EXPECT_FALSE(KeyEventRecordFromQt(&repeatedRelease, true, false, &record));
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
  ASSERT_TRUE(KeyEventRecordFromQt(&repeat, false, false, &record));
  EXPECT_EQ(record.what, kAutoKey);
  // On X11 the physical key decides, not the layout's letter.
  QKeyEvent azerty(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 24, 0, 0, QStringLiteral("a"));
  ASSERT_TRUE(KeyEventRecordFromQt(&azerty, false, true, &record));
  EXPECT_EQ(MacKeyToVirtual(static_cast<uint16_t>(record.message)), K::kQ);
  EXPECT_EQ(static_cast<char>(record.message & 0xFF), 'a');
}

}  // namespace
