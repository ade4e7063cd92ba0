// The file dialogs over Qt's file dialog.
#include "Core/Platform/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/MacRomanTable.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtFileDialogWidget.h"
#include "Core/Platform/QtX11Desktop.h"

namespace NSRavlin {

namespace {

QString ToQt(const std::string& macRoman) { return QString::fromStdString(MacRoman::ToUtf8(macRoman)); }

QString TitleOf(const SFileDialogRequest& request) {
  return ToQt(request.fPrompt.empty() ? request.fClientName : request.fPrompt);
}

// Runs the dialog as the program's own, whoever draws it (a desktop
// portal may): no activation of the program's counts it as another
// program's; closed, it was the user's answer, and the keys go back to
// the document it served.
int RunOwnDialog(QDialog* dialog) {
  MacNoteOwnDialogRunning(true);
  int result = QDialog::Rejected;
  try {
    result = dialog->exec();
  } catch (...) {
    MacNoteOwnDialogRunning(false);
    throw;
  }
  MacNoteOwnDialogRunning(false);
  MacNoteUserRequest(0);
  CQtWindow::GiveKeysToFrontDocument(nullptr);
  return result;
}

class CQtFileDialogChooser : public CFileDialogChooser {
 public:
  SFileDialogAnswer Choose(const SFileDialogRequest& request) override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) throw XBase();
    SFileDialogAnswer answer;
    CQtFileDialog dialog;
    dialog.setWindowTitle(TitleOf(request));
    dialog.setWindowModality(Qt::ApplicationModal);
    // Never the program's working folder: files end up there unnoticed.
    const QString start = QString::fromStdString(request.fInitialDirectory);
    dialog.setDirectory(!start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath());
    QStringList filters;
    for (const auto& filter : request.fFilters) filters << ToQt(filter.Text());
    switch (request.fKind) {
      case SFileDialogRequest::kOpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // One filter of every listed type: the open dialog has no type choice.
        dialog.setNameFilter(ToQt(request.OpenFilterText()));
        break;
      case SFileDialogRequest::kSaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt would ask about the name as typed; the save dialog asks about
        // the name with its extension (ConfirmReplace).
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (request.fTypeChoice) {
          dialog.setNameFilters(filters);
          if (request.fSelectedFilter >= 0 && request.fSelectedFilter < filters.size())
            dialog.selectNameFilter(filters[request.fSelectedFilter]);
        } else if (!filters.isEmpty()) {
          dialog.setNameFilter(filters[request.fSelectedFilter >= 0 && request.fSelectedFilter < filters.size()
                                           ? request.fSelectedFilter
                                           : 0]);
        }
        // The prompt names the type row whether or not there is a choice,
        // so the dialog reads the same each time it comes.
        if (!request.fPrompt.empty()) dialog.setLabelText(QFileDialog::FileType, ToQt(request.fPrompt));
        dialog.selectFile(ToQt(request.fTemplateName));
        dialog.KeepSaveOpenForLongNames();
        break;
      case SFileDialogRequest::kChooseFolder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    dialog.FitColumns();
    const int result = RunOwnDialog(&dialog);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
    answer.fConfirmed = true;
    answer.fPath = dialog.selectedFiles().first().toStdString();
    if (request.fKind == SFileDialogRequest::kSaveFile && request.fTypeChoice)
      answer.fChosenFilter = static_cast<int16_t>(filters.indexOf(dialog.selectedNameFilter()));
    return answer;
  }

  // Asked as Qt's own file dialog asks, in its words.
  bool ConfirmReplace(const SFileDialogRequest& request, const std::string& path) override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) throw XBase();
    const QString question = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(QString::fromStdString(path)).fileName());
    return QMessageBox::warning(nullptr, TitleOf(request), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
  }

  void ReportMissingFolder(const SFileDialogRequest& request, const std::string& folder) override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) throw XBase();
    const QString message =
        QCoreApplication::translate(
            "QFileDialog",
            "%1\nDirectory not found.\nPlease verify the correct directory name was given.")
            .arg(QString::fromStdString(folder));
    QMessageBox::warning(nullptr, TitleOf(request), message);
  }

  void RefuseName(const SFileDialogRequest& request, const std::string& message) override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) throw XBase();
    QMessageBox::warning(nullptr, TitleOf(request), ToQt(message), QMessageBox::Ok);
  }
};

