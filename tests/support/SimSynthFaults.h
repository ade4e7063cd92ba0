#pragma once
// Faults the simulated synthesizer injects into its answers on demand.
//
// A rule names a fault and when it strikes: on answers to messages whose
// first molecule has a given id (or to version requests), on the n-th
// answered message, with a probability drawn from a seeded generator, and
// at most a number of times. Rules are tried in the order added; every rule
// that matches strikes.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace simsynth {

enum class Fault {
  kNoAnswer,          // the answer is dropped
  kLate,              // the answer leaves `delayMS` later
  kDuplicate,         // the answer is sent twice
  kEcho,              // the answer is sent, and once more `delayMS` later
  kBadChecksum,       // the last message's checksum is wrong
  kMissingChecksum,   // the last message carries no checksum (flag clear)
  kCutMessage,        // the last message ends half-way, without its 0xF7
  kSplitMessage,      // the last message reaches the editor in two pieces
  kErrorAnswer,       // the answer is 0x7E and `code` (3..6)
  kUnknownId,         // the answer starts with a molecule id nobody knows
  kNoAnswerComplete,  // the last message lacks the answer-complete flag 0x08
  kAckWithoutData,    // a bare 0x7F instead of the requested data
  kWrongSession,      // the answer carries a session number one above the slot's
  kSlotBeyondModel,   // the answer names a slot the model does not have (four slots: another slot)
  kOutOfOrder,        // the answer's molecules come in reverse order
  kPortsGone,         // the synthesizer vanishes instead of answering
};

// The id a rule uses to match version requests.
constexpr int kVersionRequestId = 0x100;

struct FaultRule {
  Fault fault = Fault::kNoAnswer;
  std::optional<int> onlyId;    // first molecule id of the answered message, or kVersionRequestId
  std::optional<uint32_t> nth;  // 1-based count of answered messages (all kinds)
  double probability = 1.0;
  int times = -1;                  // strikes left; -1 = always
  uint32_t delayMS = 1000;         // kLate, kEcho
  unsigned char code = 3;          // kErrorAnswer
  unsigned char unknownId = 0x01;  // kUnknownId

  FaultRule& ForId(int moleculeId) {
    onlyId = moleculeId;
    return *this;
  }
  FaultRule& OnNth(uint32_t n) {
    nth = n;
    return *this;
  }
  FaultRule& Probability(double p) {
    probability = p;
    return *this;
  }
  FaultRule& Times(int n) {
    times = n;
    return *this;
  }
  FaultRule& Once() { return Times(1); }
  FaultRule& Delay(uint32_t ms) {
    delayMS = ms;
    return *this;
  }
  FaultRule& Code(unsigned char c) {
    code = c;
    return *this;
  }
};

class FaultInjector {
 public:
  explicit FaultInjector(uint32_t seed = 1) : fRandom(seed) {}

  void Seed(uint32_t seed) { fRandom.seed(seed); }
  // The rule stays valid until Clear.
  FaultRule& Add(Fault fault);
  void Clear() { fRules.clear(); }
  bool Empty() const { return fRules.empty(); }

  // The rules that strike for the n-th answered message with this first id;
  // counts their strikes.
  std::vector<FaultRule> Strike(uint32_t n, int firstId);

 private:
  std::deque<FaultRule> fRules;  // references stay valid
  std::mt19937 fRandom;
};

}  // namespace simsynth
