// The bookkeeping of the activations the program asks for, run against a
// model window system over many seeded random histories. The model X
// server takes requests in one queue, in order: the program's activations,
// its windows mapped and closed, the user's activations from a task
// switcher. Without a window manager it carries each out as it comes; a
// window manager instead takes one at random moments, stalling in
// between, and focuses on its own a window it maps or, when the focused
// window closes, the one focused before. Every change of focus queues a
// notice that the model program reads at a random later moment, asking the
// model X then whether the focus has left the window. The program applies
// the bookkeeping as the Qt windows do: it asks on bringing a window to
// the front (unless that window will be active once everything is
// answered) and, on a notice that is the user's, posts a bring to the
// front as a title-bar click would. The user's input through the program
// comes after what X sent before it.
//
// After every step: while X has moved the focus only to answer the
// program since everything was last answered and read, the program takes
// none of those answers for the user's; once everything is answered and
// read, the front window is the one X has focused and no request is left
// outstanding but for that window; and the program settles once the user
// stops, its answers never posting one another round and round.
// QUORVEX_ACTIVATION_SEED runs one seed alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Platform/AskedActivations.h"

namespace NSRavlin {
namespace {

enum class EWindowSystem { kNoWindowManager, kLazyWindowManager };

constexpr int kSteps = 50;
constexpr uint32_t kSeeds = 8000;
constexpr size_t kMostWindows = 4;
// Steps the program and the window system take, once the user stops, to
// answer and read everything: far more than any history needs.
constexpr int kMostSettlingSteps = 1000;

constexpr int kNoWindow = -1;

struct SWindow {
  bool fOpen = true;                 // in the program's windows
  bool fMappedInX = false;           // as the X server has it
  bool fExposed = false;             // the program has read that X mapped it
  bool fActivateWhenMapped = false;  // its request is held until then
};

// What X is asked to do, in the order asked.
struct SRequest {
  enum EKind { kActivate, kUserActivates, kMap, kClose } fKind;
  int fWindow;
};

// What the program reads back, in the order X sent it.
struct SNotice {
  enum EKind { kFocus, kExposed } fKind;
  int fWindow;  // kNoWindow: the focus went to none of the program's
};

class CActivationModel {
 public:
  CActivationModel(uint32_t seed, EWindowSystem system)
      : fRandom(seed), fSystem(system), fUserSwitches(Below(2) == 0) {}

  // Empty when every step kept the invariants; else what broke and the
  // steps that led there.
  std::string Run() {
    for (int step = 0; step < kSteps && fFailure.empty(); ++step) {
      TakeRandomStep(true);
      Check();
    }
    for (int step = 0; !IsQuiescent() && fFailure.empty(); ++step) {
      if (step == kMostSettlingSteps) Fail("never settles once the user stops");
      TakeRandomStep(false);
      Check();
    }
    if (fFailure.empty()) return {};
    std::ostringstream text;
    text << fFailure << "\nsteps:";
    for (const std::string& line : fLog) text << "\n  " << line;
    return text.str();
  }

 private:
  // ------------------------------------------------------------ the program

  // The bookkeeping compares windows by what stands for them, and follows nothing.
  static CAskedActivations::WindowID Id(int window) {
    return reinterpret_cast<CAskedActivations::WindowID>(static_cast<uintptr_t>(window) + 1);
  }
  static int FromId(CAskedActivations::WindowID id) {
    return id == nullptr ? kNoWindow : static_cast<int>(reinterpret_cast<uintptr_t>(id) - 1);
  }
  int Front() const { return fFrontOrder.empty() ? kNoWindow : fFrontOrder.front(); }

  void AskActivation(int window) {
    SWindow& asked = fWindows[window];
    if (asked.fActivateWhenMapped) fAsked.TakeBackLatest(Id(window));
    asked.fActivateWhenMapped = !asked.fExposed;
    fAsked.Ask(Id(window), !asked.fActivateWhenMapped);
    fLog.push_back("  asks for " + Name(window) +
                   (asked.fActivateWhenMapped ? ", held until mapped" : ""));
    if (!asked.fActivateWhenMapped) Send({SRequest::kActivate, window});
  }

  int ActiveOnceAnswered() const {
    const int latest = FromId(fAsked.LatestAsked());
    return latest != kNoWindow ? latest : fQtActive;
  }

  void ActivateFrontDocument(bool evenIfActive) {
    const int front = Front();
    if (front == kNoWindow) return;
    if (evenIfActive || ActiveOnceAnswered() != front) AskActivation(front);
  }

  void BringToFront(int window) {
    if (!fWindows[window].fOpen || Front() == window) return;
    fFrontOrder.erase(std::find(fFrontOrder.begin(), fFrontOrder.end(), window));
    fFrontOrder.insert(fFrontOrder.begin(), window);
    ActivateFrontDocument(false);
  }

  void Open() {
    const int window = static_cast<int>(fWindows.size());
    fWindows.emplace_back();
    fFrontOrder.insert(fFrontOrder.begin(), window);
    Send({SRequest::kMap, window});
    ActivateFrontDocument(false);
  }

