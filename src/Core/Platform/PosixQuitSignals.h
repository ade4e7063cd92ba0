#pragma once
// SIGTERM and SIGINT ask the program to quit the normal way, with the
// chance to save: the signal handler only writes one byte to a pipe (safe
// in a handler), and Qt, watching the pipe inside the event wait, posts
// the quit request.

namespace NSRavlin {

class CQuitSignals {
 public:
  // Needs a Qt application; false when the pipe cannot be made.
  static bool Install();
  // Back to the default handling.
  static void Remove();
  static bool IsInstalled();
};

}  // namespace NSRavlin
