// The address and baud rate dialog: registers 63 and 62 of the module.
#pragma once

#include "config/SettingsDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TForm12 : public TSettingsDialog {
  Q_OBJECT
 public:
  explicit TForm12(QWidget* parent = nullptr);
  void ZapisOkno(const TConfig& image) override;
  QString PrectiOkno(TConfig& image) override;

 private:
  QLabel *Label1, *Label2;
  QLineEdit* Edit1;
  QComboBox* ComboBox1;
};
