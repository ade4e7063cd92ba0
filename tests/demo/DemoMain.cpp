// The demo program's entry: the framework's main calls APPMain with the
// start-up record.

#include <QCoreApplication>
#include <cstring>
#include <memory>

#include "DemoApplication.h"

const char gRavlinCompanyName[] = "Brelin";

// Qt's font and desktop-bus set-up keep their memory to the end of the
// process without freeing it: not leaks of the program's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int APPMain(NSRavlin::CApplicationStartupInfo* info) {
  std::strcpy(info->fApplicationName, "Framework Demo");
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(argument.toStdString());
  demo::SDemoOptions options = demo::SDemoOptions::FromArguments(arguments);
  options.fEcho = true;
  auto application = std::make_unique<demo::CDemoApplication>(info, options);
  application->Run();
  application.reset();
  return 0;
}
