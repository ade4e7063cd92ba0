#pragma once
// The framework's exceptions: the class alone tells the failure.

#include <exception>
#include <new>

namespace NSRavlin {

class XBase : public std::exception {
 public:
  XBase() : XBase("XBase") {}
  // The class's name: the trace and a catch-all can tell which failure.
  const char* what() const noexcept override { return fKind; }

 protected:
  // Announces itself on the trace by its class's name: most are caught
  // and handled, and a bare line would not say which one passed.
  explicit XBase(const char* kind);

 private:
  const char* fKind;
};

#define RAVLIN_EXCEPTION(Name, Base)                \
  class Name : public Base {                        \
   public:                                          \
    Name() : Base(#Name) {}                         \
                                                    \
   protected:                                       \
    explicit Name(const char* kind) : Base(kind) {} \
  };

RAVLIN_EXCEPTION(XNotFound, XBase)
RAVLIN_EXCEPTION(XInternalError, XBase)
RAVLIN_EXCEPTION(XFailedLoadingDLL, XBase)
RAVLIN_EXCEPTION(XBadFormat, XBase)
RAVLIN_EXCEPTION(XFile, XBase)
RAVLIN_EXCEPTION(XFileNotFound, XFile)
RAVLIN_EXCEPTION(XFileLocked, XFile)
RAVLIN_EXCEPTION(XCreateFailed, XFile)
RAVLIN_EXCEPTION(XOpenFailed, XFile)
RAVLIN_EXCEPTION(XDiskFull, XFile)
RAVLIN_EXCEPTION(XWrite, XBase)
RAVLIN_EXCEPTION(XRead, XBase)
RAVLIN_EXCEPTION(XPosition, XBase)
RAVLIN_EXCEPTION(XTraceClientInitError, XBase)
RAVLIN_EXCEPTION(XCoreMIDI, XBase)

#undef RAVLIN_EXCEPTION

// Not an XBase: a handler for std::bad_alloc catches it.
class XMacSystemOOM : public std::bad_alloc {
 public:
  XMacSystemOOM() = default;
};

}  // namespace NSRavlin
