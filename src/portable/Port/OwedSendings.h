#pragma once
// What the synth port has sent and not yet seen resolved, in sending
// order, and the rules that pair every answer with a sending.
//
// The synthesizer answers in the order it was asked; an answer may be lost
// or late, never reordered. So an answer resolves the earliest owed sending
// of its kind (a version question or a request), and every owed sending of
// the other kind before that one was answered or lost: it is resolved too.
//
// An answer is paired only with a sending made before it arrived. The MIDI
// server may hand a message on twice (a late client reads the same events
// again), and a copy received before the next sending left would otherwise
// be taken for that sending's answer. So each sending keeps the count of
// bytes received when it left, each answer the count received before it.
// An answer that arrived before every owed sending of its kind left could
// answer none of them: it is dropped as a copy (kArrivedFirst) and
// resolves nothing. A version answer that arrived before the version
// wait's first asking left is not the wait's either (it still settles an
// earlier question). Neither ends a wait; spoilt, neither is a failure.
//
// A copy of an answer that arrived after a later sending of its kind left
// could pass for that sending's answer and take its place in the order
// (every version answer of a synthesizer is alike, every answer to one
// request sent again too). So an answer that repeats a recent one of its
// kind byte for byte, with no sending since that one arrived that it
// could answer, may be it handed on twice (kMaybeACopy): it resolves
// nothing, as if lost, and is not remembered in place of the one it
// repeats. The port remembers its last few answers of each kind, so that
// a copy of an earlier one than the last is told too. It could answer
// a sending that left before it arrived, and at least the transport's
// shortest round trip before it (both times on one clock, the arrival
// taken by the receiving thread): a copy the receiving thread wrote just
// after the editor took the original, handled it and sent its next
// request, is told so. Were it the fence's own answer after the
// request's, the port asks the fence again, unless a question it could
// not answer already left, and the new asking's answer tells.
//
// Only a repeat is held to the round trip: an answer the synthesizer
// sends sooner than the figure allows is lost to it only when it repeats
// a recent answer byte for byte, and then a read goes again at its answer
// time. A copy the receiving thread writes more than the round trip after
// the next request left (the thread held up between the original and the
// copy) passes for that request's answer: the limit of what the editor
// can tell without request numbers.
//
// The port waits for one thing at a time, a wait:
// - a version question (the handshake or the keep-alive), maybe asked
//   again: any version answer that arrives after its first asking left
//   ends it, whichever question it answers; the questions before stay
//   owed until order resolves them;
// - a request, maybe sent again with a fence (a version question) right
//   behind each re-send. Its first answer is delivered, later ones are
//   copies. The wait ends once no sending of the request and no fence can
//   still be answered: at its answer when it went once, else at the answer
//   of the fence behind its last sending. A version answer is the fence's
//   only when no earlier version question can still be answered.
//
// Pairing with the earliest owed sending of the kind is the only safe
// choice: an answer is never taken for a later sending than its own, so
// an answer still to come always finds its sending or one before it, and
// a late answer to an earlier wait can never end a later one. The price:
// where an answer was lost, the earliest owed question stays owed after a
// later one was answered (the keep-alive asked twice, the first answer
// lost), and the next version answer goes to it. Once the request's answer
// is in, such an answer may be the fence's own, which order cannot tell;
// the port then asks the fence again at once instead of waiting out the
// answer time. Every asking settles one owed question, so the wait ends
// at the answer to its last asking, however many answers were lost before.
//
// Bound: an answer removes what it resolves, and every request's answer
// clears the version questions before it. Only version questions whose
// answers were lost linger while nothing but keep-alives goes out (one per
// lost answer). At most kCapacity sendings are kept: beyond that the oldest
// version question is taken as lost. Its answer, were it still to come,
// would come after the answers to the kCapacity sendings made after it;
// while nothing else goes out the keep-alive leaves at most twice per
// answer time and once per stop of the editor, so that answer would be
// many answer times late. Of the marks of recent sendings, kept to tell
// copies, at most kCapacity too: one lost only lets a later answer pass
// for a copy sooner.
//
// No MIDI, no clock: the port tells what it sent and what came back, and
// where in the received bytes and when each sending left and each answer
// arrived.

#include <cstddef>
#include <cstdint>
#include <deque>

class COwedSendings {
 public:
  static constexpr size_t kCapacity = 32;

