#pragma once
// The bottom half of the application object: once per process, it knows the
// application's name, its program file, its resource file, its creator code
// and its version, and gives every part of the framework a way to reach them
// through Get(). CApplication derives from it.

#include <cstdint>

#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"
#include "Core/Foundation/Version.h"

// The company that makes the application; the application defines it ("Brelin"
// in the editor). The framework declares it weak, so that a program without
// it (a tool) still links.
extern const char gRavlinCompanyName[];

namespace NSRavlin {

class COpenResourceFile;

constexpr int kMaxApplicationNameLength = 65;

class CLowLevelApplication {
 public:
  // `resourceRefNum` is the already open resource file (the application's
  // own, MacGetApplicationResFile); it is wrapped, never closed here.
  CLowLevelApplication(const char* name, CFileSpec fileSpec, int16_t resourceRefNum);
  virtual void Idle();
  virtual ~CLowLevelApplication();
  CLowLevelApplication(const CLowLevelApplication&) = delete;
  CLowLevelApplication& operator=(const CLowLevelApplication&) = delete;

  static CLowLevelApplication* Get();
  // Whether one exists: for services that also serve without an application.
  static bool IsCreated() { return gCurrent != nullptr; }

  void GetName(char* name) const;  // 66 bytes
  CFileSpec GetFileSpec() const { return fFileSpec; }
  CDirSpec GetStartDirectory() const;
  COpenResourceFile* GetResourceFile() const { return fResources; }
  int16_t MacGetResourceRefNum() const;
  CFileCreator MacGetCreator() const { return fMacCreator; }
  CRavlinFileVersion GetVersion() const { return fVersion; }

  // The kernel's version (major.minor.revision of its release).
  static CVersion GetSystemVersion();
  // The toolkit's version (Qt) in place of the appearance version.
  static bool MacGetAppearanceSDKVersion(CVersion* version);
  // There is no such transport here: false.
  static bool MacGetOpenTransportVersion(CVersion* version);
  // Writes the message to standard error (nothing calls it).
  static void ShowDebugMessage(char* s);

  // The program's own file (the running executable).
  static CFileSpec MacGetProgramFileSpec();

 private:
  COpenResourceFile* fResources = nullptr;
  CFileSpec fFileSpec;
  CFileCreator fMacCreator;
  char fName[kMaxApplicationNameLength + 1];
  CRavlinFileVersion fVersion;

  static CLowLevelApplication* gCurrent;
};

// Loads a shared library and finds its symbols (nothing in the program uses it).
class CDLLClient {
 public:
  explicit CDLLClient(const CFileSpec& library);
  ~CDLLClient();
  CDLLClient(const CDLLClient&) = delete;
  CDLLClient& operator=(const CDLLClient&) = delete;

  void* FindFunction(const char* symbol);  // XNotFound when missing
  bool DoesFunctionExist(const char* symbol) const;
  static CFileVersion GetDLLVersion(const CFileSpec& file);

 private:
  void* fHandle = nullptr;
};

}  // namespace NSRavlin
