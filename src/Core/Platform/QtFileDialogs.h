#pragma once
// The modal file dialogs: choosing a file to open, a name and place to
// save, and a folder. Each answers true when the user confirmed (the
// out-parameters then hold new objects the caller deletes) and false when
// the user cancelled (the out-parameters are null). The owner window is not
// used: the dialogs are modal to the whole application.
//
// Files carry no type codes on this platform: a file's type is the first
// listed type one of whose extensions its name carries. So a file saved
// without its extension would no longer be seen as of its type: the save
// dialog adds the chosen type's first extension to a name that does not
// already end in one of its extensions (letter case aside).
//
// The dialogs run on a replaceable chooser: the platform's is Qt's file
// dialog; tests install a stand-in that answers with a scripted path or a
// cancel and keeps what it was asked.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CABCCanvas;
class CABCWindow;
class CApplication;

// Draws a preview of a file; true when it drew one.
using TDrawFilePreview = bool (*)(CABCCanvas& canvas, CLocalRect rect, const CFileSpec& file,
                                  const CUnknownFileType& type);

// What a dialog asks of the chooser. Texts are Mac Roman.
struct SFileDialogRequest {
  enum EKind : uint8_t { kOpenFile = 0, kSaveFile = 1, kChooseFolder = 2 };
  struct SFilter {
    std::string fName;
    std::vector<std::string> fExtensions;  // with the dot: ".pch"
    // How every dialog names the type: "Patch (*.pch)".
    std::string Text() const;
  };

  EKind fKind = kOpenFile;
  std::string fPrompt;
  std::string fClientName;    // the application's name
  std::string fTemplateName;  // the name offered when saving
  // The types a file may have; when saving with a type choice the user
  // picks one of them.
  std::vector<SFilter> fFilters;
  bool fTypeChoice = false;       // saving: the prompt and the type pop-up are shown
  int16_t fSelectedFilter = 0;    // saving: the type chosen at the start
  // Absolute path (UTF-8). Given no folder, the open and save dialogs ask
  // for the folder of the file last chosen in either; empty: the home folder.
  std::string fInitialDirectory;

  // The open dialog's one filter: every listed type, "Patch (*.pch)" or
  // "Patch, Patch list (*.pch *.pchList)".
  std::string OpenFilterText() const;
};

// What the chooser answers.
struct SFileDialogAnswer {
  bool fConfirmed = false;
  std::string fPath;           // absolute path (UTF-8) of the file or folder
  int16_t fChosenFilter = -1;  // saving: the type chosen; -1: unchanged
};

class CFileDialogChooser {
 public:
  virtual ~CFileDialogChooser() = default;
  // Throws XBase when the dialog cannot be shown. When saving, the chooser
  // answers the name as the user typed it and does not ask about replacing
  // a file: the save dialog adds the type's extension first and then asks
  // through ConfirmReplace, about the file that will really be replaced.
  virtual SFileDialogAnswer Choose(const SFileDialogRequest& request) = 0;
  // Saving: the file at `path` (absolute, UTF-8) exists; true when the user
  // agrees to replace it. A chooser that asks nothing replaces, as a
  // confirmed dialog does.
  virtual bool ConfirmReplace(const SFileDialogRequest& request, const std::string& path);
  // Saving: the folder at `folder` (absolute, UTF-8), where the chosen name
  // lies, does not exist; the user is told before choosing again.
  virtual void ReportMissingFolder(const SFileDialogRequest& request, const std::string& folder);
  // Saving: the name cannot be used, for the reason `message` (Mac Roman)
  // gives; the dialog then comes again. A chooser that shows nothing only
  // goes on.
  virtual void RefuseName(const SFileDialogRequest& request, const std::string& message);

  // The chooser the dialogs use; null puts the platform's back. Answers the
  // one replaced (null for the platform's).
  static CFileDialogChooser* Install(CFileDialogChooser* chooser);
  static CFileDialogChooser* Get();
};

