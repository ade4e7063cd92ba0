/*
 * Acts as a client of an X server, to inspect windows and work them as a user would. Open loads
 * the X libraries at run time and fills a table of function pointers that the other methods call,
 * so it has to succeed first. Wishes to the window manager go as messages to the root window,
 * while keys and pointer go through XTest. Methods that change something end with a round trip, so
 * the server has handled the request by then, though a window manager may still be busy with it.
 * Stacking is watched over a second connection, whose queued events are replayed on demand.
 */
#include "support/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace testsupport {

// The library handles, the connection and a pointer for each X function used. decltype takes the
// signatures from the X headers, so calls are type-checked although the functions are looked up by
// name at run time.
struct CXClient::SLibrary {
  void* fX11 = nullptr;
  void* fXtst = nullptr;
  Display* fDisplay = nullptr;
  decltype(&XOpenDisplay) fOpen = nullptr;
  decltype(&XCloseDisplay) fClose = nullptr;
  decltype(&XSync) fSync = nullptr;
  decltype(&XInternAtom) fAtom = nullptr;
  decltype(&XGetWindowProperty) fProperty = nullptr;
  decltype(&XFree) fFree = nullptr;
  decltype(&XGetInputFocus) fGetFocus = nullptr;
  decltype(&XSendEvent) fSend = nullptr;
  decltype(&XQueryTree) fTree = nullptr;
  decltype(&XKeysymToKeycode) fKeycode = nullptr;
  decltype(&XSetErrorHandler) fErrorHandler = nullptr;
  decltype(&XMoveResizeWindow) fMoveResize = nullptr;
  decltype(&XGetImage) fImage = nullptr;
  decltype(&XTestFakeKeyEvent) fKey = nullptr;
  decltype(&XTestFakeMotionEvent) fMotion = nullptr;
  decltype(&XCreateSimpleWindow) fCreate = nullptr;
  decltype(&XDestroyWindow) fDestroy = nullptr;
  decltype(&XMapRaised) fMap = nullptr;
  decltype(&XStoreName) fName = nullptr;
  decltype(&XChangeProperty) fChange = nullptr;
  decltype(&XSetInputFocus) fSetFocus = nullptr;
  decltype(&XGetAtomName) fAtomName = nullptr;
  decltype(&XGetGeometry) fGeometry = nullptr;
  decltype(&XTestFakeButtonEvent) fButton = nullptr;
  decltype(&XSetWMNormalHints) fSizeHints = nullptr;
  decltype(&XDeleteProperty) fDeleteProperty = nullptr;
  decltype(&XTranslateCoordinates) fTranslate = nullptr;
  decltype(&XSelectInput) fSelect = nullptr;
  decltype(&XWindowEvent) fWindowEvent = nullptr;
  decltype(&XNextEvent) fNextEvent = nullptr;
  decltype(&XPending) fPending = nullptr;
  decltype(&XGetWindowAttributes) fAttributes = nullptr;

  Window Root() const { return DefaultRootWindow(fDisplay); }

