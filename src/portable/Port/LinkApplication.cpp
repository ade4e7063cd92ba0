/*
 * Answers the link's questions about the application by passing them to the framework, unless
 * another object was installed. Callers go through CLinkApplicationABC::Get, which chooses anew at
 * each call, so a later Install takes effect at the next one.
 */
#include "portable/Port/LinkApplication.h"

#include "Core/Foundation/LowApplication.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"

namespace {

// The framework's application object, if one runs.
NSRavlin::CApplication* FrameworkApplication() {
  // IsCreated is asked before Get. The cast gives null when the object is of another kind, which
  // callers treat like no application at all.
  if (!NSRavlin::CLowLevelApplication::IsCreated()) return nullptr;
  return dynamic_cast<NSRavlin::CApplication*>(NSRavlin::CLowLevelApplication::Get());
}

class CFrameworkLinkApplication : public CLinkApplicationABC {
 public:
  bool IsActive() const override {
    // Without an application object nothing stands in the user's way.
    NSRavlin::CApplication* application = FrameworkApplication();
    return application == nullptr || application->IsActive();
  }
  void ForceSetup() override { NSRavlin::CApplication::ForceSetup(); }
  void ShowAlert(const std::string& script) override { NSRavlin::CAlertBox::DoDefaultAlert(script.c_str()); }
  bool MayShowAlert() const override {
    NSRavlin::CApplication* application = FrameworkApplication();
    // Nor once the quit goes on: the program ends without them.
    return application == nullptr ||
           (!application->IsAskingToQuit() && application->GetRunState() != NSRavlin::CApplication::kQuitting);
  }
  void IdleNow() override {
    if (NSRavlin::CApplication* application = FrameworkApplication()) application->IdleNow();
  }
  NSRavlin::CRavlinFileVersion GetVersion() const override {
    // Asks the low-level object directly, so a version is found even where FrameworkApplication
    // returns null.
    if (!NSRavlin::CLowLevelApplication::IsCreated()) return NSRavlin::CRavlinFileVersion();
    return NSRavlin::CLowLevelApplication::Get()->GetVersion();
  }
};

CLinkApplicationABC* gInstalled = nullptr;

}  // namespace

CLinkApplicationABC::~CLinkApplicationABC() = default;

CLinkApplicationABC& CLinkApplicationABC::Get() {
  static CFrameworkLinkApplication framework;
  return gInstalled != nullptr ? *gInstalled : framework;
}

// The pointer is kept as it is: the object must outlive its use here, or null must be installed
// before it goes.
void CLinkApplicationABC::Install(CLinkApplicationABC* application) { gInstalled = application; }
