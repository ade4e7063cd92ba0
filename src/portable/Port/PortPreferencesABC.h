#pragma once
// The MIDI part of the editor's preferences, as the port manager reads and
// writes it: per port whether it is in use and the names of its input and
// output devices. The preferences manager of the layer above fills it in
// and installs itself.

#include <string>

#include "portable/Utility/CheckedEnum.h"

class CPortPreferencesABC {
 public:
  virtual ~CPortPreferencesABC();

  virtual bool IsMIDIPortOn(TPortNumber port) const = 0;
  virtual std::string GetMIDIPortIn(TPortNumber port) const = 0;
  virtual std::string GetMIDIPortOut(TPortNumber port) const = 0;
  virtual void SetMIDIPort(TPortNumber port, bool on, const std::string& inName, const std::string& outName) = 0;
  // Writes the preferences file.
  virtual void SaveFile() = 0;

  // Not owned; null when there are no preferences.
  static CPortPreferencesABC* gPreferences;
};
