/*
 * Turns a Qt key event into the event record the program reads, and such a record back into a
 * CKeySpec. KeyEventRecordFromQt drops what is no key event and passes the rest to
 * MakeKeyEventRecord, which finds the key and the character separately and packs both into the
 * record's message. MacKeySpecFromEvent later takes the same message apart, so the two must agree
 * on its layout: the virtual key above bit 7, the character in the low byte. The tables are
 * constant and nothing is remembered between events.
 */
#include "Core/Platform/QtKeyMap.h"

#include <QKeyEvent>
#include <QList>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/MacRomanTable.h"
#include "Core/Platform/QtUserio.h"
#include "Core/Foundation/Timer.h"

namespace NSRavlin {

namespace {

using K = CKeySpec;

struct SKeyPair {
  // An X11 key code in kX11Keys, a Qt::Key in the two Qt tables. Qt's names for keys without a
  // character start at 0x01000000, so 16 bits would not hold them.
  uint32_t fCode;
  CKeySpec::EVirtualKey fKey;
};

// X11 key codes of a PC keyboard (evdev code + 8), by position. Ctrl, Alt
// and the Windows keys keep their own names: what they mean as modifiers
// is the modifier bits' business.
constexpr SKeyPair kX11Keys[] = {
    {9, K::kEscape},       {10, K::k1},           {11, K::k2},           {12, K::k3},
    {13, K::k4},           {14, K::k5},           {15, K::k6},           {16, K::k7},
    {17, K::k8},           {18, K::k9},           {19, K::k0},           {20, K::kPlus},
    {21, K::kSnuff1},      {22, K::kBackspace},   {23, K::kTab},         {24, K::kQ},
    {25, K::kW},           {26, K::kE},           {27, K::kR},           {28, K::kT},
    {29, K::kY},           {30, K::kU},           {31, K::kI},           {32, K::kO},
    {33, K::kP},           {34, K::kSnuff3},      {35, K::kSnuff4},      {36, K::kReturn},
    {37, K::kControl},     {38, K::kA},           {39, K::kS},           {40, K::kD},
    {41, K::kF},           {42, K::kG},           {43, K::kH},           {44, K::kJ},
    {45, K::kK},           {46, K::kL},           {47, K::kSnuff5},      {48, K::kSnuff6},
    {49, K::kParagraph},   {50, K::kShift},       {51, K::kSnuff7},      {52, K::kZ},
    {53, K::kX},           {54, K::kC},           {55, K::kV},           {56, K::kB},
    {57, K::kN},           {58, K::kM},           {59, K::kComma},       {60, K::kPeriod},
    {61, K::kMinus},       {62, K::kShift2},      {63, K::kNumberPadMultiply},
    {64, K::kAlternate},   {65, K::kSpace},       {66, K::kCapsLock},    {67, K::kF1},
    {68, K::kF2},          {69, K::kF3},          {70, K::kF4},          {71, K::kF5},
    {72, K::kF6},          {73, K::kF7},          {74, K::kF8},          {75, K::kF9},
    {76, K::kF10},         {77, K::kWinNumberPadClear},                  {78, K::kScrollLock},
    {79, K::kNumberPad7},  {80, K::kNumberPad8},  {81, K::kNumberPad9},  {82, K::kNumberPadMinus},
    {83, K::kNumberPad4},  {84, K::kNumberPad5},  {85, K::kNumberPad6},  {86, K::kNumberPadPlus},
    {87, K::kNumberPad1},  {88, K::kNumberPad2},  {89, K::kNumberPad3},  {90, K::kNumberPad0},
    {91, K::kNumberPadComma},                     {94, K::kLessThan},    {95, K::kF11},
    {96, K::kF12},         {104, K::kNumberPadEnter},                    {105, K::kControl2},
    {106, K::kNumberPadDivide},                   {107, K::kF13},        {108, K::kAltGraphics},
    {110, K::kHome},       {111, K::kArrowUp},    {112, K::kPageUp},     {113, K::kArrowLeft},
    {114, K::kArrowRight}, {115, K::kEnd},        {116, K::kArrowDown},  {117, K::kPageDown},
    {118, K::kInsert},     {119, K::kDelete},     {125, K::kNumberPadEqual},
    {127, K::kPause},      {133, K::kWinKey1},    {134, K::kWinKey2},    {135, K::kWinAppsKey},
    {191, K::kF13},        {192, K::kF14},        {193, K::kF15},
};

// Keys Qt names, placed where a PC keyboard has them.
constexpr SKeyPair kQtKeys[] = {
    {Qt::Key_Escape, K::kEscape},       {Qt::Key_Tab, K::kTab},
    {Qt::Key_Backtab, K::kTab},         {Qt::Key_Backspace, K::kBackspace},
    {Qt::Key_Return, K::kReturn},       {Qt::Key_Enter, K::kNumberPadEnter},
    {Qt::Key_Insert, K::kInsert},       {Qt::Key_Delete, K::kDelete},
    {Qt::Key_Pause, K::kPause},         {Qt::Key_Home, K::kHome},
    {Qt::Key_End, K::kEnd},             {Qt::Key_Left, K::kArrowLeft},
    {Qt::Key_Up, K::kArrowUp},          {Qt::Key_Right, K::kArrowRight},
    {Qt::Key_Down, K::kArrowDown},      {Qt::Key_PageUp, K::kPageUp},
    {Qt::Key_PageDown, K::kPageDown},   {Qt::Key_CapsLock, K::kCapsLock},
    {Qt::Key_ScrollLock, K::kScrollLock},
    {Qt::Key_NumLock, K::kWinNumberPadClear},
    {Qt::Key_Clear, K::kWinNumberPadClear},
    {Qt::Key_Shift, K::kShift},         {Qt::Key_Control, K::kControl},
    {Qt::Key_Alt, K::kAlternate},       {Qt::Key_AltGr, K::kAltGraphics},
    {Qt::Key_Meta, K::kWinKey1},        {Qt::Key_Menu, K::kWinAppsKey},
    {Qt::Key_Space, K::kSpace},         {Qt::Key_Minus, K::kPlus},
    {Qt::Key_Underscore, K::kPlus},     {Qt::Key_Equal, K::kSnuff1},
    {Qt::Key_Plus, K::kSnuff1},         {Qt::Key_BracketLeft, K::kSnuff3},
    {Qt::Key_BraceLeft, K::kSnuff3},    {Qt::Key_BracketRight, K::kSnuff4},
    {Qt::Key_BraceRight, K::kSnuff4},   {Qt::Key_Semicolon, K::kSnuff5},
    {Qt::Key_Colon, K::kSnuff5},        {Qt::Key_Apostrophe, K::kSnuff6},
    {Qt::Key_QuoteDbl, K::kSnuff6},     {Qt::Key_QuoteLeft, K::kParagraph},
    {Qt::Key_AsciiTilde, K::kParagraph},{Qt::Key_section, K::kParagraph},
    {Qt::Key_Backslash, K::kSnuff7},    {Qt::Key_Bar, K::kSnuff7},
    {Qt::Key_Less, K::kLessThan},       {Qt::Key_Greater, K::kLessThan},
    {Qt::Key_Comma, K::kComma},         {Qt::Key_Period, K::kPeriod},
    {Qt::Key_Slash, K::kMinus},         {Qt::Key_Question, K::kMinus},
};

// Keypad keys by Qt's name (with Qt::KeypadModifier).
constexpr SKeyPair kQtKeypadKeys[] = {
    {Qt::Key_0, K::kNumberPad0},        {Qt::Key_1, K::kNumberPad1},
    {Qt::Key_2, K::kNumberPad2},        {Qt::Key_3, K::kNumberPad3},
    {Qt::Key_4, K::kNumberPad4},        {Qt::Key_5, K::kNumberPad5},
    {Qt::Key_6, K::kNumberPad6},        {Qt::Key_7, K::kNumberPad7},
    {Qt::Key_8, K::kNumberPad8},        {Qt::Key_9, K::kNumberPad9},
    {Qt::Key_Asterisk, K::kNumberPadMultiply},
    {Qt::Key_Plus, K::kNumberPadPlus},  {Qt::Key_Minus, K::kNumberPadMinus},
    {Qt::Key_Slash, K::kNumberPadDivide},
    {Qt::Key_Equal, K::kNumberPadEqual},{Qt::Key_Period, K::kNumberPadComma},
    {Qt::Key_Comma, K::kNumberPadComma},{Qt::Key_Enter, K::kNumberPadEnter},
    {Qt::Key_Delete, K::kNumberPadComma},
    {Qt::Key_Clear, K::kWinNumberPadClear},
};

// Letters and digits of the main block, in Qt's order.
constexpr CKeySpec::EVirtualKey kLetterKeys[26] = {
    K::kA, K::kB, K::kC, K::kD, K::kE, K::kF, K::kG, K::kH, K::kI, K::kJ, K::kK, K::kL, K::kM,
    K::kN, K::kO, K::kP, K::kQ, K::kR, K::kS, K::kT, K::kU, K::kV, K::kW, K::kX, K::kY, K::kZ};
// Indexed by the digit itself, so 0 comes first, unlike on the keyboard.
constexpr CKeySpec::EVirtualKey kDigitKeys[10] = {K::k0, K::k1, K::k2, K::k3, K::k4,
                                                  K::k5, K::k6, K::k7, K::k8, K::k9};
// Indexed by distance from Qt::Key_F1: F1 is entry 0, F15 entry 14. The range test in
// VirtualKeyFromQtKey must match this length.
constexpr CKeySpec::EVirtualKey kFunctionKeys[15] = {
    K::kF1, K::kF2, K::kF3, K::kF4, K::kF5, K::kF6, K::kF7, K::kF8,
    K::kF9, K::kF10, K::kF11, K::kF12, K::kF13, K::kF14, K::kF15};

// A linear search in which the first match wins, so the tables need no sorting. kUnknownKey tells
// the callers to try their next source.
template <size_t N>
CKeySpec::EVirtualKey Lookup(const SKeyPair (&table)[N], uint32_t code) {
  for (const SKeyPair& pair : table) {
    if (pair.fCode == code) return pair.fKey;
  }
  return K::kUnknownKey;
}

// The control characters the editing keys type.
char ControlCharacterOf(int qtKey) {
  // Return and the keypad's Enter stay apart here (0x0D and 0x03), while Tab and Shift+Tab type
  // the same character.
  switch (qtKey) {
    case Qt::Key_Return: return 0x0D;
    case Qt::Key_Enter: return 0x03;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Left: return 0x1C;
    case Qt::Key_Right: return 0x1D;
    case Qt::Key_Up: return 0x1E;
    case Qt::Key_Down: return 0x1F;
    case Qt::Key_Delete: return 0x7F;
    case Qt::Key_Home: return 0x01;
    case Qt::Key_End: return 0x04;
    case Qt::Key_PageUp: return 0x0B;
    case Qt::Key_PageDown: return 0x0C;
    case Qt::Key_Insert:
    case Qt::Key_Help: return 0x05;
    default: break;
  }
  // The function keys share one character; only the virtual key in the message tells F1 from F2.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15) return 0x10;
  return 0;
}

}  // namespace

// A code in no row, such as 92, gives kUnknownKey, and MakeKeyEventRecord then goes by Qt's name
// for the key.
CKeySpec::EVirtualKey VirtualKeyFromX11KeyCode(uint32_t keyCode) { return Lookup(kX11Keys, keyCode); }

CKeySpec::EVirtualKey VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Qt gives a keypad digit the same name as the one in the main block, so the modifier must be
  // looked at first: Key_5 with it is kNumberPad5, without it k5. A keypad key missing from that
  // table, such as Home, goes on to the lookups below.
  if (modifiers & Qt::KeypadModifier) {
    const CKeySpec::EVirtualKey key = Lookup(kQtKeypadKeys, static_cast<uint32_t>(qtKey));
    if (key != K::kUnknownKey) return key;
  }
  // Qt numbers the letters in a row from 'A' (0x41), so Key_C is entry 2, kC. The digits and
  // function keys below work the same way.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return kLetterKeys[qtKey - Qt::Key_A];
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kDigitKeys[qtKey - Qt::Key_0];
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15) return kFunctionKeys[qtKey - Qt::Key_F1];
  return Lookup(kQtKeys, static_cast<uint32_t>(qtKey));
}

