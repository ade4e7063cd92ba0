// The nearest-colour tables of 8-bit ports, shared between ports on the
// same colours: every answer equals the one a port finds on its own, also
// for tables that differ in one colour under the same seed, tables with
// repeated colours, and after older tables left the cache.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"

namespace {

using namespace NSRavlin;

class SharedInverseTables {
 public:
  explicit SharedInverseTables(bool share) { CGrafPort::ShareInverseTables(share); }
  ~SharedInverseTables() { CGrafPort::ShareInverseTables(true); }
  SharedInverseTables(const SharedInverseTables&) = delete;
  SharedInverseTables& operator=(const SharedInverseTables&) = delete;
};

CColorTable RandomTable(uint32_t seed) {
  std::mt19937 random(seed);
  CColorTable table;
  table.fSeed = CColorTable::NewSeed();
  for (RGBColor& c : table.fEntries)
    c = RGBColor{static_cast<uint16_t>(random()), static_cast<uint16_t>(random()),
                 static_cast<uint16_t>(random())};
  table.fEntries[0] = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  return table;
}

// The colours asked: a spread of 5-5-5 colours, in-between colours, and
// every entry of the table exactly.
std::vector<RGBColor> Probes(const CColorTable* table) {
  std::vector<RGBColor> probes;
  for (uint32_t i = 0; i < 32768; i += 3)
    probes.push_back(RGBColor{static_cast<uint16_t>(((i >> 10) & 31) << 11),
                              static_cast<uint16_t>(((i >> 5) & 31) << 11),
                              static_cast<uint16_t>((i & 31) << 11)});
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i)
    probes.push_back(RGBColor{static_cast<uint16_t>(random()), static_cast<uint16_t>(random()),
                              static_cast<uint16_t>(random())});
  if (table != nullptr)
    for (const RGBColor& c : table->fEntries) probes.push_back(c);
  return probes;
}

std::vector<uint32_t> Answers(const CColorTable* table, bool share) {
  SharedInverseTables sharing(share);
  CGrafPort port(2, 2, 8, table);
  std::vector<uint32_t> answers;
  for (const RGBColor& c : Probes(table)) answers.push_back(port.ColorToPixel(c));
  return answers;
}

struct STableCase {
  std::string name;
  CColorTable table;
  bool greyRamp;  // the port's own default table
};

std::vector<STableCase> Tables() {
  std::vector<STableCase> cases;
  cases.push_back({"grey ramp", CColorTable(), true});
  cases.push_back({"random", RandomTable(1), false});
  // Only a few distinct colours, repeated: the first of equals is the answer.
  CColorTable repeated;
  repeated.fSeed = CColorTable::NewSeed();
  for (int e = 0; e < 256; ++e) {
    const uint16_t v = static_cast<uint16_t>((e % 5) * 0x3FFF);
    repeated.fEntries[e] =
        RGBColor{v, static_cast<uint16_t>(0xFFFF - v), static_cast<uint16_t>(e % 2 ? v : 0)};
  }
  cases.push_back({"repeated colours", repeated, false});
  // As the random table with one colour changed and the seed kept.
  CColorTable changed = RandomTable(1);
  changed.fSeed = cases[1].table.fSeed;
  changed.fEntries[200] = RGBColor{0x8000, 0x4000, 0x2000};
  cases.push_back({"one colour changed, same seed", changed, false});
  return cases;
}

TEST(InverseTables, SharedAnswersEqualAPortsOwn) {
  const std::vector<STableCase> cases = Tables();
  std::vector<std::vector<uint32_t>> own;
  for (const STableCase& c : cases) own.push_back(Answers(c.greyRamp ? nullptr : &c.table, false));
  // Twice: the first made the shared table, the second finds it.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].name + ", round " + std::to_string(round));
      EXPECT_EQ(Answers(cases[i].greyRamp ? nullptr : &cases[i].table, true), own[i]);
    }
  // Each port finds the changed colour where its own table has it.
  SharedInverseTables sharing(true);
  CGrafPort random(1, 1, 8, &cases[1].table), changed(1, 1, 8, &cases[3].table);
  EXPECT_EQ(changed.ColorToPixel(RGBColor{0x8000, 0x4000, 0x2000}), 200u);
  EXPECT_EQ(random.ColorToPixel(cases[1].table.fEntries[200]), 200u);
}

TEST(InverseTables, TablesBeyondTheCacheStillAnswerRight) {
  std::vector<CColorTable> tables;
  for (uint32_t s = 10; s < 22; ++s) tables.push_back(RandomTable(s));
  for (const CColorTable& table : tables) (void)Answers(&table, true);
  // The first tables have left the cache by now; a new port makes them again.
  for (size_t i = 0; i < tables.size(); i += 5) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Answers(&tables[i], true), Answers(&tables[i], false));
  }
}

}  // namespace