CFileDialogChooser* gInstalledChooser = nullptr;

// The folder of the file last chosen to open or save: a dialog given no
// folder, or one that has gone, starts there, as users expect.
std::string gLastFolder;

std::string StartFolder(const CDirSpec* initialDirectory) {
  std::error_code error;
  if (initialDirectory != nullptr &&
      std::filesystem::is_directory(initialDirectory->MacGetPath(), error))
    return initialDirectory->MacGetPath();
  return std::filesystem::is_directory(gLastFolder, error) ? gLastFolder : std::string();
}

void RememberFolderOf(const CFileSpec& spec) {
  SPosixFileSpec place;
  spec.MacGetFSSpec(&place);
  gLastFolder = place.fFolder;
}

std::string ClientName() {
  if (!CLowLevelApplication::IsCreated()) return std::string();
  char name[kMaxApplicationNameLength + 1] = {};
  CLowLevelApplication::Get()->GetName(name);
  return name;
}

SFileDialogRequest::SFilter FilterOf(const CFileType& type) {
  SFileDialogRequest::SFilter filter;
  char name[kMaxFileTypeNameLength + 1] = {};
  type.GetName(name);
  filter.fName = name;
  for (uint16_t i = 0; i < type.CountExtensions(); ++i) {
    char extension[kMaxExtensionLength + 1] = {};
    type.GetExtension(extension, i);
    filter.fExtensions.emplace_back(extension);
  }
  return filter;
}

std::vector<SFileDialogRequest::SFilter> FiltersOf(const CUserFileTypeList& types) {
  std::vector<SFileDialogRequest::SFilter> filters;
  for (uint16_t i = 0; i < types.CountFileTypes(); ++i) filters.push_back(FilterOf(*types.GetFileType(i)));
  return filters;
}

int16_t IndexOf(const CUserFileTypeList& types, const CFileType& type) {
  for (uint16_t i = 0; i < types.CountFileTypes(); ++i)
    if (types.GetFileType(i)->IsEqual(&type)) return static_cast<int16_t>(i);
  return -1;
}

// The chooser must name an absolute path.
const std::string& CheckedPath(const std::string& path) {
  if (path.empty() || path[0] != '/') throw XBase();
  return path;
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The path (UTF-8) of the file a save writes: as typed when its name ends in
// one of the type's extensions (which is how files are matched to their
// type), else with the first of them added.
std::string WithExtensionOf(const std::string& path, const SFileDialogRequest::SFilter& type) {
  if (type.fExtensions.empty()) return path;
  for (const std::string& extension : type.fExtensions)
    if (EndsWithIgnoringCase(path, MacRoman::ToUtf8(extension))) return path;
  return path + MacRoman::ToUtf8(type.fExtensions.front());
}

// A path typed in a folder that does not exist, split at the nearest
// folder above it that does: "/home/u" and "Gone/Lead" for
// "/home/u/Gone/Lead". The rest is what the user typed there.
struct SNearestFolder {
  std::string fFolder;  // absolute (UTF-8), as typed; empty when none exists
  std::string fRest;    // below it, as typed (a trailing slash kept)
};

SNearestFolder NearestExistingFolder(const std::filesystem::path& typed) {
  std::filesystem::path folder = typed.parent_path();
  std::error_code error;
  while (!std::filesystem::is_directory(folder, error)) {
    if (!folder.has_relative_path()) return {};
    folder = folder.parent_path();
  }
  const std::string whole = typed.string();
  const std::string above = folder.string();
  const size_t start = std::min(whole.size(), above.size() + (above.back() == '/' ? 0 : 1));
  return {above, whole.substr(start)};
}

// The name (UTF-8) as typed, without the spaces before and after it, and
// before the type's extension it ends in ("  Pad  .pch" gives "Pad.pch"):
// the toolbar shows the patch's name without them too.
std::string WithoutOuterSpaces(const std::string& name, const SFileDialogRequest::SFilter& type) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  std::string plain = name.substr(first, name.find_last_not_of(' ') + 1 - first);
  for (const std::string& macExtension : type.fExtensions) {
    const std::string extension = MacRoman::ToUtf8(macExtension);
    if (!EndsWithIgnoringCase(plain, extension)) continue;
    const std::string stem = plain.substr(0, plain.size() - extension.size());
    const size_t last = stem.find_last_not_of(' ');
    return (last == std::string::npos ? std::string() : stem.substr(0, last + 1)) +
           plain.substr(stem.size());
  }
  return plain;
}

