// The connection dialog: choose the interface and its parameters, the module
// address and the baud rate, and initialise the connection.
#pragma once

#include <QDialog>

#include "app/Dekl.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
  void SetData(TData* data) { data_ = data; }

  void FormShow();
  void ComboBox2Change();
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyLayout(int kind);

  TData* data_ = nullptr;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QComboBox *ComboBox1, *ComboBox2;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
  QLabel* Panel1;
  QPushButton *Button1, *Button2;
};
