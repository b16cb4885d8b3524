#include "live/StatReg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/Dekl.h"
#include "live/LiveLayout.h"
#include "live/LiveTexts.h"
#include "live/StatusRegister.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

TForm15::TForm15(QWidget* parent) : TRecordDialog(parent, "Form15", texts::live::kStatusCaption) {
  setFixedSize(400, 276);
  states_ = MakeChannelColumns(this, StatusBitNames(), 20, 94);
  Button2 = MakeButton(this, "Button2", texts::live::kClear);
  Button2->setGeometry(20, kButtonRowTop, kButtonWidth, kButtonHeight);
  Button1 = MakeButton(this, "Button1", texts::live::kCancel);
  Button1->setGeometry(400 - 20 - kButtonWidth, kButtonRowTop, kButtonWidth, kButtonHeight);
  StatusBar1 = MakeBottomStatusBar(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TForm15::Timer1Timer);
  connect(Button2, &QPushButton::clicked, this, &TForm15::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TForm15::Button1Click);
  Timer1->start();
}

void TForm15::FormShow() {
  if (data_ != nullptr) poll_.SetAddress(data_->ModuleAddress);
}

void TForm15::Timer1Timer() {
  ShowBits(states_, poll_.Tick(data_), StatusBar1);
}

void TForm15::Button2Click() {
  if (const auto text = ClearStatusRegister(data_, poll_.Address())) StatusBar1->SetText(0, *text);
}

void TForm15::Button1Click() {
  close();
}
