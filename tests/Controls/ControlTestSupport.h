#pragma once
// Shared pieces of the control tests: a widget application for the style,
// a headless window, a scripted mouse for tracking, a scripted pop-up
// choice and an owner view that answers requests the way dialogs do.

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Core/Interface/ABCApplication.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/NativeControlView.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtControl.h"
#include "Core/Interface/View.h"
#include "support/TestResources.h"

namespace ctltest {

using namespace NSRavlin;

// One widget application per test program, made before any font is needed
// (the font engine would otherwise make a plain GUI application).
inline void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "controls-test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A plain framework window on the headless window system.
class CTestWindow : public CABCWindow {
 public:
  explicit CTestWindow(int16_t width = 400, int16_t height = 300) {
    SNativeWindowSpec spec;
    spec.fTitle = "Controls";
    CreateNative(spec);
    AddWindow();
    const CGlobalRect frame(100, 100, static_cast<int16_t>(100 + width), static_cast<int16_t>(100 + height));
    SetPositionRecommendedByClass(&frame);
    PositionSubViews();
  }
  CGrafPort* Port() const { return MacGetGrafPort(); }
  // Draws every pending area now.
  void Paint() {
    Invalidate();
    ForcePaint();
  }
};

// The mouse during tracking: each step is where the mouse is on one tick,
// or where it moved before the tick ended; after the last step the button
// goes up where it was last.
class CScriptedMouse : public CControlTrackingSource {
 public:
  CScriptedMouse() { fPrevious = CNativeControl::InstallTrackingSource(this); }
  ~CScriptedMouse() override { CNativeControl::InstallTrackingSource(fPrevious); }
  CScriptedMouse(const CScriptedMouse&) = delete;
  CScriptedMouse& operator=(const CScriptedMouse&) = delete;

  void Hold(int16_t x, int16_t y, int ticks = 1) {
    for (int i = 0; i < ticks; ++i) fSteps.push_back({CLocalPoint(x, y), true});
  }
  void Move(int16_t x, int16_t y) { fSteps.push_back({CLocalPoint(x, y), false}); }
  void Clear() {
    fSteps.clear();
    fNext = 0;
  }
  bool NextTick(CABCWindow*, CLocalPoint* mouse, bool* tickEnded) override {
    *tickEnded = true;
    if (fNext >= fSteps.size()) {
      if (!fSteps.empty()) *mouse = fSteps.back().fAt;
      return false;
    }
    *mouse = fSteps[fNext].fAt;
    *tickEnded = fSteps[fNext++].fTickEnded;
    return true;
  }

 private:
  struct SStep {
    CLocalPoint fAt;
    bool fTickEnded;
  };
  CControlTrackingSource* fPrevious = nullptr;
  std::vector<SStep> fSteps;
  size_t fNext = 0;
};

// The user's pick in a pop-up: the index to choose (-1 cancels), and what
// the pop-up offered.
class CScriptedPopup {
 public:
  explicit CScriptedPopup(int16_t choice) {
    gChoice = choice;
    gOffered.clear();
    gCurrent = -2;
    fPrevious = CNativeControl::InstallPopupChooser(&Choose);
  }
  ~CScriptedPopup() { CNativeControl::InstallPopupChooser(fPrevious); }
  static const std::vector<std::string>& Offered() { return gOffered; }
  static int16_t Current() { return gCurrent; }

 private:
  static int16_t Choose(CABCWindow*, const CLocalRect&, const std::vector<std::string>& items,
                        int16_t current) {
    gOffered = items;
    gCurrent = current;
    return gChoice;
  }
  static inline int16_t gChoice = -1;
  static inline int16_t gCurrent = -2;
  static inline std::vector<std::string> gOffered;
  CNativeControl::TPopupChooser fPrevious = nullptr;
};

// A group view that answers requests the way a dialog does: its callbacks
// run in the first and second update pass.
class COwnerView : public CGroupView {
 public:
  // Covers its parent, so that what it holds is drawn.
  explicit COwnerView(CGroupView* parent) : CGroupView(parent) {
    const CLocalRect rect = parent->GetRect();
    Position(&rect);
  }
  void HandleChangeRequests() override {
    ++fChangePasses;
    if (fOnChangeRequests) fOnChangeRequests();
    CGroupView::HandleChangeRequests();
  }
  void SetupState() override {
    if (fOnSetupState) fOnSetupState();
    CGroupView::SetupState();
  }
  std::function<void()> fOnChangeRequests;
  std::function<void()> fOnSetupState;
  int fChangePasses = 0;
};

// An application object for the tests that need one (edit command ids,
// the clipboard, modal dialogs); its Initialize does nothing, and it
// makes the graphic manager when there is none.
class CTestApplication : public CApplication {
 public:
  CTestApplication() : CApplication(Info()) {
    if (CGraphicManager::gGraphicMgr == nullptr) {
      CGraphicManager::gGraphicMgr = new CGraphicManager;
      fMadeManager = true;
    }
  }
  ~CTestApplication() override {
    if (fMadeManager) {
      delete CGraphicManager::gGraphicMgr;
      CGraphicManager::gGraphicMgr = nullptr;
    }
  }
  void Initialize() override {}

 private:
  // The program's resource file is the application's (its version
  // resource is read when the application is made).
  static const CApplicationStartupInfo* Info() {
    testsupport::UseApplicationResourceFile();
    static CApplicationStartupInfo info("Controls Test", CFileSpec());
    return &info;
  }
  bool fMadeManager = false;
};

// A typed character (the key is any printing key).
inline CKeySpec Typed(char c, CKeySpec::EState state = CKeySpec::kDown) {
  CKeySpec spec;
  spec.fVirtualKey = CKeySpec::kA;
  spec.fState = state;
  spec.fASCII = c;
  return spec;
}

inline CClickSpec ClickAt(int16_t x, int16_t y, CModifierKeyStatus modifiers = CModifierKeyStatus()) {
  return CClickSpec(CClickSpec::kClick, x, y, 0, modifiers);
}

inline CKeySpec Key(CKeySpec::EVirtualKey key, CKeySpec::EState state = CKeySpec::kDown,
                    char ascii = 0) {
  CKeySpec spec;
  spec.fVirtualKey = key;
  spec.fState = state;
  spec.fASCII = ascii;
  return spec;
}

// Compares a rectangle with its expected edges, saying both on failure.
inline ::testing::AssertionResult RectIs(const CRect& r, int left, int top, int right, int bottom) {
  if (r.fLeft == left && r.fTop == top && r.fRight == right && r.fBottom == bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rectangle (" << r.fLeft << ", " << r.fTop << ", "
                                       << r.fRight << ", " << r.fBottom << "), expected (" << left
                                       << ", " << top << ", " << right << ", " << bottom << ")";
}

// The middle of a rectangle.
inline CLocalPoint Middle(const CLocalRect& r) {
  return CLocalPoint(static_cast<int16_t>((r.fLeft + r.fRight) / 2),
                     static_cast<int16_t>((r.fTop + r.fBottom) / 2));
}

// A multi-line edit text's lines as it shows them, one string each.
inline std::vector<std::string> EditLinesShown(CNativeControl& control) {
  const std::string& text = control.GetTextEdit()->GetText();
  std::vector<std::string> lines;
  for (const auto& line : control.GetEditLines())
    lines.push_back(text.substr(size_t(line.fStart), size_t(line.fEnd - line.fStart)));
  return lines;
}

}  // namespace ctltest
