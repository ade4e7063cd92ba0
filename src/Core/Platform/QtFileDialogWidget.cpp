#include "Core/Platform/QtFileDialogWidget.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "Core/Foundation/PortFile.h"

namespace NSRavlin {

void CQtFileDialog::accept() {
  if (acceptMode() == QFileDialog::AcceptSave && TypedNameTooLongForQt()) {
    QDialog::accept();
    return;
  }
  QFileDialog::accept();
}

void CQtFileDialog::FitColumns() {
  auto* details = findChild<QTreeView*>("treeView");
  if (details == nullptr) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

void CQtFileDialog::KeepSaveOpenForLongNames() {
  auto* name = findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
  if (name == nullptr || buttons == nullptr) return;
  // Connected after Qt's own handler, so it has the last word.
  connect(name, &QLineEdit::textChanged, this, [this, buttons] {
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    if (save != nullptr && !save->isEnabled() && TypedNameTooLongForQt()) save->setEnabled(true);
  });
}

// Qt's dialog keeps back a new file whose name has more characters than
// the folder allows bytes.
bool CQtFileDialog::TypedNameTooLongForQt() const {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return false;
  const QFileInfo file(files.first());
  if (file.exists()) return false;
  return size_t(file.fileName().size()) > MacMaxNameLengthIn(file.path().toStdString());
}

}  // namespace NSRavlin