char CharacterFromQtKey(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
  // Editing keys are settled before text and modifiers count, so Ctrl+Left still gives 0x1C. A
  // result of 0 means the key is none of these and the search goes on.
  if (const char control = ControlCharacterOf(qtKey)) return control;
  const bool command = (modifiers & Qt::ControlModifier) != 0;
  if (!command && !text.isEmpty()) {
    // Only the first character of the text counts. Taking it as UCS-4 keeps a surrogate pair in
    // one piece.
    const uint32_t codePoint = text.toUcs4().value(0);
    // Control codes and 0x7F in the text are passed over, and the key's own name decides below.
    if (codePoint >= 0x20 && codePoint != 0x7F) {
      const int code = MacRoman::CodeFor(codePoint);
      // A printable character that Mac Roman lacks ends here with 0; it does not fall back to the
      // key's name.
      return code < 0 ? 0 : static_cast<char>(code);
    }
  }
  // With the command key Qt gives a control character or nothing: the key's
  // own character is what menu shortcuts are matched by.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    // Qt names letter keys by their capitals whatever Shift does, so the case is made here: Ctrl+O
    // is 'a' + 14 = 'o', with Shift 'O'.
    const bool upper = (modifiers & Qt::ShiftModifier) != 0;
    return static_cast<char>((upper ? 'A' : 'a') + (qtKey - Qt::Key_A));
  }
  // In this range Qt's key values are the ASCII codes themselves: Key_Comma is 0x2C, ','.
  if (qtKey >= 0x20 && qtKey < 0x7F) return static_cast<char>(qtKey);
  return 0;
}

