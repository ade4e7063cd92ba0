#pragma once
// The open and save dialogs for patch files.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Foundation/PortFile.h"

class CFilePortUtils {
 public:
  // Prompt texts of the resource file.
  static constexpr int32_t kLoadPromptID = 400128100;
  static constexpr int32_t kSavePromptID = 400128101;

  // Offers `name` as the file name, in `folder` when one is given (else in
  // the folder last used). The holder gets the chosen spec, or becomes
  // empty when the user cancels; non-zero when a file was chosen.
  static int SaveAsPatchDialog(std::unique_ptr<NSRavlin::CFileSpec>& spec, const std::string& name,
                               const NSRavlin::CDirSpec* folder = nullptr);
  // Copies the chosen file into `spec` and answers non-zero; a cancel
  // leaves it as it was and answers 0.
  static int LoadPatchDialog(NSRavlin::CFileSpec& spec);
};
