/*
 * Shows 32 tick boxes and sends their states together in one write when Button1 is clicked.
 * FormShow has to run first, because it takes the module address from the record; until then the
 * address is 0.
 */
#include "live/OkamDOUT.h"

#include <QCheckBox>
#include <QPushButton>

#include "common/Dekl.h"
#include "live/LiveLayout.h"
#include "live/LiveTexts.h"
#include "live/OutputWrite.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

TForm9::TForm9(QWidget* parent) : TRecordDialog(parent, "Form9", texts::live::kDoutCaption) {
  setFixedSize(410, 271);
  boxes_ = MakeCheckBoxColumns(this, texts::live::kDout, 24, 96);
  Button1 = MakeButton(this, "Button1", texts::live::kWrite);
  Button1->setGeometry(24, kButtonRowTop, kButtonWidth, kButtonHeight);
  Button2 = MakeButton(this, "Button2", texts::live::kCancel);
  Button2->setGeometry(24 + kButtonWidth + 12, kButtonRowTop, kButtonWidth, kButtonHeight);
  StatusBar1 = MakeBottomStatusBar(this);
  connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
}

void TForm9::FormShow() {
  if (data_ != nullptr) address_ = data_->ModuleAddress;
}

void TForm9::Button1Click() {
  TBitSet32 outputs;
  for (int n = 0; n < 32; ++n) outputs.Set(n, boxes_[n]->isChecked());
  // Without a record there is no text, and the status bar keeps what it showed. Otherwise the text
  // tells of success as well as failure.
  if (const auto text = WriteOutputs(data_, address_, outputs).text) StatusBar1->SetText(0, *text);
}

void TForm9::Button2Click() {
  close();
}
