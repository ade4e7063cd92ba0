/*
 * Runs a one-field modal dialog that edits the caller's string in place. The constructor clears
 * the caller's flag and loads the old text; keystrokes come back from the field as change
 * requests, which are filtered before they are inserted; Return stores the text and sets the flag.
 * The dialog keeps pointers to both the string and the flag, so they must outlive it.
 */
#include "portable/Dialogs/NameDialog.h"

#include <algorithm>
#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"
#include "portable/Utility/AssortedUtils.h"

using namespace NSRavlin;

namespace {

unsigned char CheckedLength(unsigned char maxLength) {
  if (maxLength > CNameDialog::kMaxMaxLength) {
    _Assert(__FILE__, __LINE__);
    return CNameDialog::kMaxMaxLength;
  }
  return maxLength;
}

}  // namespace

// fEdit is declared before fMaxLength and so is initialised first; the field therefore gets its
// limit from CheckedLength, not from fMaxLength, which is not set yet. A limit of 60 becomes 40 in
// both.
CNameDialog::CNameDialog(CABCWindow* parent, const std::string& title, std::string& name, unsigned char maxLength,
                         TPixel position, bool& nameSet)
    : CModalDialog(parent, kNonMovable, title.c_str()),
      fName(&name),
      fEdit(new CSingleLineTextEditView(GetRootView(), CheckedLength(maxLength),
                                        CSingleLineTextEditView::kPassEnterToSuperView)),
      fMaxLength(CheckedLength(maxLength)),
      fNameSet(&nameSet) {
  *fNameSet = false;
  fEdit->SetString(name.substr(0, fMaxLength).c_str());

  const CGlobalRect client(position.x, position.y, static_cast<int16_t>(position.x + kWidth),
                           static_cast<int16_t>(position.y + kHeight));
  // The position given is that of the client area, so the window's frame has to be worked out from
  // it.
  CGlobalRect frame;
  ClientToFrame(&client, &frame);
  SetPositionRecommendedByClass(&frame);

  AddToEndOfTabOrder(fEdit);
  SetFocusView(fEdit);
  fEdit->SelectAll();
}

CNameDialog::~CNameDialog() { delete fEdit; }

void CNameDialog::PositionSubViews() {
  CLocalRect rect = GetInnerRect();
  rect.SetHeight(kHeight);
  fEdit->Position(&rect);
}

void CNameDialog::HandleChangeRequests() {
  CSingleLineTextEditView::CChange change;
  if (!fEdit->GetRequestedChange(&change)) return;
  switch (change.fChange) {
    case CSingleLineTextEditView::kEditKey:
      fEdit->InsertChange(change);
      break;
    case CSingleLineTextEditView::kASCII:
      if (Utils::IsQuorvexChar(change.fASCII)) {
        fEdit->InsertChange(change);
      } else {
        SystemBeep();
      }
      break;
    // Closes without storing anything; the text is taken over only in HandleKeyDownUp.
    case CSingleLineTextEditView::kUserEntryFinished:
      TryClosing();
      break;
    default:
      break;
  }
}

void CNameDialog::HandleKeyDownUp(const CKeySpec* key) {
  if (key != nullptr && key->fState == CKeySpec::kDown) {
    if (key->fVirtualKey == CKeySpec::kReturn || key->fVirtualKey == CKeySpec::kNumberPadEnter) {
      char text[CSingleLineTextEditView::kMaxLength + 1] = {};
      fEdit->GetString(text);
      fName->assign(text, std::min<size_t>(std::strlen(text), fMaxLength));
      *fNameSet = true;
      _Trace("Name dialog \"%s\" confirmed \"%s\"", GetNative()->GetTitle().c_str(), fName->c_str());
      TryClosing();
    } else if (key->fVirtualKey == CKeySpec::kEscape) {
      TryClosing();
    }
  }
  // Reached for null and after TryClosing too, so the dialog must still exist at this point.
  CModalDialog::HandleKeyDownUp(key);
}
