#pragma once
// The errors a patch file reading may end with, and nothing else: shared by
// the seeded fuzz tests and the coverage-guided fuzz targets.

#include "portable/File/Convert21To30.h"
#include "portable/File/FileManager2.h"
#include "portable/File/PatchFilePort.h"
#include "portable/File/XFileBase.h"

namespace patchfileerrors {

inline bool IsDocumented(const XFileBase& error) {
  switch (error.fResult) {
    case XFileBase::kMajorAbort:
      return error.fMessage == CFileManager2::kNotAQuorvexFileText ||
             error.fMessage == CFileManager2::kCantReadText ||
             error.fMessage == CPatchFilePort::kUnknownFileText ||
             error.fMessage == CPatchFilePort::kTooLargeToOpenText ||
             error.fMessage.rfind("File format is not supported: ", 0) == 0;
    case XFileBase::kParsingCorrupt:
      return error.fMessage == CPatchFilePort::kCorruptText;
    case XFileBase::kValidateFailed:
      return error.fMessage == CConvert21To30::kValidateFailedText;
    default:
      return false;
  }
}

}  // namespace patchfileerrors
