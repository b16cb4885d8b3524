/*
 * Builds the connection dialog and moves values between its controls and the connection record
 * data_. FormShow fills the controls from the record; choosing another interface runs ApplyLayout,
 * which shows the parameter fields of that kind. Button1Click gathers the controls, passes them
 * through TakeControls to InitializeConnection and shows the progress in Panel1. While data_ is
 * null, these handlers return without doing anything.
 */
#include "connection/Pripojeni.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/TextDisplay.h"
#include "connection/ConnectionControls.h"
#include "connection/Inicializace.h"
#include "connection/InicializaceTexts.h"
#include "driver/ValueEncodings.h"
#include "ui/Widgets.h"

using namespace texts::init;

TForm2::TForm2(QWidget* parent) : TRecordDialog(parent, "Form2", kCaption) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(592, 373);

  Label5 = MakeLabel(this, "Label5", kInterface);
  ComboBox2 = MakeComboBox(this, "ComboBox2",
                           QStringList(std::begin(kInterfaceKinds), std::end(kInterfaceKinds)));
  Label3 = MakeLabel(this, "Label3", QString());
  Edit2 = MakeEdit(this, "Edit2");
  Label6 = MakeLabel(this, "Label6", QString());
  Edit3 = MakeEdit(this, "Edit3");
  Label7 = MakeLabel(this, "Label7", QString());
  Edit4 = MakeEdit(this, "Edit4");
  Label1 = MakeLabel(this, "Label1", kModuleAddress);
  Edit1 = MakeEdit(this, "Edit1");
  Label2 = MakeLabel(this, "Label2", kBaudRate);
  ComboBox1 = MakeComboBox(this, "ComboBox1", BaudRateItems());
  // The rate can be typed as well as picked. NoInsert keeps typed text out of the list, whose
  // positions must stay equal to the rate codes by which FormShow selects.
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  Label4 = MakeLabel(this, "Label4", kConnectionStatus);
  Panel1 = MakePanel(this, "Panel1");
  Button1 = MakeButton(this, "Button1", kInitialise);
  Button2 = MakeButton(this, "Button2", kCancel);

  auto* grid = new QGridLayout;
  int row = 0;
  for (auto [label, field] : {std::pair<QWidget*, QWidget*>{Label5, ComboBox2},
                              {Label3, Edit2},
                              {Label6, Edit3},
                              {Label7, Edit4},
                              {Label1, Edit1},
                              {Label2, ComboBox1}}) {
    grid->addWidget(label, row, 0);
    // The row advances only after the field is placed, so a label and its field share one row.
    grid->addWidget(field, row++, 1);
  }
  grid->addWidget(Label4, row++, 0, 1, 2);
  grid->addWidget(Panel1, row++, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addStretch(1);
  outer->addLayout(buttons);

  // activated comes from the user's choice only, not from setCurrentIndex, so FormShow has to call
  // ApplyLayout itself.
  connect(ComboBox2, &QComboBox::activated, this, &TForm2::ComboBox2Change);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

void TForm2::FormShow() {
  if (data_ == nullptr) return;
  Edit1->setText(QString::number(data_->ModuleAddress));
  ComboBox1->setCurrentIndex(BaudRateToCode(data_->BaudRate));
  // Keeps the low three bits and writes the result back to the record: 12 becomes 4, 8 becomes 0.
  data_->InterfaceKind &= 7;
  // Kinds 5 to 7 select nothing.
  ComboBox2->setCurrentIndex(data_->InterfaceKind <= 4 ? data_->InterfaceKind : -1);
  ApplyLayout(data_->InterfaceKind);
  Panel1->setText(data_->StatusText);
}

void TForm2::ComboBox2Change() {
  if (data_ != nullptr) ApplyLayout(ComboBox2->currentIndex());
}

// Needs a record, which both callers test for. The fields are overwritten with the values
// LayoutForKind takes from the record, so text typed before the change of interface is not kept.
void TForm2::ApplyLayout(int kind) {
  const ParameterLayout l = LayoutForKind(*data_, kind);
  Label3->setVisible(l.edit2Visible);
  Edit2->setVisible(l.edit2Visible);
  Label6->setVisible(l.edit3Visible);
  Edit3->setVisible(l.edit3Visible);
  Label7->setVisible(l.edit4Visible);
  Edit4->setVisible(l.edit4Visible);
  Label3->setText(l.label3);
  Edit2->setText(l.edit2);
  Label6->setText(l.label6);
  Edit3->setText(l.edit3);
  Label7->setText(l.label7);
  Edit4->setText(l.edit4);
}

void TForm2::Button1Click() {
  if (data_ == nullptr) return;
  ConnectionControls c;
  c.edit1 = Edit1->text();
  c.edit2 = Edit2->text();
  c.edit3 = Edit3->text();
  c.edit4 = Edit4->text();
  // Text typed into the rate list selects no item unless it is one of them.
  c.rateIndex = ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
  c.interfaceIndex = ComboBox2->currentIndex();
  InitializeConnection(*data_, TakeControls(c), [this](const QString& text, bool repaintNow) {
    Panel1->setText(DisplayText(text));
    // setText only schedules the drawing, which waits for the event loop while this slot is
    // running; repaint draws the text at once.
    if (repaintNow) Panel1->repaint();
  });
  // Only these two fields are set again from c; the other two keep what the user typed.
  Edit1->setText(c.edit1);
  Edit2->setText(c.edit2);
}

void TForm2::Button2Click() {
  close();
}
