// The base of every window that the main window opens with the connection
// record: it receives the record (not owned, may be absent) before it is
// shown, and runs FormShow when it is shown.
#pragma once

#include <QDialog>

struct TData;

class TRecordDialog : public QDialog {
  Q_OBJECT
 public:
  TRecordDialog(QWidget* parent, const char* objectName, const QString& caption);
  void SetData(TData* data) { data_ = data; }
  TData* Data() const { return data_; }

  virtual void FormShow() = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter presses the focused button, as on any desktop dialog; elsewhere
  // (an edit, a list) it does nothing, so that typing a value and confirming
  // it never starts an exchange with the module. Escape still closes.
  void keyPressEvent(QKeyEvent* event) override;

  TData* data_ = nullptr;
};
