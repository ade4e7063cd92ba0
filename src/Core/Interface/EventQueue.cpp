// The event queue and the event wait.

#include "Core/Interface/EventQueue.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/NativeWindow.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/Timer.h"

namespace NSRavlin {

namespace {

// Sleeps on a condition variable: the wait where no platform delivers input
// (tools, tests without a display).
class CPlainEventSource : public CEventSource {
 public:
  void Pump() override {}
  void Sleep(int32_t ms) override {
    std::unique_lock<std::mutex> lock(fMutex);
    fCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return fWoken; });
    fWoken = false;
  }
  void Wake() override {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fWoken = true;
    }
    fCondition.notify_one();
  }

 private:
  std::mutex fMutex;
  std::condition_variable fCondition;
  bool fWoken = false;
};

CPlainEventSource& PlainSource() {
  static CPlainEventSource source;
  return source;
}

std::deque<EventRecord>& Queue() {
  static std::deque<EventRecord> queue;
  return queue;
}

// Activate and deactivate events, handed out before everything else.
std::deque<EventRecord>& ActivateQueue() {
  static std::deque<EventRecord> queue;
  return queue;
}

CEventSource* gSource = nullptr;
// A wake-up asked for: the wait ends with a null event.
std::atomic<bool> gWakeRequested{false};
uint16_t gSystemEventMask = kEveryEventMask & ~kKeyUpMask;
// The window that was last told it is the active one.
CNativeWindow* gActiveWindow = nullptr;

uint16_t CurrentModifierBits() {
  const CModifierKeyStatus status = CModifierKeyStatus::GetCurrentStatus();
  uint16_t bits = 0;
  if (status.MacIsShiftKeyDown()) bits |= CModifierKeyStatus::kMacShiftKeyBit;
  if (status.MacIsCommandKeyDown()) bits |= CModifierKeyStatus::kMacCommandKeyBit;
  if (status.MacIsAlternateKeyDown()) bits |= CModifierKeyStatus::kMacOptionKeyBit;
  if (status.MacIsControlKeyDown()) bits |= CModifierKeyStatus::kMacControlKeyBit;
  if (status.MacIsCapsLockKeyDown()) bits |= CModifierKeyStatus::kMacCapsLockKeyBit;
  return bits;
}

void FillCurrentState(EventRecord* event) {
  event->when = CTimer::GetSystemTick();
  const CMouse::CGlobalState mouse = CMouse::GetState();
  event->where = CGlobalPoint(mouse.fX, mouse.fY);
  event->modifiers = CurrentModifierBits();
}

// The front non-floating window is the active one; when it changed, the
// old one is told first, then the new one.
void NoteActiveWindowChange() {
  CNativeWindow* front = CNativeWindow::FrontNonFloatingWindow();
  if (front == gActiveWindow) return;
  EventRecord event;
  FillCurrentState(&event);
  event.what = kActivateEvent;
  if (gActiveWindow != nullptr && IsLiveNativeWindow(gActiveWindow)) {
    event.fWindow = gActiveWindow;
    event.modifiers = static_cast<uint16_t>(event.modifiers & ~kActivateFlag);
    ActivateQueue().push_back(event);
  }
  if (front != nullptr) {
    event.fWindow = front;
    event.modifiers = static_cast<uint16_t>(event.modifiers | kActivateFlag);
    ActivateQueue().push_back(event);
  }
  gActiveWindow = front;
}

// An update event for the front-most shown window with a pending update
// area.
bool FindUpdate(EventRecord* event) {
  for (int i = 0; i < CNativeWindow::CountWindows(); ++i) {
    CNativeWindow* native = CNativeWindow::GetWindowAt(i);
    if (native == nullptr || !native->IsShown()) continue;
    CABCWindow* window = CABCWindow::FromNative(native);
    if (window == nullptr || !window->HasUpdateArea()) continue;
    // Stamped with the time only: nothing reads the mouse or the keys of an
    // update, and asking the display for them put two round trips to the
    // X server before every repaint.
    *event = EventRecord();
    event->when = CTimer::GetSystemTick();
    event->what = kUpdateEvent;
    event->fWindow = native;
    return true;
  }
  return false;
}

// What the windows drew goes to the screen.
void PresentAll() {
  for (int i = 0; i < CNativeWindow::CountWindows(); ++i) {
    if (CNativeWindow* native = CNativeWindow::GetWindowAt(i)) native->PresentDrawing();
  }
}

bool TakeFirst(std::deque<EventRecord>& queue, uint16_t mask, EventRecord* event) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if ((EventMaskBit(it->what) & mask) == 0) continue;
    *event = *it;
    queue.erase(it);
    return true;
  }
  return false;
}

}  // namespace

CEventSource::~CEventSource() {
  if (gSource == this) gSource = nullptr;
}

uint16_t EventMaskBit(uint16_t what) {
  if (what == kHighLevelEvent) return kHighLevelEventMask;
  if (what < 16 && what != 10) return static_cast<uint16_t>(1u << what);
  return 0;
}

bool IsLiveNativeWindow(const CNativeWindow* window) {
  if (window == nullptr) return false;
  for (int i = 0; i < CNativeWindow::CountWindows(); ++i) {
    if (CNativeWindow::GetWindowAt(i) == window) return true;
  }
  return false;
}

