/*
 * Rewrites groups of module parameters when a small button is pressed, and follows those
 * parameters when they change elsewhere. For a press, HandleChangeRequests polls the buttons,
 * raises a request flag or picks a row, and has the container collect; the new values go out
 * through GetRequestedChange, which the base class answers in index order from Answer. In the
 * other direction UpdateGraphics acts when fExternalChange is set and reads the parameters back.
 * Request flags must be up before a collection starts, because they are lowered as soon as it
 * returns. The trigger arrow only reads.
 */
#include "portable/Modules/Customs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Foundation/Timer.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;
using PanelTypes::EClickedUpDown;

namespace {

constexpr const char* kFile = "Customs";
constexpr int16_t kButtonHeight = 15;
constexpr int16_t kSeqWidth = 21;

// Narrows without a range check, so coordinates and sizes must fit 16 bits.
int16_t S(int v) { return static_cast<int16_t>(v); }

// Places `view` at (x, y) with the size (w, h).
void Place(CView& view, int x, int y, int w, int h) {
  // The rectangle takes edges, not a size: x 28 with width 22 gives a right edge of 50.
  const CLocalRect r(S(x), S(y), S(x + w), S(y + h));
  view.Position(&r);
}

// Buttons that randomise reseed from the clock's seconds and drop one value
// on every press, so two presses within one second draw the same values.
void ReseedFromClock() {
  std::srand(static_cast<unsigned>(CTimer::GetSystemUS() / 1000000));
  (void)std::rand();
}

// A fresh random value scaled to 0..range (range only at the generator's
// maximum).
int RandomTo(int range) {
  // The product is formed in double because range * rand() could overflow an int. The cast
  // truncates, so RandomTo(16) gives 0 to 15 in nearly equal shares and 16 only when rand()
  // returns RAND_MAX.
  return static_cast<int>(static_cast<double>(range) * std::rand() / static_cast<double>(RAND_MAX));
}

// Rounds half away from zero, by the sign of `sign`.
short RoundBySign(double v, double sign) { return static_cast<short>(sign > 0 ? v + 0.5 : v - 0.5); }

}  // namespace

// ---------------------------------------------------------------- CPnlGroupEditABC

CPnlGroupEditABC::CPnlGroupEditABC(CGroupView* module, int x, int y, unsigned char dependencies,
                                   unsigned char written, unsigned char idle)
    : CPnlCustom(module, x, y, dependencies), fRequestedChangesCount(idle), fWritten(written), fIdleCount(idle) {
  // The cursor starts at the idle count, which has to be at least `written` for the inherited
  // GetRequestedChange to refuse every question until a press.
  SetInvalidateMode(kInvalidateNothing);
}

bool CPnlGroupEditABC::OnClick(short x, short y) {
  // The qualified call goes straight to the group view's own click handling, bypassing any
  // override of Click.
  CGroupView::Click(CClickSpec(CClickSpec::kClick, x, y, CTimer::GetSystemMS(), CModifierKeyStatus::GetCurrentStatus()));
  return true;
}

// A double click acts as a second single press.
bool CPnlGroupEditABC::OnSecondClick(short x, short y) { return OnClick(x, y); }

bool CPnlGroupEditABC::GetRequestedChange(unsigned char index, unsigned char& value) {
  // Answers go out once each and in ascending order. With the cursor at 3, index 3 is answered and
  // moves it to 4; asking for 3 again, or for 5, gives false and leaves the cursor alone.
  if (index != fRequestedChangesCount || fRequestedChangesCount >= fWritten) return false;
  value = Answer(index);
  ++fRequestedChangesCount;
  return true;
}

void CPnlGroupEditABC::CollectAll() {
  CCustomContainerInterface* container = GetContainer();
  if (container == nullptr) return;
  // Rewinding the cursor opens the answers for the length of the next call, and parking it at the
  // idle count closes them again, even if the container stopped asking halfway.
  fRequestedChangesCount = 0;
  container->CustomDependencyRequestChange();
  fRequestedChangesCount = fIdleCount;
}

