/*
 * Turns SIGTERM and SIGINT into one quit request outside signal context. QuitSignalHandler writes
 * to a pipe, and DrainPipe, called by the notifier from Qt's event loop, empties it and posts. A
 * non-null gNotifier marks the whole set as installed.
 */
#include "Core/Platform/PosixQuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "Core/Interface/EventQueue.h"
#include "Core/Platform/QtApplication.h"

namespace NSRavlin {

namespace {

int gPipe[2] = {-1, -1};
QSocketNotifier* gNotifier = nullptr;
struct sigaction gPreviousTerm;
struct sigaction gPreviousInt;

extern "C" void QuitSignalHandler(int signalNumber) {
  // write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  const char byte = static_cast<char>(signalNumber);
  // A full pipe already holds a pending request.
  [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

// Several waiting signals make one request: two quick SIGINTs leave two bytes, read together.
void DrainPipe() {
  char buffer[64];
  bool any = false;
  while (read(gPipe[0], buffer, sizeof buffer) > 0) any = true;
  if (any) MacPostQuitRequestFromOutside();
}

}  // namespace

bool CQuitSignals::Install() {
  if (gNotifier != nullptr) return true;
  // Non-blocking, so the handler cannot stall on a full pipe and DrainPipe's loop ends on an empty
  // one.
  if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  gNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read);
  QObject::connect(gNotifier, &QSocketNotifier::activated, [] { DrainPipe(); });
  struct sigaction action = {};
  action.sa_handler = QuitSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &gPreviousTerm);
  sigaction(SIGINT, &action, &gPreviousInt);
  return true;
}

void CQuitSignals::Remove() {
  if (gNotifier == nullptr) return;
  // The earlier handlers return first, so no later signal writes to a closed descriptor.
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  sigaction(SIGINT, &gPreviousInt, nullptr);
  delete gNotifier;
  gNotifier = nullptr;
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

bool CQuitSignals::IsInstalled() { return gNotifier != nullptr; }

}  // namespace NSRavlin
