#include "portable/Exceptions/XMHostMidi.h"

#include "Core/Foundation/Debug.h"

std::string XMHostMidi::GetErrorDescription() const {
  switch (fErrorNumber) {
    case 3: return "Error in synth.";
    case 4: return "Down link check sum error.";
    case 5: return "Stream execute error. Synth may be corrupted. Please turn it off and on.";
    case 6: return "Unfinished bubble error.";
    default:
      // The number comes from the synthesizer: no text, but no fault here.
      _Trace("XMHostMidi: unknown error number %d", int(fErrorNumber));
      return std::string();
  }
}
