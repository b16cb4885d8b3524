/*
 * Edits the module's bus address as text and its baud rate as a list choice. The text that
 * TakeAddressAndRate returns tells the base dialog whether the values may be written or stored.
 */
#include "config/NastavAdr.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/AdresaRychlost.h"
#include "config/NastaveniTexts.h"
#include "driver/ValueEncodings.h"
#include "ui/Widgets.h"

TForm12::TForm12(QWidget* parent)
    : TSettingsDialog(parent, "Form12", texts::nastaveni::kAddressCaption, AddressRateTransfer()) {
  Label1 = MakeLabel(this, "Label1", texts::nastaveni::kAddressLabel);
  Edit1 = MakeEdit(this, "Edit1");
  Label2 = MakeLabel(this, "Label2", texts::nastaveni::kRateLabel);
  ComboBox1 = MakeComboBox(this, "ComboBox1", BaudRateItems());
  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(ComboBox1, 1, 1);
  Body()->addLayout(grid);
}

void TForm12::ZapisOkno(const TConfig& image) {
  Edit1->setText(QString::number(image.Address));
  // A code of kBaudCodeCount or more has no list item, so -1 leaves the box without a selection.
  ComboBox1->setCurrentIndex(image.BaudCode < kBaudCodeCount ? image.BaudCode : -1);
}

QString TForm12::PrectiOkno(TConfig& image) {
  // With no rate selected the index passed on is -1.
  return TakeAddressAndRate(Edit1->text(), ComboBox1->currentIndex(), image);
}
