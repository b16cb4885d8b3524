// The digital inputs window: the states of DIN0..DIN31, every 100 ms.
#pragma once

#include "live/BitsWindow.h"

class TForm11 : public TBitsWindow {
  Q_OBJECT
 public:
  explicit TForm11(QWidget* parent = nullptr);
};
