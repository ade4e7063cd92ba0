// The program's entry: the Qt application, the hand-over to a program that
// runs already, the resource file, the start-up record, then APPMain.
// Nothing else lives in this file, so that test programs with a main of
// their own never link it.

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Interface/PortApplication.h"
#include "Core/Platform/PosixQuitSignals.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/PosixInstanceLink.h"
#include "Core/Platform/QtX11Desktop.h"

using namespace NSRavlin;

namespace {

// Arguments after the program name that name documents: options (starting
// with '-') are the program's own, up to a "--".
std::vector<std::string> DocumentArguments(int argc, char** argv) {
  std::vector<std::string> documents;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && !argument.empty() && argument[0] == '-') continue;
    std::error_code error;
    documents.push_back(std::filesystem::absolute(argument, error).string());
  }
  return documents;
}

}  // namespace

int main(int argc, char** argv) {
  // Wayland cannot place windows: the program asks for X11.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  // Read before Qt takes it from the environment; handed to a running
  // program with the documents.
  const std::string launcherId = MacLauncherStartupId();
  QApplication qtApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStringLiteral("Fusion"));

  const std::vector<std::string> documents = DocumentArguments(argc, argv);
  CInstanceLink instanceLink(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString());
  // A start from a terminal carries the time of now, made only when
  // another start runs to be handed the documents.
  const auto startupId = [&launcherId] { return !launcherId.empty() ? launcherId : MacStartupIdNow(); };
  if (instanceLink.HandOverToRunningInstance(documents, startupId)) return 0;

  // Without its resources the program cannot show a single text.
  if (!MacOpenApplicationResourceFile()) return 1;

  instanceLink.Listen();
  CQuitSignals::Install();
  MacInstallQtPlatform();
  MacSetLaunchDocuments(documents);
  int status = 0;
  try {
    CApplicationStartupInfo info("Ravlin MacOS Application", CApplication::GetFileSpecForCurrentApplication());
    APPMain(&info);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "The program could not run (%s).\n", failure.what());
    status = 1;
  }
  MacRemoveQtPlatform();
  CQuitSignals::Remove();
  return status;
}
