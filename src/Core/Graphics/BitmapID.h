#pragma once
// The name of a bitmap: a resource number, and whether the application
// loads it by its own rules (the editor's BMP resources) rather than the
// framework's JPEG resources.

#include <cstdint>

namespace NSRavlin {

class TBitmapID {
 public:
  explicit TBitmapID(uint32_t bitmapID) : fBitmapID(bitmapID) {}
  TBitmapID(uint32_t bitmapID, uint32_t forApp) : fBitmapID(bitmapID), fForApp(forApp) {}
  TBitmapID(const TBitmapID&) = default;
  TBitmapID& operator=(const TBitmapID&) = default;

  uint32_t GetID() const { return fBitmapID; }
  uint32_t GetForApp() const { return fForApp; }
  bool IsRavlinBitmap() const { return false; }
  bool operator==(const TBitmapID& other) const {
    return this == &other || (fBitmapID == other.fBitmapID && fForApp == other.fForApp &&
                              fReservedByRavlin == other.fReservedByRavlin);
  }

  uint32_t fBitmapID = 0;
  uint32_t fForApp = 0;
  uint32_t fReservedByRavlin = 0;
};

}  // namespace NSRavlin
