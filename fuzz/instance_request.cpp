// The request a second start of the program hands to the running one (the
// documents it was given, a drop on its icon): bytes of any content are
// complete, incomplete or malformed, never read past. A complete request
// holds only absolute paths without NUL bytes, is exactly what the sender
// would write for them, and every shorter part of it waits for more.
//
// Input: a byte choosing where to cut a complete request, then the bytes.

#include <QByteArray>

#include "Core/Platform/PosixInstanceLink.h"
#include "FuzzTarget.h"

using namespace NSRavlin;
using EResult = CInstanceLink::EDecodeResult;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzztarget::CTaker taker(data, size);
  const uint8_t cut = taker.Byte();
  // A copy of exactly the input's size: a read past it is caught.
  const QByteArray bytes(reinterpret_cast<const char*>(taker.Data()), qsizetype(taker.Size()));
  std::vector<std::string> paths{"kept"};
  std::string startupId = "kept";
  const EResult result = CInstanceLink::DecodeRequest(bytes, &paths, &startupId);
  if (result != EResult::kComplete) return 0;
  if (paths.size() > CInstanceLink::kMaxPaths) std::abort();
  for (const std::string& path : paths)
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.size() > CInstanceLink::kMaxPathLength)
      std::abort();
  if (startupId.size() > CInstanceLink::kMaxStartupIdLength) std::abort();
  QByteArray written = CInstanceLink::EncodeRequest(paths, startupId);
  if (bytes.size() >= 8 && bytes[7] == 1) {
    // Version 1: the same without the id's length at the end.
    if (!startupId.empty()) std::abort();
    written[7] = 1;
    written.chop(4);
  }
  if (written != bytes) std::abort();
  if (bytes.isEmpty()) return 0;
  const QByteArray part = bytes.left(qsizetype(cut) * bytes.size() / 256);
  std::vector<std::string> partPaths;
  if (CInstanceLink::DecodeRequest(part, &partPaths) != EResult::kIncomplete) std::abort();
  return 0;
}
