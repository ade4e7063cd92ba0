#include "portable/Port/LinkApplication.h"

#include "Core/Foundation/LowApplication.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"

namespace {

class CFrameworkLinkApplication : public CLinkApplicationABC {
 public:
  bool IsActive() const override {
    // Without an application object nothing stands in the user's way.
    if (!NSRavlin::CLowLevelApplication::IsCreated()) return true;
    auto* application = dynamic_cast<NSRavlin::CApplication*>(NSRavlin::CLowLevelApplication::Get());
    return application == nullptr || application->IsActive();
  }
  void ForceSetup() override { NSRavlin::CApplication::ForceSetup(); }
  void ShowAlert(const std::string& script) override { NSRavlin::CAlertBox::DoDefaultAlert(script.c_str()); }
  void IdleNow() override {
    if (!NSRavlin::CLowLevelApplication::IsCreated()) return;
    if (auto* application = dynamic_cast<NSRavlin::CApplication*>(NSRavlin::CLowLevelApplication::Get()))
      application->IdleNow();
  }
  NSRavlin::CRavlinFileVersion GetVersion() const override {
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

void CLinkApplicationABC::Install(CLinkApplicationABC* application) { gInstalled = application; }
