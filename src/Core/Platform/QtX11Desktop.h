#pragma once
// What the program reads from and tells the X11 desktop beyond what Qt
// offers: whether another program holds the focus, whether the user asked
// the program for something lately, activations that carry the time of
// that request, the set-up of the desktop toolbars (the menu bar, the
// application toolbar), and the frame a window manager puts round a
// window. Atoms are interned once per connection.
// Nothing happens on other platforms.
//
// Main thread only.

#include <QMargins>
#include <cstdint>
#include <string>

class QString;
class QWidget;

namespace NSRavlin {

// X shows a window active that is none of the program's (under a window
// manager the one it names active, else the keyboard focus). A window
// transient for one of the program's, and any window while a file dialog
// of the program runs (a desktop portal may draw it), count as the
// program's. False when no window at all is active, and without X.
bool MacAnotherProgramIsActive();

// Another program is active and the user has asked the program for
// nothing since: what the program shows or brings forward then must not
// take the focus.
bool MacAnotherProgramHasTheUser();

// The X server time of the user's request in force (0: none). A key or a
// button on any of the program's windows is one, as is a request noted
// below; it lapses after a few seconds, and once X shows active a window
// of another program that was not active when it was made, or any once a
// window of the program has had the keyboard focus since.
uint32_t MacUserRequestTime();
// The user asked the program from outside its windows (a second start
// the user launched): at X time `time`, or now when 0.
void MacNoteUserRequest(uint32_t time);
// The X time in a start-up id ("..._TIME<time>"); 0 when it has none.
uint32_t MacTimeOfStartupId(const std::string& startupId);
// The start-up id a launcher gave this start (DESKTOP_STARTUP_ID, else
// XDG_ACTIVATION_TOKEN); empty for a start from a terminal. Read before Qt
// takes it from the environment.
std::string MacLauncherStartupId();
// A start-up id of a launcher's form made now from the X server's time
// (a round trip on a connection of its own); empty without X.
std::string MacStartupIdNow();

// A file dialog of the program runs (whoever draws it).
void MacNoteOwnDialogRunning(bool running);

// Asks X to make the window active with the keyboard focus for the
// user's request of `time`: under a window manager an activation request
// carrying that time, marked as a direct user action (the window manager
// decides as for every such request), else (and for a window that takes no focus from a
// window manager) the focus set at that time. Raising stays with the
// caller, who knows the layers. The window must be mapped.
void MacActivateForUser(QWidget* widget, uint32_t time);

// X has the keyboard focus in another window than this one now: a notice
// that X activated the window, taken in late, tells of the past. False
// without X.
bool MacFocusHasLeft(QWidget* widget);

// The window, about to be shown while another program is active, is
// mapped below that program's active window, never over it for a moment.
// Without a window manager it is stacked there before X maps it. A window
// manager raises a window it maps without the focus (openbox does), so it
// is asked to map this one in the layer below all others, and once shown
// MacEndMappingBelow puts it back among the program's windows, under the
// active one. Nothing when no other program is active. True when the
// window manager was asked.
bool MacMapBelowOtherProgram(QWidget* widget);
// The window, shown after MacMapBelowOtherProgram asked the window manager,
// leaves the layer below: under the active window, among the program's.
void MacEndMappingBelow(QWidget* widget);

// The window, just shown, a utility window of the program's own group: a
// window manager stacks it over the program's windows and leaves it under
// another program's window it activates. (Qt names the program's hidden
// leader window its owner, which openbox takes for none at all.)
void MacStackWithProgramWindows(QWidget* widget);

// The window asks for the user's attention (the desktop's demands-
// attention state; a window manager ends it once the window is active).
// Before the window is shown.
void MacAskForAttention(QWidget* widget);

// The window becomes a desktop toolbar named `title`: frameless, above
// the program's documents (under another program's active window), shown without taking the focus, no focus of its own for
// the window manager to give, and before each time it is shown again
// marked of the toolbar type and out of taskbars, pagers and task
// switchers (a window manager drops these states when it is hidden).
// Before it is first shown.
void MacSetUpDesktopToolbar(QWidget* widget, const QString& title);

// How far the window manager's frame reaches beyond the window on each
// side (its title bar on top), mapped or not yet: none without a window
// manager, or when it does not tell within a fraction of a second.
QMargins MacWindowManagerFrame(QWidget* widget);

}  // namespace NSRavlin
