/*
 * Shows a piano keyboard in a floating window and plays the clicked notes on the focused slot's
 * synth. The keyboard view only records clicks and releases; the window collects them in
 * HandleChangeRequests, where the mode decides whether a note ends on release, holds until the
 * next key or is left to the repeat in Idle. The synth keeps the sounding note, so SetupState
 * reads it back from there and UpdateGraphics repaints when the marker must change. The last note
 * and the mode are loaded from the preferences at construction and stored at destruction.
 */
#include "portable/Application/KeyboardFloater.h"

#include <algorithm>
#include <utility>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/ControlView.h"
#include "Core/Foundation/Debug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Foundation/Timer.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/Synth.h"

using namespace NSRavlin;

namespace {

const char kSource[] = "KeyboardFloater.cpp";

constexpr int16_t kWhiteKeyWidth = 9;
constexpr int16_t kOctaveWidth = 63;
constexpr int16_t kBlackKeyDepth = 18;
constexpr unsigned char kWhiteNotes[7] = {0, 2, 4, 5, 7, 9, 11};
// A black key's span in pixels from the octave's left edge, both ends included, and its semitone.
// Each span is 7 pixels centred on a border between white keys: 6 to 12 lies around the border at
// 9.
struct SBlackKey {
  int16_t fFrom;
  int16_t fTo;
  unsigned char fNote;
};
constexpr SBlackKey kBlackKeys[5] = {{6, 12, 1}, {15, 21, 3}, {33, 39, 6}, {42, 48, 8}, {51, 57, 10}};
constexpr bool kNoteIsBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
// The marker's centre for each semitone: the middle of a white key, as 2 * 9 + 4 = 22 for semitone
// 4, or the border under a black one, as 9 for semitone 1.
constexpr int16_t kNoteOffsetX[12] = {4, 9, 13, 18, 22, 31, 36, 40, 45, 49, 54, 58};
// Half the keyboard's width: at shift 0 its centre is the window's.
constexpr int16_t kHalfKeyboard = 338;

// The synth of the focused slot, or null.
CSynth* FocusedSynth() {
  // The focus is read at each call, so a stop reaches the synth focused now. A held note must be
  // released before the focus moves to another port.
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr || !ports->DoesSlotFocusExist()) return nullptr;
  return ports->GetSynth(ports->GetFocusedPort());
}

void Place(CView& view, int16_t x, int16_t y, int16_t width, int16_t height) {
  const CLocalRect rect(x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
  view.Position(&rect);
}

}  // namespace

// ---------------------------------------------------------------- keyboard

CKeyboardBmp::CKeyboardBmp(CGroupView* parent) : CView(parent), fBitmapID(kBitmapID, 0) {
  Place(*this, 0, 0, kWidth, kHeight);
}

CKeyboardBmp::~CKeyboardBmp() = default;

// Black keys are tried first, as they overlap the white ones. At offset 70 the white key is 7 and
// the octave 1; with y 10 the remainder 7 falls in the span 6 to 12 and gives note 13, with y 20
// it gives note 12. Only x is made relative to the view, because the keyboard is always placed at
// top 0.
unsigned char CKeyboardBmp::GetNoteAt(int16_t x, int16_t y) const {
  const int dx = x - GetRect().fLeft;
  const int white = dx / kWhiteKeyWidth;
  const int octave = white / 7;
  int note = -1;
  if (y < kBlackKeyDepth) {
    const int p = dx % kOctaveWidth;
    for (const SBlackKey& key : kBlackKeys)
      if (p >= key.fFrom && p <= key.fTo) {
        note = octave * 12 + key.fNote;
        break;
      }
  }
  if (note < 0) note = octave * 12 + kWhiteNotes[white % 7];
  return static_cast<unsigned char>(note & 0xFF);
}

void CKeyboardBmp::Click(const CClickSpec& click) {
  if (!BeginMouseCapture()) return;
  fRequestedNote = GetNoteAt(click.GetX(), click.GetY());
  fChanged = true;
  CControlView::ForceSetup();
}

void CKeyboardBmp::Release() {
  if (!DoesViewHaveMouseCapture()) return;
  EndMouseCapture();
  // kNoNote as the requested note tells the window that the key was released.
  fRequestedNote = kNoNote;
  fChanged = true;
  CControlView::ForceSetup();
}

// Hands out a change once; without one, note keeps the caller's value.
bool CKeyboardBmp::GetRequestedChange(unsigned char& note) {
  if (!fChanged) return false;
  note = fRequestedNote;
  fChanged = false;
  return true;
}

void CKeyboardBmp::Draw() {
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect rect = GetRect();
  canvas.DrawBitmap(rect.fLeft, rect.fTop, fBitmapID);
  if (fDrawnNote >= kNoNote) return;
  // Note 60 has k 0 and octave 5, so cx is 315 + 4 + 1 = 320 from the left edge and the marker
  // runs from 317 to 323.
  const int k = fDrawnNote % 12;
  const int octave = fDrawnNote / 12;
  const int cx = rect.fLeft + kOctaveWidth * octave + kNoteOffsetX[k] + 1;
  auto at = [](int value) { return static_cast<int16_t>(value); };
  if (kNoteIsBlack[k]) {
    const CLocalRect marker(at(cx - 3), at(rect.fTop + 7), at(cx + 2), at(rect.fTop + 13));
    canvas.DrawRect(&marker, CRGBColor::kWhite);
  } else {
    const CLocalRect marker(at(cx - 3), at(rect.fTop + 21), at(cx + 3), at(rect.fTop + 28));
    canvas.DrawRect(&marker, CRGBColor::kBlack);
  }
}

