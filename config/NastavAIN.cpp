/*
 * Lets the user pick the analog input's range from a list filled from the shared range table. List
 * position, table index and range code are the same number, so no conversion is needed in either
 * direction beyond masking the register value.
 */
#include "config/NastavAIN.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/StatusLine.h"
#include "config/InputRanges.h"
#include "config/NastaveniTexts.h"
#include "ui/Widgets.h"

namespace {

QStringList RangeNames() {
  QStringList names;
  for (const InputRange& r : InputRanges()) names << r.name;
  return names;
}

}  // namespace

TForm13::TForm13(QWidget* parent)
    : TSettingsDialog(parent, "Form13", texts::nastaveni::kAinCaption, AinTransfer()) {
  Label1 = MakeLabel(this, "Label1", texts::nastaveni::kAin0);
  Label7 = MakeLabel(this, "Label7", texts::nastaveni::kRange);
  ComboBox1 = MakeComboBox(this, "ComboBox1", RangeNames());
  ComboBox1->setMaxVisibleItems(kInputRangeCount);
  auto* grid = new QGridLayout;
  grid->addWidget(Label7, 0, 1);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(ComboBox1, 1, 1);
  grid->setColumnMinimumWidth(1, 160);
  Body()->addLayout(grid);
}

void TForm13::ZapisOkno(const TConfig& image) {
  // Bits 5 to 7 are dropped here: a byte of 0x47 selects item 7, and taking the controls later
  // stores plain 7.
  ComboBox1->setCurrentIndex(InputRangeCode(image.AinRange));
}

QString TForm13::PrectiOkno(TConfig& image) {
  // The list always has a selection once the dialog has shown an image.
  if (const int index = ComboBox1->currentIndex(); index >= 0) {
    image.AinRange = static_cast<uint8_t>(index);
  }
  return texts::status::kEmpty;
}
