#pragma once
// What the synthesizer link needs of the application: whether it is the
// active program (handshakes go out only then), the update cycle after a
// change of state, an alert shown at once (and whether one may come now),
// and the program's version (the protocol version the synthesizer must
// match).
//
// By default these are the framework application's own; the editor's
// application may install its own, and tests install a stand-in.

#include <string>

#include "Core/Foundation/Version.h"

class CLinkApplicationABC {
 public:
  virtual ~CLinkApplicationABC();

  virtual bool IsActive() const = 0;
  virtual void ForceSetup() = 0;
  // Shows the alert script at once, not deferred.
  virtual void ShowAlert(const std::string& script) = 0;
  // An alert may come now: not while the user answers the quit's
  // questions, which it would cover (its loop would hold the quit too),
  // nor once the quit goes on.
  virtual bool MayShowAlert() const { return true; }
  virtual NSRavlin::CRavlinFileVersion GetVersion() const = 0;
  // Any thread: the next idle pass is due at once, so that a synthesizer's
  // answer is handled as it comes rather than up to an idle period later.
  virtual void IdleNow() {}

  // The installed application, else the framework's.
  static CLinkApplicationABC& Get();
  // Not owned; null returns to the framework's.
  static void Install(CLinkApplicationABC* application);
};
