#pragma once
// Qt's file dialog as the file dialogs show it: its columns wide enough for
// a whole size and date, and, when saving, a name too long for the folder
// handed on to be refused with a reason instead of a Save button greyed out
// without a word.

#include <QFileDialog>

namespace NSRavlin {

class CQtFileDialog : public QFileDialog {
 public:
  // Saving: what was typed is handed on as it stands when Qt's own dialog
  // would keep it back for its length alone.
  void accept() override;

  // Gives the size, type and date columns the width of their contents; the
  // name column takes the rest. Called once the dialog is set up.
  void FitColumns();
  // Saving: keeps the Save button enabled for a name too long for the folder.
  void KeepSaveOpenForLongNames();

 private:
  bool TypedNameTooLongForQt() const;
};

}  // namespace NSRavlin
