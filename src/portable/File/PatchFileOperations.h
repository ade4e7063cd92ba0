#pragma once
// A patch document's files: loading a patch file into a patch, saving a
// patch, the save dialog, and the patch manager's creation of patches from
// files. They live here, above the patch document, because they read and
// write through the patch file port.

#include <string>

#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CFileSpec;
}
class CPatch;

namespace PatchFileOperations {

inline constexpr int32_t kAlertNotOpened = 500128007;
inline constexpr int32_t kAlertOpenedWithProblems = 500128008;

// Reads the file into the patch. Throws XFileBase: the reader's own
// errors as they are, content the patch refused with kNotSpecified. The
// patch is clean afterwards whatever happened.
void LoadFromFile(CPatch& patch, const NSRavlin::CFileSpec& spec);
// Writes the patch; throws XFileBase (a dirty patch is refused, the old
// file stays).
void SaveToFile(CPatch& patch, const NSRavlin::CFileSpec& spec);
// Saves to the patch's own file, or asks for one; false when the save
// failed (the error is shown) or was cancelled.
bool SavePatch(CPatch& patch);
bool SavePatchAs(CPatch& patch);

// A patch file opened without a slot, or into a slot of a port.
void CreateLocalPatchFromFile(const NSRavlin::CFileSpec& spec);
void CreateDownloadPatchFromFile(TPortNumber port, TSlotNumber slot,
                                 const NSRavlin::CFileSpec& spec);

// Makes the patch manager save through SavePatch.
void Install();

}  // namespace PatchFileOperations
