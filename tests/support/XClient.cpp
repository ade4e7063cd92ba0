#include "support/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>

namespace testsupport {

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
    fSend(fDisplay, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    fSync(fDisplay, False);
  }

  // The window a window property names (0: none).
  Window WindowProperty(Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (fProperty(fDisplay, window, fAtom(fDisplay, name, False), 0, 1, False, XA_WINDOW, &type, &format,
                  &count, &after, &data) != Success)
      return 0;
    Window named = 0;
    if (data != nullptr && count == 1 && format == 32) named = *reinterpret_cast<Window*>(data);
    if (data != nullptr) fFree(data);
    return named;
  }

  bool HasProperty(Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = fProperty(fDisplay, window, fAtom(fDisplay, name, False), 0, 0, False, AnyPropertyType,
                              &type, &format, &count, &after, &data) == Success &&
                    type != None;
    if (data != nullptr) fFree(data);
    return ok;
  }

  std::vector<Window> Children(Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (fTree(fDisplay, window, &root, &parent, &children, &count) == 0) return list;
    list.assign(children, children + count);
    if (children != nullptr) fFree(children);
    return list;
  }

  // The client window in a top-level window (itself without a frame).
  Window ClientIn(Window window) {
    if (HasProperty(window, "WM_STATE") || HasProperty(window, "_NET_WM_WINDOW_TYPE")) return window;
    for (Window child : Children(window)) {
      if (Window client = ClientIn(child)) return client;
    }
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
  return *function != nullptr;
}
}  // namespace

CXClient::CXClient() : fX(new SLibrary) {}

CXClient::~CXClient() {
  if (fX->fDisplay != nullptr) fX->fClose(fX->fDisplay);
  if (fX->fXtst != nullptr) dlclose(fX->fXtst);
  if (fX->fX11 != nullptr) dlclose(fX->fX11);
}

bool CXClient::Open(const std::string& display) {
  SLibrary& x = *fX;
  x.fX11 = dlopen("libX11.so.6", RTLD_NOW);
  x.fXtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (x.fX11 == nullptr || x.fXtst == nullptr) return false;
  const bool loaded =
      Load(x.fX11, "XOpenDisplay", &x.fOpen) && Load(x.fX11, "XCloseDisplay", &x.fClose) &&
      Load(x.fX11, "XSync", &x.fSync) && Load(x.fX11, "XInternAtom", &x.fAtom) &&
      Load(x.fX11, "XGetWindowProperty", &x.fProperty) && Load(x.fX11, "XFree", &x.fFree) &&
      Load(x.fX11, "XGetInputFocus", &x.fGetFocus) && Load(x.fX11, "XSendEvent", &x.fSend) &&
      Load(x.fX11, "XQueryTree", &x.fTree) && Load(x.fX11, "XKeysymToKeycode", &x.fKeycode) &&
      Load(x.fX11, "XSetErrorHandler", &x.fErrorHandler) && Load(x.fX11, "XMoveResizeWindow", &x.fMoveResize) &&
      Load(x.fX11, "XGetImage", &x.fImage) && Load(x.fXtst, "XTestFakeKeyEvent", &x.fKey) &&
      Load(x.fXtst, "XTestFakeMotionEvent", &x.fMotion);
  if (!loaded) return false;
  x.fDisplay = x.fOpen(display.c_str());
  if (x.fDisplay == nullptr) return false;
  x.fErrorHandler(IgnoreErrors);
  return true;
}

bool CXClient::WindowManagerRunning() {
  const Window check = fX->WindowProperty(fX->Root(), "_NET_SUPPORTING_WM_CHECK");
  return check != 0 && fX->WindowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check;
}

uint64_t CXClient::ActiveWindow() {
  Window focus = 0;
  int revert = 0;
  fX->fGetFocus(fX->fDisplay, &focus, &revert);
  if (focus == PointerRoot || focus == None) return 0;
  if (WindowManagerRunning() && fX->WindowProperty(fX->Root(), "_NET_ACTIVE_WINDOW") != focus) return 0;
  return focus;
}

// Source indication 2: a pager or taskbar, the user's own.
void CXClient::ActivateThroughWindowManager(uint64_t window) {
  fX->SendToWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

void CXClient::Minimize(uint64_t window) { fX->SendToWindowManager(window, "WM_CHANGE_STATE", IconicState, 0); }

void CXClient::CloseThroughWindowManager(uint64_t window) {
  fX->SendToWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

void CXClient::MoveResize(uint64_t window, int x, int y, int width, int height) {
  fX->fMoveResize(fX->fDisplay, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  Sync();
}

uint32_t CXClient::ScreenPixel(int x, int y) {
  XImage* image = fX->fImage(fX->fDisplay, fX->Root(), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xDEADBEEF;
  const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

void CXClient::MovePointer(int x, int y) {
  fX->fMotion(fX->fDisplay, -1, x, y, CurrentTime);
  Sync();
}

void CXClient::TypeLetter(char letter) {
  const KeyCode code = fX->fKeycode(fX->fDisplay, static_cast<KeySym>(letter));
  fX->fKey(fX->fDisplay, code, True, CurrentTime);
  fX->fKey(fX->fDisplay, code, False, CurrentTime);
  Sync();
}

std::vector<uint64_t> CXClient::StackingOrder() {
  std::vector<uint64_t> order;
  for (Window top : fX->Children(fX->Root())) {
    if (Window client = fX->ClientIn(top)) order.push_back(client);
  }
  return order;
}

void CXClient::Sync() { fX->fSync(fX->fDisplay, False); }

}  // namespace testsupport
