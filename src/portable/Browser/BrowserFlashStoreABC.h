#pragma once
// What the hard-drive page needs of the bank transfer engine of a port:
// sending one patch file into one flash place, whether a transfer still
// runs and how the last one ended. The application installs the engine's
// adapter; without one the page offers the places but stores nothing.

#include <cstdint>

#include "portable/BubbleAndMolecules/FlashEntry.h"
#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CFileSpec;
class CStringList;
}  // namespace NSRavlin

class CBrowserFlashStoreABC {
 public:
  enum EDumpResult : uint8_t { kNoResult = 0, kDumpOK = 1, kDumpError = 2 };

  virtual ~CBrowserFlashStoreABC();

  // A transfer runs on the port (its action is not "none").
  virtual bool IsTransferRunning(TPortNumber port) const = 0;
  virtual EDumpResult GetDumpResult(TPortNumber port) const = 0;
  virtual void ResetDumpResult(TPortNumber port) = 0;
  // Starts sending the file into the place; the engine writes its log
  // lines into `log` while it runs.
  virtual void SendPatchFileToFlash(TPortNumber port, const NSRavlin::CFileSpec& file,
                                    const CFlashEntry& place, NSRavlin::CStringList* log) = 0;

  static CBrowserFlashStoreABC* Get();
  // Not owned; null removes it.
  static void Install(CBrowserFlashStoreABC* store);
};
