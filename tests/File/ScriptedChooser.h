#pragma once
// A file dialog chooser for tests: answers every dialog with the next
// answer of fScript, once those are used up with fAnswer (a cancel unless
// set), and keeps the last request. Asked to replace a file it answers
// fReplace; the files it was asked about, the missing folders it was told
// of and the names refused are kept.
//
// A save dialog comes again after each refusal (a missing folder, a name
// refused): a test says how many it expects (fRefusalsExpected). One more
// fails the test, and every dialog after it is cancelled, so that a save
// that refuses the same answer again and again ends instead of looping.

#include <gtest/gtest.h>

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
    if (fFailed) return NSRavlin::SFileDialogAnswer();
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
    Refused("the folder " + folder + " is missing");
  }
  void RefuseName(const NSRavlin::SFileDialogRequest&, const std::string& message) override {
    fRefusals.push_back(message);
    Refused(message);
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
  int fRefusalsExpected = 0;
  std::vector<std::string> fReplaceAsked;
  std::vector<std::string> fMissingFolders;
  std::vector<std::string> fRefusals;  // Mac Roman

 private:
  void Refused(const std::string& what) {
    if (fRefusalsExpected > 0) {
      --fRefusalsExpected;
      return;
    }
    ADD_FAILURE() << "the save dialog refused an answer unexpectedly: " << what;
    fFailed = true;
  }

  NSRavlin::CFileDialogChooser* fPrevious = nullptr;
  bool fFailed = false;
};

}  // namespace filetest
