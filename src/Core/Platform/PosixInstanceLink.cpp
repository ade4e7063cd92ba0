/*
 * Keeps one running program per user over a Unix-domain stream socket. A new start calls
 * HandOverToRunningInstance, which connects, sends one encoded request and waits for a short
 * answer. If that returns false it can call Listen, which takes over the socket path and accepts
 * later starts from Qt's event loop. Each accepted peer gets a connection object that gathers
 * bytes until DecodeRequest reports a whole request, then posts the files and answers. Listen
 * unlinks whatever lies at the path, so the hand-over must be tried first.
 */
#include "Core/Platform/PosixInstanceLink.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/QtX11Desktop.h"
#include "Core/Foundation/Timer.h"

namespace NSRavlin {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'X', 'O'};
// Four bytes each for the magic, the version and the path count.
constexpr int kHeaderSize = 12;
constexpr int kMaxRequestSize = 1 << 20;
constexpr int kConnectionTimeoutMS = 5000;
constexpr int kMaxConnections = 16;

void AppendU32(QByteArray* bytes, uint32_t value) {
  // Highest byte first: 258 is appended as 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) bytes->append(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t ReadU32(const QByteArray& bytes, qsizetype at) {
  uint32_t value = 0;
  // The cast to uint8_t matters where char is signed: a byte of 0xFF would otherwise widen to all
  // ones and overwrite the bytes already read. Callers check first that four bytes are there.
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The user's own folder for the socket: the runtime folder, else one made
// under /tmp that must belong to the user and be closed to others.
std::string SocketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative or empty value is passed over; user 1000 then gets /tmp/ravlin-1000.
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  return "/tmp/ravlin-" + std::to_string(getuid());
}