bool HasControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Why the name (UTF-8) of the file a save would write cannot be used in
// `folder`; empty when it can. What makes it a folder's or a hidden file's
// is refused elsewhere.
std::string NameRefusalOf(const std::string& name, const std::string& folder) {
  if (HasControlCharacter(name))
    return "A name cannot hold a line break, a tab or another control character. Choose another name.";
  const size_t limit = MacMaxNameLengthIn(folder);
  if (name.size() > limit)
    return "The name is too long: with its extension it takes " + std::to_string(name.size()) +
           " bytes, and a file name can take at most " + std::to_string(limit) +
           " (a letter with an accent takes two). Choose a shorter name.";
  return std::string();
}

// "“Drums.pch” is a folder. Choose another name." (Mac Roman) for the
// path (UTF-8) of a folder.
std::string FolderRefusalOf(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.empty()) name = path;  // the root
  return "\xD2" + MacRoman::FromUtf8(name) + "\xD3 is a folder. Choose another name.";
}

// "“.pch” would be hidden: a name cannot begin with a dot. Choose another
// name." (Mac Roman) for the name (UTF-8) of the file a save would write.
std::string HiddenRefusalOf(const std::string& name) {
  return "\xD2" + MacRoman::FromUtf8(name) +
         "\xD3 would be hidden: a name cannot begin with a dot. Choose another name.";
}

// What a save dialog's answer names, taken apart once. Qt's dialog hands
// on what was typed in the folder shown: "Gone/", ".", ".." and "sub/.."
// name folders, not files, and taken as a file name they would give
// "Gone/.pch" or the hidden "...pch". The dots are resolved as written
// (as Qt's own dialog resolves them), then links as everywhere else.
struct STypedName {
  std::string fFolder;  // absolute (UTF-8), links resolved
  std::string fName;    // empty: the answer names the folder fFolder
};

STypedName TypedNameOf(const std::string& path) {
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  SPosixFileSpec place;
  CFileSpec::MacFromPath(normal.string()).MacGetFSSpec(&place);
  if (normal.has_filename()) return {place.fFolder, place.fName};
  return {place.Path(), std::string()};
}

}  // namespace

std::string SFileDialogRequest::SFilter::Text() const {
  std::string patterns;
  for (const std::string& extension : fExtensions) patterns += (patterns.empty() ? "*" : " *") + extension;
  return fName + " (" + patterns + ")";
}

std::string SFileDialogRequest::OpenFilterText() const {
  SFilter all;
  for (const SFilter& filter : fFilters) {
    all.fName += (all.fName.empty() ? "" : ", ") + filter.fName;
    all.fExtensions.insert(all.fExtensions.end(), filter.fExtensions.begin(), filter.fExtensions.end());
  }
  return all.Text();
}

bool CFileDialogChooser::ConfirmReplace(const SFileDialogRequest&, const std::string&) { return true; }