  // Closed with X's focus in it, the window hands the focus to the front
  // document before it goes.
  void Close(int window) {
    const bool handsFocusOn = fFocus == window;
    fWindows[window].fOpen = false;
    fFrontOrder.erase(std::find(fFrontOrder.begin(), fFrontOrder.end(), window));
    if (handsFocusOn) ActivateFrontDocument(true);
    Send({SRequest::kClose, window});
    if (!handsFocusOn) ActivateFrontDocument(true);
    fAsked.Forget(Id(window));
    if (fQtActive == window) fQtActive = kNoWindow;
  }

  void NoteActivated(int window) {
    if (!fAsked.IsUsersActivation(Id(window), false, [this, window] { return fFocus != window; }))
      return;
    if (Front() == window) return;
    fLog.push_back("  taken for the user's: a bring of " + Name(window) + " to the front is posted");
    if (!fFocusMovedForOthers) Fail("took the answer to its own request for the user's");
    fPosted.push_back(window);
  }

  void ReadNotice() {
    const SNotice notice = fNotices.front();
    fNotices.pop_front();
    fLog.push_back(std::string("program reads ") +
                   (notice.fKind == SNotice::kFocus ? "focus in " : "exposure of ") +
                   Name(notice.fWindow));
    const bool known = notice.fWindow != kNoWindow && fWindows[notice.fWindow].fOpen;
    if (notice.fKind == SNotice::kFocus) {
      fQtActive = known ? notice.fWindow : kNoWindow;
      if (known) NoteActivated(notice.fWindow);
      return;
    }
    if (!known) return;
    SWindow& exposed = fWindows[notice.fWindow];
    exposed.fExposed = true;
    if (!exposed.fActivateWhenMapped) return;
    if (fAsked.HasAsked(Id(notice.fWindow)) && Front() == notice.fWindow) {
      AskActivation(notice.fWindow);
    } else {
      fAsked.TakeBackLatest(Id(notice.fWindow));
      exposed.fActivateWhenMapped = false;
    }
  }

  // The user's input through the program comes after what X sent before
  // it (the user may have typed ahead of the rest), and the framework
  // handles it after what that posted.
  void TakeInWhatCameBefore() {
    for (size_t sentBefore = Below(fNotices.size() + 1); sentBefore > 0; --sentBefore) ReadNotice();
    while (!fPosted.empty()) HandlePostedBring();
  }

  void HandlePostedBring() {
    const int window = fPosted.front();
    fPosted.pop_front();
    fLog.push_back("program brings " + Name(window) + " to the front");
    BringToFront(window);
  }

  // ------------------------------------------------------------ the window system

  void Send(const SRequest& request) {
    fRequests.push_back(request);
    if (fSystem == EWindowSystem::kNoWindowManager) AnswerRequest();
  }

  // `forOthers`: not in answer to the program's request.
  void Focus(int window, bool forOthers) {
    fFocus = window;
    if (window != kNoWindow) fFocusHistory.push_back(window);
    fFocusMovedForOthers = fFocusMovedForOthers || forOthers;
    fNotices.push_back({SNotice::kFocus, window});
  }

  void AnswerRequest() {
    const SRequest request = fRequests.front();
    fRequests.pop_front();
    SWindow& window = fWindows[request.fWindow];
    static const char* const kAnswered[] = {"activates", "activates for the user", "maps", "closes"};
    fLog.push_back(std::string("  X ") + kAnswered[request.fKind] + " " + Name(request.fWindow));
    switch (request.fKind) {
      case SRequest::kActivate:
      case SRequest::kUserActivates:
        // No answer for a window that is not there, or already focused.
        if (window.fMappedInX && fFocus != request.fWindow)
          Focus(request.fWindow, request.fKind == SRequest::kUserActivates);
        break;
      case SRequest::kMap:
        if (!window.fOpen) break;  // closed before X mapped it
        window.fMappedInX = true;
        fNotices.push_back({SNotice::kExposed, request.fWindow});
        // A window manager may focus a window it maps, on its own.
        if (fSystem == EWindowSystem::kLazyWindowManager && Below(2) == 0) Focus(request.fWindow, true);
        break;
      case SRequest::kClose:
        window.fMappedInX = false;
        if (fFocus != request.fWindow) break;
        // X drops the focus; a window manager hands it to the window
        // focused before.
        Focus(fSystem == EWindowSystem::kLazyWindowManager ? LastFocusedMapped() : kNoWindow, true);
        break;
    }
  }

  int LastFocusedMapped() const {
    for (auto window = fFocusHistory.rbegin(); window != fFocusHistory.rend(); ++window)
      if (fWindows[*window].fMappedInX) return *window;
    return kNoWindow;
  }

  // ------------------------------------------------------------ the history

  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(fRandom); }

  static std::string Name(int window) {
    return window == kNoWindow ? "none" : "w" + std::to_string(window);
  }

  int RandomOpenWindow() { return fFrontOrder[Below(fFrontOrder.size())]; }

