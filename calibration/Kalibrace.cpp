/*
 * Builds the calibration dialog and passes its clicks on to a TCalibrationSteps object, which
 * answers through three callbacks: a log line, a status text and a wait. Beside the guided steps,
 * a timer measures the selected input every 500 ms and shows the result. Both paths write the same
 * status panel, so a tick's text replaces whatever a step left there.
 */
#include "calibration/Kalibrace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "calibration/KalibraceTexts.h"
#include "calibration/LiveValue.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

using namespace texts::kalibrace;

namespace {
constexpr int kLiveIntervalMs = 500;
}

// The callbacks look up Memo1, StatusBar1 and wait_ when they are called, not here. That lets
// steps_ be built before the widgets exist and lets SetWait replace the sleep later, but none of
// them may run before the constructor has made the widgets.
TForm6::TForm6(QWidget* parent)
    : TRecordDialog(parent, "Form6", texts::kalibrace::kCaption),
      wait_([](int ms) { QThread::msleep(ms); }),
      steps_(CalibrationIo{[this](const QString& line) { Memo1->appendPlainText(line); },
                           [this](const QString& text) { ShowStatus(text); },
                           [this](int ms) { wait_(ms); }}) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(592, 373);

  Label1 = MakeLabel(this, "Label1", kInputLabel);
  QStringList inputs;
  // The item's position equals the input's number, so currentIndex() can be passed on as the
  // input.
  for (int n = 0; n <= 5; ++n) inputs << kInputItem.arg(n);
  ComboBox2 = MakeComboBox(this, "ComboBox2", inputs);
  ComboBox2->setCurrentIndex(0);
  // Disabled at index 0, so the user cannot pick another input, though the handlers still read the
  // index.
  ComboBox2->setEnabled(false);
  Label5 = MakeLabel(this, "Label5", kRangeLabel);
  // The order matters: Timer1Timer takes index 1 as current, and RangeKindOfIndex takes 0 as
  // voltage.
  ComboBox1 = MakeComboBox(this, "ComboBox1", {kRangeKinds[0], kRangeKinds[1]});
  ComboBox1->setCurrentIndex(0);
  Label2 = MakeLabel(this, "Label2", kEnteredLabel);
  Edit2 = MakeEdit(this, "Edit2");
  Label4 = MakeLabel(this, "Label4", kLiveLabel);
  Edit3 = MakeEdit(this, "Edit3");
  Edit3->setReadOnly(true);
  Label3 = MakeLabel(this, "Label3", kInstructionLabel);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Button1 = MakeButton(this, "Button1", kStart);
  Button2 = MakeButton(this, "Button2", kConfirm);
  Button4 = MakeButton(this, "Button4", kAbandon);
  Button3 = MakeButton(this, "Button3", kCancel);
  StatusBar1 = new TStatusBar({200}, this);

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label5, 0, 2);
  grid->addWidget(ComboBox2, 1, 0);
  grid->addWidget(ComboBox1, 1, 2);
  grid->addWidget(Label2, 2, 0);
  grid->addWidget(Label4, 2, 2);
  grid->addWidget(Edit2, 3, 0);
  grid->addWidget(Edit3, 3, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Button1, Button2, Button4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addWidget(Label3);
  outer->addWidget(Memo1, 1);
  outer->addLayout(buttons);
  outer->addWidget(StatusBar1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kLiveIntervalMs);

  connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TForm6::Button4Click);
  connect(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
  connect(Timer1, &QTimer::timeout, this, &TForm6::Timer1Timer);
  // Needs Edit2, Edit3 and Memo1, so it follows their creation.
  FormCreate();
  Timer1->start();
}

void TForm6::FormCreate() {
  Edit2->setText(kEnteredStart);
  Edit3->clear();
  Memo1->clear();
  Memo1->appendPlainText(texts::kalibrace::kGreeting);
}

QString TForm6::StatusText() const {
  return StatusBar1->Text(0);
}

void TForm6::ShowStatus(const QString& text) {
  StatusBar1->SetText(0, text);
}

void TForm6::Button1Click() {
  steps_.Start(data_, ComboBox2->currentIndex(), ComboBox1->currentIndex());
}

void TForm6::Button2Click() {
  // The default locale decides which decimal separator applies to the entered text.
  steps_.Confirm(data_, Edit2->text(), QLocale());
}

void TForm6::Button4Click() {
  steps_.Cancel(data_);
}

void TForm6::Button3Click() {
  reject();
}

void TForm6::VypisKalibraceUkoncena() {
  steps_.Finish();
}

void TForm6::Timer1Timer() {
  const std::optional<LiveTick> tick =
      LiveValueTick(data_, ComboBox2->currentIndex(), ComboBox1->currentIndex() == 1, QLocale());
  if (!tick) return;
  // Tests whether a text is present, not whether it is empty: an empty one clears the field, an
  // absent one leaves the last value standing.
  if (tick->value) Edit3->setText(*tick->value);
  ShowStatus(tick->status);
}