void CPnlGroupEditABC::CollectFor(CTextPushButton& button, bool& request, bool random) {
  if (!button.GetRequestedChange()) return;
  // Seeds once per press, before the collection, so that the answers are successive values of one
  // sequence; seeding inside Answer would repeat the same value for each parameter.
  if (random) ReseedFromClock();
  // The flag tells Answer which button is being served. It is up only during the collection, so no
  // two flags set through here are up together.
  request = true;
  CollectAll();
  request = false;
}

// ---------------------------------------------------------------- CPnlDrumPresetSelector

const char CPnlDrumPresetSelector::fNames[kPresetCount][8] = {
    "Kick 1",  "Kick 2",  "Kick 3",  "Kick 4",  "Kick 5",  "Snare 1", "Snare 2", "Snare 3", "Snare 4", "Snare 5",
    "Tom1 1",  "Tom1 2",  "Tom1 3",  "Tom2 1",  "Tom2 2",  "Tom2 3",  "Tom3 1",  "Tom3 2",  "Tom3 3",  "Cymb 1",
    "Cymb 2",  "Cymb 3",  "Cymb 4",  "Cymb 5",  "Perc 1",  "Perc 2",  "Perc 3",  "Perc 4",  "Perc 5",  "Perc 6",
};

// Row r belongs to fNames[r] and column i to dependency i. Answer sends the values and
// UpdateGraphics recognises them by these same indices, so rows must be moved in both tables
// together and columns must follow the dependency order.
const unsigned char CPnlDrumPresetSelector::fValues[kPresetCount][kDependencies] = {
    {42, 15, 67, 71, 120, 102, 57, 32, 39, 70, 1, 68, 82, 79, 115},
    {43, 26, 76, 74, 105, 94, 63, 18, 78, 55, 1, 76, 65, 25, 123},
    {31, 71, 66, 54, 127, 0, 90, 24, 71, 41, 0, 84, 63, 81, 112},
    {32, 61, 79, 63, 113, 110, 90, 0, 0, 41, 1, 37, 76, 90, 127},
    {36, 39, 71, 73, 104, 92, 111, 0, 40, 49, 0, 34, 88, 79, 69},
    {79, 55, 54, 64, 127, 42, 102, 46, 0, 57, 2, 2, 0, 127, 127},
    {68, 3, 69, 63, 84, 127, 55, 66, 63, 60, 2, 63, 58, 126, 122},
    {64, 23, 56, 65, 120, 84, 26, 0, 19, 65, 2, 24, 65, 127, 98},
    {68, 57, 68, 52, 105, 0, 91, 28, 42, 63, 0, 81, 65, 112, 127},
    {85, 107, 49, 31, 127, 94, 0, 0, 63, 66, 2, 39, 76, 102, 98},
    {80, 38, 77, 68, 102, 58, 98, 26, 27, 71, 0, 33, 89, 105, 97},
    {69, 38, 78, 73, 102, 58, 96, 26, 27, 72, 0, 33, 89, 105, 89},
    {56, 38, 79, 73, 102, 58, 93, 26, 27, 74, 0, 33, 89, 105, 89},
    {86, 2, 76, 65, 99, 0, 67, 0, 56, 76, 0, 86, 86, 81, 117},
    {69, 2, 77, 66, 99, 0, 67, 0, 56, 76, 0, 86, 86, 81, 117},
    {55, 2, 79, 70, 99, 0, 67, 0, 56, 78, 0, 86, 86, 81, 117},
    {70, 28, 64, 72, 113, 81, 102, 4, 12, 68, 0, 44, 67, 96, 97},
    {58, 28, 67, 74, 113, 81, 102, 4, 12, 68, 0, 44, 78, 93, 97},
    {48, 28, 73, 75, 108, 81, 102, 4, 12, 68, 0, 44, 87, 96, 103},
    {127, 93, 0, 0, 0, 102, 91, 0, 26, 67, 2, 127, 0, 0, 127},
    {127, 93, 0, 0, 0, 102, 91, 50, 16, 76, 2, 127, 0, 0, 127},
    {127, 127, 26, 0, 28, 58, 112, 60, 0, 71, 2, 0, 0, 81, 107},
    {127, 127, 0, 0, 0, 127, 102, 107, 0, 74, 2, 127, 0, 0, 127},
    {28, 111, 63, 86, 73, 28, 83, 57, 37, 91, 0, 83, 71, 109, 123},
    {77, 32, 48, 66, 117, 93, 32, 32, 40, 66, 2, 110, 126, 116, 30},
    {127, 99, 73, 69, 86, 71, 110, 120, 0, 66, 2, 47, 20, 49, 114},
    {96, 60, 56, 63, 127, 72, 32, 32, 40, 66, 2, 46, 37, 89, 46},
    {87, 60, 56, 63, 127, 72, 32, 32, 40, 66, 2, 46, 37, 89, 46},
    {110, 93, 79, 89, 92, 79, 92, 127, 0, 79, 0, 0, 0, 127, 89},
    {30, 45, 83, 67, 127, 127, 55, 127, 28, 62, 2, 81, 76, 80, 97},
};

