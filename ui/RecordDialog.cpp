#include "ui/RecordDialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

TRecordDialog::TRecordDialog(QWidget* parent, const char* objectName, const QString& caption)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
  // A fixed dialog border with a close box; a window that wants more says so.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
}

void TRecordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored by the window system is not shown anew.
  if (!event->spontaneous()) FormShow();
}

void TRecordDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr) {
    if (button->isEnabled()) button->click();
  }
  event->accept();
}
