#include "portable/Exceptions/XMHostMidi.h"

#include "Core/Debug.h"

std::string XMHostMidi::GetErrorDescription() const {
  switch (fErrorNumber) {
    case 3: return "Error in synth.";
    case 4: return "Down link check sum error.";
    case 5: return "Stream execute error. Synth may be corrupted. Please turn it off and on.";
    case 6: return "Unfinished bubble error.";
    default: _Assert(__FILE__, __LINE__); return std::string();
  }
}