CPnlDrumPresetSelector::CPnlDrumPresetSelector(CGroupView* module, int x, int y)
    : CPnlGroupEditABC(module, x, y, kDependencies, kDependencies, 16), fView(this, ""), fUpDn(this) {
  SetSize(64, 21);
  PositionSubViews();
}

CPnlDrumPresetSelector::~CPnlDrumPresetSelector() = default;

void CPnlDrumPresetSelector::PositionSubViews() {
  const CLocalRect r = GetRect();
  Place(fView, r.fLeft, r.fTop + 3, 50, 15);
  Place(fUpDn, r.fLeft + 53, r.fTop, CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight);
}

unsigned char CPnlDrumPresetSelector::Answer(unsigned char index) { return fValues[fPreset][index]; }

void CPnlDrumPresetSelector::ApplyPreset() {
  // Set before the collection, since the changes it causes may already bring update passes. The
  // next 14 passes that see an external change then skip the search in UpdateGraphics.
  fNoOfDontCareValues = 14;
  CollectAll();
  fIsPreset = true;
  CControlView::ForceSetup();
}

void CPnlDrumPresetSelector::HandleChangeRequests() {
  EClickedUpDown half = PanelTypes::kNotClicked;
  if (!fUpDn.GetRequestedChange(half)) return;
  fUpDn.SetState(half);
  // The ends do not wrap: up stops at row 29 and down at row 0. When the values match no row, up
  // applies the remembered row again before moving on, so with fPreset at 4 it applies row 4,
  // while down applies row 3.
  if (half == PanelTypes::kUpClicked && fPreset < kPresetCount - 1) {
    if (fIsPreset) ++fPreset;
    ApplyPreset();
  } else if (half == PanelTypes::kDownClicked && fPreset > 0) {
    --fPreset;
    ApplyPreset();
  }
}

void CPnlDrumPresetSelector::UpdateGraphics() {
  if (!fExternalChange) return;
  fExternalChange = false;
  // The passes that applying a row causes, and a few knob turns after it,
  // keep the name the row gave.
  if (fNoOfDontCareValues > 0) {
    --fNoOfDontCareValues;
    return;
  }
  // A row counts only if all 15 values are equal, and the first such row wins. Without a match
  // fPreset keeps its old row, which is where the next press starts from.
  for (unsigned char row = 0; row < kPresetCount; ++row) {
    bool same = true;
    for (unsigned char i = 0; i < kDependencies && same; ++i) same = GetParamValue(i) == fValues[row][i];
    if (same) {
      fPreset = row;
      fIsPreset = true;
      return;
    }
  }
  fIsPreset = false;
}

