#pragma once
// Screen places the scenarios share, on a 1024 x 768 display with no window
// manager: the menu bar along the top, the toolbar below it, the patch
// window below that.

namespace e2e::places {

struct SPoint {
  int fX, fY;
};
inline constexpr SPoint kFileMenu{154, 8};
inline constexpr SPoint kFileSaveAs{196, 119};
inline constexpr SPoint kEditMenu{190, 8};
inline constexpr SPoint kEditRedo{218, 51};
// The palette's tabs, along its tab row.
inline constexpr SPoint kInOutTab{24, 53};
inline constexpr SPoint kOscTab{63, 53};
inline constexpr SPoint kLfoTab{96, 53};
inline constexpr SPoint kEnvTab{130, 53};
inline constexpr SPoint kFilterTab{166, 53};
inline constexpr SPoint kMixerTab{206, 53};
inline constexpr SPoint kAudioTab{247, 53};
inline constexpr SPoint kCtrlTab{285, 53};
inline constexpr SPoint kLogicTab{321, 53};
inline constexpr SPoint kSeqTab{358, 53};
// The toolbar's patch name field.
inline constexpr SPoint kToolbarPatchName{88, 32};
inline constexpr SPoint kOscAButton{41, 72};         // on the Osc tab
inline constexpr SPoint kTwoOutputsButton{172, 72};  // on the In/Out tab
// A new module is held by its centre and lands in the nearest of the
// 256-pixel columns: the oscillator in column 0, the outputs in column 1.
inline constexpr SPoint kOscDrop{200, 150};
inline constexpr SPoint kOutputsDrop{450, 150};
inline constexpr SPoint kOscOut{244, 181};
inline constexpr SPoint kOutputsIn1{435, 161};
inline constexpr SPoint kOscPitchKnob{82, 142};
// Empty canvas far from the modules: nothing there shows a hover hint.
inline constexpr SPoint kAwayFromPanels{1000, 740};
// The oscillator's frequency display, and a point on the cable's sag.
inline constexpr int kDisplayX = 8, kDisplayY = 128, kDisplayW = 56, kDisplayH = 15;
// Between the two connectors, where the cable hangs whatever its sag.
inline constexpr int kCableBoxLeft = 256, kCableBoxTop = 150, kCableBoxWidth = 165, kCableBoxHeight = 50;
// Menu titles on the menu bar.
inline constexpr int kPatchMenu = 233, kSynthMenu = 281, kSetupMenu = 330, kToolsMenu = 376, kWindowMenu = 429;
// In the MIDI setup dialog, window-local: port 1's "Enabled" (the other
// ports' lie 46 pixels apart below it), OK, and the left edge of the
// output pop-ups.
inline constexpr SPoint kSetupPort1Enabled{616, 46};
inline constexpr SPoint kSetupOK{661, 236};
inline constexpr int kSetupOutputLeft = 346;

}  // namespace e2e::places
