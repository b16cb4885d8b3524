// The digital outputs window: the user ticks the outputs that are to be 1 and
// writes all 32 at once.
#pragma once

#include <array>
#include <cstdint>

#include "ui/RecordDialog.h"

class QCheckBox;
class QPushButton;
class TStatusBar;

class TForm9 : public TRecordDialog {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* parent = nullptr);
  void FormShow() override;
  void Button1Click();  // Zapsat
  void Button2Click();  // Cancel

 private:
  std::array<QCheckBox*, 32> boxes_;  // CheckBox1..CheckBox32 = DOUT0..DOUT31
  QPushButton *Button1, *Button2;
  TStatusBar* StatusBar1;
  uint8_t address_ = 0;
};