void CPnlDrumPresetSelector::SetupState() {
  fView.SetString(fIsPreset ? std::string(fNames[fPreset]) : std::string("none"));
  fView.UpdateGraphics();
}

// ---------------------------------------------------------------- partial steppers

CPnlPartialIncDecABC::CPnlPartialIncDecABC(CGroupView* module, int x, int y)
    : CPnlGroupEditABC(module, x, y, kDependencies, 0, 0) {}

void CPnlPartialIncDecABC::TakeButton(CIncDecButtonABC* button) {
  // The button must be stored before PositionSubViews runs, which does nothing while fBtn is null.
  fBtn = button;
  const CLocalRect b = button->GetRect();
  SetSize(S(b.GetWidth()), S(b.GetHeight()));
  PositionSubViews();
}

void CPnlPartialIncDecABC::PositionSubViews() {
  if (fBtn == nullptr) return;
  const CLocalRect r = GetRect();
  const CLocalRect b = fBtn->GetRect();
  Place(*fBtn, r.fLeft, r.fTop, b.GetWidth(), b.GetHeight());
}

void CPnlPartialIncDecABC::UpdateGraphics() {
  if (!fExternalChange) return;
  // FreqEditClick steps from these copies and not from the parameters, so they have to follow each
  // outside change.
  fCoarseFreq = GetParamValue(0);
  fFineFreq = GetParamValue(1);
  fExternalChange = false;
}

void CPnlPartialIncDecABC::HandleChangeRequests() {
  EClickedUpDown half = PanelTypes::kNotClicked;
  if (fBtn == nullptr || !fBtn->GetRequestedChange(half)) return;
  fBtn->SetState(half);
  // A report of kNotClicked only passes the state on to the button; the tuning moves for the up or
  // down half alone.
  if (half == PanelTypes::kNotClicked) return;
  FreqEditClick(half == PanelTypes::kDownClicked);
  // Sent even when no partial lies further: the tuning goes out unchanged.
  fRequestCoarse = true;
  fRequestFine = true;
  if (CCustomContainerInterface* container = GetContainer()) container->CustomDependencyRequestChange();
  // Lowers whatever the container did not ask for, so that a leftover flag cannot answer a later
  // collection.
  fRequestCoarse = false;
  fRequestFine = false;
}

// Replaces the base class's cursor with one flag per value, so coarse and fine may be asked for in
// either order, each once per press. The base constructor therefore gets 0 for both of its counts,
// and Answer is not used.
bool CPnlPartialIncDecABC::GetRequestedChange(unsigned char index, unsigned char& value) {
  bool& request = index == 0 ? fRequestCoarse : fRequestFine;
  if (!request) return false;
  value = index == 0 ? fCoarseFreq : fFineFreq;
  request = false;
  return true;
}

void CPnlPartialIncDecABC::FindParams(double numerator, double denominator, short& semi, short& fine) {
  const double ratio = numerator / denominator;
  const double lnRatio = std::log(ratio);
  // Nearest whole semitone, at 12 per octave. For 3:1 the exact value is 19.02, giving 19; for 1:1
  // the logarithm is 0 and the result is 0.
  semi = RoundBySign(12.0 * lnRatio / std::log(2.0), lnRatio);
  // What remains after the whole semitones are divided out, counted in 1536 = 12 * 128 steps per
  // octave. For 3:1 that is about 2.502 steps, rounded to 3. The remainder can be negative: 5:1
  // gives 28 semitones and -18 steps.
  const double rest = ratio / std::exp(semi * std::log(2.0) / 12.0);
  const double lnRest = std::log(rest);
  fine = RoundBySign(1536.0 * lnRest / std::log(2.0), lnRest);
}

