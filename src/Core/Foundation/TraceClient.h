#pragma once
// Sends the framework's diagnostics to an external trace terminal
// (tools/traceterm) over a com port, when one runs. Without a terminal no
// client exists and every trace call returns at once, so tracing never
// changes what the program does.
//
// The client installs itself as the trace sink (Core/Debug.h) while it lives,
// so every _Trace line goes to the terminal. A line from another thread, or
// from inside a trace, is dropped rather than waited for.
//
// Lines sent (each text and its zero byte):
//   "<client>\t<line>"                           a trace line (line cut to 512)
//   "<client>\tT\t<page>\t<text>"                a terminal page line
//   "<client>\tV\t<group>\t<name>\t<value>"      a variable (each cut to 32)

#include <cstdint>

#include "Core/Foundation/ComPort.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/ProcessSync.h"

namespace NSRavlin {

// The terminal's ports, tried in this order.
extern const char* const kTraceServerSignature[10];
extern const char* const kTraceStandardTerminalPage;  // "Standard Terminal"
constexpr int kMaxTraceClientNameLength = 64;
// How long the client's end waits for the terminal to take the last lines.
constexpr int32_t kTraceDrainMS = 500;

class CTraceClient {
 public:
  // Creates the client when none exists and port "RVLa" exists;
  // XTraceClientInitError when it cannot be set up.
  static void Create(const char* name);
  static void Destroy();
  static bool IsCreated();
  static CTraceClient* GetInstance();

  EComPortResult WriteDebugString(const char* line);
  EComPortResult WriteTerminalString(const char* page, const char* text);
  EComPortResult WriteVariableString(const char* group, const char* name, const char* value);

  virtual ~CTraceClient();
  CTraceClient(const CTraceClient&) = delete;
  CTraceClient& operator=(const CTraceClient&) = delete;

 private:
  explicit CTraceClient(const char* name);
  void WriteBanner();
  static void TraceSink(const char* line);

  char fClientName[kMaxTraceClientNameLength + 1];
  struct_ComClientPort* fClientPortHandle = nullptr;
  struct_ComClientIOBuffer* fClientIOHandle = nullptr;
  CUnnamedMutex fSendLock;  // one sender at a time; others drop their line
  NSRavlin::TTraceSink fPreviousSink = nullptr;

  static CTraceClient* fInstance;
};

}  // namespace NSRavlin

void _TraceTerminal(const char* page, const char* text);
void _TraceVariable(const char* group, const char* name, const char* value);
