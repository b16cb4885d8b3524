// What the four settings dialogs share: a copy of the record's configuration
// image, the buttons "Zapsat", "Přečíst", "Ok" and "Cancel", and a one-panel
// status bar. A dialog adds its controls, its transfer list and the mapping
// between its controls and the image (ZapisOkno, PrectiOkno).
#pragma once

#include "common/Dekl.h"
#include "config/RegisterMap.h"
#include "ui/RecordDialog.h"

class QPushButton;
class QVBoxLayout;
class TStatusBar;

// How a settings dialog's status text carries the check of its controls: a
// text of at most one character (the empty message " ") says every value is
// valid; a longer one is the message about the first bad value.
bool ControlsValid(const QString& statusText);

class TSettingsDialog : public TRecordDialog {
  Q_OBJECT
 public:
  TSettingsDialog(QWidget* parent, const char* objectName, const QString& caption,
                  TransferList transfer);

  // The image the dialog edits.
  const TConfig& Image() const { return config_; }
  QString StatusText() const;
  bool TransferRunning() const { return busy_; }

  void PrectiData(TConfig& image);
  void ZapisData(const TConfig& image);
  virtual void ZapisOkno(const TConfig& image) = 0;
  // Takes the controls' values into the image and returns the status text:
  // " " when every value is valid, otherwise the message about the first bad
  // value (the fields after it keep their values); see ControlsValid.
  virtual QString PrectiOkno(TConfig& image) = 0;

  void FormShow() override;
  void Button1Click();  // Zapsat
  void Button2Click();  // Přečíst
  void Button3Click();  // Ok
  void Button4Click();  // Cancel

 protected:
  void ShowStatus(const QString& text);
  // Where a dialog puts its controls, above the buttons.
  QVBoxLayout* Body() const { return body_; }
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Shows the controls' status text; true when every value is valid.
  bool TakeControls();

  TConfig config_ = DefaultConfig();
  const TransferList transfer_;
  QVBoxLayout* body_;
  TStatusBar* statusBar_;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  // Set while a transfer runs: the window processes messages between its
  // commands, and a second transfer on the same bus must not start then.
  bool busy_ = false;
};