bool CPnlPartialIncDecABC::FreqEditClick(bool down) {
  // Packs both values into one number that sorts by pitch. The fine part stays within 64 either
  // way, so a weight of 256 lets the semitone decide first and the fine part break ties.
  const int key = 256 * (fCoarseFreq - 64) + (fFineFreq - 64);
  for (int step = 0; step <= 64; ++step) {
    // Walks the partials from the far end towards the wanted direction: upwards p runs from -32
    // (1:32) to 32 (32:1), downwards the reverse. The first one strictly past the current key is
    // therefore the nearest. p of -1, 0 and 1 all mean 1:1, which the strict comparison tolerates.
    const int p = down ? 32 - step : step - 32;
    short semi = 0, fine = 0;
    if (p >= 0) FindParams(p == 0 ? 1 : p, 1, semi, fine);
    else FindParams(1, -p, semi, fine);
    const int partialKey = 256 * semi + fine;
    if (down ? partialKey < key : partialKey > key) {
      // From 64/64 an up step finds 2:1 and stores 76/64; the next finds 3:1 and stores 83/67. The
      // extremes are 60 semitones away, so coarse stays within 4 to 124.
      fCoarseFreq = static_cast<unsigned char>(semi + 64);
      fFineFreq = static_cast<unsigned char>(fine + 64);
      return true;
    }
  }
  return false;
}

CPnlPartialUpDown::CPnlPartialUpDown(CGroupView* module, int x, int y) : CPnlPartialIncDecABC(module, x, y) {
  TakeButton(new CUpDownButton(this));
}

CPnlPartialUpDown::~CPnlPartialUpDown() {
  // The base class keeps only a raw pointer and does not free it, so the button has to go here.
  // Clearing the pointer keeps the base part, which is destroyed later, from holding a dangling
  // one.
  delete fBtn;
  fBtn = nullptr;
}

CPnlPartialLeftRight::CPnlPartialLeftRight(CGroupView* module, int x, int y) : CPnlPartialIncDecABC(module, x, y) {
  TakeButton(new CLeftRightButton(this));
}

CPnlPartialLeftRight::~CPnlPartialLeftRight() {
  delete fBtn;
  fBtn = nullptr;
}

// ---------------------------------------------------------------- sequencers

CPnlSeqClrRndABC::CPnlSeqClrRndABC(CGroupView* module, int x, int y, unsigned char dependencies)
    : CPnlGroupEditABC(module, x, y, dependencies, 16, 16), fClr(this, "Clr"), fRnd(this, "Rnd") {
  SetSize(kSeqWidth, 2 * kButtonHeight);
  PositionSubViews();
}

// "Clr" above "Rnd", each the item's width and 15 high.
void CPnlSeqClrRndABC::PositionSubViews() {
  const CLocalRect r = GetRect();
  // Both buttons take their width from the item, so SetSize has to come before this in the
  // constructor.
  Place(fClr, r.fLeft, r.fTop, r.GetWidth(), kButtonHeight);
  Place(fRnd, r.fLeft, r.fTop + kButtonHeight, r.GetWidth(), kButtonHeight);
}

void CPnlSeqClrRndABC::HandleChangeRequests() {
  // Answer in the derived classes tests only fRequestRnd; a clear is whatever is collected while
  // that flag is down.
  CollectFor(fClr, fRequestClr);
  CollectFor(fRnd, fRequestRnd, true);
}

CPnlSeqClrRnd::CPnlSeqClrRnd(CGroupView* module, int x, int y) : CPnlSeqClrRndABC(module, x, y, kDependencies) {}

CPnlSeqClrRnd::~CPnlSeqClrRnd() = default;

void CPnlSeqClrRnd::UpdateGraphics() {
  if (!fExternalChange) return;
  fIsUni = GetParamValue(16) != 0;
  fExternalChange = false;
}

unsigned char CPnlSeqClrRnd::Answer(unsigned char) {
  // Scaling to 128 gives 0 to 127 equal shares, but the generator's maximum yields 128, which the
  // minimum brings back to 127.
  if (fRequestRnd) return static_cast<unsigned char>(std::min(RandomTo(128), 127));
  return fIsUni ? 0 : 64;
}

