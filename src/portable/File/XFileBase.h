#pragma once
// The editor's file error: a failure to open, create, read or write one of
// its text files, or contents that cannot be used. The kind tells callers
// how far the failure reaches; the message is shown as it stands.

#include <cstdint>
#include <string>
#include <utility>

#include "portable/Exceptions/XBrelinBase.h"

class XFileBase : public XBrelinBase {
 public:
  enum EFileExeption : uint8_t {
    kNotSpecified = 0,
    kMajorAbort = 1,      // no usable file: cannot open, create, read, write; unknown format
    kParsingCorrupt = 2,  // a value out of range inside a patch file
    kValidateFailed = 3   // the converted contents of an older patch file cannot be repaired
  };

  XFileBase(EFileExeption result, std::string message) : XBrelinBase(std::move(message)), fResult(result) {}
  explicit XFileBase(std::string message) : XBrelinBase(std::move(message)), fResult(kNotSpecified) {}

  const char* GetTypeChain() const override { return "!XBrelinBase!!XFileBase!!"; }

  EFileExeption fResult;
};