void CFileDialogChooser::ReportMissingFolder(const SFileDialogRequest&, const std::string&) {}

void CFileDialogChooser::RefuseName(const SFileDialogRequest&, const std::string&) {}

CFileDialogChooser* CFileDialogChooser::Install(CFileDialogChooser* chooser) {
  CFileDialogChooser* previous = gInstalledChooser;
  gInstalledChooser = chooser;
  return previous;
}

CFileDialogChooser* CFileDialogChooser::Get() {
  static CQtFileDialogChooser platformChooser;
  return gInstalledChooser != nullptr ? gInstalledChooser : &platformChooser;
}

// ---------------------------------------------------------------- open

bool COpenFileDialog::DoOpenDialogSomeFileTypes(const CABCWindow*, const char* prompt,
                                                const CUserFileTypeList& types, CFileType** selectedType,
                                                CFileSpec** selectedSpec, const CDirSpec* initialDirectory,
                                                TDrawFilePreview) {
  if (selectedType == nullptr || selectedSpec == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  *selectedType = nullptr;
  *selectedSpec = nullptr;
  if (types.CountFileTypes() == 0) _Assert(__FILE__, __LINE__);
  SFileDialogRequest request;
  request.fKind = SFileDialogRequest::kOpenFile;
  request.fPrompt = prompt != nullptr ? prompt : "";
  request.fClientName = ClientName();
  request.fFilters = FiltersOf(types);
  request.fInitialDirectory = StartFolder(initialDirectory);
  const SFileDialogAnswer answer = CFileDialogChooser::Get()->Choose(request);
  if (!answer.fConfirmed) return false;
  auto* spec = new CFileSpec(CFileSpec::MacFromPath(CheckedPath(answer.fPath)));
  RememberFolderOf(*spec);
  char name[kMaxSpecNameLength + 1] = {};
  spec->GetFileNameWithExtension(name);
  const CFileType* type = types.FindFileType(name, nullptr);
  *selectedType = type != nullptr ? new CFileType(*type) : nullptr;
  *selectedSpec = spec;
  return true;
}

bool COpenFileDialog::DoOpenDialogSomeFileTypes(const CApplication*, const char* prompt,
                                                const CUserFileTypeList& types, CFileType** selectedType,
                                                CFileSpec** selectedSpec, const CDirSpec* initialDirectory,
                                                TDrawFilePreview previewDrawer) {
  return DoOpenDialogSomeFileTypes(static_cast<const CABCWindow*>(nullptr), prompt, types, selectedType,
                                   selectedSpec, initialDirectory, previewDrawer);
}

bool COpenFileDialog::DoOpenDialogOneFilterType(const CABCWindow* owner, const char* prompt,
                                                const CFileType& type, CFileSpec** selectedSpec,
                                                const CDirSpec* initialDirectory, TDrawFilePreview previewDrawer) {
  CUserFileTypeList types;
  types.AddFileType(&type);
  CFileType* selectedType = nullptr;
  const bool confirmed = DoOpenDialogSomeFileTypes(owner, prompt, types, &selectedType, selectedSpec,
                                                   initialDirectory, previewDrawer);
  delete selectedType;
  return confirmed;
}

bool COpenFileDialog::DoOpenDialogOneFilterType(const CApplication*, const char* prompt,
                                                const CFileType& type, CFileSpec** selectedSpec,
                                                const CDirSpec* initialDirectory, TDrawFilePreview previewDrawer) {
  return DoOpenDialogOneFilterType(static_cast<const CABCWindow*>(nullptr), prompt, type, selectedSpec,
                                   initialDirectory, previewDrawer);
}

// ---------------------------------------------------------------- save

bool CSaveFileDialog::DoSaveDialogSomeFileTypes(const CABCWindow*, const char* prompt,
                                                const char* templateFileName, const CUserFileTypeList& types,
                                                const CFileType& defaultType, CFileSpec** selectedSpec,
                                                CFileType** selectedType, const CDirSpec* initialDirectory) {
  if (selectedSpec == nullptr || selectedType == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  *selectedSpec = nullptr;
  *selectedType = nullptr;
  if (prompt == nullptr || prompt[0] == 0) _Assert(__FILE__, __LINE__);
  if (templateFileName == nullptr) _Assert(__FILE__, __LINE__);
  int16_t defaultIndex = IndexOf(types, defaultType);
  if (defaultIndex < 0) {
    _Assert(__FILE__, __LINE__);
    defaultIndex = 0;
  }
  if (types.CountFileTypes() == 0) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  SFileDialogRequest request;
  request.fKind = SFileDialogRequest::kSaveFile;
  request.fPrompt = std::string(prompt != nullptr ? prompt : "").substr(0, kMaxPromptLength);
  request.fClientName = ClientName();
  request.fTemplateName = templateFileName != nullptr ? templateFileName : "";
  request.fFilters = FiltersOf(types);
  request.fSelectedFilter = defaultIndex;
  request.fInitialDirectory = StartFolder(initialDirectory);
  // The prompt and the type pop-up, except for one type in a given folder.
  request.fTypeChoice = !(initialDirectory != nullptr && types.CountFileTypes() < 2);
  CFileDialogChooser* chooser = CFileDialogChooser::Get();
  int16_t chosen = defaultIndex;
  std::string path;
  for (;;) {
    const SFileDialogAnswer answer = chooser->Choose(request);
    if (!answer.fConfirmed) return false;
    chosen = defaultIndex;
    if (request.fTypeChoice && answer.fChosenFilter >= 0 &&
        answer.fChosenFilter < static_cast<int16_t>(types.CountFileTypes()))
      chosen = answer.fChosenFilter;
    const STypedName typed = TypedNameOf(CheckedPath(answer.fPath));
    // Where the dialog comes back after a refusal: where the user was, or
    // in the folder named.
    std::string shownAgainIn = typed.fFolder;
    std::error_code error;
    // Refused or not replaced, the dialog comes back with the name as
    // typed (the one offered before when a folder was named).
    std::string offeredAgain = typed.fName.empty() ? request.fTemplateName : MacRoman::FromUtf8(typed.fName);
    if (!std::filesystem::is_directory(typed.fFolder, error)) {
      // Qt's dialog takes a name in a folder that does not exist (a path
      // typed relative to the folder shown); nothing can be written there.
      chooser->ReportMissingFolder(request, typed.fFolder);
      // It comes back in the nearest folder that exists, with what was
      // typed below it ("Gone/", "Gone/Lead").
      const SNearestFolder nearest =
          NearestExistingFolder(std::filesystem::path(answer.fPath).lexically_normal());
      shownAgainIn = nearest.fFolder.empty() ? std::string() : CDirSpec::MacFromPath(nearest.fFolder).MacGetPath();
      if (!nearest.fRest.empty()) offeredAgain = MacRoman::FromUtf8(nearest.fRest);
    } else if (typed.fName.empty()) {
      chooser->RefuseName(request, FolderRefusalOf(typed.fFolder));
    } else {
      const SFileDialogRequest::SFilter& type = request.fFilters[static_cast<size_t>(chosen)];
      const std::string plain = WithoutOuterSpaces(typed.fName, type);
      path = WithExtensionOf((std::filesystem::path(typed.fFolder) / plain).string(), type);
      const std::string written = std::filesystem::path(path).filename().string();
      const std::string refusal = NameRefusalOf(written, typed.fFolder);
      if (plain.empty()) {
        chooser->RefuseName(request, "The name is empty. Choose another name.");
      } else if (!refusal.empty()) {
        chooser->RefuseName(request, refusal);
      } else if (written.front() == '.') {
        // The open dialog would never show such a file, and one named
        // by its extension alone (".pch") has no name.
        chooser->RefuseName(request, HiddenRefusalOf(written));
      } else if (std::filesystem::is_directory(path, error)) {
        // A file cannot replace a folder: no question whose "yes" fails.
        chooser->RefuseName(request, FolderRefusalOf(path));
      } else if (!std::filesystem::exists(path, error) || chooser->ConfirmReplace(request, path)) {
        break;
      }
    }
    request.fInitialDirectory = shownAgainIn;
    request.fTemplateName = offeredAgain;
    request.fSelectedFilter = chosen;
  }
  auto* spec = new CFileSpec(CFileSpec::MacFromPath(path));
  RememberFolderOf(*spec);
  *selectedType = new CFileType(*types.GetFileType(static_cast<uint16_t>(chosen)));
  *selectedSpec = spec;
  return true;
}

bool CSaveFileDialog::DoSaveDialogSomeFileTypes(const CApplication*, const char* prompt,
                                                const char* templateFileName, const CUserFileTypeList& types,
                                                const CFileType& defaultType, CFileSpec** selectedSpec,
                                                CFileType** selectedType, const CDirSpec* initialDirectory) {
  return DoSaveDialogSomeFileTypes(static_cast<const CABCWindow*>(nullptr), prompt, templateFileName, types,
                                   defaultType, selectedSpec, selectedType, initialDirectory);
}

bool CSaveFileDialog::DoSaveDialogOneFileType(const CABCWindow* owner, const char* prompt,
                                              const char* templateFileName, const CFileType& type,
                                              CFileSpec** selectedSpec, const CDirSpec* initialDirectory) {
  CUserFileTypeList types;
  types.AddFileType(&type);
  CFileType* selectedType = nullptr;
  const bool confirmed = DoSaveDialogSomeFileTypes(owner, prompt, templateFileName, types, type, selectedSpec,
                                                   &selectedType, initialDirectory);
  delete selectedType;
  return confirmed;
}

bool CSaveFileDialog::DoSaveDialogOneFileType(const CApplication*, const char* prompt,
                                              const char* templateFileName, const CFileType& type,
                                              CFileSpec** selectedSpec, const CDirSpec* initialDirectory) {
  return DoSaveDialogOneFileType(static_cast<const CABCWindow*>(nullptr), prompt, templateFileName, type,
                                 selectedSpec, initialDirectory);
}

// ---------------------------------------------------------------- folders

bool DoFolderChooserDialog(const CABCWindow*, const char* prompt, CDirSpec** selectedDir,
                           const CDirSpec* initialDirectory) {
  if (selectedDir == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  *selectedDir = nullptr;
  SFileDialogRequest request;
  request.fKind = SFileDialogRequest::kChooseFolder;
  request.fPrompt = prompt != nullptr ? prompt : "";
  request.fClientName = ClientName();
  if (initialDirectory != nullptr) request.fInitialDirectory = initialDirectory->MacGetPath();
  const SFileDialogAnswer answer = CFileDialogChooser::Get()->Choose(request);
  if (!answer.fConfirmed) return false;
  *selectedDir = new CDirSpec(CDirSpec::MacFromPath(CheckedPath(answer.fPath)));
  return true;
}

bool DoFolderChooserDialog(const CApplication*, const char* prompt, CDirSpec** selectedDir,
                           const CDirSpec* initialDirectory) {
  return DoFolderChooserDialog(static_cast<const CABCWindow*>(nullptr), prompt, selectedDir, initialDirectory);
}

bool CDirSelectDialog::DoOpen(const CABCWindow* owner, const char* prompt, CDirSpec** selectedDir,
                              const CDirSpec* initialDirectory) {
  return DoFolderChooserDialog(owner, prompt, selectedDir, initialDirectory);
}

bool CDirSelectDialog::DoOpen(const CApplication* owner, const char* prompt, CDirSpec** selectedDir,
                              const CDirSpec* initialDirectory) {
  return DoFolderChooserDialog(owner, prompt, selectedDir, initialDirectory);
}

}  // namespace NSRavlin
