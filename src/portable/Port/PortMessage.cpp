/*
 * Turns a described payload into one finished sysex frame in a buffer the message owns. The
 * constructor lets Validate assert on broken rules, replaces a missing payload by an empty one,
 * asks CSysexFrame for the framed size and has it pack into a buffer of exactly that size.
 */
#include "portable/Port/PortMessage.h"

#include "Core/Foundation/Debug.h"
#include "portable/Port/SysexFrame.h"

bool CPortMessage::CMessageInfo::Validate() const {
  bool ok = true;
  auto check = [&ok](bool condition, unsigned int line) {
    if (!condition) {
      _Assert("PortMessage", line);
      ok = false;
    }
  };
  check(fSize >= 1, __LINE__);
  check(fRawData != nullptr, __LINE__);
  check(fSessionNumber <= CSysexFrame::kSessionMask, __LINE__);
  // The count travels in the session field, so it has the same limit.
  if (fVoidSession) check(fCompleteMoleculeCount <= CSysexFrame::kSessionMask, __LINE__);
  if (!fDo8To7Convert && fRawData != nullptr) {
    // Every byte, so that no status byte can end the message early.
    bool plain = true;
    for (int32_t i = 0; i < fSize; ++i) plain = plain && fRawData[i] < 0x80;
    check(plain, __LINE__);
  }
  if (fRealTime) {
    check(fBubbleBegin && fBubbleEnd, __LINE__);
    check(!fDo8To7Convert && !fRequest && !fVoidSession, __LINE__);
  }
  return ok;
}

CPortMessage::CPortMessage(const CMessageInfo& info) : fData(nullptr), fRealTime(info.fRealTime), fSize(0) {
  // The result isn't used: a broken rule asserts, but the frame is still built.
  info.Validate();
  // A broken description still gives a well-formed (empty) frame.
  const bool havePayload = info.fRawData != nullptr && info.fSize > 0;
  const int32_t length = havePayload ? info.fSize : 0;
  const bool addCheckSum = !info.fRealTime;

  fPhysicalSize = CSysexFrame::FramedSize(length, info.fDo8To7Convert, addCheckSum);
  fData = new unsigned char[static_cast<size_t>(fPhysicalSize)];
  const unsigned char sessionOrCount = info.fVoidSession ? info.fCompleteMoleculeCount : info.fSessionNumber;
  fSize = CSysexFrame::Pack(havePayload ? info.fRawData : nullptr, length, fData, fPhysicalSize,
                            info.fDo8To7Convert, addCheckSum, info.fBubbleBegin, info.fBubbleEnd, info.fChannel,
                            sessionOrCount & CSysexFrame::kSessionMask, info.fVoidSession);
  // Pack must fill exactly what FramedSize foretold, so both calls need the same length,
  // conversion and checksum choice.
  if (fSize != fPhysicalSize) _Assert("PortMessage", __LINE__);
}

CPortMessage::~CPortMessage() { delete[] fData; }