  enum class EWhose : uint8_t {
    kHandshake,   // version question while looking for a synthesizer
    kKeepAlive,   // version question while connected
    kAskedAgain,  // the handshake or keep-alive asked once more
    kFence,       // version question right behind a re-send of a request
    kFenceAgain,  // the fence asked once more
    kRequest,     // a sending of a request
  };
  // Bytes received before a message arrived, or before a sending left,
  // and the time then (us; a sending's taken before it is sent, a
  // message's as it was received).
  struct TArrival {
    constexpr TArrival(uint64_t bytes = 0, uint64_t us = 0) : fBytes(bytes), fUS(us) {}
    uint64_t fBytes;
    uint64_t fUS;
  };
  struct SSending {
    EWhose fWhose;
    uint32_t fWait;     // number of the wait it was sent for
    TArrival fLeftAt;   // only a message arriving at this count or later may answer it
  };
  enum class EWait : uint8_t { kNone, kVersion, kRequest };
  // What an answer to a request (its complete flag set) was.
  enum class ERequestAnswer : uint8_t {
    kNoneOwed,  // no request is owed an answer
    kEarlier,   // the answer to a sending of an earlier wait
    kOwn,       // the outstanding request's, not delivered before
    kCopy,      // the outstanding request's, once more
    kArrivedFirst,  // arrived before every owed request left: a copy of an answer handled before
    kMaybeACopy,    // repeats a recent answer, nothing it could answer sent since that arrived
  };
  // What a version answer did.
  enum class EVersionAnswer : uint8_t {
    kNothing,            // answers an earlier question, or one of no wait
    kEndsWait,           // the wait is over
    kFenceBeforeAnswer,  // the fence's, and every answer of the request was lost
    kMaybeTheFence,      // the request's answer is in and a fence is owed: ask it again
    kArrivedFirst,       // arrived before the version wait's first asking, or every owed question, left
    kMaybeACopy,         // repeats a recent version answer, nothing it could answer sent since
  };

  // Nothing received sooner than this after a sending answers it.
  void SetShortestRoundTripUS(uint32_t us) { fShortestRoundTripUS = us; }

  // --- sendings, each with the count of bytes received when it left
  // The handshake or the keep-alive: a new wait.
  void AskVersion(EWhose whose, TArrival leftAt);
  // The waiting handshake or keep-alive once more.
  void AskVersionAgain(TArrival leftAt);
  // A new request: a new wait.
  void SendRequest(TArrival leftAt);
  // The outstanding request once more; its fence goes right behind.
  void SendRequestAgain(TArrival leftAt);
  void SendFence(TArrival leftAt);
  void AskFenceAgain(TArrival leftAt);
  // The port stopped waiting (an error, a new synthesizer): what is owed
  // stays owed, and answers to it are dropped.
  void EndWait();

  // --- answers, each with the count of bytes received before it and,
  // when it repeats a recent answer of its kind byte for byte, the latest
  // such answer's arrival (else null)
  ERequestAnswer RequestAnswered(TArrival arrival, const TArrival* repeats);
  // The outstanding request's answer was delivered. True when the wait
  // ended: no copy can come any more.
  bool Delivered();
  EVersionAnswer VersionAnswered(TArrival arrival, const TArrival* repeats);

  // --- state
  EWait Waiting() const { return fWait; }
  bool IsWaiting() const { return fWait != EWait::kNone; }
  uint32_t WaitNumber() const { return fWaitNumber; }
  // The outstanding request's answer was delivered: only its fence is awaited.
  bool IsDelivered() const { return fDelivered; }
  // The waiting handshake or keep-alive was asked again.
  bool IsAskedAgain() const { return fAskedAgain; }
  // A later sending of the outstanding request is still owed an answer:
  // the request already went again.
  bool IsSentAgainSince() const;
  // The outstanding request's answer is in, a fence of it is owed and no
  // version question is owed that the message at `arrival` could not
  // answer: were that message the fence's answer, only a new asking's
  // answer could end the wait.
  bool NeedsFenceAskedAfter(TArrival arrival) const;
  size_t Size() const { return fOwed.size(); }
  const std::deque<SSending>& Owed() const { return fOwed; }

  static bool IsVersion(EWhose whose) { return whose != EWhose::kRequest; }

 private:
  void Record(EWhose whose, TArrival leftAt);
  // True when the answer may be the one it repeats handed on twice.
  bool MaybeACopy(TArrival arrival, const TArrival* repeats) const;
  void StartWait(EWait wait, TArrival leftAt);
  // The earliest owed sending of the kind, or the end.
  std::deque<SSending>::iterator EarliestOwed(bool version);
  // Removes the earliest owed sending of the kind and every sending before
  // it; returns the one of the kind (false when none was owed, or when it
  // left after the answer arrived: nothing is removed then).
  bool Resolve(bool version, TArrival arrival, SSending& resolved);
  static bool LeftBefore(TArrival leftAt, TArrival arrival) { return leftAt.fBytes <= arrival.fBytes; }
  // The message at `arrival` could be the answer to the sending.
  bool CouldAnswer(TArrival leftAt, TArrival arrival) const {
    return LeftBefore(leftAt, arrival) && arrival.fUS >= leftAt.fUS + fShortestRoundTripUS;
  }
  // A request sending or a first fence of the outstanding wait is owed.
  bool OutstandingOwed() const;

  std::deque<SSending> fOwed;
  EWait fWait = EWait::kNone;
  uint32_t fWaitNumber = 0;
  TArrival fWaitLeftAt = 0;  // when the wait's first sending left
  bool fDelivered = false;
  bool fAskedAgain = false;
  // When the last kCapacity sendings left, in order.
  std::deque<TArrival> fRecentLeftAt;
  uint32_t fShortestRoundTripUS = 0;
};