// The error from creating the folder is ignored because the lstat below decides. lstat does not
// follow links, so a symbolic link under that name is refused. Ownership is tested before the mode
// is changed: the user's own folder with mode 0755 has 0055 open to others and is narrowed to
// 0700.
bool MakePrivateFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  struct stat info = {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
  if ((info.st_mode & 0077) != 0 && chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The comparison is >= because the terminating zero needs a place too; the copy below takes size
  // + 1 bytes.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits until the socket is ready for `events`; false on time-out or error.
bool WaitFor(int socket, short events, int timeoutMS) {
  pollfd entry = {socket, events, 0};
  for (;;) {
    const int result = poll(&entry, 1, timeoutMS);
    // poll also wakes for an error or hang-up that was not asked for; if the wanted event is not
    // among them, that counts as failure.
    if (result > 0) return (entry.revents & events) != 0;
    if (result == 0 || errno != EINTR) return false;
  }
}

bool WriteAll(int socket, const QByteArray& bytes, int timeoutMS) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE and by default end the
    // program. send may take only part of the bytes, so the loop goes on from `sent`.
    const ssize_t written = send(socket, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (written > 0) {
      sent += written;
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The time-out bounds each wait, not the whole write.
      if (!WaitFor(socket, POLLOUT, timeoutMS)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Only the user who runs the program may hand it documents.
bool IsPeerOurUser(int socket) {
  struct ucred credentials = {};
  socklen_t length = sizeof credentials;
  // The kernel recorded these credentials when the peer connected, so they do not depend on
  // anything the request says.
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == getuid();
}

}  // namespace

// One start of the program talking to us.
class CInstanceLink::CConnection {
 public:
  CConnection(CInstanceLink* link, int socket) : fLink(link), fSocket(socket), fNotifier(socket, QSocketNotifier::Read) {
    QObject::connect(&fNotifier, &QSocketNotifier::activated, [this] { Read(); });
    fTimeout.setSingleShot(true);
    // A start that connects and says nothing is not waited for.
    QObject::connect(&fTimeout, &QTimer::timeout, [this] { Close(); });
    // Started once and not restarted when data comes in, so the whole request has to arrive within
    // this time.
    fTimeout.start(kConnectionTimeoutMS);
  }
  ~CConnection() {
    // The notifier must stop before the descriptor is closed, else Qt would go on watching a
    // number that may already belong to another file.
    fNotifier.setEnabled(false);
    if (fSocket >= 0) close(fSocket);
  }

 private:
  // Empties the non-blocking socket into fBuffer, then decodes the buffer from its beginning. A
  // request that comes in pieces returns as incomplete and keeps its bytes for the next
  // activation. DecodeRequest clears its outputs each time, so paths from an earlier attempt are
  // not doubled.
  void Read() {
    char chunk[4096];
    for (;;) {
      const ssize_t got = recv(fSocket, chunk, sizeof chunk, 0);
      if (got > 0) {
        fBuffer.append(chunk, got);
        // The buffer can pass the limit by at most one chunk; DecodeRequest below then calls it
        // malformed.
        if (fBuffer.size() > kMaxRequestSize) break;
        continue;
      }
      // Anything past this line is end of stream or a real error. A request that is already whole
      // is still served then.
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) break;
      // The other side closed before the request was whole.
      if (CInstanceLink::DecodeRequest(fBuffer, &fPaths) != EDecodeResult::kComplete) {
        Close();
        return;
      }
      break;
    }
    switch (CInstanceLink::DecodeRequest(fBuffer, &fPaths, &fStartupId)) {
      case EDecodeResult::kIncomplete:
        return;
      case EDecodeResult::kMalformed:
        _Trace("A malformed request from another start was dropped");
        Close();
        return;
      case EDecodeResult::kComplete:
        break;
    }
    const std::vector<std::string> files = CInstanceLink::KeepRegularFiles(fPaths);
    // With no usable file nothing is activated or posted, but the peer still gets its answer.
    if (!files.empty()) {
      // The user launched that start: the documents come forward with the
      // keys.
      MacNoteUserRequest(MacTimeOfStartupId(fStartupId));
      MacPostHighLevelEvent(kOpenDocumentsEvent, files);
    }
    // The answer means that a well-formed request arrived, not that a document was opened.
    // MSG_DONTWAIT keeps a peer that does not read from holding up the event loop, and a failed
    // send changes nothing here.
    [[maybe_unused]] const ssize_t sent = send(fSocket, "OK\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT);
    Close();
  }

  // The link deletes the connection once Qt is done with its notifier.
  void Close() {
    // Read and the time-out can both lead here; only the first call may schedule Forget.
    if (fClosing) return;
    fClosing = true;
    fNotifier.setEnabled(false);
    fTimeout.stop();
    CInstanceLink* link = fLink;
    // Close runs inside a signal of fNotifier or fTimeout, which are members, so deleting the
    // connection at once would destroy the sender in mid-signal. With fContext as the context, the
    // call is dropped if the link goes first.
    QTimer::singleShot(0, link->fContext.get(), [link, this] { link->Forget(this); });
  }

  CInstanceLink* fLink;
  int fSocket;
  QSocketNotifier fNotifier;
  QTimer fTimeout;
  QByteArray fBuffer;
  std::vector<std::string> fPaths;
  std::string fStartupId;
  bool fClosing = false;
};

CInstanceLink::CInstanceLink(const std::string& programName) : fContext(std::make_unique<QObject>()) {
  std::string name;
  // Other characters, slashes above all, become '_' so that the name stays one path component: "My
  // App/2" gives My_App_2.socket. Both starts must pass the same name to meet at the same path.
  for (char c : programName)
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_');
  fSocketPath = SocketFolder() + "/" + (name.empty() ? std::string("ravlin") : name) + ".socket";
}

CInstanceLink::~CInstanceLink() {
  // The context goes first, which cancels pending Forget calls before their connections are
  // destroyed. The listening notifier goes before its descriptor is closed. The socket file is
  // removed only by a link that listened, so a start that handed over leaves the running program's
  // file alone.
  fContext.reset();
  fConnections.clear();
  fListenNotifier.reset();
  if (fListenSocket >= 0) {
    close(fListenSocket);
    unlink(fSocketPath.c_str());
  }
}

// The paths must already keep the limits DecodeRequest enforces, since one bad path makes the
// other side drop the whole request. The single path "/a" without an id takes 12 + 4 + 2 + 4 = 22
// bytes.
QByteArray CInstanceLink::EncodeRequest(const std::vector<std::string>& paths, const std::string& startupId) {
  QByteArray bytes(kMagic, 4);
  AppendU32(&bytes, kVersion);
  AppendU32(&bytes, static_cast<uint32_t>(paths.size()));
  for (const std::string& path : paths) {
    AppendU32(&bytes, static_cast<uint32_t>(path.size()));
    bytes.append(path.data(), static_cast<qsizetype>(path.size()));
  }
  // An id too long for the other side is left out.
  const std::string id = startupId.size() <= kMaxStartupIdLength ? startupId : std::string();
  AppendU32(&bytes, static_cast<uint32_t>(id.size()));
  bytes.append(id.data(), static_cast<qsizetype>(id.size()));
  return bytes;
}

// kIncomplete means that the bytes so far are a valid beginning and more may complete them;
// kMalformed means that no further bytes can help. `paths` may hold a part of the list after
// either, so use it only after kComplete.
CInstanceLink::EDecodeResult CInstanceLink::DecodeRequest(const QByteArray& bytes,
                                                          std::vector<std::string>* paths,
                                                          std::string* startupId) {
  paths->clear();
  if (startupId != nullptr) startupId->clear();
  const qsizetype have = bytes.size();
  if (have > kMaxRequestSize) return EDecodeResult::kMalformed;
  if (have < kHeaderSize) {
    // What came so far must at least start right.
    const qsizetype magicPart = std::min<qsizetype>(have, 4);
    // "QV" is incomplete and "QX" malformed, so a stranger is turned away before a full header
    // arrives. No bytes at all count as incomplete.
    return bytes.left(magicPart) == QByteArray(kMagic, magicPart) ? EDecodeResult::kIncomplete
                                                                 : EDecodeResult::kMalformed;
  }
  const uint32_t version = ReadU32(bytes, 4);
  if (bytes.left(4) != QByteArray(kMagic, 4) || version < 1 || version > kVersion)
    return EDecodeResult::kMalformed;
  const uint32_t count = ReadU32(bytes, 8);
  if (count > kMaxPaths) return EDecodeResult::kMalformed;
  qsizetype at = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (have - at < 4) return EDecodeResult::kIncomplete;
    const uint32_t length = ReadU32(bytes, at);
    at += 4;
    // The length is checked against its limit before the bytes are awaited, so an absurd length is
    // refused at once.
    if (length == 0 || length > kMaxPathLength) return EDecodeResult::kMalformed;
    if (have - at < static_cast<qsizetype>(length)) return EDecodeResult::kIncomplete;
    std::string path(bytes.constData() + at, length);
    at += length;
    // A zero byte would end the name early in C calls. path[0] exists because length 0 was refused
    // above.
    if (path.find('\0') != std::string::npos || path[0] != '/') return EDecodeResult::kMalformed;
    paths->push_back(std::move(path));
  }
  if (version >= 2) {
    if (have - at < 4) return EDecodeResult::kIncomplete;
    const uint32_t length = ReadU32(bytes, at);
    at += 4;
    if (length > kMaxStartupIdLength) return EDecodeResult::kMalformed;
    if (have - at < static_cast<qsizetype>(length)) return EDecodeResult::kIncomplete;
    std::string id(bytes.constData() + at, length);
    at += length;
    if (id.find('\0') != std::string::npos) return EDecodeResult::kMalformed;
    if (startupId != nullptr) *startupId = std::move(id);
  }
  if (at != have) return EDecodeResult::kMalformed;  // nothing may follow
  return EDecodeResult::kComplete;
}

// Keeps the order and any duplicates. A path that cannot be resolved, such as a missing file or a
// dangling link, is skipped without failing the rest, as are folders and devices.
std::vector<std::string> CInstanceLink::KeepRegularFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) continue;
    if (!std::filesystem::is_regular_file(resolved, error) || error) continue;
    files.push_back(resolved.string());
  }
  return files;
}

