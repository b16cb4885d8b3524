// The calibration dialog: the guided two-point calibration of analog input 0
// in the voltage or current range kind, with its log and the live value.
#pragma once

#include <functional>

#include "calibration/CalibrationSteps.h"
#include "ui/RecordDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TStatusBar;

class TForm6 : public TRecordDialog {
  Q_OBJECT
 public:
  // The blocking wait before each measurement of a step.
  using Wait = std::function<void(int ms)>;

  explicit TForm6(QWidget* parent = nullptr);

  void SetWait(Wait wait) { wait_ = std::move(wait); }
  uint8_t Step() const { return steps_.Step(); }
  QString StatusText() const;

  void FormShow() override {}
  void Button1Click();  // Kalibrace
  void Button2Click();  // Potvrzení
  void Button4Click();  // Zrušit
  void Button3Click();  // Cancel
  void Timer1Timer();
  void VypisKalibraceUkoncena();

 private:
  void FormCreate();
  void ShowStatus(const QString& text);

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QComboBox *ComboBox1, *ComboBox2;
  QLineEdit *Edit2, *Edit3;
  QPlainTextEdit* Memo1;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  TStatusBar* StatusBar1;
  QTimer* Timer1;
  Wait wait_;
  TCalibrationSteps steps_;
};
