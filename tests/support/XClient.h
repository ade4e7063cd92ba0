#pragma once
// A second client of a test's X server that stands for the user and reads
// what the server shows: which window is active, the stacking order, a
// window manager's presence; it activates windows through the window
// manager as a user's switch does, minimizes, closes, moves and sizes
// them, reads the screen's pixels, types keys and moves the pointer
// through the test extension. Xlib is loaded at run time
// (no link dependency for the other tests).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class CXClient {
 public:
  CXClient();
  ~CXClient();
  CXClient(const CXClient&) = delete;
  CXClient& operator=(const CXClient&) = delete;

  // False when Xlib, the test extension or the display cannot be had.
  bool Open(const std::string& display);

  // A window manager runs: the root names a check window that names itself.
  bool WindowManagerRunning();
  // The window with the keyboard focus, and where a window manager runs,
  // 0 unless it is also the one the manager calls active.
  uint64_t ActiveWindow();
  // Takes away the active window a window manager that ended left named on
  // the root: the next one would make that window active again at its
  // start, as after a restart, whatever the test does next.
  void ForgetActiveWindowHint();
  // Stands for a window manager that names the active window itself: the
  // root names a check window (one of this client's, naming itself) and
  // `window` active. Named again with 0, the root names neither.
  void NameActiveWindow(uint64_t window);
  // The user activates `window` through the window manager, as a taskbar
  // or a window switcher asks (source indication 2).
  void ActivateThroughWindowManager(uint64_t window);
  // Gives `window` the keyboard focus itself, as where no window manager
  // runs a program does on a click.
  void Focus(uint64_t window);
  // Moves the pointer (the test extension).
  void MovePointer(int x, int y);
  // Types the key of the letter (press and release) to the focus.
  void TypeLetter(char letter);
  // Types the key of an X key symbol, with Control held if asked.
  void TypeKey(unsigned long keySymbol, bool withControl = false);
  // Presses and releases a button (the first: the left) at a point of the
  // screen.
  void Click(int x, int y, unsigned button = 1);
  // The top-level windows bottom to top, each given as the client window
  // it holds (the window manager's frames looked through).
  std::vector<uint64_t> StackingOrder();
  // Another program's plain window (a normal window of the title, filled
  // with kWindowColour), mapped and raised where it is placed; 0 when it
  // cannot be made. It goes with this client.
  static constexpr uint32_t kWindowColour = 0x8040A0;  // drawn by no window of the program
  uint64_t OpenWindow(const std::string& title, int x, int y, int width, int height);
  void CloseWindow(uint64_t window);
  // Gives `window` the keyboard focus and raises it, as a program does
  // without a window manager.
  void FocusWindow(uint64_t window);
  // The user holds Alt and presses Tab `tabs` times: the window manager's
  // task switcher goes that far round.
  void PressAltTab(int tabs);
  // The names of the atoms a window's atom-list property holds.
  std::vector<std::string> AtomNames(uint64_t window, const std::string& property);
  // The screen rectangle of the top-level window holding `window` (its
  // window manager's frame, title bar included), as left, top, right,
  // bottom.
  struct SRect {
    int fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
  };
  SRect FrameRect(uint64_t window);
  // The user minimizes `window` as its title bar's button does (the
  // window manager is asked; without one nothing happens).
  void Minimize(uint64_t window);
  // The user closes `window` through the window manager's close button.
  void CloseThroughWindowManager(uint64_t window);
  // The user gives `window`'s client area this place and size (through the
  // window manager, where one runs).
  void MoveResize(uint64_t window, int x, int y, int width, int height);
  // The screen's pixel as 0xRRGGBB, read back from the server.
  uint32_t ScreenPixel(int x, int y);
  // How many pixels of the screen where `window` lies show another colour
  // than `rgb` (0xRRGGBB): what covers it; -1 when it cannot be read.
  int CoveredPixels(uint64_t window, uint32_t rgb);
  // The server's time now (its clock's milliseconds, as events carry).
  uint32_t ServerTime();
  // Waits until the server has done all this client asked.
  void Sync();

  // Records, from now on, every change to the screen's stacking of
  // top-level windows (on a connection of its own, event by event in the
  // server's order), as the user would see each moment of it.
  void WatchStacking(uint64_t covered);
  // The first moment since WatchStacking that a window lay over the
  // top-level window holding `covered` (mapped, above it, overlapping it),
  // described; empty when none did.
  std::string WhatLayOverSinceWatching();

 private:
  struct SLibrary;
  std::unique_ptr<SLibrary> fX;
  struct SStackingWatch;
  std::unique_ptr<SStackingWatch> fWatch;
  std::string fDisplayName;
  uint64_t fCheckWindow = 0;  // of NameActiveWindow
};

}  // namespace testsupport
