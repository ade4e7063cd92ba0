#pragma once
// A key X delivers to a window under a modal dialog of the program goes to
// the dialog. Qt drops such a key, and the text typed would be lost: X
// gives the keys to a window under the dialog when an activation asked for
// before the dialog opened (a click on the toolbar asks for the front
// document's, and opens the name dialog) is answered after the dialog's.
// The dialog takes X's focus at the key's time, so that what is typed next
// goes to it directly, and the keys reach it in the order typed.
//
// Main thread only; nothing happens without X.

namespace NSRavlin {

// Installs the redirection, or removes it.
void MacRedirectKeysUnderModalDialogs(bool redirect);

}  // namespace NSRavlin
