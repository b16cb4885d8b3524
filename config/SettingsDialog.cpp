/*
 * Runs the cycle that the settings dialogs share. FormShow copies the record's configuration into
 * config_, the buttons move values between the controls, config_ and the module, and Ok copies
 * config_ back to the record. Derived dialogs supply the mapping to their controls. The busy_ flag
 * blocks the buttons and closing during a transfer.
 */
#include "config/SettingsDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "common/CommandPause.h"
#include "common/StatusLine.h"
#include "config/NastaveniTexts.h"
#include "config/Transfer.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

TSettingsDialog::TSettingsDialog(QWidget* parent, const char* objectName, const QString& caption,
                                 TransferList transfer)
    : TRecordDialog(parent, objectName, caption), transfer_(std::move(transfer)) {
  Button1 = MakeButton(this, "Button1", texts::nastaveni::kWrite);
  Button2 = MakeButton(this, "Button2", texts::nastaveni::kRead);
  Button3 = MakeButton(this, "Button3", texts::nastaveni::kOk);
  Button4 = MakeButton(this, "Button4", texts::nastaveni::kCancel);
  statusBar_ = new TStatusBar({200}, this);

  auto* outer = new QVBoxLayout(this);
  // Still empty here: the derived constructor runs after this one and fills it through Body().
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
  outer->addLayout(buttons);
  outer->addWidget(statusBar_);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TSettingsDialog::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TSettingsDialog::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TSettingsDialog::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TSettingsDialog::Button4Click);
}

QString TSettingsDialog::StatusText() const {
  return statusBar_->Text(0);
}

void TSettingsDialog::ShowStatus(const QString& text) {
  statusBar_->SetText(0, text);
}

namespace {
TransferIo IoFor(TStatusBar* bar) {
  // The pause handles window messages, so the dialog stays alive during a long transfer. Button
  // clicks arrive there too, which is why the handlers test busy_.
  return TransferIo{[bar](const QString& text) { bar->SetText(0, text); },
                    [] { PauseBetweenCommands(1, [] { QCoreApplication::processEvents(); }); }};
}
}  // namespace

void TSettingsDialog::PrectiData(TConfig& image) {
  ReadTransfer(data_, transfer_, image, IoFor(statusBar_));
}

void TSettingsDialog::ZapisData(const TConfig& image) {
  WriteTransfer(data_, transfer_, image, IoFor(statusBar_));
}

void TSettingsDialog::FormShow() {
  // Without a record the controls are not filled, and config_ keeps its current values.
  if (data_ == nullptr) return;
  config_ = data_->Config;
  ZapisOkno(config_);
  ShowStatus(texts::status::kEmpty);
}

bool ControlsValid(const QString& statusText) {
  return statusText.size() <= 1;
}

bool TSettingsDialog::TakeControls() {
  const QString text = PrectiOkno(config_);
  ShowStatus(text);
  return ControlsValid(text);
}

void TSettingsDialog::Button1Click() {
  if (busy_ || data_ == nullptr) return;
  if (!ConnectionUsable(data_)) {
    ShowStatus(texts::status::kNotConnected);
    return;
  }
  if (!TakeControls()) return;  // a bad value: its message stays, nothing is written
  busy_ = true;
  ZapisData(config_);
  busy_ = false;
}

void TSettingsDialog::Button2Click() {
  if (busy_ || data_ == nullptr) return;
  if (!ConnectionUsable(data_)) {
    ShowStatus(texts::status::kNotConnected);
    return;
  }
  busy_ = true;
  PrectiData(config_);
  busy_ = false;
  // Also after a failed read: the bytes read so far and the earlier rest.
  ZapisOkno(config_);
}

void TSettingsDialog::Button3Click() {
  if (busy_ || data_ == nullptr) return;
  // The record takes config_ only when the check passes, so a rejected value does not reach it.
  if (TakeControls()) data_->Config = config_;
  accept();
}

void TSettingsDialog::Button4Click() {
  // The base class is named because the override of reject() calls this method; a plain reject()
  // would recurse without end.
  if (!busy_) QDialog::reject();
}

void TSettingsDialog::reject() {
  // Qt turns the Esc key into reject(), so Esc obeys the same busy_ test as Cancel.
  Button4Click();
}

void TSettingsDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // The transfer is still on the call stack and uses this dialog's members, so the window has to
    // stay until it returns.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
