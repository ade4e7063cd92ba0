/*
 * Shows the platform's dialogs for the patch file type, with prompts from the resources, and turns
 * the outcome into 1 or 0. The dialogs hand back the chosen spec through a raw pointer that the
 * caller must free, so a unique_ptr takes it over at once.
 */
#include "portable/File/FilePortUtils.h"

#include "Core/Platform/QtFileDialogs.h"
#include "portable/File/EditorFileTypes.h"
#include "portable/Utility/AssortedUtils.h"

using NSRavlin::CFileSpec;

int CFilePortUtils::SaveAsPatchDialog(std::unique_ptr<CFileSpec>& spec, const std::string& name,
                                      const NSRavlin::CDirSpec* folder) {
  spec.reset();
  const std::string prompt = Utils::GetResourceString(kSavePromptID);
  CFileSpec* chosen = nullptr;
  const bool confirmed = NSRavlin::CSaveFileDialog::DoSaveDialogOneFileType(
      static_cast<const NSRavlin::CABCWindow*>(nullptr), prompt.c_str(), name.c_str(), kPatchFileType,
      &chosen, folder);
  spec.reset(chosen);
  return confirmed && chosen != nullptr ? 1 : 0;
}

int CFilePortUtils::LoadPatchDialog(CFileSpec& spec) {
  const std::string prompt = Utils::GetResourceString(kLoadPromptID);
  CFileSpec* chosen = nullptr;
  const bool confirmed = NSRavlin::COpenFileDialog::DoOpenDialogOneFilterType(
      static_cast<const NSRavlin::CABCWindow*>(nullptr), prompt.c_str(), kPatchFileType, &chosen, nullptr);
  // Owned before the answer is tested, so that a spec handed back without a confirmation is freed
  // too.
  const std::unique_ptr<CFileSpec> owned(chosen);
  if (!confirmed || !owned) return 0;
  spec = *owned;
  return 1;
}
