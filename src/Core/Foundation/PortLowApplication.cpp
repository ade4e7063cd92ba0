#include <cstring>
#include <memory>

#include "Core/Foundation/Binary.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PortString.h"

// Weak: a program that defines no company's name (a tool) still links, and
// Get() reports it. Not a weak empty definition: some compilers read that
// as a constant and never see the application's own.
__attribute__((weak)) extern const char gRavlinCompanyName[];

namespace NSRavlin {

CLowLevelApplication* CLowLevelApplication::gCurrent = nullptr;

CLowLevelApplication::CLowLevelApplication(const char* name, CFileSpec fileSpec, int16_t resourceRefNum)
    : fFileSpec(fileSpec), fMacCreator("????") {
  fName[0] = 0;
  gCurrent = this;
  CopyChars(fName, name ? name : "", kMaxApplicationNameLength);
  fResources = new COpenResourceFile(resourceRefNum);
  fVersion = fResources->GetRavlinFileVersion();

  // The creator code is the first four bytes of the bundle 128.
  if (fResources->DoesExist("BNDL", 128)) {
    unsigned char bytes[4];
    int32_t size = 0;
    fResources->Read("BNDL", 128, bytes, &size, 4);
    if (size != 4) {
      _Assert("PortLowApplication", 213);
    } else {
      fMacCreator.MacSet(Unpack32BitUnsignedBig(bytes));
    }
  }
}

CLowLevelApplication::~CLowLevelApplication() {
  delete fResources;
  fResources = nullptr;
  // Once gone, it is not there to be reached.
  if (gCurrent == this) gCurrent = nullptr;
}

void CLowLevelApplication::Idle() {}

CLowLevelApplication* CLowLevelApplication::Get() {
  if (!gCurrent) _Assert("PortLowApplication", 49);
  if (gRavlinCompanyName == nullptr || !gRavlinCompanyName[0]) _Assert("PortLowApplication", 53);
  return gCurrent;
}

void CLowLevelApplication::GetName(char* name) const {
  if (!name) {
    _Assert("PortLowApplication", 39);
    return;
  }
  std::strcpy(name, fName);
}

CDirSpec CLowLevelApplication::GetStartDirectory() const {
  std::unique_ptr<CDirSpec> folder(CDirSpec::NewParentDirForFile(&fFileSpec));
  return *folder;
}

int16_t CLowLevelApplication::MacGetResourceRefNum() const { return fResources->MacGetRefNum(); }

}  // namespace NSRavlin
