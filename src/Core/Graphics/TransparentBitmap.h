#pragma once
// A 32-bit bitmap with a one-bit mask saying which pixels are drawn: the
// mask is clear wherever the bitmap has its transparent colour (the colour
// of its bottom-left pixel).

#include <cstdint>

namespace NSRavlin {

class CBitmap1;
class CBitmap8;
class CBitmap32;

class CTransparentBitmap {
 public:
  CTransparentBitmap(const CBitmap32* sourceBitmap, int16_t sourceX, int16_t sourceY,
                     int16_t width, int16_t height);
  // The mask is taken as given.
  CTransparentBitmap(const CBitmap32* sourceBitmap, const CBitmap1* sourceMask, int16_t sourceX,
                     int16_t sourceY, int16_t width, int16_t height);
  // From the "BMP " resource of that id.
  explicit CTransparentBitmap(int16_t resourceID);
  virtual ~CTransparentBitmap();
  CTransparentBitmap(const CTransparentBitmap&) = delete;
  CTransparentBitmap& operator=(const CTransparentBitmap&) = delete;

  const CBitmap32* GetBitmap() const { return fBitmap; }
  const CBitmap1* GetMask() const { return fMask; }
  int16_t GetWidth() const;
  int16_t GetHeight() const;
  // An 8-bit rendition, made on the first call and kept.
  const CBitmap8* GetBitmap8() const;

 private:
  void Prepare() {}
  void PrepareAndBuildMask();
  void Dispose();

  CBitmap32* fBitmap = nullptr;
  CBitmap1* fMask = nullptr;
  mutable CBitmap8* fBitmap8 = nullptr;
};

}  // namespace NSRavlin