// fNote is the wanted note and fDrawnNote the one Draw uses; comparing them avoids a repaint when
// nothing changed.
void CKeyboardBmp::UpdateGraphics() {
  if (fNote == fDrawnNote) return;
  fDrawnNote = fNote;
  Invalidate(false);
}

// ---------------------------------------------------------------- window

CKeyboardFloater::CKeyboardFloater()
    : CFloaterWindow("Keyboard Floater", true, false), fKeyboard(GetRootView()) {
  SetTitle("Keyboard Floater");
  static const char* const kShiftTitles[4] = {"<<", "<", ">", ">>"};
  try {
    for (int i = 0; i < 4; ++i) fShiftButtons[i] = new CTextPushButton(GetRootView(), kShiftTitles[i], "");
    fDroneButton = new CTextCheckButton(GetRootView(), "Drone", "");
    fRepeatButton = new CTextCheckButton(GetRootView(), "Repeat", "");
  } catch (...) {
    // The destructor does not run when the constructor throws, so the buttons made so far are
    // deleted here.
    for (auto*& button : fShiftButtons) delete std::exchange(button, nullptr);
    delete fDroneButton;
    delete fRepeatButton;
    throw;
  }
  fLastNoteStart = 0;
  fLastNote = 60;
  if (CPrefManager::gPrefManager != nullptr) {
    uint8_t note = fLastNote;
    EKnobFloaterMode mode = fMode;
    CPrefManager::gPrefManager->GetKeyboardFloaterData(note, mode);
    if (note < 128) fLastNote = note;
    // A mode from a damaged file plays as Normal.
    if (mode <= kKFRepeat) fMode = mode;
  }
  // Needs all buttons to exist. fMode already holds the loaded mode, so this leaves and re-enters
  // it: the matching button ends down, and Repeat starts playing at once.
  SetMode(fMode);
}

CKeyboardFloater::~CKeyboardFloater() {
  ReleaseHeldNote();
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->SetKeyboardFloaterData(fLastNote, fMode);
  for (auto*& button : fShiftButtons) delete std::exchange(button, nullptr);
  delete std::exchange(fDroneButton, nullptr);
  delete std::exchange(fRepeatButton, nullptr);
}

void CKeyboardFloater::GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) {
  *minWidth = 120;
  *minHeight = 32;
  *maxWidth = CKeyboardBmp::kWidth;
  *maxHeight = 50;
}

// Shifts count white keys. At width 200 the limit is (338 - 100) / 9 = 26, and shift 26 puts the
// left edge at 234 + 100 - 338 = -4. The max keeps the clamp's bounds in order when the window is
// wider than the keyboard.
void CKeyboardFloater::SetShift(int16_t shift) {
  const int width = GetInnerRect().GetWidth();
  const int limit = std::max(0, (kHalfKeyboard - width / 2) / kWhiteKeyWidth);
  fShift = static_cast<int16_t>(std::clamp<int>(shift, -limit, limit));
  const auto x = static_cast<int16_t>(fShift * kWhiteKeyWidth + width / 2 - kHalfKeyboard);
  Place(fKeyboard, x, 0, CKeyboardBmp::kWidth, CKeyboardBmp::kHeight);
}

void CKeyboardFloater::PositionSubViews() {
  // Applies the limit again, since it depends on the window's width.
  SetShift(fShift);
  if (fRepeatButton == nullptr) return;  // still being built
  const CLocalRect inner = GetInnerRect();
  const auto top = static_cast<int16_t>(inner.fTop + 36);
  auto x = static_cast<int16_t>(inner.fLeft + 3);
  for (CTextPushButton* button : fShiftButtons) {
    Place(*button, x, top, 20, 15);
    x = static_cast<int16_t>(x + 22);
  }
  // Takes back the last 2-pixel gap and leaves 9 before the Drone button: 91 becomes 98 when the
  // inner left is 0.
  x = static_cast<int16_t>(x - 2 + 9);
  Place(*fDroneButton, x, top, 35, 15);
  Place(*fRepeatButton, static_cast<int16_t>(x + 37), top, 35, 15);
}

