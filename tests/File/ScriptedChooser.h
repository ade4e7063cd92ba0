#pragma once
// A file dialog chooser for tests: answers every dialog with the scripted
// answer (a cancel unless set) and keeps the last request.

#include "Core/Platform/QtFileDialogs.h"

namespace filetest {

class CScriptedChooser : public NSRavlin::CFileDialogChooser {
 public:
  CScriptedChooser() { fPrevious = Install(this); }
  ~CScriptedChooser() override { Install(fPrevious); }
  NSRavlin::SFileDialogAnswer Choose(const NSRavlin::SFileDialogRequest& request) override {
    fRequest = request;
    return fAnswer;
  }

  NSRavlin::SFileDialogRequest fRequest;
  NSRavlin::SFileDialogAnswer fAnswer;

 private:
  NSRavlin::CFileDialogChooser* fPrevious = nullptr;
};

}  // namespace filetest
