#pragma once
// A file dialog chooser for tests: answers every dialog with the next
// answer of fScript, once those are used up with fAnswer (a cancel unless
// set), and keeps the last request. Asked to replace a file it answers
// fReplace; the files it was asked about and the missing folders it was
// told of are kept.

#include <deque>
#include <string>
#include <vector>

#include "Core/Platform/QtFileDialogs.h"

namespace filetest {

class CScriptedChooser : public NSRavlin::CFileDialogChooser {
 public:
  CScriptedChooser() { fPrevious = Install(this); }
  ~CScriptedChooser() override { Install(fPrevious); }
  NSRavlin::SFileDialogAnswer Choose(const NSRavlin::SFileDialogRequest& request) override {
    fRequest = request;
    if (fScript.empty()) return fAnswer;
    const NSRavlin::SFileDialogAnswer next = fScript.front();
    fScript.pop_front();
    return next;
  }
  bool ConfirmReplace(const NSRavlin::SFileDialogRequest&, const std::string& path) override {
    fReplaceAsked.push_back(path);
    return fReplace;
  }
  void ReportMissingFolder(const NSRavlin::SFileDialogRequest&, const std::string& folder) override {
    fMissingFolders.push_back(folder);
  }
  // Queues a confirmed answer naming `path`.
  void Then(const std::string& path) {
    NSRavlin::SFileDialogAnswer answer;
    answer.fConfirmed = true;
    answer.fPath = path;
    fScript.push_back(answer);
  }

  NSRavlin::SFileDialogRequest fRequest;
  NSRavlin::SFileDialogAnswer fAnswer;
  std::deque<NSRavlin::SFileDialogAnswer> fScript;
  bool fReplace = true;
  std::vector<std::string> fReplaceAsked;
  std::vector<std::string> fMissingFolders;

 private:
  NSRavlin::CFileDialogChooser* fPrevious = nullptr;
};

}  // namespace filetest
