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

  TData* data_ = nullptr;
};