bool CInstanceLink::HandOverToRunningInstance(const std::vector<std::string>& paths,
                                              const std::function<std::string()>& startupId,
                                              int timeoutMS) {
  sockaddr_un address;
  if (!MakeAddress(fSocketPath, &address)) return false;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0) return false;
  // Fails when no socket file exists or nobody listens on it; the false result lets the caller
  // become the running program.
  bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!connected && errno == EAGAIN) connected = WaitFor(socket, POLLOUT, timeoutMS);
  if (!connected) {
    close(socket);
    return false;
  }
  // The answer tells that the documents arrived; a running program that
  // does not answer still owns the editor, so this start ends anyway.
  bool confirmed = false;
  if (WriteAll(socket, EncodeRequest(paths, startupId ? startupId() : std::string()), timeoutMS) && WaitFor(socket, POLLIN, timeoutMS)) {
    char answer[4] = {};
    // A short read, a closed connection or other bytes all count as unconfirmed.
    confirmed = recv(socket, answer, 3, 0) == 3 && std::memcmp(answer, "OK\n", 3) == 0;
  }
  if (!confirmed) std::fprintf(stderr, "The running program did not confirm the documents.\n");
  close(socket);
  return true;
}

bool CInstanceLink::Listen() {
  if (fListenSocket >= 0) return true;
  const std::string folder = std::filesystem::path(fSocketPath).parent_path().string();
  sockaddr_un address;
  if (!MakePrivateFolder(folder) || !MakeAddress(fSocketPath, &address)) {
    std::fprintf(stderr, "No private place for the program's socket: %s\n", fSocketPath.c_str());
    return false;
  }
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0) return false;
  // Nobody answered on it: what lies there is left over from a crash.
  unlink(fSocketPath.c_str());
  // The socket file is made for the user alone from the start.
  const mode_t previousMask = umask(0177);
  const bool bound = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  // The mask 0177 turns bind's 0777 into 0600. It holds for the whole process, so it is put back
  // right after bind.
  umask(previousMask);
  if (!bound || listen(socket, 8) != 0) {
    std::fprintf(stderr, "Cannot listen on %s: %s\n", fSocketPath.c_str(), std::strerror(errno));
    close(socket);
    return false;
  }
  // Set only once listening has succeeded, since IsListening and the destructor take it as proof
  // that the socket file is ours.
  fListenSocket = socket;
  fListenNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  QObject::connect(fListenNotifier.get(), &QSocketNotifier::activated, [this] { AcceptConnections(); });
  return true;
}

void CInstanceLink::AcceptConnections() {
  // One activation can stand for several waiting starts, so accept until none is left.
  for (;;) {
    const int socket = accept4(fListenSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (socket < 0) return;
    // A refused peer gets no answer; its start reports that and ends all the same.
    if (!IsPeerOurUser(socket) || fConnections.size() >= kMaxConnections) {
      close(socket);
      continue;
    }
    fConnections.push_back(std::make_unique<CConnection>(this, socket));
  }
}

// Erasing destroys the connection and closes its socket, so this must not be called from the
// connection's own signals.
void CInstanceLink::Forget(CConnection* connection) {
  fConnections.erase(std::remove_if(fConnections.begin(), fConnections.end(),
                                    [connection](const std::unique_ptr<CConnection>& c) { return c.get() == connection; }),
                     fConnections.end());
}

}  // namespace NSRavlin
