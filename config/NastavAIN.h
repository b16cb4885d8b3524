// The analog input settings dialog: the range of input AIN0, register 0.
#pragma once

#include "config/SettingsDialog.h"

class QComboBox;
class QLabel;

class TForm13 : public TSettingsDialog {
  Q_OBJECT
 public:
  explicit TForm13(QWidget* parent = nullptr);
  void ZapisOkno(const TConfig& image) override;
  QString PrectiOkno(TConfig& image) override;

 private:
  QLabel *Label1, *Label7;
  QComboBox* ComboBox1;
};
