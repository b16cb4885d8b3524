// The status register window: the 32 status bits beside their names, every
// 500 ms, and clearing the register.
#pragma once

#include "live/BitsWindow.h"

class TForm15 : public TBitsWindow {
  Q_OBJECT
 public:
  explicit TForm15(QWidget* parent = nullptr);
  void Button2Click();  // Vynulovat

 private:
  QPushButton* Button2;
};
