/*
 * Turns controller numbers into display text and decides which numbers can be assigned. The long
 * and the short name come from one search of the same table, with a prefix and the plain number
 * where the table has no entry. Assignability is a separate rule that does not look at the table.
 */
#include "portable/Utility/MIDICtrl.h"

#include <sstream>

namespace MIDICtrl {
namespace {

struct SCtrlName {
  unsigned char fCtrl;
  const char* fLongName;
  const char* fShortName;
};

constexpr SCtrlName kNames[] = {
    {1, "Mod. wheel", "Wheel"},     {2, "Breath", "Breath"},
    {4, "Foot ctrl", "Foot"},       {5, "Port. time", "P.Time"},
    {6, "Data MSB", "D MSB"},       {7, "Volume", "Vol."},
    {8, "Balance", "Bal."},         {10, "Pan", "Pan"},
    {11, "Expression", "Exp."},     {65, "Portamento", "Port."},
    {66, "Sostenuto", "Sost."},     {67, "Soft pedal", "Soft"},
    {69, "Hold 2", "Hld 2"},        {91, "Ext eff depth", "Ex eff"},
    {92, "Tremolo depth", "Trem."}, {93, "Chorus depth", "Chor."},
    {94, "Celeste depth", "Cel."},  {95, "Phaser depth", "Pha."},
    {96, "Data inc", "D inc"},      {97, "Data dec", "D dec"},
    {121, "None", "None"},
};

const SCtrlName* FindName(TCtrl ctrl) {
  for (const SCtrlName& entry : kNames) {
    if (entry.fCtrl == ctrl) return &entry;
  }
  return nullptr;
}

// The cast makes the number print as digits, since a stream writes an unsigned char as a
// character: 3 becomes "Ctrl 3".
std::string PlainName(const char* prefix, TCtrl ctrl) {
  std::ostringstream text;
  text << prefix << static_cast<unsigned>(ctrl);
  return text.str();
}

}  // namespace

// The off value 121 fails here although the table names it "None".
bool IsValid(TCtrl ctrl) { return ctrl <= 120 && ctrl != 32 && ctrl != 64; }

bool HasDescriptiveName(TCtrl ctrl) { return FindName(ctrl) != nullptr; }

std::string GetName(TCtrl ctrl) {
  const SCtrlName* entry = FindName(ctrl);
  return entry ? entry->fLongName : PlainName("Ctrl ", ctrl);
}

std::string GetShortName(TCtrl ctrl) {
  const SCtrlName* entry = FindName(ctrl);
  return entry ? entry->fShortName : PlainName("Ct ", ctrl);
}

std::string GetNonDescriptiveName(TCtrl ctrl) { return PlainName("Ctrl ", ctrl); }

}  // namespace MIDICtrl
