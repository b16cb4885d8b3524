// What the digital inputs window and the status register window share: 32
// bits polled in one command and shown in four columns beside their names, a
// Cancel button at the bottom right, the status bar along the bottom, and the
// timer of the poll.
#pragma once

#include <QSize>
#include <array>

#include "live/BitPoll.h"
#include "ui/RecordDialog.h"

class QLabel;
class QPushButton;
class QTimer;
class TStatusBar;

class TBitsWindow : public TRecordDialog {
  Q_OBJECT
 public:
  void FormShow() override;
  void Timer1Timer();
  void Button1Click();  // Cancel

 protected:
  // The window's fixed size, where its columns lie (left edge and pitch; the
  // Cancel button keeps the same margin on the right) and how often it polls.
  struct Shape {
    QSize size;
    int left = 0;
    int columnPitch = 0;
    int intervalMs = 0;
  };
  TBitsWindow(QWidget* parent, const char* objectName, const QString& caption, const Shape& shape,
              const std::array<QString, 32>& names, TBitPoll poll);

  uint8_t Address() const { return poll_.Address(); }
  int Left() const { return left_; }

  QPushButton* Button1;
  TStatusBar* StatusBar1;

 private:
  std::array<QLabel*, 32> states_;  // Label33..Label64
  QTimer* Timer1;
  TBitPoll poll_;
  int left_;
};