// Only KeyEventRecordFromQt asks this. MakeKeyEventRecord does not, and would make a record for
// Shift alone.
bool IsModifierOnlyQtKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
      return true;
    default:
      return false;
  }
}

EventRecord MakeKeyEventRecord(uint16_t what, int qtKey, const QString& text,
                               Qt::KeyboardModifiers modifiers, uint32_t x11KeyCode) {
  CKeySpec::EVirtualKey key = K::kUnknownKey;
  // The position on the keyboard goes before Qt's name, which follows the user's layout. The name
  // serves when there is no code or the table lacks it.
  if (x11KeyCode != 0) key = VirtualKeyFromX11KeyCode(x11KeyCode);
  if (key == K::kUnknownKey) key = VirtualKeyFromQtKey(qtKey, modifiers);
  const char character = CharacterFromQtKey(qtKey, text, modifiers);
  EventRecord record;
  record.what = what;
  // The cast to uint8_t matters where char is signed: 0x8A would otherwise widen to 0xFFFFFF8A and
  // overwrite the key's bits.
  record.message = (static_cast<uint32_t>(key) << 8) | static_cast<uint8_t>(character);
  // Time and mouse position are those of this call, not taken from the Qt event.
  record.when = CTimer::GetSystemTick();
  const CMouse::CGlobalState mouse = CMouse::GetState();
  record.where = CGlobalPoint(mouse.fX, mouse.fY);
  record.modifiers = MacModifiersFromQt(modifiers);
  return record;
}

