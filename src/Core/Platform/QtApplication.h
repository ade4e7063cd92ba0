#pragma once
// The application shell's platform half over Qt: Qt pumped inside the
// framework's event wait, the Qt window system, the program's state in the
// foreground or background, the launch request, the clipboard, and the
// framework's own resource alerts.
//
// Qt runs only inside CEventQueue::WaitNextEvent (and inside a menu while
// it is open): its handlers only post events, so framework code never runs
// from a Qt callback.

#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Interface/EventQueue.h"

class QAbstractEventDispatcher;

namespace NSRavlin {

class CQtEventSource : public CEventSource {
 public:
  CQtEventSource();
  ~CQtEventSource() override;
  void Pump() override;
  void Sleep(int32_t ms) override;
  void Wake() override;

 private:
  QTimer fWakeUpTimer;
  QAbstractEventDispatcher* fDispatcher = nullptr;
};

// Makes Qt the platform of the running program: its event source, its
// window system and the watch on the program's foreground state. Needs a
// QApplication; a second call does nothing.
void MacInstallQtPlatform();
void MacRemoveQtPlatform();
bool MacIsQtPlatformInstalled();
// The user works in the program through something of the platform's own
// that shows over it (a menu of the bar), coming from another program:
// the program counts as in the foreground from now on, until the window
// system reports another change, and brings its toolbar and floaters back
// at once (shown while a menu is open, they would close it).
void MacComeForwardForUser();
// X shows another program with the user as a window is shown: where no
// window of the program is active, the program counts as in the
// background from now on (after a start in the background the window
// system reports no change until the user comes).
void MacNoteInBackground();

// The documents named when the program started (absolute paths); the
// application queues them as its launch request.
void MacSetLaunchDocuments(const std::vector<std::string>& paths);

// High-level events from outside the windows.
void MacPostHighLevelEvent(uint32_t eventID, const std::vector<std::string>& paths = {});
// The quit request from outside the program (a signal, the session
// ending): posted, and any dialog of Qt's own that is open is cancelled,
// so that the request is heard whatever the user has open.
void MacPostQuitRequestFromOutside();

// The clipboard type of a four-character code ("TEXT" is plain text).
std::string MacClipboardMimeType(const char* type);

}  // namespace NSRavlin
