#pragma once
// Platform windows without a display: they keep their pixels in memory and
// count what the framework asked of the platform. Views and windows run on
// them in tests and wherever no screen is wanted.

#include <cstdint>
#include <string>

#include "Core/Interface/NativeWindow.h"

namespace NSRavlin {

class CHeadlessWindow : public CNativeWindow {
 public:
  explicit CHeadlessWindow(const SNativeWindowSpec& spec) : CNativeWindow(spec) {}

  // What reached the platform.
  int GetSetClientRectCount() const { return fSetClientRectCount; }
  int GetShowCount() const { return fShowCount; }
  int GetHideCount() const { return fHideCount; }
  int GetTitleCount() const { return fTitleCount; }
  int GetModifiedCount() const { return fModifiedCount; }
  int GetRaiseCount() const { return fRaiseCount; }
  int GetRepaintCount() const { return fRepaintCount; }
  CLocalRect GetLastRepaintRect() const { return fLastRepaintRect; }

  // The user moved or sized the window through the window manager.
  void SimulateUserMove(const CGlobalRect& client) { NoteClientRectChanged(client); }
  void SetFrameThicknessForTest(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    SetFrameThickness(left, top, right, bottom);
  }

 protected:
  void PlatformSetClientRect(const CGlobalRect&) override { ++fSetClientRectCount; }
  void PlatformShow(bool show) override { ++(show ? fShowCount : fHideCount); }
  void PlatformSetTitle(const char*) override { ++fTitleCount; }
  void PlatformSetModified(bool) override { ++fModifiedCount; }
  void PlatformRaise() override { ++fRaiseCount; }
  void PlatformRepaint(const CLocalRect& rect) override {
    ++fRepaintCount;
    fLastRepaintRect = rect;
  }

 private:
  int fSetClientRectCount = 0;
  int fShowCount = 0;
  int fHideCount = 0;
  int fTitleCount = 0;
  int fModifiedCount = 0;
  int fRaiseCount = 0;
  int fRepaintCount = 0;
  CLocalRect fLastRepaintRect;
};

class CHeadlessWindowSystem : public CWindowSystem {
 public:
  CNativeWindow* CreateNativeWindow(const SNativeWindowSpec& spec) override {
    auto* window = new CHeadlessWindow(spec);
    window->SetFrameThicknessForTest(fLeftWidth, fTopWidth, fRightWidth, fBottomWidth);
    ++fCreatedCount;
    return window;
  }

  // Frame thickness of the windows made from now on (0 by default, as on
  // this platform).
  void SetFrameThickness(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    fLeftWidth = left;
    fTopWidth = top;
    fRightWidth = right;
    fBottomWidth = bottom;
  }
  int GetCreatedCount() const { return fCreatedCount; }

  // The tool tip on show: its text, empty when none shows; where the mouse
  // was when it came.
  void ShowToolTip(const CGlobalPoint& mouse, const char* text) override {
    fToolTipText = text != nullptr ? text : "";
    fToolTipMouse = mouse;
  }
  void HideToolTip() override { fToolTipText.clear(); }
  const std::string& GetToolTipText() const { return fToolTipText; }
  CGlobalPoint GetToolTipMouse() const { return fToolTipMouse; }

 private:
  std::string fToolTipText;
  CGlobalPoint fToolTipMouse;
  int16_t fLeftWidth = 0;
  int16_t fTopWidth = 0;
  int16_t fRightWidth = 0;
  int16_t fBottomWidth = 0;
  int fCreatedCount = 0;
};

}  // namespace NSRavlin