// `record` is written only when the result is true. Without `x11` the native scan code is ignored,
// as kX11Keys fits X11 codes alone.
bool KeyEventRecordFromQt(const QKeyEvent* qtEvent, bool release, bool x11, EventRecord* record) {
  if (qtEvent == nullptr || record == nullptr) return false;
  if (IsModifierOnlyQtKey(qtEvent->key())) return false;
  // A held key repeats as presses; its releases in between are no events.
  if (release && qtEvent->isAutoRepeat()) return false;
  // A held key thus gives one kKeyDown, then a kAutoKey for each repeat, and one kKeyUp at the
  // end.
  const uint16_t what = release ? kKeyUp : (qtEvent->isAutoRepeat() ? kAutoKey : kKeyDown);
  *record = MakeKeyEventRecord(what, qtEvent->key(), qtEvent->text(), qtEvent->modifiers(),
                               x11 ? qtEvent->nativeScanCode() : 0);
  return true;
}

// Takes the key from the high byte: 0x056F gives code 5. The bound keeps a number that is no
// virtual key from being cast to the enum.
CKeySpec::EVirtualKey MacKeyToVirtual(uint16_t keyMessage) {
  const unsigned code = keyMessage >> 8;
  return code < CKeySpec::kVirtualKeyCount ? static_cast<CKeySpec::EVirtualKey>(code) : K::kUnknownKey;
}

// A null event gives a default CKeySpec after the assertion.
CKeySpec MacKeySpecFromEvent(const EventRecord* event) {
  CKeySpec spec;
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return spec;
  }
  spec.fTimestamp = CTimer::TicksToMS(static_cast<int32_t>(event->when));
  spec.fModifiers = CModifierKeyStatus(static_cast<int16_t>(event->modifiers));
  spec.fMacModifiers = event->modifiers;
  // The low 16 bits hold key and character together. This must be set before the next line, which
  // reads the key from it.
  spec.fMacMessage = static_cast<uint16_t>(event->message & 0xFFFF);
  spec.fVirtualKey = MacKeyToVirtual(spec.fMacMessage);
  spec.fASCII = static_cast<char>(event->message & 0xFF);
  switch (event->what) {
    case kKeyDown: spec.fState = CKeySpec::kDown; break;
    case kAutoKey: spec.fState = CKeySpec::kRepeat; break;
    case kKeyUp: spec.fState = CKeySpec::kUp; break;
    // The state keeps its default here, though the other fields are already filled in.
    default: _Assert(__FILE__, __LINE__); break;  // not a key event
  }
  return spec;
}

}  // namespace NSRavlin
