#pragma once
// What the simulated synthesizer holds: its model, settings, slot
// selection, focus and voices, the patch of each slot (the dumps last sent
// there, with the slot's session number) and its flash banks.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/SimSynthCodec.h"

namespace simsynth {

enum class Model { kKeyboard, kRack, kSmall };

// The model byte of the version answer: 0 keyboard, 1 rack, 2 small.
int ModelByte(Model model);
int SlotCount(Model model);
int BankCount(Model model);

constexpr int kProgramsPerBank = 99;

// A patch as the synthesizer keeps it: the bodies last received for each
// kind (and area, for the per-area dumps), and its name.
class PatchContent {
 public:
  // Stores a dump body, replacing the one of the same kind and area.
  void Store(const Bytes& body);
  // The stored body of a kind (area 0 for the kinds without an area).
  const Bytes* Find(unsigned char moleculeId, unsigned char area = 0) const;
  void Erase(unsigned char moleculeId, unsigned char area = 0);
  // Every stored body, in the order of a complete patch dump.
  std::vector<Bytes> Bodies() const;
  bool Empty() const { return fBodies.empty(); }
  void Clear() { fBodies.clear(); }

  std::string name;

  // The area of a per-area dump body (its first body bit), else 0.
  static unsigned char AreaOf(const Bytes& body);

 private:
  std::map<unsigned, Bytes> fBodies;  // by id * 2 + area
};

struct SlotState {
  unsigned char session = 1;
  PatchContent patch;
  unsigned char voices = 1;
  ParamRef paramFocus;
};

struct FlashEntry {
  bool used = false;
  std::string name;
  PatchContent patch;
};

struct SynthState {
  explicit SynthState(Model m);

  Model model;
  SynthSettings settings;
  std::array<bool, 4> selected{true, false, false, false};
  unsigned char focus = 0;  // 0..3, 4 = none
  std::vector<SlotState> slots;
  std::vector<std::array<FlashEntry, kProgramsPerBank>> banks;
  bool memoryProtect = false;
  bool memoryFull = false;  // storing into an empty place fails
  std::optional<unsigned> usageOverride;

  int SlotCount() const { return static_cast<int>(slots.size()); }
  int BankCount() const { return static_cast<int>(banks.size()); }
  // 0..1000, from the used places unless set.
  unsigned Usage() const;
};

}  // namespace simsynth
