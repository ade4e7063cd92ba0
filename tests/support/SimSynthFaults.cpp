/*
 * Keeps fault rules in the order added and picks, for an answered message, those whose conditions
 * hold, spending a strike of each limited rule it returns.
 */
#include "support/SimSynthFaults.h"

namespace simsynth {

FaultRule& FaultInjector::Add(Fault fault) {
  fRules.push_back(FaultRule{});
  fRules.back().fault = fault;
  return fRules.back();
}

std::vector<FaultRule> FaultInjector::Strike(uint32_t n, int firstId) {
  std::vector<FaultRule> struck;
  for (FaultRule& rule : fRules) {
    if (rule.times == 0) continue;
    if (rule.onlyId && *rule.onlyId != firstId) continue;
    if (rule.nth && *rule.nth != n) continue;
    // Drawn after the id and count tests, so a rule they exclude takes no number from the seeded
    // generator.
    if (rule.probability < 1.0 && std::uniform_real_distribution<double>(0.0, 1.0)(fRandom) >= rule.probability)
      continue;
    if (rule.times > 0) --rule.times;
    struck.push_back(rule);
  }
  return struck;
}

}  // namespace simsynth
