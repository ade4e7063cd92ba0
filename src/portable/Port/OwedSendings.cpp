#include "portable/Port/OwedSendings.h"

#include <algorithm>

void COwedSendings::Record(EWhose whose, TArrival leftAt) {
  // Losing the oldest mark only makes a later answer pass for a copy
  // sooner: taken as lost, never as another sending's answer. The sending
  // an answer could be its own is among the latest.
  fRecentLeftAt.push_back(leftAt);
  if (fRecentLeftAt.size() > kCapacity) fRecentLeftAt.pop_front();
  fOwed.push_back({whose, fWaitNumber, leftAt});
  if (fOwed.size() <= kCapacity) return;
  // Full: the oldest version question is taken as lost.
  auto oldest = std::find_if(fOwed.begin(), fOwed.end(), [](const SSending& s) { return IsVersion(s.fWhose); });
  fOwed.erase(oldest != fOwed.end() ? oldest : fOwed.begin());
}

void COwedSendings::StartWait(EWait wait, TArrival leftAt) {
  fWait = wait;
  ++fWaitNumber;
  fWaitLeftAt = leftAt;
  fDelivered = false;
  fAskedAgain = false;
}

void COwedSendings::AskVersion(EWhose whose, TArrival leftAt) {
  StartWait(EWait::kVersion, leftAt);
  Record(whose, leftAt);
}

void COwedSendings::AskVersionAgain(TArrival leftAt) {
  fAskedAgain = true;
  Record(EWhose::kAskedAgain, leftAt);
}

void COwedSendings::SendRequest(TArrival leftAt) {
  StartWait(EWait::kRequest, leftAt);
  Record(EWhose::kRequest, leftAt);
}

void COwedSendings::SendRequestAgain(TArrival leftAt) { Record(EWhose::kRequest, leftAt); }

void COwedSendings::SendFence(TArrival leftAt) { Record(EWhose::kFence, leftAt); }

void COwedSendings::AskFenceAgain(TArrival leftAt) { Record(EWhose::kFenceAgain, leftAt); }

void COwedSendings::EndWait() {
  fWait = EWait::kNone;
  fDelivered = false;
  fAskedAgain = false;
}

std::deque<COwedSendings::SSending>::iterator COwedSendings::EarliestOwed(bool version) {
  return std::find_if(fOwed.begin(), fOwed.end(), [version](const SSending& s) { return IsVersion(s.fWhose) == version; });
}

bool COwedSendings::Resolve(bool version, TArrival arrival, SSending& resolved) {
  // Sendings leave in order: when the earliest of the kind left after the
  // answer arrived, so did every later one.
  auto it = EarliestOwed(version);
  if (it == fOwed.end() || !LeftBefore(it->fLeftAt, arrival)) return false;
  resolved = *it;
  fOwed.erase(fOwed.begin(), it + 1);
  return true;
}

bool COwedSendings::MaybeACopy(TArrival arrival, const TArrival* repeats) const {
  if (repeats == nullptr) return false;
  return std::none_of(fRecentLeftAt.begin(), fRecentLeftAt.end(), [&](TArrival leftAt) {
    return !LeftBefore(leftAt, *repeats) && CouldAnswer(leftAt, arrival);
  });
}

bool COwedSendings::NeedsFenceAskedAfter(TArrival arrival) const {
  // Before the request's answer nothing is lost by waiting: its answer
  // time sends it again, with a fence of its own.
  if (fWait != EWait::kRequest || !fDelivered) return false;
  const bool fenceOwed = std::any_of(fOwed.begin(), fOwed.end(), [this](const SSending& s) {
    return s.fWait == fWaitNumber && (s.fWhose == EWhose::kFence || s.fWhose == EWhose::kFenceAgain);
  });
  const bool askedSince = std::any_of(fOwed.begin(), fOwed.end(), [this, arrival](const SSending& s) {
    return IsVersion(s.fWhose) && !CouldAnswer(s.fLeftAt, arrival);
  });
  return fenceOwed && !askedSince;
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

COwedSendings::ERequestAnswer COwedSendings::RequestAnswered(TArrival arrival, const TArrival* repeats) {
  if (MaybeACopy(arrival, repeats)) return ERequestAnswer::kMaybeACopy;
  SSending resolved{};
  if (!Resolve(false, arrival, resolved)) {
    return EarliestOwed(false) != fOwed.end() ? ERequestAnswer::kArrivedFirst : ERequestAnswer::kNoneOwed;
  }
  if (fWait != EWait::kRequest || resolved.fWait != fWaitNumber) return ERequestAnswer::kEarlier;
  return fDelivered ? ERequestAnswer::kCopy : ERequestAnswer::kOwn;
}

bool COwedSendings::Delivered() {
  fDelivered = true;
  if (OutstandingOwed()) return false;
  EndWait();
  return true;
}

COwedSendings::EVersionAnswer COwedSendings::VersionAnswered(TArrival arrival, const TArrival* repeats) {
  if (MaybeACopy(arrival, repeats)) return EVersionAnswer::kMaybeACopy;
  SSending resolved{};
  const bool paired = Resolve(true, arrival, resolved);
  if (fWait == EWait::kVersion) {
    // Received before the wait's first asking left: no answer of the wait.
    if (!LeftBefore(fWaitLeftAt, arrival)) return EVersionAnswer::kArrivedFirst;
    EndWait();
    return EVersionAnswer::kEndsWait;
  }
  if (!paired && EarliestOwed(true) != fOwed.end()) return EVersionAnswer::kArrivedFirst;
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
