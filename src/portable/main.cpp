// The editor program's entry: the framework's main calls APPMain with the
// start-up record.

#include <cstring>
#include <memory>

#include "portable/Application/EditorApp.h"

const char gRavlinCompanyName[] = "Brelin";

// Qt's font and desktop-bus set-up keep their memory to the end of the
// process without freeing it, and so do the MIDI library's JACK buffers when
// no JACK server runs: not leaks of the program's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:jack_ringbuffer_create\n";
}

int APPMain(NSRavlin::CApplicationStartupInfo* info) {
  std::strncpy(info->fApplicationName, CEditorApp::kApplicationName, NSRavlin::CApplicationStartupInfo::kMaxNameLength);
  auto application = std::make_unique<CEditorApp>(info);
  application->Run();
  application.reset();
  return 0;
}
