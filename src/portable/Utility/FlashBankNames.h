#pragma once
// What the pop-up menus read of a synthesizer's flash memory mirror: the
// names of the occupied places of one bank. The mirror lives in the synth
// layer above and fills this in; tests fill it with stand-ins.

#include <map>
#include <string>

#include "portable/Utility/CheckedEnum.h"

class CFlashBankNames {
 public:
  // Place (program number) to patch name, in ascending place order; a place
  // without entry is empty.
  using TNameList = std::map<TFlashProgram, std::string>;

  virtual ~CFlashBankNames() = default;

  virtual const TNameList& GetBank(TFlashBank bank) const = 0;
};
