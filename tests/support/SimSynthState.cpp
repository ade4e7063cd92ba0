/*
 * Keeps a patch as raw dump bodies in a map keyed by molecule id and area, so a newer dump of the
 * same kind and area replaces the older. Reading the patch back sorts the bodies by a rank worked
 * out from the key, since the order of ids is not the order of a dump. The model fixes how many
 * slots and flash banks a state has, and the usage follows from the flash places marked used.
 */
#include "support/SimSynthState.h"

#include <algorithm>

namespace simsynth {

int ModelByte(Model model) { return model == Model::kKeyboard ? 0 : model == Model::kRack ? 1 : 2; }
int SlotCount(Model model) { return model == Model::kSmall ? 1 : 4; }
int BankCount(Model model) { return model == Model::kSmall ? 1 : 9; }

namespace {

bool HasArea(unsigned char m) {
  return m == id::kModuleDump || m == id::kModuleParamDump || m == id::kModuleNameDump ||
         m == id::kModuleCustomDataDump || m == id::kCableDump;
}

// The order of a complete patch dump: header, then per area (voice first)
// modules, cables, parameters, names, custom data; then the maps and notes.
int DumpRank(unsigned key) {
  // Undoes the map key: id * 2 + area, so the half is the id and the remainder the area.
  const unsigned char m = static_cast<unsigned char>(key / 2);
  const unsigned area = key % 2;
  static const unsigned char kAreaOrder[] = {id::kModuleDump, id::kCableDump, id::kModuleParamDump, id::kModuleNameDump,
                                             id::kModuleCustomDataDump};
  if (m == id::kPatchHeaderDump) return 0;
  // Area 1 takes ranks 10 to 14 and area 0 ranks 20 to 24: cables rank 11 in area 1 and 21 in area
  // 0.
  for (int i = 0; i < 5; ++i)
    if (kAreaOrder[i] == m) return 10 + (area ? 0 : 10) + i;
  static const unsigned char kTail[] = {id::kKnobMapDump, id::kCtrlMapDump, id::kMorphMapDump, id::kCurrentNotesDump,
                                        id::kPatchNameDump};
  for (int i = 0; i < 5; ++i)
    if (kTail[i] == m) return 30 + i;
  return 100 + m;
}

}  // namespace

// The area is the top bit of the byte after the id: 0x80 gives 1, 0x7F gives 0. A body of one byte
// counts as area 0.
unsigned char PatchContent::AreaOf(const Bytes& body) {
  return body.size() > 1 && HasArea(body[0]) ? (body[1] >> 7) : 0;
}

void PatchContent::Store(const Bytes& body) {
  if (body.empty()) return;
  fBodies[body[0] * 2u + AreaOf(body)] = body;
}

const Bytes* PatchContent::Find(unsigned char moleculeId, unsigned char area) const {
  auto it = fBodies.find(moleculeId * 2u + (area ? 1u : 0u));
  return it == fBodies.end() ? nullptr : &it->second;
}

void PatchContent::Erase(unsigned char moleculeId, unsigned char area) {
  fBodies.erase(moleculeId * 2u + (area ? 1u : 0u));
}

std::vector<Bytes> PatchContent::Bodies() const {
  std::vector<std::pair<int, const Bytes*>> ranked;
  for (const auto& [key, body] : fBodies) ranked.emplace_back(DumpRank(key), &body);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Bytes> out;
  for (const auto& entry : ranked) out.push_back(*entry.second);
  return out;
}

// The qualified names call the free functions; the members of the same name would ask the vectors
// being built here.
SynthState::SynthState(Model m) : model(m), slots(simsynth::SlotCount(m)), banks(simsynth::BankCount(m)) {
  settings.name = m == Model::kKeyboard ? "Quorvex" : m == Model::kRack ? "Quorvex Rack" : "Pinnet";
  for (int i = 0; i < SlotCount(); ++i) settings.slots[i].midiOn = true, settings.slots[i].channel = i;
}

unsigned SynthState::Usage() const {
  if (usageOverride) return *usageOverride;
  unsigned used = 0;
  for (const auto& bank : banks)
    for (const FlashEntry& entry : bank) used += entry.used ? 1 : 0;
  // In thousandths, rounded down: one used place of 99 gives 10, one of 891 gives 1.
  return used * 1000 / static_cast<unsigned>(banks.size() * kProgramsPerBank);
}

}  // namespace simsynth