  // A request to the window manager about `window`, as clients send them.
  void SendToWindowManager(Window window, const char* type, long first, long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = fAtom(fDisplay, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // A window manager selects these events on the root window, so this mask is what delivers the
    // message to it. Without a manager nobody acts on it.
    fSend(fDisplay, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    fSync(fDisplay, False);
  }

  // The window a window property names (0: none).
  Window WindowProperty(Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for one item of type WINDOW. A property of another type comes back with no items, so
    // the result stays 0.
    if (fProperty(fDisplay, window, fAtom(fDisplay, name, False), 0, 1, False, XA_WINDOW, &type, &format,
                  &count, &after, &data) != Success)
      return 0;
    Window named = 0;
    // Xlib hands out 32-bit items as longs, whatever the size of a long, which is why the data can
    // be read as a Window.
    if (data != nullptr && count == 1 && format == 32) named = *reinterpret_cast<Window*>(data);
    if (data != nullptr) fFree(data);
    return named;
  }

  bool HasProperty(Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no data. A missing property is still a success, but with type None, so
    // the type decides.
    const bool ok = fProperty(fDisplay, window, fAtom(fDisplay, name, False), 0, 0, False,
                              AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                    type != None;
    if (data != nullptr) fFree(data);
    return ok;
  }

  std::vector<Window> Children(Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    // A status of 0 means the window is gone; it then counts as having no children. Otherwise the
    // server lists them bottom to top, which StackingOrder relies on.
    if (fTree(fDisplay, window, &root, &parent, &children, &count) == 0) return list;
    list.assign(children, children + count);
    if (children != nullptr) fFree(children);
    return list;
  }

  // The client window in a top-level window (itself without a frame).
  Window ClientIn(Window window) {
    // A window manager puts WM_STATE on the windows it manages; the type property finds those that
    // declare one when no manager runs.
    if (HasProperty(window, "WM_STATE") || HasProperty(window, "_NET_WM_WINDOW_TYPE")) return window;
    for (Window child : Children(window)) {
      if (Window client = ClientIn(child)) return client;
    }
    // Neither the window nor anything below it is a client, as with a bare helper window.
    return 0;
  }
};

namespace {
// Windows that go away while they are read (a frame being taken down)
// are no fault of the test's.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

template <typename Function>
bool Load(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  // A symbol the library lacks ends as null, which makes the chain in Open stop there.
  return *function != nullptr;
}
}  // namespace

// The root's children bottom to top, kept up to date from the root's
// structure events, and the first moment one lay over the watched window.
struct CXClient::SStackingWatch {
  // A child of the root with its outer rectangle; fRight and fBottom are the first pixels outside
  // it.
  struct STop {
    Window fWindow = 0;
    bool fMapped = false;
    int fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
  };
  SLibrary* fX = nullptr;
  // A connection of its own, closed by the destructor, so the watch's events do not mix with those
  // of the client's connection.
  Display* fDisplay = nullptr;
  Window fCovered = 0;  // the top-level window holding the watched one
  std::vector<STop> fOrder;
  // Once set it stays, so later overlaps do not hide the first.
  std::string fFirstOver;
  int fEvents = 0;

  ~SStackingWatch() {
    if (fDisplay != nullptr) fX->fClose(fDisplay);
  }

  static void Place(STop* top, int x, int y, unsigned width, unsigned height, unsigned border) {
    top->fLeft = x;
    top->fTop = y;
    // X gives the position of the outer corner but the size without the border: x 10, width 100
    // and border 2 end at 114.
    top->fRight = x + static_cast<int>(width + 2 * border);
    top->fBottom = y + static_cast<int>(height + 2 * border);
  }

  STop Read(Window window) {
    STop top;
    top.fWindow = window;
    XWindowAttributes attributes{};
    // A window that is already gone comes back unmapped with an empty rectangle, so it cannot
    // count as lying over another.
    if (fX->fAttributes(fDisplay, window, &attributes) == 0) return top;
    top.fMapped = attributes.map_state != IsUnmapped;
    Place(&top, attributes.x, attributes.y, static_cast<unsigned>(attributes.width),
          static_cast<unsigned>(attributes.height), static_cast<unsigned>(attributes.border_width));
    return top;
  }

  std::vector<STop>::iterator Find(Window window) {
    return std::find_if(fOrder.begin(), fOrder.end(), [window](const STop& top) { return top.fWindow == window; });
  }

  // Takes `window` out of the order and puts it back above `sibling` (0:
  // at the bottom; missing: on top).
  void Restack(Window window, Window sibling, bool onTop) {
    auto found = Find(window);
    if (found == fOrder.end()) return;
    // Copied before the erase, which invalidates the iterator. The sibling is looked up after it
    // for the same reason.
    const STop top = *found;
    fOrder.erase(found);
    if (onTop) {
      fOrder.push_back(top);
      return;
    }
    auto below = sibling == 0 ? fOrder.begin() : Find(sibling);
    // insert places before the iterator, so one step on is above the sibling. With A B C, putting
    // A above B leaves B C, steps to C and gives B A C. A sibling not found leaves the end, which
    // is the top.
    if (below != fOrder.end() && sibling != 0) ++below;
    fOrder.insert(below, top);
  }

  // Brings the order up to date with one event, then looks for an overlap unless one is on record
  // already. Events have to be applied in the order they arrived, since each builds on the last.
  void Apply(const XEvent& event) {
    ++fEvents;
    switch (event.type) {
      case CreateNotify: {
        STop top;
        top.fWindow = event.xcreatewindow.window;
        Place(&top, event.xcreatewindow.x, event.xcreatewindow.y, static_cast<unsigned>(event.xcreatewindow.width),
              static_cast<unsigned>(event.xcreatewindow.height),
              static_cast<unsigned>(event.xcreatewindow.border_width));
        // The server creates a window on top of its siblings and unmapped, so it covers nothing
        // until its MapNotify.
        fOrder.push_back(top);
        break;
      }
      case DestroyNotify:
        if (auto found = Find(event.xdestroywindow.window); found != fOrder.end()) fOrder.erase(found);
        break;
      case MapNotify:
        if (auto found = Find(event.xmap.window); found != fOrder.end()) found->fMapped = true;
        break;
      case UnmapNotify:
        if (auto found = Find(event.xunmap.window); found != fOrder.end()) found->fMapped = false;
        break;
      case ConfigureNotify: {
        const XConfigureEvent& configure = event.xconfigure;
        if (auto found = Find(configure.window); found != fOrder.end())
          Place(&*found, configure.x, configure.y, static_cast<unsigned>(configure.width),
                static_cast<unsigned>(configure.height), static_cast<unsigned>(configure.border_width));
        // The event names the sibling directly below the window, or None at the bottom, which is
        // the 0 Restack expects. A mere move names the same sibling and leaves the order as it
        // was.
        Restack(configure.window, configure.above, false);
        break;
      }
      case CirculateNotify:
        Restack(event.xcirculate.window, 0, event.xcirculate.place == PlaceOnTop);
        break;
      case GravityNotify:
        if (auto found = Find(event.xgravity.window); found != fOrder.end()) {
          // This event carries a position but no size, so the size is taken from the old edges
          // before they are overwritten.
          const int width = found->fRight - found->fLeft, height = found->fBottom - found->fTop;
          found->fLeft = event.xgravity.x;
          found->fTop = event.xgravity.y;
          found->fRight = found->fLeft + width;
          found->fBottom = found->fTop + height;
        }
        break;
      case ReparentNotify: {
        const XReparentEvent& reparent = event.xreparent;
        auto found = Find(reparent.window);
        // The event is reported on the root, so another parent means the window has left the top
        // level, as when a window manager puts it into a frame.
        if (reparent.parent != reparent.event) {
          if (found != fOrder.end()) fOrder.erase(found);
        } else if (found == fOrder.end()) {
          // A mapped window is unmapped for the move and mapped again after.
          STop top = Read(reparent.window);
          top.fMapped = false;
          // Read shows the window as it is now, perhaps moved since the event. The far edges shift
          // by the same distance as the near ones, and must do so first: left 30 and right 130
          // with an event x of 10 give right 110.
          top.fRight += reparent.x - top.fLeft;
          top.fBottom += reparent.y - top.fTop;
          top.fLeft = reparent.x;
          top.fTop = reparent.y;
          fOrder.push_back(top);
        }
        break;
      }
      default:
        // Other events change neither order nor place, so the overlap test is skipped.
        return;
    }
    if (fFirstOver.empty()) fFirstOver = Over(event);
  }

  // What lies over the watched window now (empty: nothing).
  std::string Over(const XEvent& event) {
    auto covered = Find(fCovered);
    // A watched window that is hidden or no longer at the top level cannot be covered.
    if (covered == fOrder.end() || !covered->fMapped) return {};
    for (auto above = covered + 1; above != fOrder.end(); ++above) {
      // Skips hidden windows and those beside the watched one. Edges that merely touch do not
      // overlap: a window starting at 100 is clear of one whose fRight is 100.
      if (!above->fMapped || above->fRight <= covered->fLeft || above->fLeft >= covered->fRight ||
          above->fBottom <= covered->fTop || above->fTop >= covered->fBottom)
        continue;
      // The client is looked up now, not when the event happened, so it reads 0 if that window has
      // gone since.
      return "top-level window " + std::to_string(above->fWindow) + " (holding " +
             std::to_string(fX->ClientIn(above->fWindow)) + ") lay over it after the server's structure event " +
             std::to_string(fEvents) + " of the watch (type " + std::to_string(event.type) + ", window " +
             std::to_string(event.xany.window) + ")";
    }
    return {};
  }
};

CXClient::CXClient() : fX(new SLibrary) {}

CXClient::~CXClient() {
  // The watch closes its connection through a function pointer into libX11, so it has to go before
  // the library is unloaded. The same holds for the main connection below.
  fWatch.reset();
  if (fX->fDisplay != nullptr) fX->fClose(fX->fDisplay);
  if (fX->fXtst != nullptr) dlclose(fX->fXtst);
  if (fX->fX11 != nullptr) dlclose(fX->fX11);
}

bool CXClient::Open(const std::string& display) {
  SLibrary& x = *fX;
  x.fX11 = dlopen("libX11.so.6", RTLD_NOW);
  x.fXtst = dlopen("libXtst.so.6", RTLD_NOW);
  // Whatever did load stays in the table, and the destructor closes it.
  if (x.fX11 == nullptr || x.fXtst == nullptr) return false;
  const bool loaded =
      Load(x.fX11, "XOpenDisplay", &x.fOpen) && Load(x.fX11, "XCloseDisplay", &x.fClose) &&
      Load(x.fX11, "XSync", &x.fSync) && Load(x.fX11, "XInternAtom", &x.fAtom) &&
      Load(x.fX11, "XGetWindowProperty", &x.fProperty) && Load(x.fX11, "XFree", &x.fFree) &&
      Load(x.fX11, "XGetInputFocus", &x.fGetFocus) && Load(x.fX11, "XSendEvent", &x.fSend) &&
      Load(x.fX11, "XQueryTree", &x.fTree) && Load(x.fX11, "XKeysymToKeycode", &x.fKeycode) &&
      Load(x.fX11, "XSetErrorHandler", &x.fErrorHandler) &&
      Load(x.fXtst, "XTestFakeKeyEvent", &x.fKey) && Load(x.fXtst, "XTestFakeMotionEvent", &x.fMotion) &&
      Load(x.fX11, "XCreateSimpleWindow", &x.fCreate) && Load(x.fX11, "XDestroyWindow", &x.fDestroy) &&
      Load(x.fX11, "XMapRaised", &x.fMap) && Load(x.fX11, "XStoreName", &x.fName) &&
      Load(x.fX11, "XChangeProperty", &x.fChange) && Load(x.fX11, "XSetInputFocus", &x.fSetFocus) &&
      Load(x.fX11, "XGetAtomName", &x.fAtomName) && Load(x.fX11, "XGetGeometry", &x.fGeometry) &&
      Load(x.fXtst, "XTestFakeButtonEvent", &x.fButton) &&
      Load(x.fX11, "XSetWMNormalHints", &x.fSizeHints) && Load(x.fX11, "XDeleteProperty", &x.fDeleteProperty) &&
      Load(x.fX11, "XMoveResizeWindow", &x.fMoveResize) && Load(x.fX11, "XGetImage", &x.fImage) &&
      Load(x.fX11, "XTranslateCoordinates", &x.fTranslate) && Load(x.fX11, "XSelectInput", &x.fSelect) &&
      Load(x.fX11, "XWindowEvent", &x.fWindowEvent) && Load(x.fX11, "XNextEvent", &x.fNextEvent) &&
      Load(x.fX11, "XPending", &x.fPending) && Load(x.fX11, "XGetWindowAttributes", &x.fAttributes);
  if (!loaded) return false;
  x.fDisplay = x.fOpen(display.c_str());
  if (x.fDisplay == nullptr) return false;
  // Kept for WatchStacking, which opens its second connection to the same display.
  fDisplayName = display;
  // The handler holds for the whole process, not just this connection. Xlib's default one would
  // end the process at the first protocol error, such as a request for a window that has just
  // gone.
  x.fErrorHandler(IgnoreErrors);
  return true;
}

bool CXClient::WindowManagerRunning() {
  const Window check = fX->WindowProperty(fX->Root(), "_NET_SUPPORTING_WM_CHECK");
  // The window named on the root must name itself too. A property left behind by a manager that
  // has ended points to a window that is gone, which reads as 0 and fails here.
  return check != 0 && fX->WindowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check;
}

void CXClient::ForgetActiveWindowHint() {
  // While a window manager is found running, ActiveWindow then answers 0 until the property is
  // written again.
  fX->fDeleteProperty(fX->fDisplay, fX->Root(), fX->fAtom(fX->fDisplay, "_NET_ACTIVE_WINDOW", False));
  Sync();
}

void CXClient::NameActiveWindow(uint64_t window) {
  SLibrary& lib = *fX;
  const Atom check = lib.fAtom(lib.fDisplay, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom active = lib.fAtom(lib.fDisplay, "_NET_ACTIVE_WINDOW", False);
  // Window 0 ends the pretence: both root properties and the helper window go, so
  // WindowManagerRunning no longer finds this client posing as a manager.
  if (window == 0) {
    lib.fDeleteProperty(lib.fDisplay, lib.Root(), check);
    lib.fDeleteProperty(lib.fDisplay, lib.Root(), active);
    if (fCheckWindow != 0) lib.fDestroy(lib.fDisplay, fCheckWindow);
    fCheckWindow = 0;
    Sync();
    return;
  }
  if (fCheckWindow == 0) {
    Window made = lib.fCreate(lib.fDisplay, lib.Root(), -10, -10, 1, 1, 0, 0, 0);
    // Named on the window itself and on the root, the pair WindowManagerRunning compares. The
    // helper window stays unmapped and serves later calls too.
    lib.fChange(lib.fDisplay, made, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&made), 1);
    lib.fChange(lib.fDisplay, lib.Root(), check, XA_WINDOW, 32, PropModeReplace,
                reinterpret_cast<unsigned char*>(&made), 1);
    fCheckWindow = made;
  }
  // Format 32 data is passed to Xlib as longs, so the id is copied into a Window, which has that
  // size.
  Window named = window;
  lib.fChange(lib.fDisplay, lib.Root(), active, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&named),
              1);
  Sync();
}

uint64_t CXClient::ActiveWindow() {
  Window focus = 0;
  int revert = 0;
  fX->fGetFocus(fX->fDisplay, &focus, &revert);
  if (focus == PointerRoot || focus == None) return 0;
  // With a manager running, the focus and its hint must agree, so a switch that is half done reads
  // as 0. Without one the focus alone decides.
  if (WindowManagerRunning() && fX->WindowProperty(fX->Root(), "_NET_ACTIVE_WINDOW") != focus) return 0;
  return focus;
}

// Source indication 2: a pager or taskbar, the user's own.
void CXClient::ActivateThroughWindowManager(uint64_t window) {
  // This asks and does not wait: when it returns the server has the message, but the window may
  // not be active yet.
  fX->SendToWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

void CXClient::Minimize(uint64_t window) {
  fX->SendToWindowManager(window, "WM_CHANGE_STATE", IconicState, 0);
}

void CXClient::CloseThroughWindowManager(uint64_t window) {
  // Here the time comes first and the source indication second, the reverse of the activation
  // message.
  fX->SendToWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

void CXClient::MoveResize(uint64_t window, int x, int y, int width, int height) {
  // Sent as an ordinary client's request, which a running window manager may intercept and answer
  // with another place or size.
  fX->fMoveResize(fX->fDisplay, window, x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
  Sync();
}

uint32_t CXClient::ScreenPixel(int x, int y) {
  XImage* image = fX->fImage(fX->fDisplay, fX->Root(), x, y, 1, 1, AllPlanes, ZPixmap);
  // A real result is masked to 24 bits, so this value with its high byte set cannot be mistaken
  // for a colour.
  if (image == nullptr) return 0xDEADBEEF;
  const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  // XGetPixel and XDestroyImage are macros that call through the image's own function pointers, so
  // they need no entry in the table.
  XDestroyImage(image);
  return pixel;
}

// Counts the pixels in the window's area of the screen that differ from `rgb`, or gives -1 when
// they cannot be read. It measures covering only for a window painted evenly in that colour, since
// its own drawing would count as well.
int CXClient::CoveredPixels(uint64_t window, uint32_t rgb) {
  SLibrary& x = *fX;
  Window root = 0, child = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // The geometry gives a position relative to the parent, perhaps a frame. Translating the
  // window's corner replaces it with root coordinates, which the image below needs.
  if (x.fGeometry(x.fDisplay, window, &root, &left, &top, &width, &height, &border, &depth) == 0 ||
      !x.fTranslate(x.fDisplay, window, root, 0, 0, &left, &top, &child))
    return -1;
  // Reading from the root includes the windows lying above. The area must be wholly on the screen,
  // else the server refuses and the result is -1.
  XImage* image = x.fImage(x.fDisplay, root, left, top, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  int covered = 0;
  for (unsigned row = 0; row < height; ++row)
    for (unsigned column = 0; column < width; ++column)
      if ((XGetPixel(image, static_cast<int>(column), static_cast<int>(row)) & 0xFFFFFF) != rgb) ++covered;
  XDestroyImage(image);
  return covered;
}

void CXClient::Focus(uint64_t window) {
  // The server refuses focus for a window that is not viewable, and the error handler swallows
  // that, so the focus then stays where it was. Should the window vanish later, focus reverts to
  // PointerRoot, which ActiveWindow reports as 0.
  fX->fSetFocus(fX->fDisplay, window, RevertToPointerRoot, CurrentTime);
  Sync();
}

void CXClient::MovePointer(int x, int y) {
  // Screen -1 stands for the one the pointer is on.
  fX->fMotion(fX->fDisplay, -1, x, y, CurrentTime);
  Sync();
}

// Key symbols of plain ASCII letters equal their character codes. Shift is not pressed, so 'A'
// strikes the same key as 'a'.
void CXClient::TypeLetter(char letter) { TypeKey(static_cast<KeySym>(letter)); }

void CXClient::TypeKey(unsigned long keySymbol, bool withControl) {
  const KeyCode control = fX->fKeycode(fX->fDisplay, XK_Control_L);
  const KeyCode code = fX->fKeycode(fX->fDisplay, keySymbol);
  // Control goes down before the key and up after it, so the key's press and release both carry
  // the modifier.
  if (withControl) fX->fKey(fX->fDisplay, control, True, CurrentTime);
  fX->fKey(fX->fDisplay, code, True, CurrentTime);
  fX->fKey(fX->fDisplay, code, False, CurrentTime);
  if (withControl) fX->fKey(fX->fDisplay, control, False, CurrentTime);
  Sync();
}

void CXClient::Click(int x, int y, unsigned button) {
  // A button event happens wherever the pointer is, so the pointer has to move first.
  MovePointer(x, y);
  fX->fButton(fX->fDisplay, button, True, CurrentTime);
  fX->fButton(fX->fDisplay, button, False, CurrentTime);
  Sync();
}

std::vector<uint64_t> CXClient::StackingOrder() {
  std::vector<uint64_t> order;
  for (Window top : fX->Children(fX->Root())) {
    // Top-level windows without a client inside are left out, so the list runs bottom to top over
    // clients alone.
    if (Window client = fX->ClientIn(top)) order.push_back(client);
  }
  return order;
}

uint64_t CXClient::OpenWindow(const std::string& title, int x, int y, int width, int height) {
  SLibrary& lib = *fX;
  // The background is one even colour, which lets CoveredPixels tell what lies over the window.
  const Window window = lib.fCreate(lib.fDisplay, lib.Root(), x, y, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, 0, kWindowColour);
  if (window == 0) return 0;
  lib.fName(lib.fDisplay, window, title.c_str());
  // A normal window: found in the stacking order without a window manager too.
  Atom normal = lib.fAtom(lib.fDisplay, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  lib.fChange(lib.fDisplay, window, lib.fAtom(lib.fDisplay, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
              PropModeReplace, reinterpret_cast<unsigned char*>(&normal), 1);
  // Where the user put it: a window manager keeps it there.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = x;
  hints.y = y;
  hints.width = width;
  hints.height = height;
  // Set before mapping, because a window manager reads the hints when the window asks to appear.
  lib.fSizeHints(lib.fDisplay, window, &hints);
  lib.fMap(lib.fDisplay, window);
  Sync();
  return window;
}

void CXClient::CloseWindow(uint64_t window) {
  // Destroys the window outright; CloseThroughWindowManager asks the manager instead.
  fX->fDestroy(fX->fDisplay, window);
  Sync();
}

void CXClient::FocusWindow(uint64_t window) {
  // Mapped first, as a window that is not viewable cannot take the focus. This raises it as well.
  fX->fMap(fX->fDisplay, window);
  Focus(window);
}

void CXClient::PressAltTab(int tabs) {
  SLibrary& x = *fX;
  const KeyCode alt = x.fKeycode(x.fDisplay, XK_Alt_L);
  const KeyCode tab = x.fKeycode(x.fDisplay, XK_Tab);
  // One at a time, as fingers do: the switcher grabs the keyboard after
  // the first press and reads the rest through its grab.
  std::vector<std::pair<KeyCode, Bool>> strokes = {{alt, True}};
  // Alt stays down throughout, so the presses step on in the switcher. Two tabs make six strokes:
  // Alt down, Tab down and up twice, Alt up, which takes the choice.
  for (int i = 0; i < tabs; ++i) {
    strokes.emplace_back(tab, True);
    strokes.emplace_back(tab, False);
  }
  strokes.emplace_back(alt, False);
  for (const auto& [key, down] : strokes) {
    x.fKey(x.fDisplay, key, down, CurrentTime);
    Sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

std::vector<std::string> CXClient::AtomNames(uint64_t window, const std::string& property) {
  SLibrary& x = *fX;
  std::vector<std::string> names;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads up to 64 atoms. A property of another type gives no items, and so an empty list.
  if (x.fProperty(x.fDisplay, window, x.fAtom(x.fDisplay, property.c_str(), False), 0, 64, False,
                  XA_ATOM, &type, &format, &count, &after, &data) != Success)
    return names;
  if (data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = x.fAtomName(x.fDisplay, atoms[i]);
      if (name == nullptr) continue;
      names.emplace_back(name);
      x.fFree(name);
    }
  }
  if (data != nullptr) x.fFree(data);
  return names;
}

CXClient::SRect CXClient::FrameRect(uint64_t window) {
  SLibrary& x = *fX;
  SRect rect;
  for (Window top : x.Children(x.Root())) {
    // Matches the client that ClientIn finds, so a frame's own id or an inner child's finds
    // nothing and the default rectangle comes back.
    if (x.ClientIn(top) != window) continue;
    Window root = 0;
    int left = 0, topEdge = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (x.fGeometry(x.fDisplay, top, &root, &left, &topEdge, &width, &height, &border, &depth) == 0)
      break;
    // The top-level window's parent is the root, so its position is already in screen coordinates;
    // the border is added on both sides.
    rect = {left, topEdge, left + static_cast<int>(width + 2 * border),
            topEdge + static_cast<int>(height + 2 * border)};
    break;
  }
  return rect;
}

uint32_t CXClient::ServerTime() {
  // The time of a change to a window of the client's own.
  SLibrary& x = *fX;
  const Window window = x.fCreate(x.fDisplay, x.Root(), 0, 0, 1, 1, 0, 0, 0);
  // Asked for before the change below, or its event would not be sent and the wait would not end.
  x.fSelect(x.fDisplay, window, PropertyChangeMask);
  // Appending nothing leaves the property's content alone but still makes the server send a
  // PropertyNotify with its time.
  x.fChange(x.fDisplay, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event{};
  x.fWindowEvent(x.fDisplay, window, PropertyChangeMask, &event);
  x.fDestroy(x.fDisplay, window);
  Sync();
  return static_cast<uint32_t>(event.xproperty.time);
}

void CXClient::Sync() { fX->fSync(fX->fDisplay, False); }

void CXClient::WatchStacking(uint64_t covered) {
  // Starts afresh: an earlier watch and what it had found are dropped.
  fWatch = std::make_unique<SStackingWatch>();
  SStackingWatch& watch = *fWatch;
  watch.fX = fX.get();
  watch.fDisplay = fX->fOpen(fDisplayName.c_str());
  // The watch remains without a connection, which WhatLayOverSinceWatching reports as not watched.
  if (watch.fDisplay == nullptr) return;
  const Window root = DefaultRootWindow(watch.fDisplay);
  fX->fSelect(watch.fDisplay, root, SubstructureNotifyMask);
  fX->fSync(watch.fDisplay, False);
  // The order as it stands once the events are asked for: they tell of
  // every change after it.
  Window parent = 0, unused = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (fX->fTree(watch.fDisplay, root, &unused, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) watch.fOrder.push_back(watch.Read(children[i]));
    if (children != nullptr) fX->fFree(children);
  }
  Window window = covered;
  // Climbs from the watched window to the ancestor directly below the root, which is the frame if
  // a manager made one. It is settled here once, so the window should have its frame before the
  // watch starts.
  for (;;) {
    Window up = 0;
    children = nullptr;
    if (fX->fTree(watch.fDisplay, window, &unused, &up, &children, &count) == 0) break;
    if (children != nullptr) fX->fFree(children);
    if (up == root || up == 0) break;
    window = up;
  }
  watch.fCovered = window;
}

std::string CXClient::WhatLayOverSinceWatching() {
  if (fWatch == nullptr || fWatch->fDisplay == nullptr) return "the stacking was not watched";
  SStackingWatch& watch = *fWatch;
  // The round trip brings in the events the server sent up to now, so the loop below sees
  // everything until this call.
  fX->fSync(watch.fDisplay, False);
  // Events wait in the queue between calls, so an overlap that has long ended is still found when
  // they are replayed. A second call goes on from the order the first one left.
  while (fX->fPending(watch.fDisplay) > 0) {
    XEvent event{};
    fX->fNextEvent(watch.fDisplay, &event);
    watch.Apply(event);
  }
  return watch.fFirstOver;
}

}  // namespace testsupport