  // One step of the user's (when `userMayAct`), the program's or the
  // window system's, at random among those that can be taken.
  void TakeRandomStep(bool userMayAct) {
    enum EStep { kUserSwitches, kUserPicks, kUserOpens, kUserCloses, kRead, kHandle, kAnswer };
    std::vector<EStep> choices;
    if (userMayAct) {
      if (!fFrontOrder.empty()) choices.insert(choices.end(), {kUserPicks, kUserPicks});
      if (!fFrontOrder.empty() && fUserSwitches)
        choices.insert(choices.end(), {kUserSwitches, kUserSwitches});
      if (fFrontOrder.size() < kMostWindows) choices.push_back(kUserOpens);
      if (fFrontOrder.size() > 1) choices.push_back(kUserCloses);
    }
    if (!fNotices.empty()) choices.insert(choices.end(), {kRead, kRead, kRead});
    if (!fPosted.empty()) choices.insert(choices.end(), {kHandle, kHandle});
    if (!fRequests.empty()) choices.insert(choices.end(), {kAnswer, kAnswer});
    if (choices.empty()) return;
    const EStep step = choices[Below(choices.size())];
    switch (step) {
      case kUserSwitches: {
        const int window = RandomOpenWindow();
        fLog.push_back("user switches to " + Name(window) + " outside the program");
        Send({SRequest::kUserActivates, window});
        break;
      }
      case kUserPicks: {
        const int window = RandomOpenWindow();
        TakeInWhatCameBefore();
        fLog.push_back("user picks " + Name(window) + " from the Window menu");
        BringToFront(window);
        break;
      }
      case kUserOpens:
        TakeInWhatCameBefore();
        fLog.push_back("user opens " + Name(static_cast<int>(fWindows.size())));
        Open();
        break;
      case kUserCloses: {
        const int window = RandomOpenWindow();
        TakeInWhatCameBefore();
        fLog.push_back("user closes " + Name(window));
        Close(window);
        break;
      }
      case kRead:
        ReadNotice();
        break;
      case kHandle:
        HandlePostedBring();
        break;
      case kAnswer:
        AnswerRequest();
        break;
    }
    fLog.push_back("    front " + Name(Front()) + ", X's focus " + Name(fFocus));
  }

  // ------------------------------------------------------------ the invariants

  bool IsQuiescent() const { return fRequests.empty() && fNotices.empty() && fPosted.empty(); }

  void Fail(const std::string& what) {
    if (fFailure.empty()) fFailure = what;
  }

  void Check() {
    if (!IsQuiescent()) return;
    fFocusMovedForOthers = false;
    if (Front() != fFocus && Front() != kNoWindow)
      Fail("settled with " + Name(Front()) + " in front but X's focus in " + Name(fFocus));
    // A request for the window X has focused already goes unanswered
    // until the next activation; any other is answered or settled.
    for (int window = 0; window < static_cast<int>(fWindows.size()); ++window)
      if (window != fFocus && fAsked.HasAsked(Id(window)))
        Fail("settled with a request for " + Name(window) + " outstanding, X's focus in " +
             Name(fFocus));
  }

  std::mt19937 fRandom;
  EWindowSystem fSystem;
  // In half the histories the user stays in the program, changing windows
  // only through it.
  bool fUserSwitches;
  // Never shrinks: a window's index stands for it for the whole history.
  std::vector<SWindow> fWindows;
  // Since everything was last answered and read, X moved the focus for
  // the user or on the window manager's own.
  bool fFocusMovedForOthers = false;

  CAskedActivations fAsked;
  std::vector<int> fFrontOrder;  // the program's open windows, front first
  int fQtActive = kNoWindow;     // the focus as the program last read it
  std::deque<int> fPosted;       // brings to the front not yet handled

  std::deque<SRequest> fRequests;
  int fFocus = kNoWindow;
  std::vector<int> fFocusHistory;
  std::deque<SNotice> fNotices;

  std::vector<std::string> fLog;
  std::string fFailure;
};

class AskedActivationsModel : public testing::TestWithParam<EWindowSystem> {};

TEST_P(AskedActivationsModel, RandomHistoriesKeepTheInvariants) {
  uint32_t first = 1, last = kSeeds;
  if (const char* seed = std::getenv("QUORVEX_ACTIVATION_SEED"))
    first = last = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
  for (uint32_t seed = first; seed <= last; ++seed) {
    const std::string failure = CActivationModel(seed, GetParam()).Run();
    if (!failure.empty()) {
      ADD_FAILURE() << "seed " << seed << " (QUORVEX_ACTIVATION_SEED): " << failure;
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, AskedActivationsModel,
                         testing::Values(EWindowSystem::kNoWindowManager,
                                         EWindowSystem::kLazyWindowManager),
                         [](const testing::TestParamInfo<EWindowSystem>& info) {
                           return info.param == EWindowSystem::kNoWindowManager ? "NoWindowManager"
                                                                                : "LazyWindowManager";
                         });

}  // namespace
}  // namespace NSRavlin