void CKeyboardFloater::HandleChangeRequests() {
  CFloaterWindow::HandleChangeRequests();
  unsigned char note = CKeyboardBmp::kNoNote;
  if (fKeyboard.GetRequestedChange(note)) {
    const bool release = note >= CKeyboardBmp::kNoNote;
    if (!release) fLastNote = note;
    switch (fMode) {
      case kKFNormal:
        if (release)
          StopNote();
        else
          StartNote(fLastNote);
        break;
      case kKFDrone:
        // The release is ignored so that the note holds; the next key ends it before starting its
        // own.
        if (!release) {
          StopNote();
          StartNote(fLastNote);
        }
        break;
      case kKFRepeat: break;  // the next repeat plays the new note
      default: _Assert(kSource, __LINE__); break;
    }
  }
  // Seven white keys make an octave. A positive step moves the keyboard right and brings lower
  // notes into view.
  static constexpr int16_t kSteps[4] = {7, 1, -1, -7};
  for (int i = 0; i < 4; ++i)
    if (fShiftButtons[i]->GetRequestedChange()) SetShift(static_cast<int16_t>(fShift + kSteps[i]));
  bool down = false;
  if (fDroneButton->GetRequestedChange(down)) SetMode(down ? kKFDrone : kKFNormal);
  if (fRepeatButton->GetRequestedChange(down)) SetMode(down ? kKFRepeat : kKFNormal);
}

// Leaves the old mode before entering the new one, so its note is stopped before Repeat starts
// another, and at most one mode button stays down.
void CKeyboardFloater::SetMode(EKnobFloaterMode mode) {
  switch (fMode) {
    case kKFNormal: break;
    case kKFDrone:
      fDroneButton->fDown = false;
      fDroneButton->Invalidate(false);
      StopNote();
      break;
    case kKFRepeat:
      fRepeatButton->fDown = false;
      fRepeatButton->Invalidate(false);
      StopNote();
      break;
    default: _Assert(kSource, __LINE__); break;
  }
  fMode = mode;
  switch (fMode) {
    case kKFNormal: break;
    case kKFDrone:
      fDroneButton->fDown = true;
      fDroneButton->Invalidate(false);
      break;
    case kKFRepeat:
      fRepeatButton->fDown = true;
      fRepeatButton->Invalidate(false);
      StartNote(fLastNote);
      fLastNoteStart = static_cast<uint32_t>(CTimer::GetSystemMS());
      break;
    default: _Assert(kSource, __LINE__); break;
  }
}

void CKeyboardFloater::Idle() {
  CFloaterWindow::Idle();
  if (fMode != kKFRepeat) return;
  const auto now = static_cast<uint32_t>(CTimer::GetSystemMS());
  // With the last start at 4294967290 and now at 10, the unsigned difference is still 16.
  if (now - fLastNoteStart <= kRepeatMS) return;  // by difference: the clock wraps
  fLastNoteStart = now;
  // Each interval toggles the note, so it sounds for one and rests for the next.
  if (IsNoteOn())
    StopNote();
  else
    StartNote(fLastNote);
  CControlView::ForceSetup();
}

void CKeyboardFloater::SetupState() {
  fKeyboard.fNote = IsNoteOn() ? GetActiveNote() : CKeyboardBmp::kNoNote;
  CFloaterWindow::SetupState();
}

void CKeyboardFloater::StartNote(unsigned char note) {
  if (note >= 128) {
    _Assert(kSource, __LINE__);
    return;
  }
  if (CSynth* synth = FocusedSynth()) synth->VirtualKeyboardStartNote(note);
}

void CKeyboardFloater::StopNote() {
  if (CSynth* synth = FocusedSynth()) synth->VirtualKeyboardStopNote();
}

void CKeyboardFloater::ReleaseHeldNote() {
  // Through the release path: the synthesizer sends the note-off at its
  // port's next pass (at quit, before the ports close).
  if (IsNoteOn()) StopNote();
}

// Looks at all active ports, not just the focused one, since a note-off may still wait on a port
// that has lost the focus.
bool CKeyboardFloater::HasPendingNoteOff() {
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr) return false;
  for (unsigned char p = 0; p < CPortManager::kPortCount; ++p) {
    const TPortNumber port(p);
    if (ports->IsPortActive(port) && ports->GetSynth(port)->fVirtualKeyboardPendingNoteOff) return true;
  }
  return false;
}

bool CKeyboardFloater::IsNoteOn() const {
  const CSynth* synth = FocusedSynth();
  return synth != nullptr && synth->VirtualKeyboardIsNoteOn();
}

unsigned char CKeyboardFloater::GetActiveNote() const {
  const CSynth* synth = FocusedSynth();
  return synth != nullptr ? synth->fVirtualKeyboardNoteOnNr : 60;
}

CGlobalRect CKeyboardFloater::GetDefaultPosition() {
  CGlobalRect screen;
  if (CGraphicManager::gGraphicMgr != nullptr) screen = CGraphicManager::gGraphicMgr->GetMainScreenRect();
  return DefaultPositionOn(screen);
}

// On a screen from 0, 0 to 1024, 768 this gives 250, 696 to 450, 746, which leaves 22 pixels free
// below.
CGlobalRect CKeyboardFloater::DefaultPositionOn(const CGlobalRect& screen) {
  const auto left = static_cast<int16_t>(screen.fLeft + 250);
  const auto top = static_cast<int16_t>(screen.fBottom - 72);
  return CGlobalRect(left, top, static_cast<int16_t>(left + 200), static_cast<int16_t>(top + 50));
}
