#pragma once
// The editor's exceptions: one message string each.
//
// Callers catch them by type and show the message (or map the type to an
// alert). The type-chain text names the class and its bases, for matching
// in logs and by code that only sees the base.

#include <exception>
#include <string>
#include <utility>

class XBrelinBase : public std::exception {
 public:
  explicit XBrelinBase(std::string message) : fMessage(std::move(message)) {}

  const char* what() const noexcept override { return fMessage.c_str(); }
  virtual const char* GetTypeChain() const { return "!XBrelinBase!!"; }

  std::string fMessage;
};
