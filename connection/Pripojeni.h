// The connection dialog: choose the interface and its parameters, the module
// address and the baud rate, and initialise the connection.
#pragma once

#include "common/Dekl.h"
#include "ui/RecordDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public TRecordDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
  void FormShow() override;
  void ComboBox2Change();
  void Button1Click();
  void Button2Click();

 private:
  void ApplyLayout(int kind);

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QComboBox *ComboBox1, *ComboBox2;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
  QLabel* Panel1;
  QPushButton *Button1, *Button2;
};
