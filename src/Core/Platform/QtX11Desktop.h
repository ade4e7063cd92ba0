#pragma once
// What the program reads from and tells the X11 desktop beyond what Qt
// offers: whether another program holds the focus, the marks that make a
// window a toolbar to window managers, taskbars and task switchers, and
// the frame a window manager puts round a window.
// Nothing happens on other platforms.
//
// Main thread only.

class QWidget;

namespace NSRavlin {

// X shows a window active that is none of the program's (under a window
// manager the one it names active, else the keyboard focus). False when no
// window at all is active, and without X.
bool MacAnotherProgramIsActive();

// The window is a toolbar to the desktop: of the toolbar type, and out of
// taskbars, pagers and task switchers. Again before each time it is shown:
// a window manager drops these states when the window is hidden.
void MacMarkAsDesktopToolbar(QWidget* widget);

// How far the window manager's frame reaches above the window (its title
// bar), mapped or not yet: 0 without a window manager, or when it does not
// tell within a fraction of a second.
int MacWindowManagerFrameTop(QWidget* widget);

}  // namespace NSRavlin
