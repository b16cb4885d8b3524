// The status register window: the 32 status bits beside their names, every
// 500 ms, and clearing the register.
#pragma once

#include <array>

#include "live/BitPoll.h"
#include "ui/RecordDialog.h"

class QLabel;
class QPushButton;
class QTimer;
class TStatusBar;

class TForm15 : public TRecordDialog {
  Q_OBJECT
 public:
  explicit TForm15(QWidget* parent = nullptr);
  void FormShow() override;
  void Timer1Timer();
  void Button2Click();  // Vynulovat
  void Button1Click();  // Cancel

 private:
  std::array<QLabel*, 32> states_;  // Label33..Label64
  QPushButton *Button2, *Button1;
  TStatusBar* StatusBar1;
  QTimer* Timer1;
  TBitPoll poll_ = StatusRegisterPoll();
};
