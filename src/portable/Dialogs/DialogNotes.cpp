/*
 * Keeps one edit field and the notes of the top patch in step. SetupState loads the text when the
 * top patch is no longer fLastPatch, and HandleChangeRequests writes typed text back while the two
 * still agree. The static hooks read and write the floater's preferences, and do without them when
 * there is no preference manager.
 */
#include "portable/Dialogs/DialogNotes.h"

#include "Core/Graphics/GraphicManager.h"
#include "portable/File/PrefManager.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"

using namespace NSRavlin;

namespace {

// A missing manager gives null too, so callers treat it like having no top patch.
CPatch* TopPatch() {
  return CPatchManager::gManager != nullptr ? CPatchManager::gManager->GetTopPatch() : nullptr;
}

}  // namespace

CDialogNotes::CDialogNotes() : CFloaterWindow("Notes Floater", true, true), fEditText(GetRootView()) {
  SetTitle("Notes Floater");
  // This matches fLastPatch being null: with no patch at the first set-up pass, SetupState sees no
  // change and leaves the field as it is here.
  fEditText.SetString("");
  fEditText.SetEnabled(false);
}

CDialogNotes::~CDialogNotes() = default;

void CDialogNotes::GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) {
  *minWidth = 120;
  *minHeight = 80;
  *maxWidth = 4096;
  *maxHeight = 4096;
}

void CDialogNotes::PositionSubViews() {
  CFloaterWindow::PositionSubViews();
  const CLocalRect inner = GetInnerRect();
  fEditText.Position(&inner);
}

void CDialogNotes::SetupState() {
  CPatch* top = TopPatch();
  if (top != fLastPatch) {
    // Loaded only when the top patch changes, so that a set-up pass never
    // overwrites what is being typed.
    if (top != nullptr) {
      fEditText.SetEnabled(true);
      fEditText.SetString(top->GetNotesString());
    } else {
      fEditText.SetString("");
      fEditText.SetEnabled(false);
    }
    // The pointer is just compared with the current top patch, never followed.
    fLastPatch = top;
  }
  CFloaterWindow::SetupState();
}

void CDialogNotes::HandleChangeRequests() {
  CFloaterWindow::HandleChangeRequests();
  CPatch* top = TopPatch();
  if (top == nullptr || !fEditText.HasStringChanged()) return;
  // The text belongs to the patch it was loaded from: a patch brought to
  // the front since then gets its own text at the next set-up pass.
  if (top != fLastPatch) return;
  top->SetNotesString(fEditText.GetString());
}

CGlobalRect CDialogNotes::GetDefaultPosition() {
  CGlobalRect screen;
  if (CGraphicManager::gGraphicMgr != nullptr) screen = CGraphicManager::gGraphicMgr->GetMainScreenRect();
  return DefaultPositionOn(screen);
}

// Puts the window against the right edge of the screen: with fTop 0 and fRight 1920 the result
// runs from 1620 to 1920 across and from 200 to 550 down.
CGlobalRect CDialogNotes::DefaultPositionOn(const CGlobalRect& screen) {
  const auto top = static_cast<int16_t>(screen.fTop + kDefaultTop);
  return CGlobalRect(static_cast<int16_t>(screen.fRight - kDefaultWidth), top, screen.fRight,
                     static_cast<int16_t>(top + kDefaultHeight));
}

bool CDialogNotes::ReadOpenOnStart() {
  return CPrefManager::gPrefManager != nullptr && CPrefManager::gPrefManager->fPrefData.fNotesFloaterOpen;
}

void CDialogNotes::WriteOpenOnStart(bool open) {
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->fPrefData.fNotesFloaterOpen = open;
}

CGlobalRect CDialogNotes::ReadOpenPosition() {
  return CPrefManager::gPrefManager != nullptr ? CPrefManager::gPrefManager->fPrefData.fNotesPosition : CGlobalRect();
}

void CDialogNotes::WriteClosePosition(const CGlobalRect& frame) {
  if (CPrefManager::gPrefManager != nullptr) CPrefManager::gPrefManager->fPrefData.fNotesPosition = frame;
}
