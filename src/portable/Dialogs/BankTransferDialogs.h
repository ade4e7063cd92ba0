#pragma once
// What the bank upload and download dialogs share: their port's transfer
// engine, the bank menu, the result text and the log dialog's title.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "portable/Utility/CheckedEnum.h"

class CFlashDumper;
namespace NSRavlin {
class CABCWindow;
class CMenu;
class CPopupButtonView;
class CProgressBarView;
class CStaticTextView;
class CStringList;
class CView;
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
// A new bank menu on the pop-up (owned by the caller); the bank becomes
// the one of the engine's last transfer, whose result is cleared.
NSRavlin::CMenu* ConnectBankMenu(NSRavlin::CPopupButtonView& popup, TPortNumber port, TFlashBank& bank);
// A bank chosen in the pop-up: the engine's result and the log go.
void TakeBankChoice(NSRavlin::CPopupButtonView& popup, TPortNumber port, TFlashBank& bank,
                    NSRavlin::CStringList& log);
// Before a Browse: the engine's result and the log go; false without an
// active port.
bool BeginBrowse(TPortNumber port, NSRavlin::CStringList& log);
// Progress and the patch being moved while running, else 0 and the
// result; `running` becomes whether it runs, and the end of a transfer the
// dialog saw running is traced with its result.
void ShowTransfer(const CFlashDumper& dumper, bool& running, NSRavlin::CProgressBarView& bar,
                  NSRavlin::CStaticTextView& patchName);
void DisableAll(std::initializer_list<NSRavlin::CView*> views);
// The port has gone. A transfer that was running then went with its
// engine, unable to report its end: the dialog shows "Dump Error" for it.
// `wasRunning` is what the dialog last saw, cleared here.
void ShowPortGone(bool& wasRunning, NSRavlin::CProgressBarView& bar, NSRavlin::CStaticTextView& patchName);
// "Dump OK", "Dump Error" or empty, by the engine's last result.
std::string ResultText(const CFlashDumper* dumper);
// "Log", or the error or the plain title by the engine's last result.
std::string LogTitle(const CFlashDumper* dumper, const char* errorTitle, const char* okTitle);
// The log over the dialog, centred, modal.
void ShowLog(NSRavlin::CABCWindow* parent, NSRavlin::CStringList& log, const std::string& title);

}  // namespace BankTransferDialogs