class COpenFileDialog {
 public:
  // `types` must not be empty. `selectedType` gets a copy of the file's type
  // (null when no listed type matches its name).
  static bool DoOpenDialogSomeFileTypes(const CABCWindow* owner, const char* prompt,
                                        const CUserFileTypeList& types, CFileType** selectedType,
                                        CFileSpec** selectedSpec, const CDirSpec* initialDirectory,
                                        TDrawFilePreview previewDrawer = nullptr);
  static bool DoOpenDialogSomeFileTypes(const CApplication* owner, const char* prompt,
                                        const CUserFileTypeList& types, CFileType** selectedType,
                                        CFileSpec** selectedSpec, const CDirSpec* initialDirectory,
                                        TDrawFilePreview previewDrawer = nullptr);
  static bool DoOpenDialogOneFilterType(const CABCWindow* owner, const char* prompt, const CFileType& type,
                                        CFileSpec** selectedSpec, const CDirSpec* initialDirectory,
                                        TDrawFilePreview previewDrawer = nullptr);
  static bool DoOpenDialogOneFilterType(const CApplication* owner, const char* prompt, const CFileType& type,
                                        CFileSpec** selectedSpec, const CDirSpec* initialDirectory,
                                        TDrawFilePreview previewDrawer = nullptr);
};

class CSaveFileDialog {
 public:
  // The longest prompt shown; a longer one is cut.
  static constexpr int kMaxPromptLength = 50;

  // `prompt` given and not empty, `templateFileName` given, `defaultType`
  // one of `types`. `selectedType` gets a copy of the type chosen,
  // `selectedSpec` the file to write: the name as typed, with the chosen
  // type's extension added when it ends in none of them. When that file
  // exists the user is asked whether to replace it; a "no" shows the
  // dialog again. What was typed is first made plain: "." and ".." steps
  // are taken, and an answer that then names a folder ("Gone/", ".",
  // "..", "sub/..") names no file. A name in a folder that does not exist
  // is refused: the user is told and the dialog comes back in the nearest
  // folder that does, with what was typed below it ("Gone/"). Spaces
  // before and after the name, and before its extension, are dropped. An
  // existing folder named, a name whose file would be a folder or hidden
  // (".pch", ".x"), one longer than the folder allows, one with a control
  // character (a patch list cannot hold it) and one of spaces alone are
  // refused in a word, and the dialog comes again with the name as typed
  // (in the folder named, or where the user was).
  static bool DoSaveDialogSomeFileTypes(const CABCWindow* owner, const char* prompt,
                                        const char* templateFileName, const CUserFileTypeList& types,
                                        const CFileType& defaultType, CFileSpec** selectedSpec,
                                        CFileType** selectedType, const CDirSpec* initialDirectory);
  static bool DoSaveDialogSomeFileTypes(const CApplication* owner, const char* prompt,
                                        const char* templateFileName, const CUserFileTypeList& types,
                                        const CFileType& defaultType, CFileSpec** selectedSpec,
                                        CFileType** selectedType, const CDirSpec* initialDirectory);
  static bool DoSaveDialogOneFileType(const CABCWindow* owner, const char* prompt,
                                      const char* templateFileName, const CFileType& type,
                                      CFileSpec** selectedSpec, const CDirSpec* initialDirectory);
  static bool DoSaveDialogOneFileType(const CApplication* owner, const char* prompt,
                                      const char* templateFileName, const CFileType& type,
                                      CFileSpec** selectedSpec, const CDirSpec* initialDirectory);
};

// Starts in the initial folder when one is given.
bool DoFolderChooserDialog(const CABCWindow* owner, const char* prompt, CDirSpec** selectedDir,
                           const CDirSpec* initialDirectory);
bool DoFolderChooserDialog(const CApplication* owner, const char* prompt, CDirSpec** selectedDir,
                           const CDirSpec* initialDirectory);

class CDirSelectDialog {
 public:
  static bool DoOpen(const CABCWindow* owner, const char* prompt, CDirSpec** selectedDir,
                     const CDirSpec* initialDirectory);
  static bool DoOpen(const CApplication* owner, const char* prompt, CDirSpec** selectedDir,
                     const CDirSpec* initialDirectory);
};

}  // namespace NSRavlin