bool CEventQueue::Post(const EventRecord& event) {
  if ((EventMaskBit(event.what) & gSystemEventMask) == 0) return false;
  if (event.what == kActivateEvent) {
    ActivateQueue().push_back(event);
  } else if (event.what == kMouseWheel && !Queue().empty() && Queue().back().what == kMouseWheel &&
             Queue().back().fWindow == event.fWindow && Queue().back().modifiers == event.modifiers) {
    // A touchpad sends a swipe in many small pieces: while the program is
    // busy they add up to one scroll instead of filling the queue.
    EventRecord& last = Queue().back();
    const auto add = [](int16_t a, int16_t b) {
      return static_cast<int16_t>(std::clamp<int32_t>(int32_t{a} + b, INT16_MIN, INT16_MAX));
    };
    last.fWheelX = add(last.fWheelX, event.fWheelX);
    last.fWheelY = add(last.fWheelY, event.fWheelY);
    last.where = event.where;
    last.when = event.when;
  } else {
    if (Queue().size() >= kMaxQueuedEvents) {
      _Trace("Event queue full: event %u dropped", static_cast<unsigned>(event.what));
      return false;
    }
    Queue().push_back(event);
  }
  GetEventSource()->Wake();
  return true;
}

bool CEventQueue::PostEvent(uint16_t what, uint32_t message) {
  EventRecord event;
  FillCurrentState(&event);
  event.what = what;
  event.message = message;
  return Post(event);
}

void CEventQueue::Flush(uint16_t mask) {
  const uint16_t lowLevel = static_cast<uint16_t>(mask & ~kHighLevelEventMask);
  auto drop = [lowLevel](std::deque<EventRecord>& queue) {
    for (auto it = queue.begin(); it != queue.end();) {
      if (it->what != kHighLevelEvent && (EventMaskBit(it->what) & lowLevel) != 0)
        it = queue.erase(it);
      else
        ++it;
    }
  };
  drop(ActivateQueue());
  drop(Queue());
}

bool CEventQueue::Get(uint16_t mask, EventRecord* event) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  return TakeFirst(ActivateQueue(), mask, event) || TakeFirst(Queue(), mask, event);
}

bool CEventQueue::IsPending(uint16_t mask) {
  for (const auto* queue : {&ActivateQueue(), &Queue()}) {
    for (const EventRecord& event : *queue) {
      if ((EventMaskBit(event.what) & mask) != 0) return true;
    }
  }
  return false;
}

namespace {

bool IsRequest(const EventRecord& event, uint32_t eventID) {
  return event.what == kHighLevelEvent && event.fHighLevel != nullptr &&
         event.fHighLevel->fEventClass == kCoreEventClass && event.fHighLevel->fEventID == eventID;
}

}  // namespace

bool CEventQueue::IsRequestPending(uint32_t eventID) {
  const auto& queue = Queue();
  return std::any_of(queue.begin(), queue.end(), [eventID](const EventRecord& event) { return IsRequest(event, eventID); });
}

void CEventQueue::DropRequests(uint32_t eventID) {
  auto& queue = Queue();
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [eventID](const EventRecord& event) { return IsRequest(event, eventID); }),
              queue.end());
}

size_t CEventQueue::Count() { return ActivateQueue().size() + Queue().size(); }

void CEventQueue::SetSystemEventMask(uint16_t mask) { gSystemEventMask = mask; }
uint16_t CEventQueue::GetSystemEventMask() { return gSystemEventMask; }

bool CEventQueue::WaitNextEvent(uint16_t mask, EventRecord* event, uint32_t sleepTicks) {
  if (event == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  CEventSource* source = GetEventSource();
  // The real clock bounds the sleep: a test clock may stand still.
  const int32_t start = CTimer::GetRealMS();
  const int32_t sleepMS = CTimer::TicksToMS(static_cast<int32_t>(sleepTicks));
  PresentAll();  // what the last turn drew
  for (;;) {
    source->Pump();
    NoteActiveWindowChange();
    if (Get(mask, event)) return true;
    if ((mask & EventMaskBit(kUpdateEvent)) != 0 && FindUpdate(event)) return true;
    PresentAll();
    if (gWakeRequested.exchange(false)) break;
    const int32_t left = sleepMS - static_cast<int32_t>(CTimer::GetRealMS() - start);
    if (left <= 0) break;
    source->Sleep(left);
  }
  // Nothing reads the mouse of a null event; asking the display for it on
  // every quiet turn would cost an idle program its sleep.
  *event = EventRecord();
  event->when = CTimer::GetSystemTick();
  return false;
}

void CEventQueue::Wake() {
  gWakeRequested = true;
  GetEventSource()->Wake();
}

CEventSource* CEventQueue::SetEventSource(CEventSource* source) {
  CEventSource* previous = gSource;
  gSource = source;
  return previous;
}

CEventSource* CEventQueue::GetEventSource() {
  return gSource != nullptr ? gSource : &PlainSource();
}

void CEventQueue::Reset() {
  Queue().clear();
  ActivateQueue().clear();
  gActiveWindow = nullptr;
  gWakeRequested = false;
  gSystemEventMask = kEveryEventMask & ~kKeyUpMask;
}

}  // namespace NSRavlin
