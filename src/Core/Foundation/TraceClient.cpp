/*
 * Formats trace lines, terminal page lines and variables as tab-separated messages and sends them
 * through a com port. Create connects the one client, installs its sink and writes a banner;
 * Destroy undoes this. Terminal and variable lines are built first and then pass through
 * WriteDebugString, which adds the client name, takes the send lock and hands the message to the
 * port's buffer. The global functions at the end do nothing while no client exists.
 */
#include "Core/Foundation/TraceClient.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/Version.h"

namespace NSRavlin {

// The first entry also serves Create as the test for a running terminal.
const char* const kTraceServerSignature[10] = {"RVLa", "RVLb", "RVLc", "RVLd", "RVLe",
                                               "RVLf", "RVLg", "RVLh", "RVLi", "RVLj"};
const char* const kTraceStandardTerminalPage = "Standard Terminal";

namespace {

constexpr int kMaxLineLength = 512;
constexpr int kMaxFieldLength = 32;
constexpr int kFrameworkVersion = 37;

}  // namespace

CTraceClient* CTraceClient::fInstance = nullptr;

// The instance must be set before the sink is installed, because TraceSink reaches the client
// through fInstance. If the constructor throws, fInstance stays null and the previous sink stays
// in place.
void CTraceClient::Create(const char* name) {
  if (fInstance || ComPortDoesExist(kTraceServerSignature[0]) != kComPortResult_Success) return;
  fInstance = new CTraceClient(name);
  fInstance->fPreviousSink = SetTraceSink(&CTraceClient::TraceSink);
  fInstance->WriteBanner();
}

void CTraceClient::Destroy() {
  CTraceClient* client = fInstance;
  // Cleared before the delete, so a trace made during destruction finds no client instead of one
  // half torn down.
  fInstance = nullptr;
  delete client;
}

bool CTraceClient::IsCreated() { return fInstance != nullptr; }

CTraceClient* CTraceClient::GetInstance() {
  if (!fInstance) _Assert("TraceClient", __LINE__);
  return fInstance;
}

// Takes the first port that is not busy; any other failure ends the search with an exception.
CTraceClient::CTraceClient(const char* name) {
  fClientName[0] = 0;
  CopyChars(fClientName, name ? name : "", kMaxTraceClientNameLength);
  for (const char* signature : kTraceServerSignature) {
    const EComPortResult result = ComPortConnect(signature, &fClientPortHandle);
    if (result == kComPortResult_PortBusy) continue;  // another program traces there
    if (result != kComPortResult_Success) throw XTraceClientInitError();
    if (ComPortClientIOBufferCreate(fClientPortHandle, &fClientIOHandle) != kComPortResult_Success) {
      // The destructor does not run for an object whose constructor throws, so the port is given
      // back here.
      ComPortDisconnect(fClientPortHandle);
      fClientPortHandle = nullptr;
      throw XTraceClientInitError();
    }
    return;
  }
  throw XTraceClientInitError();  // every port is taken
}

CTraceClient::~CTraceClient() {
  // The sink is taken out before the handles are closed, so that it cannot lead a line to a closed
  // buffer. SetTraceSink answers the sink it replaces, which is how a later one is noticed and put
  // back.
  const TTraceSink current = SetTraceSink(fPreviousSink);
  if (current != &CTraceClient::TraceSink) SetTraceSink(current);  // someone else's since; leave it
  if (fClientIOHandle) {
    // Lines still staged go now, but a terminal that stopped reading cannot
    // keep the program from ending.
    ComPortClientBufferFlush(fClientIOHandle, kTraceDrainMS);
    ComPortClientIOBufferDestroy(fClientIOHandle);
  }
  if (fClientPortHandle) ComPortDisconnect(fClientPortHandle);
}

void CTraceClient::TraceSink(const char* line) {
  if (fInstance) fInstance->WriteDebugString(line);
}

// Every line goes out through here. Success means that the message was accepted by the buffer and
// that driving the buffer succeeded as well; without a connection the line is dropped and the
// port's state is returned.
EComPortResult CTraceClient::WriteDebugString(const char* line) {
  // One sender at a time; a trace from another thread, or from a report made
  // while sending, is dropped rather than waited for.
  if (!fSendLock.TryAllocate()) return kComPortResult_PortBusy;
  EComPortResult result = kComPortResult_InvalidParameter;
  if (!fClientName[0] || !line) {
    // Released before the report, so that a trace line caused by the report finds the lock free.
    fSendLock.Release();
    _Assert("TraceClient", __LINE__);
    return result;
  }
  char message[kMaxTraceClientNameLength + 1 + kMaxLineLength + 1];
  // The buffer holds 64 + 1 + 512 + 1 = 578 bytes, so a full name and a line cut to 512 fit with
  // the tab and the zero. The length sent below includes that zero.
  std::snprintf(message, sizeof message, "%s\t%.*s", fClientName, kMaxLineLength, line);
  result = ComPortClientCheckConnection(fClientPortHandle);
  if (result == kComPortResult_PortConnected) {
    result = ComPortClientSend(fClientIOHandle, static_cast<unsigned short>(std::strlen(message) + 1),
                               reinterpret_cast<const unsigned char*>(message));
    if (result == kComPortResult_Success) result = ComPortClientBufferDrive(fClientIOHandle);
  }
  fSendLock.Release();
  return result;
}

EComPortResult CTraceClient::WriteTerminalString(const char* page, const char* text) {
  if (!page || !page[0] || !text) {
    _Assert("TraceClient", __LINE__);
    return kComPortResult_InvalidParameter;
  }
  char line[2 + kMaxFieldLength + 1 + kMaxLineLength + 1];
  // WriteDebugString cuts the finished line to 512 again, prefix included. With the page "Standard
  // Terminal", "T", the tabs and the page take 20 characters, which leaves 492 for the text.
  std::snprintf(line, sizeof line, "T\t%.*s\t%.*s", kMaxFieldLength, page, kMaxLineLength, text);
  return WriteDebugString(line);
}

// The group and the name must not be empty, but the value may be. With each field cut to 32 the
// line has at most 100 characters, so WriteDebugString does not shorten it.
EComPortResult CTraceClient::WriteVariableString(const char* group, const char* name, const char* value) {
  if (!group || !group[0] || !name || !name[0] || !value) {
    _Assert("TraceClient", __LINE__);
    return kComPortResult_InvalidParameter;
  }
  char line[2 + 3 * (kMaxFieldLength + 1) + 1];
  std::snprintf(line, sizeof line, "V\t%.*s\t%.*s\t%.*s", kMaxFieldLength, group, kMaxFieldLength, name,
                kMaxFieldLength, value);
  return WriteDebugString(line);
}

// The results of the writes are ignored, so a lost line does not stop the banner or Create.
void CTraceClient::WriteBanner() {
  const char* page = kTraceStandardTerminalPage;
  char text[256];
  WriteTerminalString(page, "");
  WriteTerminalString(page, "");
  WriteTerminalString(page, "Session Start. Ravlin Trace Client. Lines of this program follow below.");
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(text, sizeof text, "%c", &local);
  WriteTerminalString(page, text);
  std::snprintf(text, sizeof text, "Ravlin Version:%3d", kFrameworkVersion);
  WriteTerminalString(page, text);

  char name[kMaxApplicationNameLength + 1];
  char version[64] = "n/a";
  // The client's name and "n/a" stand in when the application object does not exist yet.
  CopyChars(name, fClientName, kMaxApplicationNameLength);
  if (CLowLevelApplication::IsCreated()) {
    CLowLevelApplication::Get()->GetName(name);
    CLowLevelApplication::Get()->GetVersion().GetString(version);
  }
  std::snprintf(text, sizeof text, "App:'%s' version %s", name, version);
  WriteTerminalString(page, text);

  char system[32] = "n/a";
  char appearance[32] = "n/a";
  // A system version that cannot be read leaves "n/a" in the banner rather than making Create
  // fail.
  try {
    CLowLevelApplication::GetSystemVersion().GetString(system, CVersion::kMajorDotMinorDotRevision);
  } catch (const XBase&) {
  }
  CVersion appearanceVersion;
  if (CLowLevelApplication::MacGetAppearanceSDKVersion(&appearanceVersion)) {
    appearanceVersion.GetString(appearance, CVersion::kMajorDotMinorDotRevision);
  }
  std::snprintf(text, sizeof text, "OS Version:%s Appearance Mgr:%s", system, appearance);
  WriteTerminalString(page, text);
  std::memset(text, '=', 49);
  text[49] = 0;
  WriteTerminalString(page, text);
}

}  // namespace NSRavlin

// Callers need not test for a client. The arguments are checked in WriteTerminalString, so bad
// ones are reported only while a client exists.
void _TraceTerminal(const char* page, const char* text) {
  if (NSRavlin::CTraceClient::IsCreated()) NSRavlin::CTraceClient::GetInstance()->WriteTerminalString(page, text);
}

void _TraceVariable(const char* group, const char* name, const char* value) {
  if (NSRavlin::CTraceClient::IsCreated()) {
    NSRavlin::CTraceClient::GetInstance()->WriteVariableString(group, name, value);
  }
}
