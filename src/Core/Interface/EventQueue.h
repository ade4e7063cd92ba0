#pragma once
// The framework's own event queue and event wait.
//
// Platform input never calls into windows or views directly: the platform
// layer turns what it receives into event records and posts them here. The
// application's loop takes them out one at a time with WaitNextEvent, which
// lets the platform deliver what it has, hands out activate events first,
// then the posted events in order, then update events for windows with a
// pending update area, and otherwise sleeps until something arrives or the
// sleep time has passed (a null event). What windows drew during a turn is
// handed to the screen before the wait sleeps.
//
// Main thread only, except Wake, which any thread may call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/Point.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CNativeWindow;

// Event kinds (EventRecord::what).
enum EEventKind : uint16_t {
  kNullEvent = 0,
  kMouseDown = 1,
  kMouseUp = 2,
  kKeyDown = 3,
  kKeyUp = 4,
  kAutoKey = 5,
  kUpdateEvent = 6,
  kDiskEvent = 7,
  kActivateEvent = 8,
  // This platform's addition, in the first of the kinds left to
  // applications: the mouse wheel or a touchpad swipe (fWheelX, fWheelY).
  kMouseWheel = 11,
  kOSEvent = 15,
  kHighLevelEvent = 23
};

// Event masks: bit n stands for kind n, bit 10 for high-level events.
constexpr uint16_t kEveryEventMask = 0xFFFF;
constexpr uint16_t kHighLevelEventMask = 0x0400;
constexpr uint16_t kKeyUpMask = 1u << kKeyUp;
uint16_t EventMaskBit(uint16_t what);

// Modifier bits of an event record beyond the keys of CModifierKeyStatus.
constexpr uint16_t kActivateFlag = 0x0001;  // activate event: activate (else deactivate)

// Operating-system events: the high byte of the message says which.
constexpr uint32_t kSuspendResumeMessage = 0x01;
constexpr uint32_t kResumeFlag = 0x01;  // bit 0 of the message: resume (else suspend)

// Window parts, as finding a window at a point reports them.
enum EWindowPart : int16_t {
  kInDesk = 0,
  kInMenuBar = 1,
  kInSysWindow = 2,
  kInContent = 3,
  kInDrag = 4,
  kInGrow = 5,
  kInGoAway = 6,
  kInZoomIn = 7,
  kInZoomOut = 8
};

// Four-character codes packed big-endian.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
         (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}
constexpr uint32_t kCoreEventClass = FourCharCode("aevt");
constexpr uint32_t kOpenApplicationEvent = FourCharCode("oapp");
constexpr uint32_t kOpenDocumentsEvent = FourCharCode("odoc");
constexpr uint32_t kPrintDocumentsEvent = FourCharCode("pdoc");
constexpr uint32_t kQuitApplicationEvent = FourCharCode("quit");

// A request from outside the program's windows: start, open these files,
// print them, quit. The paths are the platform's (UTF-8).
struct CHighLevelEvent {
  uint32_t fEventClass = kCoreEventClass;
  uint32_t fEventID = 0;
  std::vector<std::string> fPaths;
};

struct EventRecord {
  uint16_t what = kNullEvent;
  uint32_t message = 0;  // key: key code << 8 | character; OS event: kind << 24 | flags
  uint32_t when = 0;     // ticks (1/60 s)
  CGlobalPoint where;    // the mouse, screen coordinates
  uint16_t modifiers = 0;

  // This platform's additions. The window the event is for (update and
  // activate events) or that the platform delivered it to (mouse events);
  // it may have gone by the time the event is handled.
  CNativeWindow* fWindow = nullptr;
  // Mouse-down: the part the platform already knows (a close box, a window
  // the window manager moved or sized), else kInDesk: found by position.
  int16_t fPart = kInDesk;
  // Drag and grow parts: the client rectangle the window manager gave the
  // window.
  CGlobalRect fClientRect;
  std::shared_ptr<const CHighLevelEvent> fHighLevel;
  // Mouse wheel: how far to scroll, in pixels (CWheelSpec's signs); the
  // view under `where` takes it.
  int16_t fWheelX = 0;
  int16_t fWheelY = 0;
};

// What the platform does for the wait: deliver its pending input (which
// posts events here), sleep until input arrives, and wake a sleeping wait.
class CEventSource {
 public:
  virtual ~CEventSource();
  // Delivers what the platform has ready, without blocking.
  virtual void Pump() = 0;
  // Blocks for at most `ms` milliseconds, or until input arrives or Wake.
  virtual void Sleep(int32_t ms) = 0;
  // Thread-safe.
  virtual void Wake() = 0;
};

class CEventQueue {
 public:
  // Appends the event, when its kind is posted at all (SetSystemEventMask).
  // Activate events go before every other event; a wheel event right
  // behind another of the same window and keys joins it. False when
  // refused.
  static bool Post(const EventRecord& event);
  // Builds the rest of the record from the current state (time, mouse,
  // modifiers) and posts it.
  static bool PostEvent(uint16_t what, uint32_t message);
  // Removes the low-level events of the mask from the queue; high-level
  // events stay (they are not the platform's input queue).
  static void Flush(uint16_t mask);
  // Takes the first queued event of the mask out; false when none.
  static bool Get(uint16_t mask, EventRecord* event);
  static bool IsPending(uint16_t mask);
  // Whether a high-level event of the core class with this id waits (a
  // quit request from outside), and taking every such one out.
  static bool IsRequestPending(uint32_t eventID);
  static void DropRequests(uint32_t eventID);
  static size_t Count();

  // Which kinds may be posted; key releases are not until the application
  // asks for every kind.
  static void SetSystemEventMask(uint16_t mask);
  static uint16_t GetSystemEventMask();

  // The next event of the mask: see the top of this file. `sleepTicks` is
  // the longest time to sleep without input. False for a null event.
  static bool WaitNextEvent(uint16_t mask, EventRecord* event, uint32_t sleepTicks);
  // Ends the current or next wait at once with a null event (from any
  // thread).
  static void Wake();

  // The platform's event source (not owned); null goes back to the plain
  // one, which only sleeps.
  static CEventSource* SetEventSource(CEventSource* source);
  static CEventSource* GetEventSource();

  // Forgets everything queued and which window was active (tests).
  static void Reset();

  // The longest queue: what comes beyond it is dropped (a flood of input
  // while the program is busy must not eat memory).
  static constexpr size_t kMaxQueuedEvents = 4096;
};

// Whether the platform window still exists.
bool IsLiveNativeWindow(const CNativeWindow* window);

}  // namespace NSRavlin
