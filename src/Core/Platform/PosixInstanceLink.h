#pragma once
// One running program per user: a second start hands the documents it was
// given to the running one and ends.
//
// The running program listens on a local (Unix-domain) socket in the user's
// runtime folder ($XDG_RUNTIME_DIR, else a folder of the user's own under
// /tmp), with mode 0600. A request is:
//   "QVXO", u32 version 2, u32 path count n, then n times u32 length and
//   the path's bytes (UTF-8, absolute), then u32 length and the start-up
//   id of the second start (may be empty), all big-endian;
// at most 256 paths of at most 4096 bytes each, an id of at most 256
// bytes. Version 1 has no id. The answer is "OK\n". The start the user
// launched is the user's request: its windows are activated with the
// time its id carries.
// What arrives is checked: a malformed or oversized request, one from
// another user or one that does not arrive within 5 seconds is dropped; of
// the paths only existing regular files are kept (links followed), and
// they become an open-documents request.
//
// Main thread only; the listening side is served by Qt socket notifiers
// inside the event wait, and only posts events.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QSocketNotifier;

namespace NSRavlin {

class CInstanceLink {
 public:
  static constexpr uint32_t kVersion = 2;
  static constexpr uint32_t kMaxStartupIdLength = 256;
  static constexpr uint32_t kMaxPaths = 256;
  static constexpr uint32_t kMaxPathLength = 4096;

  // `programName` names the socket (one per program).
  explicit CInstanceLink(const std::string& programName);
  ~CInstanceLink();
  CInstanceLink(const CInstanceLink&) = delete;
  CInstanceLink& operator=(const CInstanceLink&) = delete;

  // Where the running program listens.
  const std::string& GetSocketPath() const { return fSocketPath; }

  // When another start of the program runs: hands it the paths and answers
  // true (this start should end). False when none answers.
  // `startupId` (none: no id) is asked for only then.
  bool HandOverToRunningInstance(const std::vector<std::string>& paths,
                                 const std::function<std::string()>& startupId = {},
                                 int timeoutMS = 3000);
  // Becomes the running program: listens for later starts (needs a Qt
  // application for the notifiers).
  bool Listen();
  bool IsListening() const { return fListenSocket >= 0; }

  // --- the wire format
  enum class EDecodeResult { kIncomplete, kComplete, kMalformed };
  static QByteArray EncodeRequest(const std::vector<std::string>& paths, const std::string& startupId = {});
  static EDecodeResult DecodeRequest(const QByteArray& bytes, std::vector<std::string>* paths,
                                     std::string* startupId = nullptr);
  // The existing regular files among the paths, links resolved.
  static std::vector<std::string> KeepRegularFiles(const std::vector<std::string>& paths);

 private:
  class CConnection;

  void AcceptConnections();
  void Forget(CConnection* connection);

  std::string fSocketPath;
  int fListenSocket = -1;
  std::unique_ptr<QSocketNotifier> fListenNotifier;
  std::vector<std::unique_ptr<CConnection>> fConnections;
  // Deferred work on connections ends with the link.
  std::unique_ptr<QObject> fContext;
};

}  // namespace NSRavlin
