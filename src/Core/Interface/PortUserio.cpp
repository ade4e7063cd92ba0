// The portable half of the input descriptions.
#include "Core/Interface/PortUserio.h"

namespace NSRavlin {

CModifierKeyStatus::CModifierKeyStatus(int16_t macModifiers) {
  uint16_t bits = static_cast<uint16_t>(macModifiers);
  fMacCapsLockKey = (bits & kMacCapsLockKeyBit) != 0;
  // One bit feeds both sides, so the left and right flags agree here and the side pressed is not
  // known.
  fMacLeftShiftKey = fMacRightShiftKey = (bits & kMacShiftKeyBit) != 0;
  fMacLeftControlKey = fMacRightControlKey = (bits & kMacControlKeyBit) != 0;
  fMacAlternateKey = (bits & kMacOptionKeyBit) != 0;
  fMacLeftCommandKey = fMacRightCommandKey = (bits & kMacCommandKeyBit) != 0;
  fMacAltGraphicsKey = false;
}

bool CKeySpec::IsPrinting() const {
  auto within = [this](EVirtualKey first, EVirtualKey last) {
    return fVirtualKey >= first && fVirtualKey <= last;
  };
  // Both ends of a range count, so the result rests on the order of EVirtualKey; a key inserted
  // inside a range becomes printing.
  return within(kParagraph, kSnuff1) || within(kQ, kSnuff4) || within(kA, kSnuff7) ||
         within(kLessThan, kMinus) || fVirtualKey == kSpace || within(kNumberPadEqual, kNumberPadComma);
}

bool CKeySpec::IsUserStopKey() const {
  // A held Command-period keeps answering true through its repeats.
  return (fState == kDown || fState == kRepeat) && fModifiers.MacIsCommandKeyDown() && fASCII == '.';
}

void CMouse::Watch() {
  ++gWatchCount;
  if (gWatchCount > 0) SetBusyShape();
}

// Calls nest: after two Watch calls the first Unwatch leaves 1 and the busy shape, the second
// reaches 0 and sets the arrow.
void CMouse::Unwatch() {
  --gWatchCount;
  if (gWatchCount == 0) SetArrowShape();
}

}  // namespace NSRavlin
