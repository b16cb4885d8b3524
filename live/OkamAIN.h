// The analog values window: the live value of analog input 0 and the internal
// temperature, every 500 ms.
#pragma once

#include "live/AnalogPoll.h"
#include "ui/RecordDialog.h"

class QLabel;
class QPushButton;
class QTimer;
class TStatusBar;

class TForm3 : public TRecordDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);
  void FormShow() override;
  void Button1Click();  // Cancel
  void Timer1Timer();

 protected:
  void reject() override;

 private:
  void EnableTimer(bool on);

  QLabel *Label9, *Label1, *Label2, *Panel1, *Label18, *Panel2, *Label3;
  QPushButton* Button1;
  TStatusBar* StatusBar1;
  QTimer* Timer1;
  TAnalogPoll poll_;
  // Set by Cancel: a tick that is still running (Cancel was handled while it
  // let messages through) does not switch the timer on again.
  bool cancelled_ = false;
};
