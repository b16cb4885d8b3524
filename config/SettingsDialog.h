// What the four settings dialogs share: a copy of the record's configuration
// image, the buttons "Zapsat", "Přečíst", "Ok" and "Cancel", and a one-panel
// status bar. A dialog adds its controls, its transfer list and the mapping
// between its controls and the image (ZapisOkno, PrectiOkno).
#pragma once

#include <QDialog>

#include "app/Dekl.h"
#include "config/RegisterMap.h"

class QPushButton;
class QVBoxLayout;
class TStatusBar;

class TSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  TSettingsDialog(QWidget* parent, const char* objectName, const QString& caption,
                  const TransferList& transfer);
  void SetData(TData* data) { data_ = data; }

  // The image the dialog edits.
  const TConfig& Image() const { return config_; }
  QString StatusText() const;
  bool TransferRunning() const { return busy_; }

  void PrectiData(TConfig& image);
  void ZapisData(const TConfig& image);
  virtual void ZapisOkno(const TConfig& image) = 0;
  // Ends with " " in the status bar when every value is valid.
  virtual void PrectiOkno(TConfig& image) = 0;

  void FormShow();
  void Button1Click();  // Zapsat
  void Button2Click();  // Přečíst
  void Button3Click();  // Ok
  void Button4Click();  // Cancel

 protected:
  void ShowStatus(const QString& text);
  // Where a dialog puts its controls, above the buttons.
  QVBoxLayout* Body() const { return body_; }
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  TData* data_ = nullptr;
  TConfig config_ = DefaultConfig();
  const TransferList& transfer_;
  QVBoxLayout* body_;
  TStatusBar* statusBar_;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  // Set while a transfer runs: the window processes messages between its
  // commands, and a second transfer on the same bus must not start then.
  bool busy_ = false;
};
