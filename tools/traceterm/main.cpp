// The trace terminal: serves the trace ports "RVLa" to "RVLj" and prints every
// line a traced program sends, one per output line, as
//   <port>: <client name>\t<line>
// where a line is a plain trace, "T\t<page>\t<text>" for a terminal page or
// "V\t<group>\t<name>\t<value>" for a variable.
//
//   quorvex-traceterm [--ports N] [--exit-after N] [--timeout SECONDS]
//
// --ports serves the first N ports (default all ten); --exit-after ends after
// N lines; --timeout ends after that many seconds. SIGINT and SIGTERM end it.

#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Core/Foundation/ComPort.h"

using namespace NSRavlin;

namespace {

volatile sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

double Now() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct SPort {
  char fSignature[5];
  struct_ComServerPort* fPort = nullptr;
  struct_ComServerIOBuffer* fBuffer = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  int portCount = 10;
  long exitAfter = -1;
  double timeout = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--ports") {
      portCount = std::atoi(argv[++i]);
    } else if (i + 1 < argc && arg == "--exit-after") {
      exitAfter = std::atol(argv[++i]);
    } else if (i + 1 < argc && arg == "--timeout") {
      timeout = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: quorvex-traceterm [--ports N] [--exit-after N] [--timeout SECONDS]\n");
      return 2;
    }
  }
  if (portCount < 1 || portCount > 10) {
    std::fprintf(stderr, "quorvex-traceterm: --ports takes 1 to 10\n");
    return 2;
  }

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  std::vector<SPort> ports(static_cast<size_t>(portCount));
  for (int i = 0; i < portCount; ++i) {
    SPort& p = ports[size_t(i)];
    std::snprintf(p.fSignature, sizeof p.fSignature, "RVL%c", 'a' + i);
    const EComPortResult result = ComPortCreate(p.fSignature, &p.fPort);
    if (result != kComPortResult_Success) {
      std::fprintf(stderr, "quorvex-traceterm: cannot serve %s (result %d)\n", p.fSignature, int(result));
      p.fPort = nullptr;
      continue;
    }
    ComPortServerIOBufferCreate(p.fPort, &p.fBuffer);
  }
  std::fprintf(stderr, "quorvex-traceterm: serving %d port(s)\n", portCount);

  static unsigned char message[kComPortMaxMessageSize + 1];
  const double start = Now();
  long lines = 0;
  while (!gStop && (exitAfter < 0 || lines < exitAfter) && (timeout < 0 || Now() - start < timeout)) {
    bool readSome = false;
    for (SPort& p : ports) {
      if (!p.fBuffer) continue;
      unsigned short length = 0;
      while (ComPortServerRead(p.fBuffer, &length, message) == kComPortResult_Success && length > 0) {
        message[length] = 0;  // a line ends at its zero byte; make sure one is there
        std::printf("%s: %s\n", p.fSignature, reinterpret_cast<char*>(message));
        std::fflush(stdout);
        readSome = true;
        if (exitAfter >= 0 && ++lines >= exitAfter) break;
      }
    }
    if (!readSome) {
      const struct timespec pause = {0, 2000000};
      nanosleep(&pause, nullptr);
    }
  }

  for (SPort& p : ports) {
    if (p.fBuffer) ComPortServerIOBufferDestroy(p.fBuffer);
    // A port with a live client stays published until the client is gone;
    // the next lookup after this process has ended withdraws it.
    if (p.fPort && ComPortDestroy(p.fPort) != kComPortResult_Success) {
      std::fprintf(stderr, "quorvex-traceterm: %s still has a client\n", p.fSignature);
    }
  }
  return 0;
}
