#include "ui/RecordDialog.h"

#include <QShowEvent>

TRecordDialog::TRecordDialog(QWidget* parent, const char* objectName, const QString& caption)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
}

void TRecordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored by the window system is not shown anew.
  if (!event->spontaneous()) FormShow();
}
