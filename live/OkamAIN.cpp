/*
 * Shows analog input 0 and the internal temperature, refreshed by a timer. With a usable
 * connection, each tick of poll_ stops the timer through EnableTimer, lets pending events run
 * before each value read, starts the timer again and returns the texts for the labels. A cancel
 * can therefore arrive in the middle of a tick, and cancelled_ keeps that tick from starting the
 * timer again.
 */
#include "live/OkamAIN.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/Dekl.h"
#include "live/LiveLayout.h"
#include "live/LiveTexts.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

namespace {

// A value box: the white panel and the right-justified value label inside it.
QLabel* MakeValueBox(QWidget* parent, const char* panelName, const char* labelName, int x, int y,
                     QLabel*& value) {
  QLabel* panel = MakePanel(parent, panelName);
  panel->setGeometry(x, y, 89, 25);
  value = MakeLabel(panel, labelName, QStringLiteral("0"));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label ends at 2 + 81 = 83 of the panel's 89 pixels, which leaves a margin of 6 to the
  // right of the value.
  value->setGeometry(2, 2, 89 - 8, 25 - 4);
  return panel;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : TRecordDialog(parent, "Form3", texts::live::kInputCaption) {
  setFixedSize(375, 164);
  Label9 = MakeLabel(this, "Label9", texts::live::kValueHeading);
  Label9->setGeometry(130, 12, 89, 16);
  Label9->setAlignment(Qt::AlignCenter);
  Label1 = MakeLabel(this, "Label1", texts::live::kInput0);
  Label1->setGeometry(16, 36, 110, 25);
  Panel1 = MakeValueBox(this, "Panel1", "Label18", 130, 36, Label18);
  Label2 = MakeLabel(this, "Label2", texts::live::kInternalTemperature);
  Label2->setGeometry(16, 70, 110, 25);
  Panel2 = MakeValueBox(this, "Panel2", "Label3", 130, 70, Label3);
  Button1 = MakeButton(this, "Button1", texts::live::kCancel);
  Button1->setGeometry(375 - 16 - kButtonWidth, 104, kButtonWidth, kButtonHeight);
  StatusBar1 = MakeBottomStatusBar(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  // The timer runs from creation; ticks before the record is set do nothing.
  Timer1->start();
}

void TForm3::FormShow() {
  if (data_ != nullptr) poll_.SetAddress(data_->ModuleAddress);
}

void TForm3::EnableTimer(bool on) {
  if (!on) {
    // Events processed inside a tick could otherwise deliver a timeout and start a second tick
    // within the first.
    Timer1->stop();
  } else if (!cancelled_) {
    // The interval begins anew here, so 500 ms pass after the reads, however long they took.
    Timer1->start();
  }
}

void TForm3::Timer1Timer() {
  const AnalogShown shown =
      poll_.Tick(data_, AnalogTickIo{[] { QCoreApplication::processEvents(); },
                                     [this](bool on) { EnableTimer(on); }});
  if (shown.input) Label18->setText(*shown.input);
  if (shown.temperature) Label3->setText(*shown.temperature);
  if (shown.status) StatusBar1->SetText(0, *shown.status);
}

void TForm3::Button1Click() {
  cancelled_ = true;
  Timer1->stop();
  // Names the base class because this class's reject() calls Button1Click and would recurse
  // without end.
  QDialog::reject();
}

// Escape reaches a QDialog through reject(), so it has to stop the timer and set cancelled_ just
// as the button does.
void TForm3::reject() {
  Button1Click();
}
