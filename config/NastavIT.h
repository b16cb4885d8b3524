// The internal thermometer dialog: measurement on or off and its unit, register 31.
#pragma once

#include "config/SettingsDialog.h"

class QGroupBox;
class QRadioButton;

class TForm4 : public TSettingsDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);
  void ZapisOkno(const TConfig& image) override;
  QString PrectiOkno(TConfig& image) override;

 private:
  QGroupBox *GroupBox1, *GroupBox2;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
};
