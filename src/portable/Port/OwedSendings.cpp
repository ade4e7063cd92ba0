#include "portable/Port/OwedSendings.h"

#include <algorithm>

void COwedSendings::Record(EWhose whose) {
  fOwed.push_back({whose, fWaitNumber});
  if (fOwed.size() <= kCapacity) return;
  // Full: the oldest version question is taken as lost.
  auto oldest = std::find_if(fOwed.begin(), fOwed.end(), [](const SSending& s) { return IsVersion(s.fWhose); });
  fOwed.erase(oldest != fOwed.end() ? oldest : fOwed.begin());
}

void COwedSendings::StartWait(EWait wait) {
  fWait = wait;
  ++fWaitNumber;
  fDelivered = false;
  fAskedAgain = false;
}

void COwedSendings::AskVersion(EWhose whose) {
  StartWait(EWait::kVersion);
  Record(whose);
}

void COwedSendings::AskVersionAgain() {
  fAskedAgain = true;
  Record(EWhose::kAskedAgain);
}

void COwedSendings::SendRequest() {
  StartWait(EWait::kRequest);
  Record(EWhose::kRequest);
}

void COwedSendings::SendRequestAgain() { Record(EWhose::kRequest); }

void COwedSendings::SendFence() { Record(EWhose::kFence); }

void COwedSendings::AskFenceAgain() { Record(EWhose::kFenceAgain); }

void COwedSendings::EndWait() {
  fWait = EWait::kNone;
  fDelivered = false;
  fAskedAgain = false;
}

bool COwedSendings::Resolve(bool version, SSending& resolved) {
  auto it = std::find_if(fOwed.begin(), fOwed.end(), [version](const SSending& s) { return IsVersion(s.fWhose) == version; });
  if (it == fOwed.end()) return false;
  resolved = *it;
  fOwed.erase(fOwed.begin(), it + 1);
  return true;
}

bool COwedSendings::OutstandingOwed() const {
  return std::any_of(fOwed.begin(), fOwed.end(), [this](const SSending& s) {
    return s.fWait == fWaitNumber && (s.fWhose == EWhose::kRequest || s.fWhose == EWhose::kFence);
  });
}

bool COwedSendings::IsSentAgainSince() const {
  return std::any_of(fOwed.begin(), fOwed.end(), [this](const SSending& s) {
    return s.fWait == fWaitNumber && s.fWhose == EWhose::kRequest;
  });
}

COwedSendings::ERequestAnswer COwedSendings::RequestAnswered() {
  SSending resolved{};
  if (!Resolve(false, resolved)) return ERequestAnswer::kNoneOwed;
  if (fWait != EWait::kRequest || resolved.fWait != fWaitNumber) return ERequestAnswer::kEarlier;
  return fDelivered ? ERequestAnswer::kCopy : ERequestAnswer::kOwn;
}

bool COwedSendings::Delivered() {
  fDelivered = true;
  if (OutstandingOwed()) return false;
  EndWait();
  return true;
}

COwedSendings::EVersionAnswer COwedSendings::VersionAnswered() {
  SSending resolved{};
  const bool paired = Resolve(true, resolved);
  if (fWait == EWait::kVersion) {
    EndWait();
    return EVersionAnswer::kEndsWait;
  }
  if (fWait != EWait::kRequest) return EVersionAnswer::kNothing;
  const bool ownFence = paired && resolved.fWait == fWaitNumber &&
                        (resolved.fWhose == EWhose::kFence || resolved.fWhose == EWhose::kFenceAgain);
  if (ownFence && !OutstandingOwed()) {
    if (!fDelivered) return EVersionAnswer::kFenceBeforeAnswer;
    EndWait();
    return EVersionAnswer::kEndsWait;
  }
  // Before the request's answer nothing is lost by waiting: its answer
  // time sends it again.
  return fDelivered ? EVersionAnswer::kMaybeTheFence : EVersionAnswer::kNothing;
}
