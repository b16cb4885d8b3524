/*
 * Builds a fixed-size window that polls 32 bits on a timer. Each timeout hands the current record
 * to poll_, and the result goes to the state labels and the status bar. The poll gets the record's
 * module address in FormShow, so the record must be set before that runs.
 */
#include "live/BitsWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/Dekl.h"
#include "live/LiveLayout.h"
#include "live/LiveTexts.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

TBitsWindow::TBitsWindow(QWidget* parent, const char* objectName, const QString& caption,
                         const Shape& shape, const std::array<QString, 32>& names, TBitPoll poll)
    : TRecordDialog(parent, objectName, caption), poll_(poll), left_(shape.left) {
  setFixedSize(shape.size);
  states_ = MakeChannelColumns(this, names, shape.left, shape.columnPitch);
  Button1 = MakeButton(this, "Button1", texts::live::kCancel);
  Button1->setGeometry(shape.size.width() - shape.left - kButtonWidth, kButtonRowTop, kButtonWidth,
                       kButtonHeight);
  StatusBar1 = MakeBottomStatusBar(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(shape.intervalMs);
  connect(Timer1, &QTimer::timeout, this, &TBitsWindow::Timer1Timer);
  connect(Button1, &QPushButton::clicked, this, &TBitsWindow::Button1Click);
  // Ticks may come before a record is set; the poll then returns two empty fields and nothing on
  // the screen changes.
  Timer1->start();
}

void TBitsWindow::FormShow() {
  if (data_ != nullptr) poll_.SetAddress(data_->ModuleAddress);
}

void TBitsWindow::Timer1Timer() {
  ShowBits(states_, poll_.Tick(data_), StatusBar1);
}

void TBitsWindow::Button1Click() {
  close();
}