CPnlSeqRangeClrRnd::CPnlSeqRangeClrRnd(CGroupView* module, int x, int y)
    : CPnlSeqClrRndABC(module, x, y, kDependencies) {}

CPnlSeqRangeClrRnd::~CPnlSeqRangeClrRnd() = default;

void CPnlSeqRangeClrRnd::GetRange(unsigned char& low, unsigned char& high) {
  low = 0;
  high = 127;
  // The module has to be the direct super view and implement the interface itself; otherwise the
  // assertion fires and the full range set above stands.
  auto* source = dynamic_cast<CRndRangeSourceInterface*>(GetSuperView());
  if (source == nullptr) {
    _Assert(kFile, __LINE__);
    return;
  }
  source->GetRndRange(low, high);
  // Out-of-order or out-of-range answers would write notes past 127.
  if (high > 127) high = 127;
  // Has to follow the limit on high, since it also brings low under 127: an answer of 130 and 200
  // becomes 127 and 127.
  if (low > high) low = high;
}

unsigned char CPnlSeqRangeClrRnd::Answer(unsigned char) {
  if (!fRequestRnd) return 64;
  unsigned char low = 0, high = 127;
  GetRange(low, high);
  // Both ends are possible, though high only at the generator's maximum: a range of 48 to 72 gives
  // 48 plus 0 to 24. The range is fetched again for each note.
  return static_cast<unsigned char>(low + RandomTo(high - low));
}

// One count serves as dependencies, written and idle, so a press rewrites every dependency. Both
// int arguments are narrowed to unsigned char and must lie within 0 to 255.
CPnlSeqClrABC::CPnlSeqClrABC(CGroupView* module, int x, int y, int params, int clearValue)
    : CPnlGroupEditABC(module, x, y, static_cast<unsigned char>(params), static_cast<unsigned char>(params),
                       static_cast<unsigned char>(params)),
      fBtn(this, "Clr"),
      fNoOfParams(static_cast<unsigned char>(params)),
      fClearValue(static_cast<unsigned char>(clearValue)) {
  SetSize(kSeqWidth, kButtonHeight);
  PositionSubViews();
}

void CPnlSeqClrABC::PositionSubViews() {
  const CLocalRect r = GetRect();
  Place(fBtn, r.fLeft, r.fTop, r.GetWidth(), r.GetHeight());
}

void CPnlSeqClrABC::HandleChangeRequests() {
  // With a single button there is nothing to tell apart, so no request flag is needed and Answer
  // returns the fixed clear value.
  if (fBtn.GetRequestedChange()) CollectAll();
}

CPnlSeqClr::CPnlSeqClr(CGroupView* module, int x, int y) : CPnlSeqClrABC(module, x, y, kDependencies, 64) {}
CPnlSeqClr::~CPnlSeqClr() = default;

// Clears 32 parameters to 0, whereas CPnlSeqClr sets its 16 to 64.
CPnlEventSeqClr::CPnlEventSeqClr(CGroupView* module, int x, int y) : CPnlSeqClrABC(module, x, y, kDependencies, 0) {}
CPnlEventSeqClr::~CPnlEventSeqClr() = default;

// ---------------------------------------------------------------- filter bank

CPnlFltBankPreset::CPnlFltBankPreset(CGroupView* module, int x, int y)
    : CPnlGroupEditABC(module, x, y, kDependencies, kDependencies, kDependencies),
      fMin(this, "Min"),
      fMax(this, "Max") {
  SetSize(50, kButtonHeight);
  PositionSubViews();
}

CPnlFltBankPreset::~CPnlFltBankPreset() = default;

void CPnlFltBankPreset::PositionSubViews() {
  const CLocalRect r = GetRect();
  // Two buttons of 22 with a gap of 6 fill the item's width of 50.
  Place(fMin, r.fLeft, r.fTop, 22, r.GetHeight());
  Place(fMax, r.fLeft + 28, r.fTop, 22, r.GetHeight());
}

