/*
 * Shows the digital settings as three groups of 32 check boxes, one box per channel. The group
 * index g links the titles, the boxes and DigitalGroups, while DigitalGroupsOf and
 * SetDigitalGroups convert between that form and the image.
 */
#include "config/NastavDIO.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/StatusLine.h"
#include "config/NastaveniTexts.h"
#include "ui/Widgets.h"

TForm14::TForm14(QWidget* parent)
    : TSettingsDialog(parent, "Form14", texts::nastaveni::kDigitalCaption, DigitalTransfer()) {
  // The order here must match DigitalGroups. It is not the transfer order, which starts with the
  // power-on state.
  const struct {
    const char* name;
    QString title, prefix;
  } groups[kDigitalGroupCount] = {
      {"GroupBox1", texts::nastaveni::kDinNegation, texts::nastaveni::kDin},
      {"GroupBox2", texts::nastaveni::kDoutNegation, texts::nastaveni::kDout},
      {"GroupBox3", texts::nastaveni::kDoutPowerOn, texts::nastaveni::kDout},
  };
  auto* row = new QHBoxLayout;
  for (int g = 0; g < kDigitalGroupCount; ++g) {
    groupBoxes_[g] = MakeGroupBox(this, groups[g].name, groups[g].title);
    // The second argument is the number of the group's first box: 1, 33 and 65.
    boxes_[g] = MakeCheckBoxGrid(groupBoxes_[g], 1 + 32 * g, groups[g].prefix);
    row->addWidget(groupBoxes_[g]);
  }
  Body()->addLayout(row);
}

void TForm14::ZapisOkno(const TConfig& image) {
  const DigitalGroups groups = DigitalGroupsOf(image);
  for (int g = 0; g < kDigitalGroupCount; ++g) {
    for (int n = 0; n < 32; ++n) boxes_[g][n]->setChecked(groups[g].Get(n));
  }
}

QString TForm14::PrectiOkno(TConfig& image) {
  DigitalGroups groups;
  for (int g = 0; g < kDigitalGroupCount; ++g) {
    for (int n = 0; n < 32; ++n) groups[g].Set(n, boxes_[g][n]->isChecked());
  }
  SetDigitalGroups(image, groups);
  return texts::status::kEmpty;
}
