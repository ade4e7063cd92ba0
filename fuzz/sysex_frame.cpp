// A received system-exclusive message of any content: the frame tests,
// the checksum, unpacking into room of the exact size and less, and the
// 7-to-8 and 8-to-7 codings into exactly the room they need.

#include <memory>

#include "FuzzTarget.h"
#include "portable/Port/SysexFrame.h"

namespace {

void UnpackInto(const uint8_t* data, int32_t size, int32_t capacity) {
  std::unique_ptr<unsigned char[]> dest(new unsigned char[size_t(capacity > 0 ? capacity : 0)]);
  int32_t resultSize = -1;
  const bool ok = CSysexFrame::Unpack(data, size, dest.get(), capacity, resultSize);
  if (ok ? (resultSize < CSysexFrame::kHeaderPlusEndingSize || resultSize > capacity) : resultSize != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const int32_t n = int32_t(size);
  const CSysexReference message(data, n);
  (void)CSysexFrame::IsQuorvexSysex(message);
  (void)CSysexFrame::IsVersionMessage(message);
  (void)CSysexFrame::IsBlinkData(message);
  (void)CSysexFrame::IsCheckSumOK(message);
  (void)CSysexFrame::InterruptIsCheckSumOK(message);

  UnpackInto(data, n, n + 4);
  UnpackInto(data, n, n);
  UnpackInto(data, n, n / 2);

  const int32_t decoded = CSysexFrame::DecodedSize(n);
  if (decoded >= 0) {
    std::unique_ptr<unsigned char[]> out(new unsigned char[size_t(decoded)]);
    if (CSysexFrame::Convert7To8(data, n, out.get(), decoded) > decoded) std::abort();
  }
  const int32_t coded = CSysexFrame::CodedSize(n);
  std::unique_ptr<unsigned char[]> out(new unsigned char[size_t(coded)]);
  if (CSysexFrame::Convert8To7(data, n, out.get(), coded) > coded) std::abort();
  return 0;
}
