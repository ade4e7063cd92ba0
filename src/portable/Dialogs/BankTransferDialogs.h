#pragma once
// What the bank upload and download dialogs share: their port's transfer
// engine, the bank menu, the result text and the log dialog's title.

#include <cstdint>
#include <string>

#include "portable/Utility/CheckedEnum.h"

class CFlashDumper;
namespace NSRavlin {
class CABCWindow;
class CMenu;
class CStringList;
}  // namespace NSRavlin

namespace BankTransferDialogs {

constexpr const char* kDumpOKText = "Dump OK";
constexpr const char* kDumpErrorText = "Dump Error";
constexpr const char* kPatchBankFileTitle = "Patch Bank file";
constexpr const char* kPatchBankFolderTitle = "Patch Bank folder";

bool IsPortActive(TPortNumber port);
// The engine of an active port; null otherwise.
CFlashDumper* GetDumper(TPortNumber port);
// The port's status text (the synthesizer's name when known).
std::string PortInfo(TPortNumber port);
// One item per bank of the port's flash: "1", "2", ...
NSRavlin::CMenu* NewBankMenu(TPortNumber port);
// "Dump OK", "Dump Error" or empty, by the engine's last result.
std::string ResultText(const CFlashDumper* dumper);
// "Log", or the error or the plain title by the engine's last result.
std::string LogTitle(const CFlashDumper* dumper, const char* errorTitle, const char* okTitle);
// The log over the dialog, centred, modal.
void ShowLog(NSRavlin::CABCWindow* parent, NSRavlin::CStringList& log, const std::string& title);

}  // namespace BankTransferDialogs