void CPnlFltBankPreset::HandleChangeRequests() {
  // Answer looks at fRequestMax alone, so this collection writes 0 to all 14 parameters and the
  // next one 127.
  CollectFor(fMin, fRequestMin);
  CollectFor(fMax, fRequestMax);
}

// ---------------------------------------------------------------- vocoder

CPnlVocoderPreset::CPnlVocoderPreset(CGroupView* module, int x, int y)
    : CPnlGroupEditABC(module, x, y, kDependencies, kDependencies, kDependencies),
      fDec2(this, "-2"),
      fDec(this, "-1"),
      fClr(this, "0"),
      fInc(this, "+1"),
      fInc2(this, "+2"),
      fInv(this, "Inv"),
      fRnd(this, "Rnd") {
  SetSize(154, kButtonHeight);
  PositionSubViews();
}

CPnlVocoderPreset::~CPnlVocoderPreset() = default;

void CPnlVocoderPreset::PositionSubViews() {
  const CLocalRect r = GetRect();
  // Array order is the order from left to right. Seven buttons of 22 make up the 154 set in the
  // constructor, so adding one means widening the item.
  CTextPushButton* buttons[] = {&fDec2, &fDec, &fClr, &fInc, &fInc2, &fInv, &fRnd};
  int left = r.fLeft;
  for (CTextPushButton* button : buttons) {
    Place(*button, left, r.fTop, 22, r.GetHeight());
    left += 22;
  }
}

void CPnlVocoderPreset::HandleChangeRequests() {
  CollectFor(fDec2, fRequestDec2);
  CollectFor(fDec, fRequestDec);
  CollectFor(fClr, fRequestClr);
  CollectFor(fInc, fRequestInc);
  CollectFor(fInc2, fRequestInc2);
  CollectFor(fInv, fRequestInv);
  CollectFor(fRnd, fRequestRnd, true);
}

unsigned char CPnlVocoderPreset::Answer(unsigned char index) {
  const int i = index;
  // The straight map, where band i + 1 takes band i + 1. It also serves the "0" button, whose flag
  // is not tested below.
  int value = i + 1;
  if (fRequestDec2) value = i + 3;
  else if (fRequestDec) value = i + 2;
  else if (fRequestInc) value = i;
  else if (fRequestInc2) value = i - 1;
  else if (fRequestInv) value = 16 - i;
  else if (fRequestRnd) value = RandomTo(16);
  // Bands shifted past either end are switched off rather than wrapped. With "+2", indices 0 and 1
  // give -1 and 0, both stored as 0, and index 2 gives 1; with "-2", index 13 gives 16 and index
  // 14 gives 17, stored as 0. The value stays an int until here so that -1 can be recognised.
  return static_cast<unsigned char>(value > 16 || value < 0 ? 0 : value);
}

// ---------------------------------------------------------------- trigger arrow

CPnlTrigArrow::CPnlTrigArrow(CGroupView* module, int x, int y) : CPnlCustom(module, x, y, kDependencies) {
  SetSize(3, 11);
}

CPnlTrigArrow::~CPnlTrigArrow() = default;

void CPnlTrigArrow::UpdateGraphics() {
  if (!fExternalChange) return;
  fTrig = GetParamValue(0);
  fExternalChange = false;
  // Draw depends on fTrig, so the new value has to be stored before the redraw is requested.
  Invalidate(true);
}

void CPnlTrigArrow::Draw() {
  const CLocalRect r = GetRect();
  CCanvas canvas(GetCanvasSpec());
  // The other case paints the whole rectangle, which covers an arrow drawn earlier.
  if (fTrig == 0) canvas.DrawBitmap(r.fLeft, r.fTop, TBitmapID(kArrowBitmap));
  else canvas.DrawRect(&r, Color::kModuleBack);
}
