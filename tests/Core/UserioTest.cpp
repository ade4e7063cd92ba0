/*
 * Checks keyboard, click and cursor behaviour by feeding in known values and comparing the
 * answers. The key and click tests build their objects from raw modifier bits, enum values or an
 * event record, so they run without a Qt application. The mouse tests share a fixture that makes
 * sure one application exists and puts the arrow back around each test, because the shown cursor,
 * the cursor loader and the beep observer are process-wide state. They change the cursor through
 * static calls and read the result from Qt's override cursor. The last test sends Qt events itself
 * and marks the turns between them by hand.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <memory>

#include "Core/Interface/EventQueue.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Platform/QtCursor.h"
#include "Core/Platform/QtUserio.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

// One bit answers both the left and the right question for shift, command and control, so the two
// sides can't be told apart. The rows set the bits singly, in one pair and all together: 0x0300 is
// 0x0200 plus 0x0100, so shift and command are both down.
TEST(ModifierKeyStatusTest, FromPlatformBits) {
  struct Case {
    uint16_t bits;
    bool shift, command, control, alternate, capsLock;
  } cases[] = {
      {0x0000, false, false, false, false, false}, {0x0100, false, true, false, false, false},
      {0x0200, true, false, false, false, false},  {0x0300, true, true, false, false, false},
      {0x0400, false, false, false, false, true},  {0x0800, false, false, false, true, false},
      {0x1000, false, false, true, false, false},  {0x1F00, true, true, true, true, true},
      {0x00FF, false, false, false, false, false},  // the button and activation bits are not keys
  };
  for (const auto& c : cases) {
    CModifierKeyStatus status(static_cast<int16_t>(c.bits));
    EXPECT_EQ(status.IsShiftKeyDown(), c.shift) << std::hex << c.bits;
    EXPECT_EQ(status.MacIsLeftShiftKeyDown(), c.shift) << std::hex << c.bits;
    EXPECT_EQ(status.MacIsRightShiftKeyDown(), c.shift) << std::hex << c.bits;
    EXPECT_EQ(status.IsMenuShortcutKeyDown(), c.command) << std::hex << c.bits;
    EXPECT_EQ(status.MacIsLeftCommandKeyDown(), c.command) << std::hex << c.bits;
    EXPECT_EQ(status.MacIsRightCommandKeyDown(), c.command) << std::hex << c.bits;
    EXPECT_EQ(status.MacIsLeftControlKeyDown(), c.control) << std::hex << c.bits;
    EXPECT_EQ(status.MacIsRightControlKeyDown(), c.control) << std::hex << c.bits;
    EXPECT_EQ(status.IsAlternateKeyDown(), c.alternate) << std::hex << c.bits;
    // The drag-copy question reads the same bit as the alternate key, 0x0800.
    EXPECT_EQ(status.IsDragCopyKeyDown(), c.alternate) << std::hex << c.bits;
    EXPECT_EQ(status.IsCapsLockKeyDown(), c.capsLock) << std::hex << c.bits;
    // No row sets this key, not even 0x1F00 with the five known bits on.
    EXPECT_FALSE(status.MacIsAltGraphicsKeyDown()) << std::hex << c.bits;
  }
  CModifierKeyStatus none;
  EXPECT_FALSE(none.IsShiftKeyDown() || none.MacIsCommandKeyDown() || none.MacIsControlKeyDown() ||
               none.IsAlternateKeyDown() || none.IsCapsLockKeyDown());
}

// Qt's Control becomes the command bit and Qt's Meta the control bit, so the two must not be
// mapped by name. A modifier with no counterpart, such as the keypad one, adds nothing, and
// combined modifiers are or-ed: 0x0200 | 0x0100 gives 0x0300.
TEST(ModifierKeyStatusTest, QtModifiersBecomePlatformBits) {
  struct Case {
    Qt::KeyboardModifiers qt;
    uint16_t bits;
  } cases[] = {
      {Qt::NoModifier, 0},
      {Qt::ShiftModifier, CModifierKeyStatus::kMacShiftKeyBit},
      {Qt::ControlModifier, CModifierKeyStatus::kMacCommandKeyBit},
      {Qt::AltModifier, CModifierKeyStatus::kMacOptionKeyBit},
      {Qt::MetaModifier, CModifierKeyStatus::kMacControlKeyBit},
      {Qt::ShiftModifier | Qt::ControlModifier, 0x0300},
      {Qt::KeypadModifier, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MacModifiersFromQt(c.qt), c.bits) << c.qt.toInt();
}

// The numbers are sampled along the enumeration, so a key inserted or removed shifts the later
// values and fails here. For example, k1 at 20 and k0 at 29 leave exactly eight values between
// them.
TEST(KeySpecTest, EnumerationFollowsTheKeyboardRows) {
  struct Case {
    CKeySpec::EVirtualKey key;
    int value;
  } cases[] = {
      {CKeySpec::kUnknownKey, 0},
      {CKeySpec::kF9, 10},
      {CKeySpec::kParagraph, 19},
      {CKeySpec::k1, 20},
      {CKeySpec::k0, 29},
      {CKeySpec::kQ, 34},
      {CKeySpec::kReturn, 46},
      {CKeySpec::kA, 48},
      {CKeySpec::kShift, 60},
      {CKeySpec::kLessThan, 61},
      {CKeySpec::kPeriod, 70},
      {CKeySpec::kSpace, 77},
      {CKeySpec::kWinKey2, 80},
      {CKeySpec::kArrowUp, 89},
      {CKeySpec::kArrowRight, 92},
      {CKeySpec::kNumberPadMinus, 100},
      {CKeySpec::kNumberPadComma, 109},
      {CKeySpec::kWinNumberPadClear, 111},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.key), c.value);
  // The count is one past the last key, 111, which lets a loop from 0 to below the count visit
  // every value.
  EXPECT_EQ(CKeySpec::kVirtualKeyCount, 112);
  EXPECT_EQ(sizeof(CKeySpec::EVirtualKey), 1u);
}

// A default key is already in the down state, so the state alone doesn't tell an empty key from a
// pressed one; the unknown virtual key does.
TEST(KeySpecTest, DefaultKey) {
  CKeySpec key;
  EXPECT_EQ(key.fVirtualKey, CKeySpec::kUnknownKey);
  EXPECT_EQ(key.fState, CKeySpec::kDown);
  EXPECT_EQ(key.fTimestamp, 0);
  EXPECT_EQ(key.fASCII, 0);
  EXPECT_EQ(key.fMacMessage, 0);
  EXPECT_EQ(key.fMacModifiers, 0);
  EXPECT_FALSE(key.fModifiers.IsShiftKeyDown());
  EXPECT_FALSE(key.IsPrinting());
}

TEST(KeySpecTest, PrintingKeys) {
  struct Case {
    CKeySpec::EVirtualKey key;
    bool printing;
  } cases[] = {
      {CKeySpec::kA, true},
      {CKeySpec::kSpace, true},
      {CKeySpec::kNumberPad5, true},
      {CKeySpec::kParagraph, true},
      {CKeySpec::kSnuff1, true},
      {CKeySpec::kSnuff7, true},
      {CKeySpec::kLessThan, true},
      {CKeySpec::kMinus, true},
      {CKeySpec::kNumberPadEqual, true},
      {CKeySpec::kNumberPadComma, true},
      {CKeySpec::kReturn, false},
      {CKeySpec::kTab, false},
      {CKeySpec::kNumberPadEnter, false},
      {CKeySpec::kShift, false},
      {CKeySpec::kShift2, false},
      {CKeySpec::kBackspace, false},
      {CKeySpec::kCapsLock, false},
      {CKeySpec::kNumberPadDelete, false},
      {CKeySpec::kPause, false},
      {CKeySpec::kWinNumberPadClear, false},
  };
  for (const auto& c : cases) {
    CKeySpec key;
    key.fVirtualKey = c.key;
    EXPECT_EQ(key.IsPrinting(), c.printing) << static_cast<int>(c.key);
  }

  // The table above samples only twenty keys. Counting over the whole range also catches a change
  // to a key it leaves out: 65 of the 112 values print.
  int count = 0;
  for (int value = 0; value < CKeySpec::kVirtualKeyCount; ++value) {
    CKeySpec key;
    key.fVirtualKey = static_cast<CKeySpec::EVirtualKey>(value);
    if (key.IsPrinting()) ++count;
  }
  EXPECT_EQ(count, 65);
}

// The answer comes from the character, the state and the command bit; the virtual key stays
// unknown throughout. A repeat counts as going down, and an extra shift doesn't matter, as 0x0300
// still contains the command bit 0x0100.
TEST(KeySpecTest, UserStopKeyIsCommandPeriodGoingDown) {
  struct Case {
    CKeySpec::EState state;
    uint16_t modifiers;
    char ascii;
    bool stop;
  } cases[] = {
      {CKeySpec::kDown, 0x0100, '.', true},  {CKeySpec::kRepeat, 0x0100, '.', true},
      {CKeySpec::kUp, 0x0100, '.', false},   {CKeySpec::kDown, 0x0000, '.', false},
      {CKeySpec::kDown, 0x0200, '.', false}, {CKeySpec::kDown, 0x0100, ',', false},
      {CKeySpec::kDown, 0x0300, '.', true},
  };
  for (const auto& c : cases) {
    CKeySpec key;
    key.fState = c.state;
    key.fModifiers = CModifierKeyStatus(static_cast<int16_t>(c.modifiers));
    key.fASCII = c.ascii;
    EXPECT_EQ(key.IsUserStopKey(), c.stop)
        << int(c.state) << " " << std::hex << c.modifiers << " " << c.ascii;
  }
}

TEST(KeySpecTest, BuiltFromAKeyEventRecord) {
  struct Case {
    uint16_t what;
    CKeySpec::EState state;
  } cases[] = {{kKeyDown, CKeySpec::kDown}, {kAutoKey, CKeySpec::kRepeat}, {kKeyUp, CKeySpec::kUp}};
  for (const auto& c : cases) {
    EventRecord record;
    record.what = c.what;
    // With kQ at 34 (0x22) and 'q' at 0x71 the message is 0xABCD2271. The key must keep 0x2271 and
    // take the virtual key from its high byte and the character from its low byte.
    record.message = 0xABCD0000u | (uint32_t{CKeySpec::kQ} << 8) | 'q';  // only the low 16 bits count
    record.when = 60;                                                     // one second in ticks
    record.modifiers = 0x0300;
    const CKeySpec key(&record);
    EXPECT_EQ(key.fState, c.state) << c.what;
    EXPECT_EQ(key.fVirtualKey, CKeySpec::kQ) << c.what;
    EXPECT_EQ(key.fASCII, 'q') << c.what;
    EXPECT_EQ(key.fMacMessage, (uint32_t{CKeySpec::kQ} << 8) | 'q') << c.what;
    EXPECT_EQ(key.fMacModifiers, 0x0300) << c.what;
    // Ticks run at sixty a second and the key's time is in milliseconds, so 60 ticks become 1000.
    EXPECT_EQ(key.fTimestamp, 1000) << c.what;
    EXPECT_TRUE(key.fModifiers.IsMenuShortcutKeyDown() && key.fModifiers.IsShiftKeyDown()) << c.what;
  }

  EventRecord mouse;
  mouse.what = kMouseDown;
  // The recorder has to exist before the key is built, or the assertion raised by the constructor
  // would not be counted.
  testsupport::AssertionRecorder rec;
  const CKeySpec notAKey(&mouse);
  EXPECT_EQ(rec.Count(), 1);
  // A record that isn't a key event raises one assertion and leaves the state at its default,
  // down.
  EXPECT_EQ(notAKey.fState, CKeySpec::kDown);
}

TEST(ClickSpecTest, ClickAndDoubleClick) {
  CModifierKeyStatus shift(static_cast<int16_t>(0x0200));
  // The negative y checks that coordinates keep their sign on the way through the object.
  CClickSpec click(CClickSpec::kClick, 12, -3, 123456, shift);
  CClickSpec twice(CClickSpec::kDoubleClick, 1, 2, 7, CModifierKeyStatus());
  EXPECT_TRUE(click.IsClick());
  EXPECT_FALSE(click.IsDoubleClick());
  EXPECT_TRUE(twice.IsDoubleClick());
  EXPECT_FALSE(twice.IsClick());
  // The two kinds are told apart by fixed numbers, so reordering their enumeration fails here even
  // if the questions above still agree.
  EXPECT_EQ(static_cast<int>(CClickSpec::kClick), 44);
  EXPECT_EQ(static_cast<int>(CClickSpec::kDoubleClick), 45);

  EXPECT_EQ(click.GetX(), 12);
  EXPECT_EQ(click.GetY(), -3);
  CLocalPoint expected(12, -3);
  CLocalPoint point = click.GetPoint();
  EXPECT_TRUE(point.IsEqual(&expected));
  EXPECT_EQ(click.GetMS(), 123456);
  EXPECT_TRUE(click.GetModifierKeys().IsShiftKeyDown());

  // A drop carries the same place, time and modifiers as a click; 0x0800 is the bit that asks for
  // a copy.
  CDropSpec drop(5, 6, 99, CModifierKeyStatus(static_cast<int16_t>(0x0800)));
  EXPECT_EQ(drop.GetX(), 5);
  EXPECT_EQ(drop.GetY(), 6);
  EXPECT_EQ(drop.GetMS(), 99);
  EXPECT_TRUE(drop.GetModifierKeys().IsDragCopyKeyDown());
}

// The cursor tests run with a Qt application on the offscreen platform and
// read back the cursor Qt would show.
class MouseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An application that already exists is used as it is. The fixture's pointer then stays null,
    // and the teardown deletes nothing it did not create.
    if (QGuiApplication::instance()) return;
    // The platform is chosen while the application is constructed, so the variable must be set
    // before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to argc and the argv pointers for the life of the application, so these
    // must outlive this function.
    static int argc = 1;
    static char name[] = "UserioTest";
    static char* argv[] = {name, nullptr};
    gApplication = new QGuiApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete gApplication;
    gApplication = nullptr;
  }
  void SetUp() override { CMouse::SetArrowShape(); }
  // The arrow takes any override cursor off Qt's stack, and clearing the loader keeps one test's
  // cursors out of the next, which the test without a loader depends on.
  void TearDown() override {
    CMouse::SetArrowShape();
    CMouse::SetUserCursorLoader(nullptr);
  }

  // With no override cursor the arrow counts as shown. This can't tell an empty stack from an
  // arrow pushed onto it, so tests that care look at the override cursor directly.
  static Qt::CursorShape Shown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
  }

  static QGuiApplication* gApplication;
};

QGuiApplication* MouseTest::gApplication = nullptr;

namespace {

// Cursor 133 exists, every other id does not.
const CCursor* LoadCursor(int16_t id) {
  // Built on the first call, by which time the application exists, as QCursor needs one. Later
  // calls return the same object, which is never deleted.
  static const CCursor* cursor133 =
      new CCursor(std::make_unique<CCursor::CMacCursor>(CCursor::CMacCursor{QCursor(Qt::CrossCursor)}));
  return id == 133 ? cursor133 : nullptr;
}

int gBeeps = 0;
void CountBeep() { ++gBeeps; }

}  // namespace

// Busy cursors nest: the end of the inner watcher must leave the wait cursor up, and only the end
// of the outer one brings back the arrow.
TEST_F(MouseTest, NestedWatchersKeepTheBusyCursor) {
  EXPECT_EQ(Shown(), Qt::ArrowCursor);
  {
    CMouseWatcher outer;
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    {
      CMouseWatcher inner;
      EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(Shown(), Qt::WaitCursor);
  }
  EXPECT_EQ(Shown(), Qt::ArrowCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // nothing of ours left on Qt's stack
}

TEST_F(MouseTest, UserShapeShowsAgainAfterTheArrow) {
  CMouse::SetUserCursorLoader(&LoadCursor);
  CMouse::SetUserShape(133);
  EXPECT_EQ(Shown(), Qt::CrossCursor);
  CMouse::SetArrowShape();
  EXPECT_EQ(Shown(), Qt::ArrowCursor);
  // Choosing the same id again after the arrow must show it again; remembering only the last id
  // and skipping repeats would leave the arrow up.
  CMouse::SetUserShape(133);
  EXPECT_EQ(Shown(), Qt::CrossCursor);

  // A missing cursor changes nothing.
  CMouse::SetUserShape(134);
  EXPECT_EQ(Shown(), Qt::CrossCursor);
  CMouse::SetIBeamShape();
  EXPECT_EQ(Shown(), Qt::IBeamCursor);
  CMouse::SetBusyShape();
  EXPECT_EQ(Shown(), Qt::WaitCursor);
}

TEST_F(MouseTest, UserShapeWithoutLoaderDoesNothing) {
  CMouse::SetUserShape(133);
  EXPECT_EQ(Shown(), Qt::ArrowCursor);
}

TEST_F(MouseTest, NullSystemCursorIsRefused) {
  // The busy cursor is set first so that a refused null can be told from a fall back to the arrow.
  CMouse::SetBusyShape();
  testsupport::AssertionRecorder rec;
  CMouse::SetSystemCursor(nullptr);
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_EQ(Shown(), Qt::WaitCursor);
}

TEST_F(MouseTest, SameCursorIsNotShownTwice) {
  // Setting the shown cursor again must not push a second override cursor.
  CMouse::SetBusyShape();
  CMouse::SetBusyShape();
  CMouse::SetArrowShape();
  // One arrow call removes one override. Had the second busy call pushed another, a wait cursor
  // would still be here.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A two-colour cursor: set image bits are black, set mask bits drawn, rows
// big-endian with the leftmost pixel in the top bit.
TEST_F(MouseTest, TwoColourCursorKeepsItsBitsAndHotSpotAndShows) {
  // Sixteen rows of two bytes each: bytes 0 and 1 are the top row, and byte 31 is the right half
  // of the bottom row, whose lowest bit is pixel 15.
  unsigned char image[32] = {}, mask[32] = {};
  image[0] = 0x80;  // (0, 0) black
  mask[0] = 0xC0;   // (0, 0) and (1, 0) drawn
  mask[31] = 0x01;  // (15, 15) drawn, white
  const CCursor cursor(image, mask, 3, 7);
  const QCursor& shown = cursor.MacGetCursor().fCursor;
  EXPECT_EQ(shown.hotSpot(), QPoint(3, 7));
  const QImage picture = shown.bitmap().toImage().convertToFormat(QImage::Format_Mono);
  const QImage shape = shown.mask().toImage().convertToFormat(QImage::Format_Mono);
  ASSERT_EQ(picture.size(), QSize(16, 16));
  ASSERT_EQ(shape.size(), QSize(16, 16));
  // Qt's monochrome bitmaps read colour 1 where a bit is set.
  const QRgb set = QColor(Qt::color1).rgb();
  EXPECT_EQ(picture.pixel(0, 0), set);
  // Drawn by the mask but clear in the image, so this pixel is white; pixel (2, 0) below is
  // outside the mask and therefore transparent.
  EXPECT_NE(picture.pixel(1, 0), set);
  EXPECT_NE(picture.pixel(15, 15), set);
  EXPECT_EQ(shape.pixel(0, 0), set);
  EXPECT_EQ(shape.pixel(1, 0), set);
  EXPECT_NE(shape.pixel(2, 0), set);
  EXPECT_EQ(shape.pixel(15, 15), set);
  CMouse::SetSystemCursor(&cursor);
  EXPECT_EQ(Shown(), Qt::BitmapCursor);
}

TEST_F(MouseTest, StateWithoutButtons) {
  EXPECT_FALSE(CMouse::IsDown());
  EXPECT_FALSE(CMouse::IsStillDown());
  EXPECT_FALSE(CMouse::GetState().fDownFlag);
  int32_t ticks = CMouse::GetDoubleClickTicks();
  EXPECT_GT(ticks, 0);
  EXPECT_LT(ticks, 600);  // under ten seconds
}

TEST_F(MouseTest, BeepIsObserved) {
  gBeeps = 0;
  TSystemBeepObserver old = SetSystemBeepObserver(&CountBeep);
  SystemBeep();
  SystemBeep();
  // Putting the former observer back before the third beep shows that the counter is no longer
  // called: three beeps, two counted.
  SetSystemBeepObserver(old);
  SystemBeep();
  EXPECT_EQ(gBeeps, 2);
}

TEST_F(MouseTest, CurrentModifiersAreUpWithoutKeys) {
  CModifierKeyStatus now = CModifierKeyStatus::GetCurrentStatus();
  EXPECT_FALSE(now.IsShiftKeyDown());
  EXPECT_FALSE(now.IsCapsLockKeyDown());
  EXPECT_FALSE(now.MacIsAltGraphicsKeyDown());
}

// A mouse event carries the pointer and the modifier keys: the turn after
// it reads them from the event, not from the display, and only that turn;
// a key event since leaves the keys to the display. The last mouse event's
// place is kept across turns, for the tracking wait.
TEST_F(MouseTest, MouseEventsSeedOneTurnOfTheLiveState) {
  MacWatchInputEvents(true);
  QObject target;
  QPoint last;
  // Watching has begun but no mouse event has come yet, so there is no place to report.
  EXPECT_FALSE(MacLastMouseEventPosition(&last));
  const QPoint display = QCursor::pos();
  const QPoint place = display + QPoint(37, 21);  // not where the display has the pointer
  auto send = [&](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
    // The local position (1, 1) differs from the global one on purpose: the state must report the
    // global position.
    QMouseEvent event(type, QPointF(1, 1), QPointF(place), Qt::NoButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(&target, &event);
  };
  struct SCase {
    const char* what;
    bool keyAfter;
    bool shiftSeen;
  } cases[] = {{"a move with shift", false, true}, {"a move, then a key", true, false}};
  for (const SCase& c : cases) {
    send(QEvent::MouseMove, Qt::ShiftModifier);
    if (c.keyAfter) {
      // The key event itself carries shift, yet shift must read as up afterwards: a key event
      // hands the modifiers back to the display and doesn't supply them. The pointer's place still
      // comes from the earlier move.
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
      QCoreApplication::sendEvent(&target, &key);
    }
    // Starts a new turn. The first call after an event lets that turn use what the event carried;
    // the second call, with no event between, drops it.
    MacForgetLiveInputState();
    const CMouse::CGlobalState state = CMouse::GetState();
    EXPECT_EQ(QPoint(state.fX, state.fY), place) << c.what;
    // The offscreen display holds no modifier down.
    EXPECT_EQ(CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown(), c.shiftSeen) << c.what;
    ASSERT_TRUE(MacLastMouseEventPosition(&last));
    EXPECT_EQ(last, place) << c.what;
    // The turn after, with no event, asks the display again.
    MacForgetLiveInputState();
    const CMouse::CGlobalState next = CMouse::GetState();
    EXPECT_EQ(QPoint(next.fX, next.fY), display) << c.what;
    EXPECT_FALSE(CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown()) << c.what;
    ASSERT_TRUE(MacLastMouseEventPosition(&last));
    EXPECT_EQ(last, place) << c.what;
  }
  MacWatchInputEvents(false);
  MacForgetLiveInputState();
  send(QEvent::MouseMove, Qt::NoModifier);  // no longer watched
  MacForgetLiveInputState();
  // Turning the watch off also drops the remembered place, and the move sent since then must not
  // bring it back.
  EXPECT_FALSE(MacLastMouseEventPosition(&last));
  const CMouse::CGlobalState unwatched = CMouse::GetState();
  EXPECT_EQ(QPoint(unwatched.fX, unwatched.fY), display);
}
