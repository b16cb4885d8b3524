#include "live/OkamDIN.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/Dekl.h"
#include "live/LiveLayout.h"
#include "live/LiveTexts.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

TForm11::TForm11(QWidget* parent) : TRecordDialog(parent, "Form11", texts::live::kDinCaption) {
  setFixedSize(436, 282);
  std::array<QString, 32> names;
  for (int n = 0; n < 32; ++n) names[n] = texts::live::kDin + QString::number(n);
  states_ = MakeChannelColumns(this, names, 24, 104);
  Button1 = MakeButton(this, "Button1", texts::live::kCancel);
  Button1->setGeometry(436 - 24 - kButtonWidth, kButtonRowTop, kButtonWidth, kButtonHeight);
  StatusBar1 = MakeBottomStatusBar(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TForm11::Timer1Timer);
  connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
  Timer1->start();
}

void TForm11::FormShow() {
  if (data_ != nullptr) poll_.SetAddress(data_->ModuleAddress);
}

void TForm11::Timer1Timer() {
  ShowBits(states_, poll_.Tick(data_), StatusBar1);
}

void TForm11::Button1Click() {
  close();
}
