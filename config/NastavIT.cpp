/*
 * Edits the internal thermometer through two pairs of radio buttons, one for the measurement and
 * one for its unit. The register byte is split into two flags to set the buttons and built again
 * from the buttons when the controls are taken.
 */
#include "config/NastavIT.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/StatusLine.h"
#include "config/NastaveniTexts.h"
#include "config/ThermometerSetting.h"
#include "ui/Widgets.h"

namespace {

// A group box holding a pair of radio buttons, one above the other; the
// buttons of one box exclude each other.
void Stack(QGroupBox* box, QRadioButton* first, QRadioButton* second) {
  // The layout belongs to the box, so the buttons added to it become the box's children. Qt makes
  // radio buttons of one parent exclusive, which keeps the two pairs independent.
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(first);
  layout->addWidget(second);
}

}  // namespace

TForm4::TForm4(QWidget* parent)
    : TSettingsDialog(parent, "Form4", texts::nastaveni::kThermometerCaption,
                      ThermometerTransfer()) {
  GroupBox1 = MakeGroupBox(this, "GroupBox1", texts::nastaveni::kMeasurement);
  RadioButton1 = MakeRadioButton(GroupBox1, "RadioButton1", texts::nastaveni::kOff);
  RadioButton2 = MakeRadioButton(GroupBox1, "RadioButton2", texts::nastaveni::kOn);
  GroupBox2 = MakeGroupBox(this, "GroupBox2", texts::nastaveni::kUnit);
  RadioButton3 = MakeRadioButton(GroupBox2, "RadioButton3", texts::nastaveni::kCounts);
  RadioButton4 = MakeRadioButton(GroupBox2, "RadioButton4", texts::nastaveni::kCelsius);
  Stack(GroupBox1, RadioButton1, RadioButton2);
  Stack(GroupBox2, RadioButton3, RadioButton4);
  auto* row = new QHBoxLayout;
  row->addWidget(GroupBox1);
  row->addWidget(GroupBox2);
  Body()->addLayout(row);
}

void TForm4::ZapisOkno(const TConfig& image) {
  const ThermometerSetting s = ThermometerSettingOf(image.Thermometer);
  // A checked exclusive button ignores setChecked(false), so both buttons of a pair are set: the
  // call with true does the switching.
  RadioButton2->setChecked(s.on);
  RadioButton1->setChecked(!s.on);
  RadioButton4->setChecked(s.celsius);
  RadioButton3->setChecked(!s.celsius);
}

QString TForm4::PrectiOkno(TConfig& image) {
  // The old byte plays no part, so 0xFF in the image comes back as 0x81.
  image.Thermometer = ThermometerRegister(
      ThermometerSetting{!RadioButton1->isChecked(), !RadioButton3->isChecked()});
  return texts::status::kEmpty;
}
