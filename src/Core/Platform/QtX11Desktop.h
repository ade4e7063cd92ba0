#pragma once
// What the program reads from and tells the X11 desktop beyond what Qt
// offers: whether another program holds the focus, and the marks that make
// a window a toolbar to window managers, taskbars and task switchers.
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

}  // namespace NSRavlin
