#pragma once
// A shape of the mouse cursor (CMouse::SetSystemCursor shows one). The
// mouse tells shapes apart by their address, so a cursor is made once and
// kept. Main thread only.

#include <cstdint>
#include <memory>

namespace NSRavlin {

class CCursor {
 public:
  static constexpr int kSize = 16;     // pixels each way
  static constexpr int kRowBytes = 2;  // one big-endian word a row
  // A two-colour cursor: `image` (black where a bit is set) and `mask`
  // (drawn where a bit is set) are kSize rows of kRowBytes, leftmost pixel
  // in the top bit; the hot spot, the pixel the mouse points with, lies in
  // the kSize x kSize square.
  CCursor(const unsigned char* image, const unsigned char* mask, int16_t hotX, int16_t hotY);
  ~CCursor();
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;

  // The platform's cursor (Core/Platform/QtCursor.h).
  struct CMacCursor;
  explicit CCursor(std::unique_ptr<CMacCursor> cursor);
  const CMacCursor& MacGetCursor() const { return *fMacCursor; }

 private:
  std::unique_ptr<CMacCursor> fMacCursor;
};

}  // namespace NSRavlin
