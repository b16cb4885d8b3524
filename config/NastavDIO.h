// The digital I/O settings dialog: negation of each input and output and the
// outputs' state after power-on, registers 32 to 43.
#pragma once

#include <array>

#include "config/DigitalSettings.h"
#include "config/SettingsDialog.h"

class QCheckBox;
class QGroupBox;

class TForm14 : public TSettingsDialog {
  Q_OBJECT
 public:
  explicit TForm14(QWidget* parent = nullptr);
  void ZapisOkno(const TConfig& image) override;
  QString PrectiOkno(TConfig& image) override;

 private:
  // GroupBox1 to GroupBox3 and their boxes CheckBox1 to CheckBox96: box
  // 1 + 32g + n shows channel n of group g.
  std::array<QGroupBox*, kDigitalGroupCount> groupBoxes_{};
  std::array<std::array<QCheckBox*, 32>, kDigitalGroupCount> boxes_{};
};
