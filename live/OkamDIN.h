// The digital inputs window: the states of DIN0..DIN31, every 100 ms.
#pragma once

#include <array>

#include "live/BitPoll.h"
#include "ui/RecordDialog.h"

class QLabel;
class QPushButton;
class QTimer;
class TStatusBar;

class TForm11 : public TRecordDialog {
  Q_OBJECT
 public:
  explicit TForm11(QWidget* parent = nullptr);
  void FormShow() override;
  void Button1Click();  // Cancel
  void Timer1Timer();

 private:
  std::array<QLabel*, 32> states_;  // Label33..Label64
  QPushButton* Button1;
  TStatusBar* StatusBar1;
  QTimer* Timer1;
  TBitPoll poll_ = DigitalInputsPoll();
};
