/*
 * Lets tests run a patch without real windows or dialogs by recording the calls it makes upward in
 * counters and lists. Constructing CPatchApp installs it as the application; its factory methods
 * then build the CPatchArea and CPatchView objects. A test queues answers in fAnswers before an
 * action that may raise the save alert and reads the records afterwards. CloseView deletes a view,
 * and the view's destructor reports that to the patch, so the patch must still be alive then.
 */
#pragma once
// Stand-ins for what the patch document needs of the layers above it: an
// area canvas that applies the changes to its data and the DSP load and
// records what it is asked to draw, a window that records calls and
// answers the save alert from a script, and the application.

#include <deque>
#include <string>
#include <vector>

#include "Patch/StandInModule.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchAppABC.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Patch/PatchViewABC.h"

namespace standin {

class CPatchArea : public CPatchBackground {
 public:
  CPatchArea(CPatch* patch, EContext context) : CPatchBackground(patch, context) {}

  bool IsParamMorphable(const CParamSpec& param) const override { return IsParamValid(param); }
  CPatchModuleABC* CreateModule(unsigned char type) override {
    // Type 0 yields null, so a test can drive the path where no module could be created.
    if (type == 0) return nullptr;
    auto* module = new CModule(type, 0);
    module->fArea = this;
    return module;
  }
  void InvalidateModule(CPatchModuleABC&) override { ++fRedraws; }
  void InvalidateCables() override { ++fCableRedraws; }
  void UpdateParamHint(unsigned char id, unsigned char paramNo) override {
    fHints.push_back(CParamSpec(GetContext(), id, paramNo));
  }
  void UpdateBlink(const CLedBlinkData&, unsigned char&, unsigned char&) override {}
  void SetCableColorVisibility(ECableColor color, bool visible) override {
    // The color is used as an index into seven flags, so its value has to lie from 0 to 6.
    fVisible[color] = visible;
  }
  void SetCableStyle(unsigned char) override {}
  void ShakeCables() override {}
  void ReleaseAllDragOperations() override { ++fReleases; }

  int fRedraws = 0;
  int fCableRedraws = 0;
  int fReleases = 0;
  std::vector<CParamSpec> fHints;
  bool fVisible[7] = {true, true, true, true, true, true, true};
};

class CPatchView : public CPatchViewABC {
 public:
  explicit CPatchView(CPatch& patch) : fPatch(patch) {}
  ~CPatchView() override { fPatch.HandlePatchViewDestruction(); }

  void UpdateQuorvexGraphics() override { fCalls.push_back("update"); }
  void PositionSubViews() override { fCalls.push_back("layout"); }
  void ReleaseAllDragOperations() override { fCalls.push_back("release"); }
  CPatch* GetPatch() const override { return &fPatch; }
  void Prime() override { fCalls.push_back("prime"); }
  void Select() override { fCalls.push_back("select"); }
  void TryClosing() override { fCalls.push_back("close"); }
  void SetTitle(const std::string& title) override { fTitle = title; }
  ESaveRequest SaveAlert(const std::string& name, bool moreThanOne) override {
    // Recorded before the script is consulted, so an alert without a queued answer shows up too. A
    // name "Lead" is stored as "Lead+" when moreThanOne is set.
    fAlerts.push_back(name + (moreThanOne ? "+" : ""));
    if (fAnswers.empty()) return kCancel;
    ESaveRequest answer = fAnswers.front();
    fAnswers.pop_front();
    return answer;
  }

  CPatch& fPatch;
  std::vector<std::string> fCalls;
  std::string fTitle;
  std::vector<std::string> fAlerts;
  std::deque<ESaveRequest> fAnswers;
};

class CPatchApp : public CPatchAppABC {
 public:
  CPatchApp() { Install(this); }
  // Installs null so that no pointer to the dead app stays behind; an app installed earlier is not
  // brought back.
  ~CPatchApp() override { Install(nullptr); }

  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new CPatchArea(&patch, context);
  }
  CPatchViewABC* CreatePatchView(CPatch& patch, const CPatchViewABC*) override {
    // The list holds the same raw pointer that the caller gets, so a view should be deleted
    // through CloseView, which also drops its entry.
    fViews.push_back(new CPatchView(patch));
    return fViews.back();
  }
  void ForceSetup() override { ++fSetups; }
  void DoDefaultAlert(int32_t id, const std::string& message) override {
    fAlerts.push_back(std::to_string(id) + ":" + message);
  }
  void DoScriptAlert(const std::string& script) override { fAlerts.push_back(script); }
  void ActivateAlertBox(int32_t id) override { fAlerts.push_back(std::to_string(id)); }
  CPnlControl* GetMorphController(unsigned char) override { return nullptr; }
  bool IsRecycleWindows() const override { return fRecycle; }
  bool IsAutoUpload() const override { return fAutoUpload; }

  // Closes the window of a patch as the framework would.
  void CloseView(CPatch& patch) {
    for (auto it = fViews.begin(); it != fViews.end(); ++it) {
      if (&(*it)->fPatch == &patch) {
        // The destructor calls back into the patch while the entry is still in the list. Returning
        // right after the erase matters, as erase invalidates the iterator the loop would advance.
        delete *it;
        fViews.erase(it);
        return;
      }
    }
  }

  std::vector<CPatchView*> fViews;
  int fSetups = 0;
  bool fRecycle = true;
  bool fAutoUpload = false;
  std::vector<std::string> fAlerts;
};

// The cast holds because CreatePatchArea makes a CPatchArea, so the patch has to get its areas
// while CPatchApp is the installed application.
inline CPatchArea& Area(CPatch& patch, EContext context) {
  return static_cast<CPatchArea&>(*patch.GetBkg(context));
}

}  // namespace standin
