#include "portable/Application/EditorServices.h"

#include <utility>

#include "Core/PortAlert.h"
#include "Core/PortApplication.h"
#include "portable/Application/EditorApp.h"
#include "portable/Application/TBWindow.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/Module.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Patch/PatchBackground.h"

namespace {

SPatchWindowFactory& Factory() {
  static SPatchWindowFactory factory;
  return factory;
}

// An area with no canvas: it holds the patch's data while no window library
// is there to show it.
class CHeadlessPatchArea : public CPatchBackground {
 public:
  CHeadlessPatchArea(CPatch* patch, EContext context) : CPatchBackground(patch, context) {}
  bool IsParamMorphable(const CParamSpec& param) const override { return IsParamValid(param); }
  CPatchModuleABC* CreateModule(unsigned char type) override {
    if (CModuleFactory::gFactory == nullptr) return nullptr;
    return CModuleFactory::gFactory->CreateModuleFromType(type);
  }
  void InvalidateModule(CPatchModuleABC&) override {}
  void InvalidateCables() override {}
  void UpdateParamHint(unsigned char, unsigned char) override {}
  void UpdateBlink(const CLedBlinkData&, unsigned char&, unsigned char&) override {}
  void SetCableColorVisibility(ECableColor, bool) override {}
  void SetCableStyle(unsigned char) override {}
  void ShakeCables() override {}
  void ReleaseAllDragOperations() override {}
};

}  // namespace

CEditorServices::CEditorServices() {
  CPatchAppABC::Install(this);
  CPortPreferencesABC::gPreferences = this;
  CDialogsApplicationABC::Install(this);
  CModuleEditorInterface::gEditor = this;
}

CEditorServices::~CEditorServices() {
  CModuleEditorInterface::gEditor = nullptr;
  CDialogsApplicationABC::Install(nullptr);
  CPortPreferencesABC::gPreferences = nullptr;
  CPatchAppABC::Install(nullptr);
}

void CEditorServices::SetPatchWindowFactory(SPatchWindowFactory factory) { Factory() = std::move(factory); }

void CEditorServices::SetKnobMode(CPrefManager::EMouseMode mode) {
  CPnlKnobABC::gMouseMode = static_cast<CPnlKnobABC::EMouseMode>(mode);
}

void CEditorServices::ShowPreferencesUnreadable() { NSRavlin::CAlertBox::DoDefaultAlert(kPrefsUnreadableScript); }

// ---------------------------------------------------------------- patch document

CPatchBackground* CEditorServices::CreatePatchArea(CPatch& patch, EContext context) {
  if (Factory().fCreateArea) return Factory().fCreateArea(patch, context);
  return new CHeadlessPatchArea(&patch, context);
}

CPatchViewABC* CEditorServices::CreatePatchView(CPatch& patch, const CPatchViewABC* like) {
  if (Factory().fCreateView) return Factory().fCreateView(patch, like);
  return nullptr;
}

void CEditorServices::ForceSetup() { NSRavlin::CApplication::ForceSetup(); }

void CEditorServices::DoDefaultAlert(int32_t alertID, const std::string& message) {
  NSRavlin::CAlertBox::DoDefaultAlert(alertID, message.c_str());
}

void CEditorServices::DoScriptAlert(const std::string& script) {
  NSRavlin::CAlertBox::DoDefaultAlert(script.c_str());
}

void CEditorServices::ActivateAlertBox(int32_t alertID) { CEditorApp::ActivateAlertBox(alertID); }

CPnlControl* CEditorServices::GetMorphController(unsigned char group) {
  if (CTBWindow::gToolbar == nullptr || group > 3) return nullptr;
  return CTBWindow::gToolbar->GetMorphController(group);
}

bool CEditorServices::IsRecycleWindows() const {
  return CPrefManager::gPrefManager == nullptr || CPrefManager::gPrefManager->fPrefData.fRecycleWindows;
}

bool CEditorServices::IsAutoUpload() const {
  return CPrefManager::gPrefManager != nullptr && CPrefManager::gPrefManager->fPrefData.fAutoUpload;
}

// ---------------------------------------------------------------- port preferences

bool CEditorServices::IsMIDIPortOn(TPortNumber port) const {
  return CPrefManager::gPrefManager != nullptr && CPrefManager::gPrefManager->fPrefData.fMIDIPortOn[port];
}

std::string CEditorServices::GetMIDIPortIn(TPortNumber port) const {
  return CPrefManager::gPrefManager != nullptr ? CPrefManager::gPrefManager->fPrefData.fMIDIPortIn[port] : "";
}

std::string CEditorServices::GetMIDIPortOut(TPortNumber port) const {
  return CPrefManager::gPrefManager != nullptr ? CPrefManager::gPrefManager->fPrefData.fMIDIPortOut[port] : "";
}

void CEditorServices::SetMIDIPort(TPortNumber port, bool on, const std::string& inName,
                                  const std::string& outName) {
  if (CPrefManager::gPrefManager == nullptr) return;
  auto& data = CPrefManager::gPrefManager->fPrefData;
  data.fMIDIPortOn[port] = on;
  data.fMIDIPortIn[port] = inName;
  data.fMIDIPortOut[port] = outName;
}

void CEditorServices::SaveFile() {
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->SaveFile();
}

// ---------------------------------------------------------------- dialogs, modules

NSRavlin::CRavlinFileVersion CEditorServices::GetVersion() const {
  return NSRavlin::CApplication::Get()->GetVersion();
}

NSRavlin::TBitmapID CEditorServices::GetAboutBitmap() const { return NSRavlin::TBitmapID(kAboutBitmapID, 0); }

bool CEditorServices::GetFocusedMorphGroup(TMorphGroup& group) {
  if (CTBWindow::gToolbar == nullptr) return false;
  group = CTBWindow::gToolbar->GetFocusedMorphGroup();
  return true;
}

void CEditorServices::RunMIDIControlDialog(const CCtrlMap&, TMIDICtrlNumber&, EMIDIControlAction& action) {
  // The controller dialog is not part of this program yet.
  action = kCancel;
}
